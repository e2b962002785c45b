#!/usr/bin/env bash
# A click on "Path Design" replaces the element buttons by the path buttons.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_x
e2e_start_program

before=$(e2e_screenshot obstacle-design.png)
face=$(e2e_pixel "$before" 120 98)          # row 23 of a plain button face ("Setup")
e2e_expect_eq "Tunnel button face in Obstacle Design" "$(e2e_pixel "$before" 545 43)" "$face"
e2e_expect_ne "no button right of Table" "$(e2e_pixel "$before" 776 43)" "$face"

e2e_click 210 32                               # "Path Design"
after=$(e2e_screenshot path-design.png)
e2e_expect_eq "\"White Dash\" face in Path Design" "$(e2e_pixel "$after" 776 43)" "$face"
e2e_expect_ne "element buttons gone" "$(e2e_pixel "$after" 545 43)" "$face"
e2e_expect_eq "\"Setup\" unchanged" "$(e2e_pixel "$after" 120 98)" "$face"
# The name of the pointed button stays above the field in yellow.
name_shown() { e2e_area_has_colour "$(e2e_screenshot path-design-name.png)" 150 0 200 20 "255,255,0"; }
e2e_eventually name_shown || e2e_fail "no \"Path Design\" name above the field"
e2e_log "ok: hover name shown"
