#!/usr/bin/env bash
# Eksport, Save and Open through the real file dialogs: names typed into the
# dialogs and Enter, results checked in the files written.
source "$(dirname "$0")/lib.sh" "$@"

# Buttons of the side column (window coordinates).
NEW_DESIGN=(60 162)
OPEN=(60 420)
SAVE=(60 450)
EKSPORT=(60 480)

# Waits for the dialog with this title, types the name and presses Enter.
answer_dialog() {
  local title=$1 name=$2 dialog
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) ||
    e2e_fail "no dialog \"$title\""
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  e2e_wait_idle 0.5
  xdotool type --delay 20 "$name"
  e2e_wait_idle 0.3
  xdotool key Return
  e2e_wait_idle 1.5
  if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
    e2e_fail "the dialog \"$title\" is still open"
  fi
}

wait_for_file() {
  for _ in $(seq 1 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  e2e_fail "no file $1"
}

e2e_start_x
e2e_start_program "$E2E_SOURCE/tests/data/trial.vmx"
pictures="$HOME/Pictures"   # where the dialogs start on a first run

# A picture: the typed extension chooses PNG; 4000 x 3000 gives 2000 x 1500.
e2e_click "${EKSPORT[@]}"
answer_dialog "Lagre Designet som en bilde fil" "plan.png"
wait_for_file "$pictures/plan.png"
e2e_expect_eq "exported picture" "$(identify -format '%m %wx%h' "$pictures/plan.png")" "PNG 2000x1500"

# A PDF: the first type of the dialog (PDF) and a name without extension.
e2e_click "${EKSPORT[@]}"
answer_dialog "Lagre Designet som en bilde fil" "plan"
wait_for_file "$pictures/plan.pdf"
e2e_expect_eq "exported PDF" "$(pdfinfo "$pictures/plan.pdf" | awk '/^Pages:/ { print $2 }')" "1"

# Save, empty the course, Open: the same course comes back, and saving it
# again writes the same bytes.
e2e_click "${SAVE[@]}"
answer_dialog "Lagre Design" "course"
wait_for_file "$pictures/course.vmx"
e2e_click "${NEW_DESIGN[@]}"
e2e_click "${OPEN[@]}"
answer_dialog "Åpne en Korvath Fil" "course.vmx"
e2e_click "${SAVE[@]}"
answer_dialog "Lagre Design" "again"
wait_for_file "$pictures/again.vmx"
cmp "$pictures/course.vmx" "$pictures/again.vmx" || e2e_fail "the opened course differs from the saved one"
e2e_log "ok: saved, opened and saved again: the same design"
e2e_screenshot after-open.png >/dev/null

e2e_close
