#!/usr/bin/env bash
# A run that ended maximised starts maximised; closing it keeps the normal
# size the window returns to. A stored size below the sizing limit still gives
# a usable window.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_x
ini="$XDG_CONFIG_HOME/Velmora/Velmora.ini"
mkdir -p "$(dirname "$ini")"
printf '[Preferences]\nKorvathLeft=20\nKorvathTop=30\nKorvathWith=1100\nKorvathHeight=800\nMaximized=1\n' >"$ini"

e2e_start_program
read -r _x _y width height < <(e2e_window_geometry)
[ "$width" -gt 1100 ] && [ "$height" -gt 800 ] || e2e_fail "not maximised: $width x $height"
e2e_log "ok: maximised at $width x $height"
shot=$(e2e_screenshot maximized.png)
# The field grows with the window: grass near the bottom of the window.
read -r r g b < <(e2e_pixel "$shot" 200 $((height - 40)))
[ "$g" -gt "$r" ] && [ "$g" -gt "$b" ] || e2e_fail "no field near the bottom: $r $g $b"
e2e_close
e2e_expect_eq "maximised flag kept" "$(sed -n 's/^Maximized=//p' "$ini")" "1"
e2e_expect_eq "normal width kept" "$(sed -n 's/^KorvathWith=//p' "$ini")" "1100"
e2e_expect_eq "normal height kept" "$(sed -n 's/^KorvathHeight=//p' "$ini")" "800"

# Not maximised, with a stored size far below the limit: the window keeps
# the limit of 980 x 720 and draws its panel.
printf '[Preferences]\nKorvathLeft=0\nKorvathTop=0\nKorvathWith=300\nKorvathHeight=200\nMaximized=0\n' >"$ini"
e2e_start_program
read -r _x _y width height < <(e2e_window_geometry)
e2e_expect_eq "window held at the sizing limit" "$width x $height" "980 x 720"
e2e_close
