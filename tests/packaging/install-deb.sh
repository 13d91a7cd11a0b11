#!/usr/bin/env bash
# Installs the Debian package into this machine for real, as a person would, starts the
# installed program from its desktop entry in a fresh X server, checks its window title, and
# removes the package again. It changes the machine, so it must run as root and refuses to touch
# anything it did not bring: a heapwright package already installed, or any of the package's
# files already present. Dependencies must be installed beforehand (the build's are enough).
# Given the build folder too, it also plays the end-to-end story against the installed program.
#   install-deb.sh PACKAGE.deb [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/expected-files.sh"

[ "$(id -u)" -eq 0 ] || fail "install-deb.sh must be run as root: it installs and removes a package"
[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: $0 PACKAGE.deb [BUILD_DIR]" >&2; exit 2; }
build=${2:+$(realpath "$2")}
deb=$(realpath "$1")
[ -f "$deb" ] || fail "no such package: $1"
[ "$(dpkg-deb -f "$deb" Package)" = heapwright ] || fail "$1 is not the heapwright package"

state=$(dpkg-query -W -f='${db:Status-Abbrev}' heapwright 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = "un " ] || fail "heapwright is already known to dpkg ($state): remove it first"
# dpkg would overwrite a file that no package owns and delete it on removal.
mapfile -t files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|')
for file in "${files[@]}"; do
  [ ! -e "$file" ] || fail "$file already exists and would be replaced"
done

installed=""
work=""
# On the way out, whatever happened; a removal that leaves anything behind fails the run.
remove() {
  local status=$? file
  [ -z "$work" ] || rm -rf "$work"
  [ -n "$installed" ] || return 0
  dpkg --purge heapwright >/dev/null || { echo "FAIL: dpkg --purge heapwright failed" >&2; status=1; }
  for file in "${files[@]}"; do
    [ ! -e "$file" ] || { echo "FAIL: $file is still there after removal" >&2; status=1; }
  done
  exit "$status"
}
trap remove EXIT

installed=yes
dpkg -i "$deb" || fail "dpkg -i failed (missing dependencies? see above); the package is removed again"
[ "$(dpkg-query -W -f='${db:Status-Abbrev}' heapwright)" = "ii " ] || fail "heapwright is not fully installed"
while read -r file; do
  [ -f "/$file" ] || fail "the package did not install /$file"
done < <(expected_files)

# Start what the desktop entry starts, looked up on PATH as a launcher does.
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "/usr/share/applications/$app_id.desktop")
path=$(command -v "$program") || fail "Exec=$program is not on PATH"
[ "$path" = /usr/bin/heapwright ] || fail "Exec=$program starts $path, not the installed program"
# The program's runtime folder and the check's artifacts go to a scratch folder removed after.
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$here/../xvfb/run-in-xvfb.sh" "$here/../xvfb/window-checks.sh" "$path" "$work/artifacts" title \
  || fail "the installed program did not show its window"
if [ -n "$build" ]; then
  "$here/../xvfb/run-in-xvfb.sh" /usr/bin/python3 "$here/../e2e/story.py" --build "$build" \
    --geometry "$build/tests/e2e/hw_e2e_control_geometry" --artifacts "$build/artifacts/installed" \
    --program "$path" || fail "the end-to-end story failed against the installed program"
fi

echo "installed, started and removed: $(basename "$deb")"
