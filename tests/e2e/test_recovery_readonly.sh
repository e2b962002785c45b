#!/usr/bin/env bash
# The folder of the recovery copy turns read-only while the program runs:
# the first failed write says so once, naming the folder, and editing goes
# on; later failures stay quiet.
source "$(dirname "$0")/lib.sh" "$@"
[ -x "$E2E_DUMP" ] || e2e_fail "velmora_dump not built beside the program"
FOLDER="$HOME/Documents/Korvath"
RECOVERY="$FOLDER/Recovery.vmq"
# Root writes into read-only folders: the program then runs without the
# capabilities that let it.
if [ "$(id -u)" = 0 ]; then
  REAL_PROGRAM=$E2E_PROGRAM
  E2E_PROGRAM="$E2E_TMP/velmora-unprivileged"
  printf '#!/bin/sh\nexec setpriv --bounding-set=-dac_override,-dac_read_search -- "%s" "$@"\n' \
    "$REAL_PROGRAM" >"$E2E_PROGRAM"
  chmod +x "$E2E_PROGRAM"
fi
e2e_start_x

e2e_start_program
e2e_place "$E2E_JUMP_BUTTON" 1000 1000
for _ in $(seq 1 300); do
  [ "$(e2e_items_in "$RECOVERY")" = 1 ] && break
  sleep 0.1
done
e2e_expect_eq "jumps in the recovery copy" "$(e2e_items_in "$RECOVERY")" 1

chmod a-w "$FOLDER"
e2e_place "$E2E_JUMP_BUTTON" 2000 1000
e2e_expect_message "$E2E_PROGRAM_PID" "$E2E_TMP/program.log" \
  "Velmora could not write the recovery copy of your design in the folder \"$FOLDER\"" recovery-readonly-message.png
e2e_place "$E2E_JUMP_BUTTON" 3000 1000
e2e_wait_message_box "$E2E_PROGRAM_PID" 3 >/dev/null && e2e_fail "a second warning"
e2e_expect_eq "warnings" "$(grep -c 'could not write the recovery copy' "$E2E_TMP/program.log")" 1
e2e_expect_eq "jumps in the recovery copy while read-only" "$(e2e_items_in "$RECOVERY")" 1

chmod u+w "$FOLDER"
e2e_close
e2e_expect_eq "jumps in the working copy" "$(e2e_items_in "$E2E_WORKING_COPY")" 3
[ -e "$RECOVERY" ] && e2e_fail "the recovery copy is still there after a normal close"
e2e_log "ok: editing went on after the warning"
