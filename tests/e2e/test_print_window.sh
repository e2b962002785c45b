#!/usr/bin/env bash
# The Print button of the real window with a private CUPS server whose
# cups-pdf queue is the default printer: the fullest course (limits.vmx) is
# printed and exported, and the peak memory of the program is reported.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/cups_lib.sh"
trap 'e2e_cleanup; cups_stop; rm -rf "$CUPS_WORK"' EXIT

PRINT=(60 510)
EKSPORT=(60 480)

cups_start
cups_add_pdf_queue
output=$(cups_output_folder)
before=$(ls "$output")

e2e_start_x
# The program under /usr/bin/time, which reports its peak memory at the end.
/usr/bin/time -v -o "$E2E_TMP/time.txt" "$E2E_PROGRAM" "$E2E_SOURCE/tests/data/limits.vmx" \
  >"$E2E_TMP/program.log" 2>&1 &
E2E_PROGRAM_PID=$!
E2E_WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name 'Velmora$' | head -n1) ||
  { cat "$E2E_TMP/program.log" >&2; e2e_fail "no Velmora window appeared"; }
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
e2e_wait_idle

e2e_click "${PRINT[@]}"
page=""
for _ in $(seq 1 600); do
  for f in "$output"/*.pdf; do
    [ -e "$f" ] || continue
    name=$(basename "$f")
    grep -qxF "$name" <<<"$before" && continue
    pdfinfo "$f" >/dev/null 2>&1 && page=$f && break
  done
  [ -n "$page" ] && break
  sleep 0.1
done
[ -n "$page" ] || { cups_error_log >&2; e2e_fail "no printed page arrived in $output"; }
e2e_expect_eq "printed pages" "$(pdfinfo "$page" | awk '/^Pages:/ { print $2 }')" "1"
pdftoppm -r 50 -png -singlefile "$page" "$E2E_ARTIFACTS/printed-limits"
rm -f "$page"
# The course picture below the text lines: mostly grass green.
green=$(convert "$E2E_ARTIFACTS/printed-limits.png" -crop 300x200+40+150 -depth 8 txt:- |
  sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
  awk '{ n++; if ($2 > $1 + 20 && $2 > $3 + 20) g++ } END { printf "%d", 100 * g / n }')
[ "$green" -gt 40 ] || e2e_fail "no course picture on the printed page (${green}% green)"
e2e_log "ok: the course picture is on the printed page (${green}% grass green)"

# Export the same course as PNG and as PDF in the same run.
for name in limits.png limits; do
  e2e_click "${EKSPORT[@]}"
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lagre Designet som en bilde fil$' | head -n1) ||
    e2e_fail "no export dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  e2e_wait_idle 0.5
  xdotool type --delay 20 "$name"
  xdotool key Return
  e2e_wait_idle 3
done
e2e_expect_eq "exported picture" "$(identify -format '%m' "$HOME/Pictures/limits.png")" "PNG"
e2e_expect_eq "exported PDF" "$(pdfinfo "$HOME/Pictures/limits.pdf" | awk '/^Pages:/ { print $2 }')" "1"

e2e_close
echo "peak memory of the program while printing and exporting limits.vmx:" \
  "$(awk -F: '/Maximum resident set size/ { printf "%.1f MB", $2 / 1024 }' "$E2E_TMP/time.txt")"
