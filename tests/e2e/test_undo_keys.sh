#!/usr/bin/env bash
# Undo with real key events: three jumps placed with the pointer, Ctrl+Z
# twice leaves one; the Undo button's face is greyed once everything is
# undone and lights up again with Ctrl+Y; the working copy written at close
# holds the one jump.
source "$(dirname "$0")/lib.sh" "$@"
DUMP="$(dirname "$E2E_PROGRAM")/velmora_dump"
[ -x "$DUMP" ] || e2e_fail "velmora_dump not built beside the program"

e2e_start_x
e2e_start_program

read -r WX WY WIDTH HEIGHT < <(e2e_window_geometry)
SCALE=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { sx = (w - 170) / 4000; sy = (h - 70) / 3000;
  printf "%.6f", (sx < sy ? sx : sy) }')
e2e_log "client ${WIDTH}x${HEIGHT}, scale $SCALE"
px() { awk -v s="$SCALE" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", 150 + int(x * s + 0.5), 55 + int(y * s + 0.5) }'; }
move_to() { local p; p=$(px "$1" "$2"); e2e_move ${p% *} ${p#* }; }

# The face of the Undo button (36 x 24 at the right end of the top row, 86
# pixels from the window's right edge), as a signature of its pixels.
undo_face() {
  local shot
  shot=$(e2e_screenshot "undo-$1.png")
  convert "$shot" -crop "34x22+$((WX + WIDTH - 85))+$((WY + 21))" +repage -format '%#' info:
}
key() { xdotool key --clearmodifiers "$1"; e2e_wait_idle; }

move_to 2000 2900
GREYED=$(undo_face start)

place() {  # course x, y
  e2e_click 280 32            # Jump
  move_to 2000 2900
  move_to "$1" "$2"
  xdotool click 1
  e2e_wait_idle
}
place 1000 1000
place 2000 1000
place 3000 1000
move_to 2000 2900
e2e_expect_ne "Undo lights up after a change" "$(undo_face placed)" "$GREYED"

key ctrl+z
key ctrl+z
e2e_expect_ne "Undo still lit with one step left" "$(undo_face one-left)" "$GREYED"
key ctrl+z
e2e_eventually test "$(undo_face none-left)" = "$GREYED" || e2e_fail "the Undo button is not greyed with nothing to undo"
e2e_log "ok: Undo greyed with nothing to undo"
key ctrl+y
e2e_expect_ne "Undo lit again after Ctrl+Y" "$(undo_face redone)" "$GREYED"

e2e_close
[ -f "$E2E_WORKING_COPY" ] || e2e_fail "no working copy written"
"$DUMP" "$E2E_WORKING_COPY" >"$E2E_TMP/dump.txt" || e2e_fail "working copy not readable"
e2e_expect_eq "elements in the working copy" "$(grep -c '^item ' "$E2E_TMP/dump.txt")" 1
read -r _ _ kind x _ < <(grep '^item 0 ' "$E2E_TMP/dump.txt")
e2e_expect_eq "the one element is a jump" "$kind" 532
awk -v v="$x" 'BEGIN { d = v - 1000; if (d < 0) d = -d; exit !(d <= 3) }' ||
  e2e_fail "the jump left is at x $x, expected the first one at 1000"
e2e_log "ok: the first jump stays"
