#!/usr/bin/env bash
# Runs a command with a private D-Bus session and the accessibility bus up, then stops both.
# Meant to run inside tests/xvfb/run-in-xvfb.sh, since the accessibility bus lives on the X
# display.
#   run-with-atspi.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${HW_PRIVATE_SESSION:-}" ]; then
  # A session bus of our own, so that nothing of the user's desktop is touched; it ends when
  # the command does.
  export HW_PRIVATE_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "at-spi2-core is not installed ($launcher)" >&2; exit 1; }
"$launcher" --launch-immediately >/dev/null 2>&1 &
launcher_pid=$!
cleanup() {
  # The launcher takes its bus daemon, and with it the registry, when it goes.
  kill "$launcher_pid" 2>/dev/null || true
  wait "$launcher_pid" 2>/dev/null || true
}
trap cleanup EXIT

# The accessibility bus is up once the launcher answers with its address.
for _ in $(seq 100); do
  address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null || true)
  [ -n "$address" ] && break
  sleep 0.05
done
[ -n "${address:-}" ] || { echo "the accessibility bus did not start" >&2; exit 1; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
"$@"
