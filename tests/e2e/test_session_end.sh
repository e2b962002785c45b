#!/usr/bin/env bash
# The program ends without a close request: SIGTERM, SIGHUP and SIGINT, and
# the X server going away under it. Each time the working copy must hold the
# changes of the run, and no recovery copy may be left behind.
source "$(dirname "$0")/lib.sh" "$@"
[ -x "$E2E_DUMP" ] || e2e_fail "velmora_dump not built beside the program"
RECOVERY="$HOME/Documents/Korvath/Recovery.vmq"
e2e_start_x

jumps=0
for signal in TERM HUP INT; do
  e2e_start_program
  jumps=$((jumps + 1))
  e2e_place "$E2E_JUMP_BUTTON" $((600 * jumps)) 1500
  kill -s "$signal" "$E2E_PROGRAM_PID"
  status=0
  e2e_wait_end || status=$?
  e2e_expect_eq "exit status after SIG$signal" "$status" 0
  e2e_expect_eq "jumps in the working copy after SIG$signal" "$(e2e_items_in "$E2E_WORKING_COPY")" "$jumps"
  [ -e "$RECOVERY" ] && e2e_fail "a recovery copy was left after SIG$signal"
done

# The display goes away: the X server is killed under the running program.
e2e_start_program
e2e_place "$E2E_JUMP_BUTTON" 2600 2000
kill -9 "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null || true
E2E_XVFB_PID=""
e2e_wait_end || true
e2e_expect_eq "jumps in the working copy after the X server died" "$(e2e_items_in "$E2E_WORKING_COPY")" 4
[ -e "$RECOVERY" ] && e2e_fail "a recovery copy was left after the X server died"
e2e_log "ok: the X server died and the working copy holds the run's changes"
