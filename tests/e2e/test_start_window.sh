#!/usr/bin/env bash
# First start without preferences: a 1024 x 768 window showing the panel, the
# logo, the background frame and the grass field.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_x
e2e_start_program

read -r _x _y width height < <(e2e_window_geometry)
e2e_expect_eq "window size on the first start" "$width x $height" "1024 x 768"

shot=$(e2e_screenshot start-1024x768.png)
# Field at 1024 x 768: scale (1024 - 170) / 4000, 854 x 640 pixels at
# (150, 55); (200, 100) lies between the grid lines.
read -r r g b < <(e2e_pixel "$shot" 200 100)
[ "$g" -gt "$r" ] && [ "$g" -gt "$b" ] || e2e_fail "field centre is not green: $r $g $b"
e2e_log "ok: field is green ($r $g $b)"
e2e_expect_eq "window edge colour" "$(e2e_pixel "$shot" 0 400)" "70 90 125"
# Button faces take the rows of the button strip: the same row of two
# buttons is alike, two rows of one button differ.
setup_row3=$(e2e_pixel "$shot" 120 78)
e2e_expect_eq "\"Setup\" and \"Help\" faces alike" "$(e2e_pixel "$shot" 120 548)" "$setup_row3"
e2e_expect_ne "face shaded from top to bottom" "$(e2e_pixel "$shot" 120 96)" "$setup_row3"
read -r r g b <<<"$setup_row3"
[ "$b" -gt "$r" ] || e2e_fail "\"Setup\" face is not slate blue: $r $g $b"
# The logo at (25, 5): a green disc with a dog, unlike the blue frame.
read -r r g b < <(e2e_pixel "$shot" 50 30)
[ "$g" -gt $((r + 40)) ] && [ "$g" -gt $((b + 40)) ] || e2e_fail "no logo at (25, 5): $r $g $b"
e2e_log "ok: logo drawn ($r $g $b)"
