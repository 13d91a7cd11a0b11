#!/usr/bin/env bash
# Makes the README's screenshots again from the scripts in doc/screenshots, with the built
# program's own --render (offscreen, no display needed; nothing is built here):
#   heap-tooltip.png     the whole window after heap.script, the pointer resting on a block
#   overview-zoomed.png  the same heap with the map zoomed 4 times and the overview's frames
#   render-strip.png     the map after every line of strip.script that changes the heap, side
#                        by side (ImageMagick's montage)
#   tools/readme-screenshots.sh [BUILD_DIR [OUT_DIR]]   (build and doc/screenshots by default)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
out=${2:-$here/doc/screenshots}
scripts=$here/doc/screenshots
program=$build/app/heapwright

[ -x "$program" ] || { echo "readme-screenshots: no program at $program: build first" >&2; exit 1; }
command -v montage >/dev/null || { echo "readme-screenshots: montage (Debian's imagemagick) is missing" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The README is English, whatever the locale of the one who runs this.
export LANGUAGE=en LC_ALL=C.UTF-8

"$program" --render "$scripts/heap.script" --out "$work/tooltip" --window --size 1100,640 --pointer 420,70 >/dev/null
"$program" --render "$scripts/heap.script" --out "$work/zoomed" --window --size 1100,640 --zoom 4 --pointer 500,120 >/dev/null
"$program" --render "$scripts/strip.script" --out "$work/strip" --each --size 700,480 >/dev/null

cp "$work/tooltip/heap-0001.png" "$out/heap-tooltip.png"
cp "$work/zoomed/heap-0001.png" "$out/overview-zoomed.png"
# Without montage's time stamps: the same images give the same bytes.
montage "$work"/strip/strip-*.png -tile 4x -geometry +6+6 -background white \
  -define png:exclude-chunks=date,time "$out/render-strip.png"
for name in heap-tooltip overview-zoomed render-strip; do
  echo "$out/$name.png"
done
