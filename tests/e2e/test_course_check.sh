#!/usr/bin/env bash
# The Course Check with real pointer and key events: the "Course Check"
# button (below "Help") opens it docked at the right of the main window with
# the trial course's figures; a double-click on its title makes it a window
# of its own; dragging an obstacle on the field changes them while the window
# stays open, Ctrl+Z brings them back, also pressed in the Check; closed, F5
# opens it again.
source "$(dirname "$0")/lib.sh" "$@"
command -v xclip >/dev/null || e2e_fail "xclip is missing (scripts/install-deps installs it)"
e2e_start_x
cp "$E2E_SOURCE/tests/data/trial.vmx" "$E2E_TMP/trial.vmx"
e2e_start_program "$E2E_TMP/trial.vmx"

# The figures of trial.vmx's two paths at the FCI set's 3.5 m/s and factor
# 1.5 (its running orders are checked in tests/render/PathMeasureTest.cpp).
expected_black="Black Path: 213.6 m, 21 obstacles, SCT 62 s, MCT 93 s"
expected_dash="Black Dash Path: 208.2 m, 21 obstacles, SCT 60 s, MCT 90 s"

check_window() { xdotool search --onlyvisible --name '^Course Check$' 2>/dev/null | head -n1; }

# What the window shows, as its Ctrl+C puts it on the clipboard.
report() {
  local w text
  w=$(check_window)
  [ -n "$w" ] || return 1
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  e2e_wait_idle 0.3
  printf '' | xclip -selection clipboard
  xdotool key --clearmodifiers ctrl+c
  e2e_wait_idle 0.3
  text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) || return 1
  grep -q "^Black Path: " <<<"$text" || return 1
  printf '%s\n' "$text"
}
report_eventually() {
  for _ in $(seq 1 20); do
    report && return 0
    sleep 0.5
  done
  return 1
}
line_of() { grep "^$1: " <<<"$2" | sed 's/^\(.*MCT [0-9]* s\).*/\1/'; }
focus_main() { xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true; e2e_wait_idle 0.3; }

# "Course Check": a wide button of the side column at y 575 to 599. It
# docks at the right edge of the main window (520 pixels wide): no window of
# its own. A click into its list gives it the focus; its Ctrl+C copies.
e2e_click 73 587
e2e_wait_idle 1
test -z "$(check_window)" || e2e_fail "the Course Check opened as a window of its own, not docked"
shot=$(e2e_screenshot course-check-docked.png)
e2e_log "screenshot of the docked check: $shot"
read -r _ _ WIDTH HEIGHT < <(e2e_window_geometry)
docked_report() {
  e2e_click $((WIDTH - 200)) $((HEIGHT - 120))
  printf '' | xclip -selection clipboard
  xdotool key --clearmodifiers ctrl+c
  e2e_wait_idle 0.3
  timeout 5 xclip -o -selection clipboard 2>/dev/null
}
docked=$(docked_report) || e2e_fail "the docked Course Check put no check on the clipboard"
e2e_expect_eq "Black Path figures, docked" "$(line_of 'Black Path' "$docked")" "$expected_black"

# A double-click on its title makes it a window of its own; the field has
# the whole main window again.
e2e_move $((WIDTH - 480)) 8
xdotool click --repeat 2 --delay 80 1
e2e_eventually test -n "$(check_window)" || e2e_fail "the Course Check did not float after a double-click on its title"
e2e_wait_idle 1
shot=$(e2e_screenshot course-check.png)
e2e_log "screenshot of both windows: $shot"
text=$(report_eventually) || e2e_fail "the Course Check window put no check on the clipboard"
printf '%s\n' "$text" >"$E2E_ARTIFACTS/course-check.txt"
e2e_expect_eq "Black Path figures" "$(line_of 'Black Path' "$text")" "$expected_black"
e2e_expect_eq "Black Dash Path figures" "$(line_of 'Black Dash Path' "$text")" "$expected_dash"
grep -q "^  Running order: 1 Jump, 2 Jump, 3 " <<<"$text" || e2e_fail "no running order in: $text"

# The main window takes the pointer with the check open: the second jump of
# the Black Path (at 10 m, 19 m) dragged 4 m up. The window follows.
focus_main
from=$(e2e_course_pixel 1000 1900)
to=$(e2e_course_pixel 1000 1500)
e2e_move ${from% *} ${from#* }
xdotool mousedown 1
for step in 1 2 3 4; do
  p=$(e2e_course_pixel 1000 $((1900 - 100 * step)))
  e2e_move ${p% *} ${p#* }
done
xdotool mouseup 1
e2e_wait_idle
moved=$(report_eventually) || e2e_fail "no check after the drag"
e2e_expect_ne "Black Path figures after the drag" "$(line_of 'Black Path' "$moved")" "$expected_black"
e2e_log "after the drag: $(line_of 'Black Path' "$moved")"
shot=$(e2e_screenshot course-check-moved.png)
e2e_log "screenshot after the drag: $shot"

# Ctrl+Z on the main window puts the jump back, and the figures with it.
focus_main
xdotool key --clearmodifiers ctrl+z
e2e_wait_idle
undone=$(report_eventually) || e2e_fail "no check after Ctrl+Z"
e2e_expect_eq "Black Path figures after Ctrl+Z" "$(line_of 'Black Path' "$undone")" "$expected_black"

# The drag again, and Ctrl+Z pressed in the Course Check window undoes it.
focus_main
e2e_move ${from% *} ${from#* }
xdotool mousedown 1
for step in 1 2 3 4; do
  p=$(e2e_course_pixel 1000 $((1900 - 100 * step)))
  e2e_move ${p% *} ${p#* }
done
xdotool mouseup 1
e2e_wait_idle
xdotool windowfocus --sync "$(check_window)" 2>/dev/null || true
e2e_wait_idle 0.3
xdotool key --clearmodifiers ctrl+z
e2e_wait_idle
undone=$(report_eventually) || e2e_fail "no check after Ctrl+Z in the Course Check"
e2e_expect_eq "Black Path figures after Ctrl+Z in the Check" "$(line_of 'Black Path' "$undone")" "$expected_black"

# Closed, and F5 on the main window opens it again.
wmctrl -i -c "$(check_window)"
e2e_eventually test -z "$(check_window)" || e2e_fail "the Course Check window did not close"
focus_main
xdotool key F5
e2e_eventually test -n "$(check_window)" || e2e_fail "F5 did not open the Course Check window"
again=$(report_eventually) || e2e_fail "no check after F5"
e2e_expect_eq "Black Path figures after F5" "$(line_of 'Black Path' "$again")" "$expected_black"

e2e_close
