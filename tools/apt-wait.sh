# Sourced by the set-up scripts: apt-get that waits, for a bounded time, while another install
# or the system's automatic updates hold the package manager's locks, then says so clearly.
#   apt_get_waiting ARG...       apt-get ARG..., run as "${apt_as_root[@]}" apt-get (e.g. sudo)
# HW_APT_LOCK_WAIT bounds the wait in seconds (default 600). apt waits for the dpkg lock itself
# (DPkg::Lock::Timeout); the lock on the package lists, which `apt-get update` takes, it does
# not wait for, so a refusal for a lock is retried until the bound.

declare -p apt_as_root >/dev/null 2>&1 || apt_as_root=()

apt_get_waiting() {
  local bound=${HW_APT_LOCK_WAIT:-600}
  local deadline=$((SECONDS + bound)) log status left
  log=$(mktemp)
  while :; do
    left=$((deadline - SECONDS))
    [ "$left" -lt 0 ] && left=0
    status=0
    # apt's own words on stderr, kept to see whether a lock refused it; in English, to be read.
    ( set -o pipefail
      "${apt_as_root[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout="$left" "$@" 2>&1 1>&3 3>&- | tee "$log" >&2
    ) 3>&1 || status=$?
    if [ "$status" -eq 0 ] || ! grep -q -e 'Could not get lock' -e 'Unable to acquire the dpkg frontend lock' \
        -e 'Unable to lock' "$log"; then
      rm -f "$log"
      return "$status"
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      rm -f "$log"
      echo "The package manager has been busy for ${bound} s: another install, or the system's automatic" \
        "updates, holds its lock. Run this again once it has finished (or set HW_APT_LOCK_WAIT to wait longer)." >&2
      return "$status"
    fi
    echo "The package manager is busy; waiting for it (up to $((deadline - SECONDS)) s more)" >&2
    sleep "$(( left < 5 ? (left < 1 ? 1 : left) : 5 ))"
  done
}
