#!/usr/bin/env bash
# Builds the Debian package with CPack into a scratch folder and checks it as Debian would:
# lintian finds no error and no lack of hardening, the control fields are right, and it holds the
# program, the desktop entry, the icons and the metadata with Debian's owners and modes.
#   check-deb.sh BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/expected-files.sh"

build=$1
version=$2

work=$(mktemp -d "$build/packaging-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/heapwright_"$version"_*.deb)
[ -f "${debs[0]}" ] || { ls "$work" >&2; fail "no heapwright_${version}_*.deb was built"; }
deb=${debs[0]}
echo "built $(basename "$deb")"

# Exit status 2 means tags of error level; 1 is lintian itself failing. Information tags are
# shown too, as the hardening tags are of that level: any of them fails the check.
status=0
report=$(lintian --pedantic --display-info --fail-on error "$deb" 2>&1) || status=$?
[ -z "$report" ] || echo "$report"
[ "$status" -ne 1 ] || fail "lintian could not check the package"
! grep -q '^E:' <<<"$report" && [ "$status" -eq 0 ] || fail "lintian reports errors"
! grep -q ': hardening-' <<<"$report" || fail "the program lacks Debian's hardening (lintian's hardening tags above)"
# The overrides are for what lintian cannot see (hw_fortify_test shows fortify in force); the
# stack protector, which lintian does not check, shows in the program's imports.
overrides=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/lintian/overrides/heapwright | grep -v '^#')
[ "$overrides" = "heapwright: hardening-no-fortify-functions [usr/bin/heapwright]
heapwright: hardening-no-fortify-functions [usr/lib/*/heapwright/heapwright-recorder.so]" ] \
  || fail "lintian overrides other than the fortify ones: $overrides"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/heapwright >"$work/heapwright"
[[ $(readelf --dyn-syms --wide "$work/heapwright") == *" __stack_chk_fail@"* ]] \
  || fail "the program was built without the stack protector"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = heapwright ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project is $version"
[ -n "$(field Section)" ] || fail "no Section"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# Computed from the binary's libraries, so the widgets library must be among them.
[[ $(field Depends) == *libqt6widgets6* ]] || fail "Depends has no Qt widgets library: $(field Depends)"

listing=$(dpkg-deb -c "$deb")
while read -r file; do
  mode=-rw-r--r--
  [[ $file == usr/bin/* ]] && mode=-rwxr-xr-x
  grep -qE "^$mode root/root +[0-9]+ [0-9-]+ [0-9:]+ \./$file\$" <<<"$listing" \
    || fail "the package does not hold ./$file as $mode root/root"
done < <(expected_files)
! grep -vE '^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x) root/root ' <<<"$listing" \
  || fail "entries with other owners or modes (above)"

echo "package valid: $(expected_files | wc -l) files, version $version"
