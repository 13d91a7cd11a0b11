#!/usr/bin/env bash
# Runs a command inside a fresh X server (Xvfb) with a window manager (openbox), then stops
# both. The display is the first free one from :90 up; the command sees it in DISPLAY.
#   run-in-xvfb.sh COMMAND [ARGS...]
set -euo pipefail

display=""
for n in $(seq 90 189); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
# Under errexit a failing command in the trap would end it early: every step here may fail.
cleanup() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

export DISPLAY="$display"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 1; }

openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
# The window manager owns the screen once it has set its supporting-WM-check property.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

unset QT_QPA_PLATFORM
# libxkbcommon-x11 copies the keymap's names out of X replies with strndup and a length, as it
# may: those buffers have no terminating NUL, which AddressSanitizer's strict string checks
# take for an overflow inside Qt's connection to the server. Everything else stays checked.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
"$@"
