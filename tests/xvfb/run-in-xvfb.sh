#!/usr/bin/env bash
# Runs a command inside a fresh X server (Xvfb) with a window manager (openbox), then stops
# both. Xvfb picks a free display; the command sees it in DISPLAY.
#   run-in-xvfb.sh COMMAND [ARGS...]
set -euo pipefail

# Xvfb picks a free display itself and writes its number to the file, so that runs started
# side by side never share a server. Without -noreset the server resets whenever its last
# client leaves (the readiness probe below), and a client connecting meanwhile is refused.
number_file=$(mktemp)
wm_log=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
# Under errexit a failing command in the trap would end it early: every step here may fail.
cleanup() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$number_file" "$wm_log"
}
trap cleanup EXIT

# On a loaded machine a server and its window manager can take several seconds to come up.
for _ in $(seq 600); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$number_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$number_file")"
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not answer on $DISPLAY" >&2; exit 1; }

openbox --sm-disable >"$wm_log" 2>&1 &
wm_pid=$!
# The window manager owns the screen once it has set its supporting-WM-check property.
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
  || { echo "the window manager did not start on $DISPLAY:" >&2; cat "$wm_log" >&2; exit 1; }

unset QT_QPA_PLATFORM
# libxkbcommon-x11 copies the keymap's names out of X replies with strndup and a length, as it
# may: those buffers have no terminating NUL, which AddressSanitizer's strict string checks
# take for an overflow inside Qt's connection to the server. Everything else stays checked.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
"$@"
