#!/usr/bin/env bash
# The README's screenshots come from one command: it runs the built program offscreen and makes
# the three pictures, each a PNG of the size the AppStream metadata gives where it gives one, and
# the README and the metadata name every one of them.
#   readme-screenshots-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(mktemp -d "$build/readme-screenshots.XXXXXX")
trap 'rm -rf "$out"' EXIT
unset DISPLAY WAYLAND_DISPLAY
"$source_dir/tools/readme-screenshots.sh" "$build" "$out" >"$out/written" || fail "the command failed"

metainfo=$source_dir/packaging/io.github.heapwright.Heapwright.metainfo.xml
for name in heap-tooltip overview-zoomed render-strip; do
  png=$out/$name.png
  [ -f "$png" ] || fail "not made: $name.png"
  grep -qx "$png" "$out/written" || fail "$name.png not reported"
  kind=$(file -b "$png")
  line=$(grep "/doc/screenshots/$name.png<" "$metainfo") || fail "the metadata names no $name.png"
  [[ $kind == "PNG image data, "* ]] || fail "$name.png is $kind"
  # The window's pictures have the size the command gives them; the strip's follows the map's.
  size=$(sed -n 's/.*width="\([0-9]*\)" height="\([0-9]*\)".*/\1 x \2/p' <<<"$line")
  [ -z "$size" ] || [[ $kind == "PNG image data, $size,"* ]] || fail "$name.png is $kind, the metadata says $size"
  grep -q "(doc/screenshots/$name.png)" "$source_dir/README.md" || fail "the README shows no $name.png"
  # What the tests' runs look like, to look at.
  mkdir -p "$build/artifacts" && cp "$png" "$build/artifacts/readme-$name.png"
done
