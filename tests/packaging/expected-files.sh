# The files that installing Heapwright puts under the prefix /usr, as paths without the leading
# slash; sourced by the packaging checks, which set $build to the build folder.
app_id=io.github.heapwright.Heapwright
icon_sizes=(16 24 32 48 64 128 256)

expected_files() {
  echo usr/bin/heapwright
  echo usr/bin/heapwright-trace
  # The recorder, in the folder the build was configured with.
  echo "usr/$(sed -n 's/^HW_RECORDER_INSTALL_DIR:INTERNAL=//p' "$build/CMakeCache.txt")/heapwright-recorder.so"
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
  echo "usr/share/mime/packages/$app_id.xml"
  echo "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  local size
  for size in "${icon_sizes[@]}"; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  done
  echo usr/share/man/man1/heapwright.1.gz
  echo usr/share/man/man1/heapwright-trace.1.gz
  echo usr/share/doc/heapwright/copyright
  echo usr/share/doc/heapwright/changelog.gz
  echo usr/share/doc/heapwright/script-language.html
  echo usr/share/lintian/overrides/heapwright
}

fail() { echo "FAIL: $*" >&2; exit 1; }
