#!/usr/bin/env bash
# First start without preferences: a 1024 x 768 window showing the panel, the
# logo, the background frame and the grass field.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_x
e2e_start_program

read -r _x _y width height < <(e2e_window_geometry)
e2e_expect_eq "window size on the first start" "$width x $height" "1024 x 768"

shot=$(e2e_screenshot start-1024x768.png)
# Field at 1024 x 768: scale (1024 - 170) / 4000, 854 x 640 pixels at (150, 55).
read -r r g b < <(e2e_pixel "$shot" 577 375)
[ "$g" -gt "$r" ] && [ "$g" -gt "$b" ] || e2e_fail "field centre is not green: $r $g $b"
e2e_log "ok: field is green ($r $g $b)"
e2e_expect_eq "window edge colour" "$(e2e_pixel "$shot" 0 400)" "70 90 125"
# The face of "Setup" is the slate blue of the button strip.
read -r r g b < <(e2e_pixel "$shot" 120 98)
[ "$b" -gt "$r" ] && [ "$b" -gt 100 ] || e2e_fail "\"Setup\" face is not slate blue: $r $g $b"
e2e_log "ok: panel face ($r $g $b)"
# The logo at (25, 5) differs from the frame beside it.
logo=0
for p in "40 20" "50 30" "60 40" "35 45"; do
  read -r x y <<<"$p"
  [ "$(e2e_pixel "$shot" "$x" "$y")" != "$(e2e_pixel "$shot" 5 "$y")" ] && logo=$((logo + 1))
done
[ "$logo" -ge 2 ] || e2e_fail "no logo at (25, 5)"
e2e_log "ok: logo drawn"
