#!/usr/bin/env bash
# The course sheet through the real window: the "Course Sheet" button (below
# "Course Check") opens its preview; closed, Ctrl+Shift+P opens it again;
# its "Save PDF…" (Alt+S) asks for a name and writes the two-page sheet,
# whose figures are those of --info.
source "$(dirname "$0")/lib.sh" "$@"
e2e_start_x
cp "$E2E_SOURCE/tests/data/trial.vmx" "$E2E_TMP/trial.vmx"
e2e_start_program "$E2E_TMP/trial.vmx"

preview() { xdotool search --onlyvisible --name '^Course Sheet$' 2>/dev/null | head -n1; }
save_dialog() { xdotool search --onlyvisible --name '^Save Course Sheet$' 2>/dev/null | head -n1; }
# Checked anew at every try of e2e_eventually.
preview_shown() { test -n "$(preview)"; }
preview_gone() { test -z "$(preview)"; }
save_dialog_shown() { test -n "$(save_dialog)"; }
focus_main() { xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true; e2e_wait_idle 0.3; }

# "Course Sheet": a wide button of the side column at y 605 to 629.
e2e_click 73 617
e2e_eventually preview_shown || e2e_fail "the Course Sheet button opened no preview"
e2e_wait_idle 2
shot=$(e2e_screenshot course-sheet-preview.png)
e2e_log "screenshot of the preview: $shot"

# Closed, and Ctrl+Shift+P on the main window opens it again.
wmctrl -i -c "$(preview)"
e2e_eventually preview_gone || e2e_fail "the preview did not close"
focus_main
xdotool key --clearmodifiers ctrl+shift+p
e2e_eventually preview_shown || e2e_fail "Ctrl+Shift+P opened no preview"
e2e_wait_idle 1

# Save PDF…: the name typed into the file dialog.
out="$E2E_TMP/saved sheet.pdf"
xdotool windowactivate --sync "$(preview)" 2>/dev/null || xdotool windowfocus --sync "$(preview)" 2>/dev/null || true
e2e_wait_idle 0.5
xdotool key --clearmodifiers alt+s
e2e_eventually save_dialog_shown || e2e_fail "Save PDF… showed no file dialog"
xdotool windowactivate --sync "$(save_dialog)" 2>/dev/null || xdotool windowfocus --sync "$(save_dialog)" 2>/dev/null || true
e2e_wait_idle 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$out"
xdotool key Return
e2e_eventually test -f "$out" || e2e_fail "Save PDF… wrote no file"
e2e_wait_idle 1
pages=$(pdfinfo "$out" | sed -n 's/^Pages: *//p')
e2e_expect_eq "pages of the saved sheet" "$pages" "2"
cp "$out" "$E2E_ARTIFACTS/course-sheet-saved.pdf"

# Its figures are those --info gives for the same file.
text=$(pdftotext -layout "$out" -)
info=$("$E2E_PROGRAM" --info "$E2E_TMP/trial.vmx")
while read -r line; do
  name=${line%%:*}
  figures=$(sed -n 's/^\([^:]*\): \([0-9.]*\) m, \([0-9]*\) obstacles, SCT \([0-9]*\) s, MCT \([0-9]*\) s$/\2 m · \3 obstacles · SCT \4 s · MCT \5 s/p' <<<"$line")
  [ -n "$figures" ] || continue
  grep -qF "$name: length $figures" <<<"$text" || e2e_fail "the sheet lacks \"$name: length $figures\""
  e2e_log "$name: $figures"
done < <(grep -E '^  [A-Za-z ]+ Path: ' <<<"$info" | sed 's/^  //')

wmctrl -i -c "$(preview)"
e2e_close
