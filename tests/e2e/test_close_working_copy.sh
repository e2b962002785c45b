#!/usr/bin/env bash
# A close request writes the working copy; with Ctrl held it keeps the one
# of the run before.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_x

# Run 1 opens a design named on the command line and closes: the working
# copy then holds that design.
e2e_start_program "$E2E_SOURCE/tests/data/trial.vmx"
e2e_close
[ -s "$E2E_WORKING_COPY" ] || e2e_fail "no working copy after the close request"
header=$(head -c 27 "$E2E_WORKING_COPY")
e2e_expect_eq "working copy is a design file" "$header" "Velmora Project File Format"
cp "$E2E_WORKING_COPY" "$E2E_TMP/run1.vmq"

# Run 2 starts from it, empties the course ("New Design") and closes with
# Ctrl held: the working copy stays as it was.
e2e_start_program
e2e_click 70 163
xdotool keydown ctrl
e2e_wait_idle 0.3
wmctrl -i -c "$E2E_WINDOW"
for _ in $(seq 1 100); do kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || break; sleep 0.1; done
xdotool keyup ctrl
wait "$E2E_PROGRAM_PID" || e2e_fail "the program ended with an error"
E2E_PROGRAM_PID=""
cmp -s "$E2E_WORKING_COPY" "$E2E_TMP/run1.vmq" || e2e_fail "Ctrl+close changed the working copy"
e2e_log "ok: Ctrl+close kept the working copy"

# Run 3 does the same without Ctrl: the emptied design is written.
e2e_start_program
e2e_click 70 163
e2e_close
cmp -s "$E2E_WORKING_COPY" "$E2E_TMP/run1.vmq" && e2e_fail "the close request did not write the working copy"
e2e_log "ok: close wrote the emptied design"
