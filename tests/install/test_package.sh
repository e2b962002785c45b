#!/usr/bin/env bash
# The Debian package: scripts/package builds it; dpkg-deb shows dependencies
# found from the shared libraries; dpkg -i installs it on this machine, where
# /usr/bin/velmora --export writes a PDF that pdfinfo accepts and the desktop
# and MIME databases know it; dpkg -r leaves nothing of it behind.
# Needs root (CI runs as root); exits 77, which ctest counts as skipped,
# otherwise or when a velmora package is already installed here.
# Arguments: BUILD_DIR SOURCE_DIR.
set -euo pipefail
build=$1
source=$2
skip() { echo "test_package: SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "dpkg -i and dpkg -r need root (CI runs this test as root)"
if dpkg-query -W -f='${db:Status-Status}' velmora 2>/dev/null | grep -qv '^not-installed$'; then
  skip "a velmora package is already installed on this machine; not touching it"
fi

# No fsync in dpkg's unpacking and in update-mime-database: a test machine
# that crashes reinstalls anyway, and the syncs are most of the time taken.
export PKGSYSTEM_ENABLE_FSYNC=0
dpkg_quick() { dpkg --force-unsafe-io "$@"; }

work=$(mktemp -d)
installed=0
cleanup() {
  [ "$installed" -eq 1 ] && dpkg_quick -r velmora >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $* ($SECONDS s)"; }

deb=$(BUILD_DIR="$build" PACKAGE_DIR="$work/package" "$source/scripts/package" | tail -n1)
version=$("$build/velmora" --version | awk '{ print $2 }')
[ "$(basename "$deb")" = "velmora_${version}_amd64.deb" ] && ok "package $(basename "$deb")" ||
  fail "package named $(basename "$deb"), expected velmora_${version}_amd64.deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Libraries the program links (found by dpkg-shlibdeps) and the fonts.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libhpdf \
  fonts-liberation2 fonts-dejavu-core; do
  grep -q "\(^\|, \)$package" <<<"$depends" || fail "Depends lacks $package"
done
grep -q 'libqt6gui6 (>= ' <<<"$depends" && ok "versioned library dependencies from dpkg-shlibdeps" ||
  fail "no versioned library dependency: shlibdeps did not run"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "architecture $(dpkg-deb -f "$deb" Architecture)"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | LC_ALL=C sort >"$work/files"
grep -qx /usr/bin/velmora "$work/files" || fail "the package has no /usr/bin/velmora"

installed=1
if ! dpkg_quick -i "$deb" >"$work/dpkg-i.log" 2>&1; then
  cat "$work/dpkg-i.log"
  fail "dpkg -i failed"
else
  ok "dpkg -i"
fi
while read -r f; do
  [ -e "$f" ] || fail "installed package lacks $f"
done <"$work/files"

# The installed program converts a design from the shell, without a display.
mkdir -p "$work/home"
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" \
  /usr/bin/velmora --export "$work/trial.pdf" "$source/tests/data/trial.vmx" 2>"$work/export.err" &&
  pages=$(pdfinfo "$work/trial.pdf" 2>&1 | awk '/^Pages:/ { print $2 }') && [ "$pages" = 1 ]; then
  ok "/usr/bin/velmora --export wrote a one-page PDF that pdfinfo accepts"
else
  fail "/usr/bin/velmora --export: $(cat "$work/export.err") $(pdfinfo "$work/trial.pdf" 2>&1 | head -n3)"
fi

# The triggers rebuilt the MIME and desktop databases.
[ -f /usr/share/mime/application/x-velmora-design.xml ] && ok "MIME database knows application/x-velmora-design" ||
  fail "MIME database was not rebuilt with application/x-velmora-design"
grep -q '^application/x-velmora-design=.*velmora.desktop' /usr/share/applications/mimeinfo.cache 2>/dev/null &&
  ok "desktop database opens design files with velmora.desktop" ||
  fail "desktop database has no entry for application/x-velmora-design"

if dpkg_quick -r velmora >"$work/dpkg-r.log" 2>&1; then
  installed=0
  ok "dpkg -r"
else
  cat "$work/dpkg-r.log"
  fail "dpkg -r failed"
fi
left=0
while read -r f; do
  [ -e "$f" ] && { fail "left behind: $f"; left=1; }
done <"$work/files"
[ -e /usr/share/velmora ] && fail "left behind: /usr/share/velmora"
[ "$left" -eq 0 ] && ok "no file of the package is left"
[ -e /usr/share/mime/application/x-velmora-design.xml ] && fail "MIME database still has our type"
grep -q velmora /usr/share/applications/mimeinfo.cache 2>/dev/null && fail "desktop database still names velmora"
status=$(dpkg-query -W -f='${db:Status-Status}' velmora 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] && ok "dpkg forgot the package" || fail "package state after removal: $status"

if [ "$failures" -ne 0 ]; then
  echo "test_package: $failures failure(s)"
  exit 1
fi
echo "test_package: all checks passed"
