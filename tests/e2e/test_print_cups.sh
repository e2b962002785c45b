#!/usr/bin/env bash
# Printing through a real CUPS server of its own (cups_lib.sh): without a
# queue there is "No Printer Device"; with a cups-pdf queue as the default
# printer the program's Print command delivers a page, checked as a picture.
# Stops only the cupsd it started.
#   test_print_cups.sh <velmora binary> <source folder>
set -euo pipefail
tests="$(dirname "$1")/velmora_tests"
source "$(dirname "$0")/cups_lib.sh"
trap 'cups_stop; rm -rf "$CUPS_WORK"' EXIT

cups_start
output=$(cups_output_folder)

echo "== no default printer"
VELMORA_PRINT_OUTPUT="$output" VELMORA_NO_PRINTER=1 "$tests" --gtest_filter='PrintingTest.NoDefaultPrinter*'

echo "== cups-pdf queue as the default printer"
cups_add_pdf_queue
VELMORA_PRINT_OUTPUT="$output" "$tests" --gtest_filter='CupsPrintTest.*:-*Fullest*' || {
  cups_error_log >&2
  exit 1
}

echo "== the fullest course, with the peak memory of the printing process"
VELMORA_PRINT_OUTPUT="$output" /usr/bin/time -v -o "$CUPS_WORK/time.txt" \
  "$tests" --gtest_filter='CupsPrintTest.PrintsTheFullestCourse'
grep 'Maximum resident set size' "$CUPS_WORK/time.txt"
