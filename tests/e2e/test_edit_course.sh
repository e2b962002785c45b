#!/usr/bin/env bash
# Builds a small course with the pointer in the real window: three jumps and a
# tunnel from the tool panel, the third jump turned, a path of two segments
# from jump to jump and the numbers 1 to 3; closes the window and checks the
# working copy it wrote.
source "$(dirname "$0")/lib.sh" "$@"
DUMP="$(dirname "$E2E_PROGRAM")/velmora_dump"
[ -x "$DUMP" ] || e2e_fail "velmora_dump not built beside the program"

e2e_start_x
e2e_start_program

# Layout of the view for the default 4000 x 3000 course: field at (150, 55),
# pixels per course unit the smaller of the two fits.
read -r _wx _wy WIDTH HEIGHT < <(e2e_window_geometry)
SCALE=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { sx = (w - 170) / 4000; sy = (h - 70) / 3000;
  printf "%.6f", (sx < sy ? sx : sy) }')
e2e_log "client ${WIDTH}x${HEIGHT}, scale $SCALE"

# Window pixel of a course position: "X Y".
px() { awk -v s="$SCALE" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", 150 + int(x * s + 0.5), 55 + int(y * s + 0.5) }'; }
# Course position of the pixel nearest to a course position (what the
# program computes from that pixel).
course_of() {
  awk -v s="$SCALE" -v x="$1" -v y="$2" 'BEGIN { printf "%.2f %.2f\n", int(x * s + 0.5) / s, int(y * s + 0.5) / s }'
}
move_to() { local p; p=$(px "$1" "$2"); e2e_move ${p% *} ${p#* }; }
click_at() { local p; p=$(px "$1" "$2"); e2e_click ${p% *} ${p#* }; }

# An element button, then a first move into the field (the element appears
# and follows the pointer), a second move to its place and a click there.
place() {  # kind-button-x, course x, y
  e2e_click "$1" 32
  move_to 2000 2900
  move_to "$2" "$3"
  xdotool click 1
  e2e_wait_idle
}

place 280 1000 1000    # Jump
place 280 2000 1000    # Jump
place 280 3000 1000    # Jump
place 532 2000 2200    # Tunnel
e2e_screenshot edit-course-placed.png >/dev/null

# Turn the third jump by a quarter: select it, then drag its turning dot
# (150 units right of its centre) round to straight below the centre.
click_at 3000 1000
move_to 3150 1000
xdotool mousedown 1
e2e_wait_idle 0.3
move_to 3140 1060
move_to 3100 1110
move_to 3050 1140
move_to 3000 1150
xdotool mouseup 1
e2e_wait_idle
click_at 3500 2700     # empty ground: nothing selected

# Path Design, Black Solid: jump 1 (lower anchor) to jump 2 (upper anchor),
# then jump 2 (lower anchor) to jump 3, whose anchors now face left and right.
e2e_click 210 32
click_at 1000 1050
click_at 2000 950
click_at 2000 1050
click_at 2950 1000
e2e_screenshot edit-course-path.png >/dev/null

# Numbers 1 to 3 above the jumps.
e2e_click 280 32
click_at 950 800
click_at 1950 800
click_at 2950 750
e2e_screenshot edit-course-numbers.png >/dev/null

e2e_close
[ -f "$E2E_WORKING_COPY" ] || e2e_fail "no working copy written"
"$DUMP" "$E2E_WORKING_COPY" >"$E2E_TMP/dump.txt" || e2e_fail "working copy not readable"
cat "$E2E_TMP/dump.txt" >&2

field() { awk -v key="$1" -v a="$2" -v b="${3:-}" '$1 == key && $2 == a && (b == "" || $3 == b)' "$E2E_TMP/dump.txt"; }
# near VALUE EXPECTED: within 3 course units.
near() { awk -v v="$1" -v e="$2" 'BEGIN { d = v - e; if (d < 0) d = -d; exit !(d <= 3) }'; }

e2e_expect_eq "element count" "$(grep -c '^item ' "$E2E_TMP/dump.txt")" 4
i=0
for expected in "532 1000 1000" "532 2000 1000" "532 3000 1000" "538 2000 2200"; do
  set -- $expected
  read -r _ _ kind x y _size angle _ < <(field item "$i")
  e2e_expect_eq "item $i kind" "$kind" "$1"
  read -r ex ey < <(course_of "$2" "$3")
  near "$x" "$ex" && near "$y" "$ey" || e2e_fail "item $i at ($x, $y), clicked at ($ex, $ey)"
  e2e_log "ok: item $i at ($x, $y)"
  [ "$i" = 2 ] || e2e_expect_eq "item $i not turned" "$angle" 0
  i=$((i + 1))
done
read -r _ _ _ _ _ _ angle _ < <(field item 2)
[ "$angle" -ge 85 ] && [ "$angle" -le 95 ] || e2e_fail "third jump turned to $angle, expected about 90"
e2e_log "ok: third jump turned to $angle"

e2e_expect_eq "segments of the black solid path" "$(field path 0 | awk '{print $3}')" 2
e2e_expect_eq "segment 1 elements" "$(field segment 0 0 | awk '{print $4, $6}')" "0 1"
e2e_expect_eq "segment 2 elements" "$(field segment 0 1 | awk '{print $4, $6}')" "1 2"
for slot in 1 2 3; do
  e2e_expect_eq "no segments in path $slot" "$(field path "$slot" | awk '{print $3}')" 0
done

j=0
for expected in "950 800" "1950 800" "2950 750"; do
  set -- $expected
  read -r _ _ _ x y < <(field number 0 "$j")
  [ -n "${x:-}" ] || e2e_fail "number $((j + 1)) not placed"
  read -r ex ey < <(course_of "$1" "$2")
  near "$x" "$ex" && near "$y" "$ey" || e2e_fail "number $((j + 1)) at ($x, $y), clicked at ($ex, $ey)"
  e2e_log "ok: number $((j + 1)) at ($x, $y)"
  j=$((j + 1))
done
e2e_expect_eq "placed numbers" "$(grep -c '^number ' "$E2E_TMP/dump.txt")" 3
