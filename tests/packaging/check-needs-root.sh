#!/bin/sh
# The real installer run by an ordinary user must stop before it touches the package: it cannot
# restore the machine without root. Under root, the check drops to the user nobody. The two
# scripts that this takes are copied to a scratch folder that user can read, so the check does
# not depend on where the checkout is (a home folder closed to others, for one).
#   check-needs-root.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)

# /tmp rather than TMPDIR, which may itself be a private folder.
work=$(mktemp -d /tmp/heapwright-needs-root.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here/install-deb.sh" "$here/expected-files.sh" "$work/"
chmod 0755 "$work" "$work/install-deb.sh"
chmod 0644 "$work/expected-files.sh"
cd "$work"

status=0
if [ "$(id -u)" -eq 0 ]; then
  output=$(setpriv --reuid=65534 --regid=65534 --clear-groups ./install-deb.sh /nonexistent/heapwright.deb 2>&1) \
    || status=$?
else
  output=$(./install-deb.sh /nonexistent/heapwright.deb 2>&1) || status=$?
fi
echo "$output"
case $output in
  *"must be run as root"*) ;;
  *) echo "FAIL: install-deb.sh did not refuse for want of root" >&2; exit 1 ;;
esac
[ "$status" -ne 0 ] || { echo "FAIL: install-deb.sh refused but exited with status 0" >&2; exit 1; }
echo "refused without root, status $status"
