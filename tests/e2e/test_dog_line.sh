#!/usr/bin/env bash
# The dog's line with real pointer and key events: on trial.vmx the Course
# Check window's "Dog line" switch draws the Large dogs' line over
# the field; an obstacle dragged on the field with the window open moves the
# line, Ctrl+Z brings back every pixel of the field, and the switch off
# gives the field as it was without the line.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_x
cp "$E2E_SOURCE/tests/data/trial.vmx" "$E2E_TMP/trial.vmx"
e2e_start_program "$E2E_TMP/trial.vmx"

check_window() { xdotool search --onlyvisible --name '^Course Check$' 2>/dev/null | head -n1; }
focus_main() { xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true; e2e_wait_idle 0.3; }
# The "Dog line" switch: in the window's bottom row, right of "Number this
# path" (client pixels from the window's bottom left corner).
click_switch() {
  local w x y width height
  w=$(check_window)
  read -r x y width height < <(xwininfo -id "$w" | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
    END {print x, y, w, h}')
  xdotool mousemove "$((x + 137))" "$((y + height - 22))"
  e2e_wait_idle 0.3
  xdotool click 1
  e2e_wait_idle 1
}

# The field of the main window in a screenshot, as its own picture.
field_of() {  # screenshot, output
  local wx wy w h
  read -r wx wy w h < <(e2e_window_geometry)
  convert "$1" -crop "$((w - 170))x$((h - 70))+$((wx + 150))+$((wy + 55))" +repage "$2"
}
# How many pixels of a picture are near the line's orange.
orange_pixels() {
  local n
  n=$(convert "$1" -fuzz 12% -fill "rgb(255,0,255)" -opaque "rgb(255,106,0)" -format %c histogram:info:- |
        awk '/#FF00FF/ { sub(":", "", $1); print $1 }')
  echo "${n:-0}"
}
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

e2e_click 73 587   # "Course Check", docked at the right of the main window
e2e_wait_idle 1
# A double-click on its title makes it a window of its own, so the field has
# the whole main window.
read -r _ _ WIDTH _ < <(e2e_window_geometry)
e2e_move $((WIDTH - 480)) 8
xdotool click --repeat 2 --delay 80 1
e2e_eventually test -n "$(check_window)" || e2e_fail "the Course Check did not float after a double-click on its title"
# Beside the main window, off the field.
xdotool windowmove "$(check_window)" 1030 60
e2e_wait_idle 1
focus_main
e2e_move 5 300
field_of "$(e2e_screenshot dog-line-off.png)" "$E2E_TMP/off.png"

# On: the line of the Large class (the class chosen at first).
click_switch
e2e_move 5 300
shot=$(e2e_screenshot dog-line-trial.png)
e2e_log "screenshot of the dog's line on trial.vmx: $shot"
field_of "$shot" "$E2E_TMP/on.png"
cp "$E2E_TMP/on.png" "$E2E_ARTIFACTS/dog-line-trial-field.png"
on=$(orange_pixels "$E2E_TMP/on.png")
off=$(orange_pixels "$E2E_TMP/off.png")
e2e_log "orange pixels: $on with the line, $off without"
[ "$on" -gt $((off + 300)) ] || e2e_fail "the switch drew no line ($on orange pixels, $off without)"

# The second jump of the Black Path (at 10 m, 19 m) dragged 4 m up.
focus_main
from=$(e2e_course_pixel 1000 1900)
e2e_move ${from% *} ${from#* }
xdotool mousedown 1
for step in 1 2 3 4; do
  p=$(e2e_course_pixel 1000 $((1900 - 100 * step)))
  e2e_move ${p% *} ${p#* }
done
xdotool mouseup 1
e2e_move 5 300
e2e_wait_idle 1
field_of "$(e2e_screenshot dog-line-moved.png)" "$E2E_TMP/moved.png"
changed=$(differing_pixels "$E2E_TMP/on.png" "$E2E_TMP/moved.png")
e2e_log "pixels changed by the drag: $changed"
[ "$changed" -gt 0 ] || e2e_fail "the field did not change with the drag"
moved=$(orange_pixels "$E2E_TMP/moved.png")
[ "$moved" -gt $((off + 300)) ] || e2e_fail "the line is gone after the drag ($moved orange pixels)"

# Ctrl+Z: the jump and its line back, pixel for pixel.
xdotool key --clearmodifiers ctrl+z
e2e_wait_idle 1
field_of "$(e2e_screenshot dog-line-undone.png)" "$E2E_TMP/undone.png"
e2e_expect_eq "pixels that differ after Ctrl+Z" "$(differing_pixels "$E2E_TMP/on.png" "$E2E_TMP/undone.png")" 0

# Off: the field as without the line.
click_switch
focus_main
e2e_move 5 300
field_of "$(e2e_screenshot dog-line-off-again.png)" "$E2E_TMP/off-again.png"
e2e_expect_eq "pixels that differ with the switch off" "$(differing_pixels "$E2E_TMP/off.png" "$E2E_TMP/off-again.png")" 0

e2e_close
