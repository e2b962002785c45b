#!/usr/bin/env bash
# Printing through a real CUPS server: starts a private cupsd (own
# configuration, socket and spool under a temporary folder), checks that
# without a queue there is "No Printer Device", then adds a cups-pdf queue as
# the default printer and prints a page through the program's Print command.
# Stops only the cupsd it started.
#   test_print_cups.sh <velmora binary> <source folder>
set -euo pipefail
tests="$(dirname "$1")/velmora_tests"
work=$(mktemp -d /tmp/velmora-cups.XXXXXX)
cupsd_pid=""
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{conf,spool/tmp,cache,state,log}
# Filters run as the unprivileged lp user: they must reach the spool.
chmod 0755 "$work"
chmod 1777 "$work/spool/tmp"
cat > "$work/conf/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
cat > "$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
CONF

export CUPS_SERVER="$work/cups.sock"
cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" &
cupsd_pid=$!
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r

# The queue writes to ~/PDF of the printing user (cups-pdf's default).
output="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
mkdir -p "$output"

echo "== no default printer"
VELMORA_PRINT_OUTPUT="$output" VELMORA_NO_PRINTER=1 "$tests" --gtest_filter='PrintingTest.NoDefaultPrinter*'

echo "== cups-pdf queue as the default printer"
lpadmin -p VelmoraTestPDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
lpadmin -d VelmoraTestPDF
VELMORA_PRINT_OUTPUT="$output" "$tests" --gtest_filter='CupsPrintTest.*:-*Fullest*' || {
  tail -20 "$work/log/error_log" >&2 2>/dev/null || true
  exit 1
}

echo "== the fullest course, with the peak memory of the printing process"
VELMORA_PRINT_OUTPUT="$output" /usr/bin/time -v -o "$work/time.txt" \
  "$tests" --gtest_filter='CupsPrintTest.PrintsTheFullestCourse'
grep 'Maximum resident set size' "$work/time.txt"
