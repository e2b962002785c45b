#!/usr/bin/env bash
# A run that is killed keeps its design: three jumps are placed, the recovery
# copy is written, the program is killed with SIGKILL. The next start shows
# the three jumps and says that the design was restored; its normal close
# writes them to the working copy and removes the recovery copy.
source "$(dirname "$0")/lib.sh" "$@"
[ -x "$E2E_DUMP" ] || e2e_fail "velmora_dump not built beside the program"
RECOVERY="$HOME/Documents/Korvath/Recovery.vmq"
e2e_start_x

e2e_start_program
for x in 1000 2000 3000; do
  e2e_place "$E2E_JUMP_BUTTON" "$x" 1200
done
# The recovery write comes a moment after the last change.
for _ in $(seq 1 300); do
  [ "$(e2e_items_in "$RECOVERY")" = 3 ] && break
  sleep 0.1
done
e2e_expect_eq "jumps in the recovery copy" "$(e2e_items_in "$RECOVERY")" 3
kill -9 "$E2E_PROGRAM_PID"
wait "$E2E_PROGRAM_PID" 2>/dev/null || true
E2E_PROGRAM_PID=""
[ -e "$E2E_WORKING_COPY" ] && e2e_fail "a working copy without a close"
written=$(date -r "$RECOVERY" +%H:%M)

e2e_start_program
e2e_expect_message "$E2E_PROGRAM_PID" "$E2E_TMP/program.log" \
  "Velmora did not close normally. The design as it was at $written has been restored." recovery-message.png
e2e_screenshot recovery-restored.png >/dev/null
e2e_close
[ -e "$RECOVERY" ] && e2e_fail "the recovery copy is still there after a normal close"
"$E2E_DUMP" "$E2E_WORKING_COPY" >"$E2E_TMP/dump.txt" || e2e_fail "working copy not readable"
e2e_expect_eq "jumps in the working copy" "$(grep -c '^item [0-9]* 532 ' "$E2E_TMP/dump.txt")" 3
i=0
for x in 1000 2000 3000; do
  read -r _ _ _ ix iy _ < <(grep "^item $i " "$E2E_TMP/dump.txt")
  awk -v a="$ix" -v b="$x" -v c="$iy" 'BEGIN { exit !((a - b) ^ 2 < 100 && (c - 1200) ^ 2 < 100) }' ||
    e2e_fail "jump $i at ($ix, $iy), placed at ($x, 1200)"
  i=$((i + 1))
done
e2e_log "ok: the restored jumps are where they were placed"
