#!/usr/bin/env bash
# Copy and paste between two Velmora windows with real keys: an obstacle
# copied in one window (Ctrl+C) is pasted in the other (Ctrl+V) with its
# kind and angle, under the pointer; other programs read the element list as
# plain text; Ctrl+D duplicates and Ctrl+Z takes the duplicate back.
source "$(dirname "$0")/lib.sh" "$@"
[ -x "$E2E_DUMP" ] || e2e_fail "velmora_dump not built beside the program"
command -v xclip >/dev/null || e2e_fail "xclip is missing (scripts/install-deps installs it)"
trap 'e2e_stop_pid "${KEEPER_PID:-}"; e2e_cleanup' EXIT
e2e_start_x

key() { xdotool key --clearmodifiers "$1"; e2e_wait_idle; }
front() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true; e2e_wait_idle; }

# The receiving window starts first on an empty field: it keeps the working
# copy, which its close writes.
e2e_start_program
KEEPER_PID=$E2E_PROGRAM_PID
KEEPER_WINDOW=$E2E_WINDOW

# The second window shows trial.vmx (after its note about the working copy).
e2e_start_program "$E2E_SOURCE/tests/data/trial.vmx"
box=$(e2e_wait_message_box "$E2E_PROGRAM_PID") || e2e_fail "the second window gave no note"
e2e_dismiss_message_box "$box"
SOURCE_PID=$E2E_PROGRAM_PID
front "$E2E_WINDOW"
# trial.vmx's second jump stands at 10 m, 19 m, turned 30 degrees.
p=$(e2e_course_pixel 1000 1900)
e2e_click ${p% *} ${p#* }
printf '' | xclip -selection clipboard
key ctrl+c
text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) || e2e_fail "nothing on the clipboard as text"
e2e_expect_eq "the element list as text" "$text" "Jump at 10.0, 19.0 m, angle 30"
targets=$(timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null)
grep -q '^application/x-velmora-elements$' <<<"$targets" || e2e_fail "no element type on the clipboard: $targets"

# Pasted in the first window under the pointer at 30 m, 10 m, then duplicated
# (one grid step away) and the duplicate undone.
E2E_WINDOW=$KEEPER_WINDOW
E2E_PROGRAM_PID=$KEEPER_PID
front "$E2E_WINDOW"
p=$(e2e_course_pixel 3000 1000)
e2e_move ${p% *} ${p#* }
key ctrl+v
key ctrl+d
key ctrl+z
e2e_screenshot pasted.png >/dev/null

# The source window goes without writing anything (it is the guest).
E2E_WINDOW=$(e2e_windows_of "$SOURCE_PID" normal | head -n1)
E2E_PROGRAM_PID=$SOURCE_PID
e2e_close
E2E_WINDOW=$KEEPER_WINDOW
E2E_PROGRAM_PID=$KEEPER_PID
KEEPER_PID=""
e2e_close

"$E2E_DUMP" "$E2E_WORKING_COPY" >"$E2E_TMP/dump.txt" || e2e_fail "working copy not readable"
e2e_expect_eq "elements in the receiving window" "$(grep -c '^item ' "$E2E_TMP/dump.txt")" 1
read -r _ _ kind x y _ angle _ < <(grep '^item 0 ' "$E2E_TMP/dump.txt")
e2e_expect_eq "the pasted kind" "$kind" 532
e2e_expect_eq "the pasted angle" "$angle" 30
awk -v x="$x" -v y="$y" 'BEGIN { dx = x - 3000; dy = y - 1000; exit !(dx * dx + dy * dy <= 15 * 15) }' ||
  e2e_fail "pasted at $x, $y, not under the pointer at 3000, 1000"
e2e_log "ok: pasted at $x, $y"
