#!/usr/bin/env bash
# Starts the program in the current X display (see run-in-xvfb.sh) and checks its main window
# as the window system shows it.
#   window-checks.sh PROGRAM ARTIFACTS_DIR title|minimum|screenshot|close
set -euo pipefail

program=$1
artifacts=$2
check=$3

"$program" &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Heapwright$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before showing its window"
  sleep 0.05
done
[ -n "$window" ] || fail "no window titled Heapwright appeared"

# The window manager has taken the window over once it has given it frame extents; before
# that, a resize may be overtaken by the manager's own placement or, on a loaded machine, go
# to the bare window without the manager's size limits.
managed=""
for _ in $(seq 400); do
  xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && { managed=1; break; }
  sleep 0.05
done
[ -n "$managed" ] || fail "the window manager did not take the window over within 20 s"

# Width and height of the window's client area as the X server has it.
geometry() {
  xwininfo -id "$window" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}'
}

# Waits until the size stops changing (the window manager answers a resize later).
settled_geometry() {
  local last="" now
  for _ in $(seq 40); do
    now=$(geometry)
    [ "$now" = "$last" ] && { echo "$now"; return; }
    last=$now
    sleep 0.1
  done
  echo "$last"
}

case "$check" in
  title)
    name=$(xdotool getwindowname "$window")
    [ "$name" = "Heapwright" ] || fail "title is '$name'"
    echo "title: $name"
    ;;
  minimum)
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    read -r min_w min_h < <(echo "$hints" | sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')
    [ -n "${min_w:-}" ] || fail "the window states no minimum size: $hints"
    [ "$min_w" -ge 200 ] && [ "$min_h" -ge 200 ] || fail "minimum ${min_w}x${min_h} is smaller than the left-hand controls"
    read -r start_w start_h < <(settled_geometry)
    xdotool windowsize "$window" 50 50
    sleep 0.3
    read -r w h < <(settled_geometry)
    echo "minimum ${min_w}x${min_h}, start ${start_w}x${start_h}, after shrinking to 50x50: ${w}x${h}"
    [ "$w" -ge "$min_w" ] && [ "$h" -ge "$min_h" ] || fail "the window became ${w}x${h}, below ${min_w}x${min_h}"
    [ "$w" -lt "$start_w" ] || [ "$h" -lt "$start_h" ] || [ "$start_w" -eq "$min_w" ] \
      || fail "the window did not shrink at all"
    ;;
  screenshot)
    mkdir -p "$artifacts"
    sleep 0.5
    import -window "$window" "$artifacts/heapwright-start.png"
    [ -s "$artifacts/heapwright-start.png" ] || fail "no screenshot written"
    echo "wrote $artifacts/heapwright-start.png"
    # With the keyboard, as a user without a mouse: the focus starts in the heap-size box;
    # pick 16K, move to CreateMyHeap and press it, then allocate 1K (six tabs further on).
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key --window "$window" --delay 50 Down Down Down Down Down Tab space
    sleep 0.5
    import -window "$window" "$artifacts/heapwright-heap.png"
    [ -s "$artifacts/heapwright-heap.png" ] || fail "no screenshot written"
    echo "wrote $artifacts/heapwright-heap.png"
    ;;
  close)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    # Real key presses (XTEST) into the focused window, which the window manager sees too.
    xdotool key --delay 100 Escape Return KP_Enter
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || fail "Escape or Enter ended the program"
    # Alt+F4 is the window manager's: it asks the window to close, as the close box does.
    xdotool key alt+F4
    for _ in $(seq 100); do
      kill -0 "$app_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$app_pid" 2>/dev/null && fail "Alt+F4 did not end the program"
    wait "$app_pid" || fail "the program ended with status $?"
    echo "Escape and Enter kept the window; Alt+F4 ended the program"
    ;;
  *)
    fail "unknown check '$check'"
    ;;
esac
