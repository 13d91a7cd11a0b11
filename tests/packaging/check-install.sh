#!/usr/bin/env bash
# Installs the build into a staging folder with `cmake --install` and checks the result as a
# desktop would read it: every file in place, the desktop entry and the AppStream metadata valid
# and pointing at each other, the icons at their sizes, one licence and one version throughout.
#   check-install.sh BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/expected-files.sh"

build=$1
version=$2

work=$(mktemp -d "$build/packaging-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root

DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" \
  || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

while read -r file; do
  [ -f "$root/$file" ] || fail "not installed: /$file"
done < <(expected_files)
[ -x "$root/usr/bin/heapwright" ] || fail "/usr/bin/heapwright is not executable"
unexpected=$(cd "$root" && comm -13 <(expected_files | sort) <(find . -type f -printf '%P\n' | sort))
[ -z "$unexpected" ] || fail "installed but not expected: $unexpected"

desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml

# Hints count too: each one is a warning that can be avoided.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
! grep -qE '^ *[EW]:' <<<"$report" || fail "appstreamcli validate: $report"
# Over the installed tree it also checks that the launchable names a desktop entry that exists.
report=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $report"
! grep -qE '^ *[EW]:' <<<"$report" || fail "appstreamcli validate-tree: $report"

desktop_key() { sed -n "s/^$1=//p" "$desktop"; }
exec_program=$(desktop_key Exec | cut -d' ' -f1)
[ -x "$root/usr/bin/$exec_program" ] || fail "Exec=$exec_program is not an installed program"
icon=$(desktop_key Icon)
[ "$icon" = "$app_id" ] || fail "Icon=$icon, but the icons are installed as $app_id"

# The script and trace types: a valid shared-mime-info package whose globs name *.script and *.rep, and the desktop
# entry opens those types with the file it is given.
mime=$root/usr/share/mime
report=$(XDG_DATA_DIRS=$root/usr/share update-mime-database "$mime" 2>&1) || fail "update-mime-database: $report"
[ -z "$report" ] || fail "update-mime-database: $report"
grep -q '^[0-9]*:application/x-heapwright-script:\*\.script$' "$mime/globs2" \
  || fail "*.script is not application/x-heapwright-script: $(cat "$mime/globs2")"
grep -q '^[0-9]*:application/x-heapwright-trace:\*\.rep$' "$mime/globs2" \
  || fail "*.rep is not application/x-heapwright-trace: $(cat "$mime/globs2")"
[ "$(desktop_key MimeType)" = "application/x-heapwright-script;application/x-heapwright-trace;" ] || fail "MimeType=$(desktop_key MimeType)"
[[ $(desktop_key Exec) == *' %f' ]] || fail "Exec=$(desktop_key Exec) does not take the file"

for size in "${icon_sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  kind=$(file -b "$png")
  [[ $kind == "PNG image data, $size x $size, "* ]] || fail "${size}x${size} icon is: $kind"
done
kind=$(file -b "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg")
[[ $kind == SVG* ]] || fail "scalable icon is: $kind"

# One licence, MIT, wherever a person or a tool reads it: the Debian copyright file (machine
# readable, the licence by Debian's name for it with the text of LICENSE), the AppStream metadata
# and the manual page; and no claim of all rights reserved anywhere.
copyright=$root/usr/share/doc/heapwright/copyright
[ "$(head -n1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
  || fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file does not give the licence as Expat (MIT)"
[ "$(sed -n 's/^ //p' "$copyright" | sed 's/^\.$//')" = "$(sed '1,4d' "$here/../../LICENSE")" ] \
  || fail "the copyright file's licence text is not that of LICENSE"
grep -qx 'Copyright (c) 2026 The Heapwright developers' "$here/../../LICENSE" || fail "LICENSE names another holder"
for tag in project_license metadata_license; do
  grep -q "<$tag>MIT</$tag>" "$metainfo" || fail "the AppStream $tag is not MIT"
done
zcat "$root/usr/share/man/man1/heapwright.1.gz" | grep -q 'MIT licence' || fail "the manual page does not name the licence"
reserved=$(cd "$root" && find . -type f -exec zgrep -li 'all rights reserved' {} + || true)
[ -z "$reserved" ] || fail "all rights reserved in: $reserved"

# The version appears in three hand-written places; each must follow the project's.
release=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "newest AppStream release is $release, the project is $version"
logged=$(zcat "$root/usr/share/doc/heapwright/changelog.gz" | sed -n '1s/^heapwright (\([^)]*\)).*/\1/p')
[ "$logged" = "$version" ] || fail "newest changelog entry is '$logged', the project is $version"
manual=$(zcat "$root/usr/share/man/man1/heapwright.1.gz" | sed -n 's/^\.TH .*"Heapwright \([^"]*\)".*/\1/p')
[ "$manual" = "$version" ] || fail "the manual page describes version '$manual', the project is $version"

echo "installed and valid: $(expected_files | wc -l) files, version $version"
