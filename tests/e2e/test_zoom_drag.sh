#!/usr/bin/env bash
# Zoom with the real wheel, then a drag: Ctrl and four notches of the wheel
# over the first jump zoom to 2x about it (the jump stays under the pointer),
# a drag of 80 x 40 pixels then moves it 80 x 40 pixels at twice the fitted
# scale, and Ctrl+S writes that to the design file. Ctrl+0 and a second drag
# of the same pixels move it twice as far, at the fitted scale.
source "$(dirname "$0")/lib.sh" "$@"
[ -x "$E2E_DUMP" ] || e2e_fail "velmora_dump not built beside the program"
e2e_start_x
cp "$E2E_SOURCE/tests/data/trial.vmx" "$E2E_TMP/zoom.vmx"
e2e_start_program "$E2E_TMP/zoom.vmx"
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_wait_idle

read -r _wx _wy WIDTH HEIGHT < <(e2e_window_geometry)
SCALE=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { sx = (w - 170) / 4000; sy = (h - 70) / 3000;
  printf "%.6f", (sx < sy ? sx : sy) }')
e2e_log "client ${WIDTH}x${HEIGHT}, fitted scale $SCALE"

item() { "$E2E_DUMP" "$E2E_TMP/zoom.vmx" | awk -v i="$1" '$1 == "item" && $2 == i { print $4, $5 }'; }
key() { xdotool key --clearmodifiers "$1"; e2e_wait_idle; }
# near VALUE EXPECTED: within 1.5 course units.
near() { awk -v v="$1" -v e="$2" 'BEGIN { d = v - e; if (d < 0) d = -d; exit !(d <= 1.5) }'; }
drag() {  # from x y, by dx dy, in steps
  e2e_move "$1" "$2"
  xdotool mousedown 1
  e2e_wait_idle 0.3
  for k in 1 2 3 4; do
    e2e_move $(($1 + $3 * k / 4)) $(($2 + $4 * k / 4))
  done
  xdotool mouseup 1
  e2e_wait_idle
}

e2e_expect_eq "first jump in the file" "$(item 0)" "600.00 2500.00"
e2e_expect_eq "second jump in the file" "$(item 1)" "1000.00 1900.00"

# Ctrl and the wheel over the first jump (6 m, 25 m).
p=$(e2e_course_pixel 600 2500)
X=${p% *}
Y=${p#* }
e2e_move "$X" "$Y"
xdotool keydown ctrl
for _ in 1 2 3 4; do
  xdotool click 4
  e2e_wait_idle 0.2
done
xdotool keyup ctrl
e2e_wait_idle
e2e_screenshot zoom-2x.png >/dev/null

# The jump is still under the pointer: a drag from there moves it.
drag "$X" "$Y" 80 40
key ctrl+s
read -r x y < <(item 0)
ex=$(awk -v s="$SCALE" 'BEGIN { printf "%.2f", 600 + 80 / (2 * s) }')
ey=$(awk -v s="$SCALE" 'BEGIN { printf "%.2f", 2500 + 40 / (2 * s) }')
near "$x" "$ex" && near "$y" "$ey" || e2e_fail "at 2x the jump went to ($x, $y), expected ($ex, $ey)"
e2e_log "ok: at 2x the jump moved to ($x, $y)"
e2e_expect_eq "second jump after the drag" "$(item 1)" "1000.00 1900.00"
e2e_screenshot zoom-2x-dragged.png >/dev/null

# Fitted again: the same drag in pixels is twice the course distance.
key ctrl+0
p=$(awk -v s="$SCALE" -v x="$x" -v y="$y" 'BEGIN { printf "%d %d", 150 + int(x * s + 0.5), 55 + int(y * s + 0.5) }')
drag ${p% *} ${p#* } 80 40
key ctrl+s
read -r x2 y2 < <(item 0)
ex=$(awk -v s="$SCALE" -v x="$x" 'BEGIN { printf "%.2f", x + 80 / s }')
ey=$(awk -v s="$SCALE" -v y="$y" 'BEGIN { printf "%.2f", y + 40 / s }')
near "$x2" "$ex" && near "$y2" "$ey" || e2e_fail "fitted, the jump went to ($x2, $y2), expected ($ex, $ey)"
e2e_log "ok: fitted, the jump moved to ($x2, $y2)"
e2e_close
