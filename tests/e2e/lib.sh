# Real-window test kit: a private X server (Xvfb) with a small window manager
# (openbox), the built program under a temporary HOME, xdotool to drive it and
# ImageMagick to grab the screen. Every process started here is ended by its
# PID when the test script exits.
#
# Use from a test script:
#   source "$(dirname "$0")/lib.sh" "$@"     # $1 program, $2 source folder
#   e2e_start_x
#   e2e_start_program [ARGS...]              # sets E2E_WINDOW
#   e2e_screenshot shot.png
#   e2e_pixel shot.png X Y                   # prints "R G B" (window pixels)
set -euo pipefail

E2E_PROGRAM=$(readlink -f "$1")
E2E_SOURCE=$(readlink -f "$2")
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e.XXXXXX")
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_PROGRAM_PID=""
E2E_WINDOW=""
E2E_SCREEN_WIDTH=1600
E2E_SCREEN_HEIGHT=1000

# A fresh home for the program: documents, settings and runtime files.
export HOME="$E2E_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$HOME/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$HOME/Documents" "$HOME/Pictures"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER

# Artifacts (screenshots) go beside the program, under artifacts/e2e.
E2E_ARTIFACTS="$(dirname "$E2E_PROGRAM")/artifacts/e2e"
mkdir -p "$E2E_ARTIFACTS"

e2e_log() { echo "e2e: $*" >&2; }
e2e_fail() {
  echo "e2e FAILED: $*" >&2
  if [ -s "$E2E_TMP/program.log" ]; then
    echo "--- program output:" >&2
    cat "$E2E_TMP/program.log" >&2
  fi
  exit 1
}

e2e_stop_pid() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill -0 "$pid" 2>/dev/null || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

e2e_cleanup() {
  e2e_stop_pid "$E2E_PROGRAM_PID"
  e2e_stop_pid "$E2E_WM_PID"
  e2e_stop_pid "$E2E_XVFB_PID"
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# Starts Xvfb, then openbox. The server picks a free display itself unless
# E2E_DISPLAY names one (":81"), for machines where displays are shared out.
e2e_start_x() {
  local fdfile="$E2E_TMP/display"
  if [ -n "${E2E_DISPLAY:-}" ]; then
    echo "${E2E_DISPLAY#:}" >"$fdfile"
    Xvfb "$E2E_DISPLAY" -screen 0 "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}x24" -nolisten tcp -noreset \
      >"$E2E_TMP/xvfb.log" 2>&1 &
  else
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}x24" -nolisten tcp -noreset \
      3>"$fdfile" >"$E2E_TMP/xvfb.log" 2>&1 &
  fi
  E2E_XVFB_PID=$!
  # A loaded machine can take many seconds to bring a server up.
  for _ in $(seq 1 600); do
    [ -s "$fdfile" ] && break
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$fdfile" ] || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
  export DISPLAY=":$(head -n1 "$fdfile" | tr -d '[:space:]')"
  for _ in $(seq 1 600); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "X server $DISPLAY does not answer"; }
  kill -0 "$E2E_XVFB_PID" 2>/dev/null || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "Xvfb on $DISPLAY ended"; }
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  for _ in $(seq 1 600); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
  done
  wmctrl -m >/dev/null 2>&1 || { cat "$E2E_TMP/openbox.log" "$E2E_TMP/xvfb.log" >&2; e2e_fail "openbox did not start on $DISPLAY"; }
  e2e_log "X server on $DISPLAY with openbox"
}

# Visible windows of a process whose title ends in "Velmora": its main window
# ("normal", "<file> — Velmora")
# or its message boxes ("dialog", "Velmora").
e2e_windows_of() {  # pid, normal|dialog
  local w props
  for w in $(xdotool search --onlyvisible --name 'Velmora$' 2>/dev/null); do
    props=$(xprop -id "$w" _NET_WM_PID _NET_WM_WINDOW_TYPE 2>/dev/null || true)
    [[ "$props" == *"_NET_WM_PID(CARDINAL) = $1"$'\n'* ]] || continue
    if [[ "$props" == *_NET_WM_WINDOW_TYPE_DIALOG* ]]; then
      [ "$2" = dialog ] && echo "$w"
    else
      [ "$2" = normal ] && echo "$w"
    fi
  done
  return 0
}

# Starts the program and waits for its main window (E2E_WINDOW).
e2e_start_program() {
  "$E2E_PROGRAM" "$@" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM_PID=$!
  E2E_WINDOW=""
  for _ in $(seq 1 600); do
    E2E_WINDOW=$(e2e_windows_of "$E2E_PROGRAM_PID" normal | head -n1)
    [ -n "$E2E_WINDOW" ] && break
    kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "the program ended before its window appeared"
    sleep 0.1
  done
  [ -n "$E2E_WINDOW" ] || e2e_fail "no Velmora window appeared"
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
  e2e_wait_idle
  e2e_log "window $E2E_WINDOW of process $E2E_PROGRAM_PID"
}

# Waits for a message box of a process (default: the program started last)
# for up to 30 s (or the seconds given) and prints its window.
e2e_wait_message_box() {  # [pid [seconds]]
  local box end=$((SECONDS + ${2:-30}))
  while :; do
    box=$(e2e_windows_of "${1:-$E2E_PROGRAM_PID}" dialog | head -n1)
    [ -n "$box" ] && { echo "$box"; return 0; }
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# The message box of a process says a text: the box is on the screen and the
# text is in the program's output (every message box text goes there too).
e2e_expect_message() {  # pid, log file, text[, screenshot name]
  local box
  box=$(e2e_wait_message_box "$1") || e2e_fail "no message box for: $3"
  grep -qF -- "$3" "$2" || e2e_fail "the message box does not say: $3"
  [ -n "${4:-}" ] && e2e_screenshot "$4" >/dev/null
  e2e_log "ok: message: $3"
  e2e_dismiss_message_box "$box"
}

# Closes a message box with its default button and waits until it is gone.
e2e_dismiss_message_box() {  # window
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 1 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  e2e_fail "the message box $1 did not close"
}

# Waits up to 30 s for the program started last to end; its exit status.
e2e_wait_end() {
  for _ in $(seq 1 300); do
    kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$E2E_PROGRAM_PID" 2>/dev/null && e2e_fail "the program did not end"
  local status=0
  wait "$E2E_PROGRAM_PID" || status=$?
  E2E_PROGRAM_PID=""
  return "$status"
}

# Gives the program time to handle what was sent and paint.
e2e_wait_idle() { sleep "${1:-0.7}"; }

# Client area of the window on the screen: "X Y WIDTH HEIGHT".
e2e_window_geometry() {
  xwininfo -id "$E2E_WINDOW" | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
    END {print x, y, w, h}'
}

e2e_screenshot() {
  local file="$E2E_ARTIFACTS/$1"
  import -window root "$file"
  echo "$file"
}

# Pixel of a screenshot at window coordinates: "R G B".
e2e_pixel() {
  local file=$1 x=$2 y=$3 wx wy _w _h
  read -r wx wy _w _h < <(e2e_window_geometry)
  convert "$file" -crop "1x1+$((wx + x))+$((wy + y))" -depth 8 txt:- |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1
}

# True when a rectangle of a screenshot (window coordinates) holds a colour.
e2e_area_has_colour() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 wx wy _w _h
  read -r wx wy _w _h < <(e2e_window_geometry)
  local colours
  colours=$(convert "$file" -crop "${w}x${h}+$((wx + x))+$((wy + y))" -depth 8 -unique-colors txt:-)
  grep -qF "($colour)" <<<"$colours"
}

# Runs a check until it succeeds, for up to 10 seconds (the program may still
# be painting on a loaded machine).
e2e_eventually() {
  for _ in $(seq 1 20); do
    "$@" && return 0
    sleep 0.5
  done
  return 1
}

# Pointer actions in window coordinates.
e2e_move() { xdotool mousemove --window "$E2E_WINDOW" "$1" "$2"; e2e_wait_idle 0.3; }
e2e_click() { e2e_move "$1" "$2"; xdotool click 1; e2e_wait_idle; }

# Asks the window manager to close the window and waits for the program to end.
e2e_close() {
  wmctrl -i -c "$E2E_WINDOW"
  for _ in $(seq 1 100); do
    kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$E2E_PROGRAM_PID" 2>/dev/null && e2e_fail "the program did not end after the close request"
  wait "$E2E_PROGRAM_PID" || e2e_fail "the program ended with an error"
  E2E_PROGRAM_PID=""
}

e2e_expect_eq() {  # description, actual, expected
  if [ "$2" != "$3" ]; then e2e_fail "$1: got '$2', expected '$3'"; fi
  e2e_log "ok: $1"
}
e2e_expect_ne() {
  if [ "$2" = "$3" ]; then e2e_fail "$1: got '$2' on both sides"; fi
  e2e_log "ok: $1"
}

E2E_WORKING_COPY="$HOME/Documents/Korvath/Current.vmq"

# Design files as text (velmora_dump beside the program).
E2E_DUMP="$(dirname "$E2E_PROGRAM")/velmora_dump"
# Number of elements in a design file; nothing when it does not read.
e2e_items_in() { "$E2E_DUMP" "$1" 2>/dev/null | grep -c '^item ' || true; }

# Window pixel of a course position of the default 4000 x 3000 course: "X Y".
e2e_course_pixel() {
  local _wx _wy width height
  read -r _wx _wy width height < <(e2e_window_geometry)
  awk -v w="$width" -v h="$height" -v x="$1" -v y="$2" 'BEGIN {
    sx = (w - 170) / 4000; sy = (h - 70) / 3000; s = (sx < sy ? sx : sy)
    printf "%d %d", 150 + int(x * s + 0.5), 55 + int(y * s + 0.5) }'
}

# Places an element with real pointer events: its panel button (x of the
# button in the top row), a first move into the field (the element appears
# and follows the pointer), a move to its place and a click there.
e2e_place() {  # button-x, course x, course y
  local p
  e2e_click "$1" 32
  p=$(e2e_course_pixel 2000 2900); e2e_move ${p% *} ${p#* }
  p=$(e2e_course_pixel "$2" "$3"); e2e_move ${p% *} ${p#* }
  xdotool click 1
  e2e_wait_idle
}
E2E_JUMP_BUTTON=280
