# A private CUPS server for printing tests: its own configuration, socket,
# spool and logs under a temporary folder, so nothing of the machine's own
# printing set-up is read or changed. Source it, then:
#   cups_start                 # starts cupsd, exports CUPS_SERVER
#   cups_add_pdf_queue         # a cups-pdf queue as the default printer
#   cups_output_folder         # where that queue writes its PDF files
#   cups_stop                  # stops the cupsd started here (also at exit)

CUPS_WORK=$(mktemp -d "${TMPDIR:-/tmp}/velmora-cups.XXXXXX")
CUPS_PID=""

cups_stop() {
  if [ -n "$CUPS_PID" ]; then
    kill "$CUPS_PID" 2>/dev/null || true
    wait "$CUPS_PID" 2>/dev/null || true
    CUPS_PID=""
  fi
}

cups_start() {
  mkdir -p "$CUPS_WORK"/{conf,spool/tmp,cache,state,log}
  # Filters run as the unprivileged lp user: they must reach the spool.
  chmod 0755 "$CUPS_WORK"
  chmod 1777 "$CUPS_WORK/spool/tmp"
  cat > "$CUPS_WORK/conf/cupsd.conf" <<CONF
Listen $CUPS_WORK/cups.sock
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
  cat > "$CUPS_WORK/conf/cups-files.conf" <<CONF
ServerRoot $CUPS_WORK/conf
RequestRoot $CUPS_WORK/spool
TempDir $CUPS_WORK/spool/tmp
CacheDir $CUPS_WORK/cache
StateDir $CUPS_WORK/state
ErrorLog $CUPS_WORK/log/error_log
AccessLog $CUPS_WORK/log/access_log
PageLog $CUPS_WORK/log/page_log
SystemGroup root
CONF
  export CUPS_SERVER="$CUPS_WORK/cups.sock"
  cupsd -f -c "$CUPS_WORK/conf/cupsd.conf" -s "$CUPS_WORK/conf/cups-files.conf" &
  CUPS_PID=$!
  for _ in $(seq 100); do
    lpstat -r >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "cupsd did not start" >&2
  return 1
}

cups_add_pdf_queue() {
  lpadmin -p VelmoraTestPDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
  lpadmin -d VelmoraTestPDF
}

# cups-pdf writes to ~/PDF of the user who printed (its own default).
cups_output_folder() {
  local folder
  folder="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
  mkdir -p "$folder"
  echo "$folder"
}

cups_error_log() {
  tail -20 "$CUPS_WORK/log/error_log" 2>/dev/null || true
}
