#!/usr/bin/env bash
# Proves the README's set-up on a machine that holds nothing but a minimal Debian 12: builds a
# fresh root with mmdebstrap (minbase plus git and CA certificates, from Debian's mirror), puts a
# clean `git archive` of HEAD into root's home folder there, and runs a command in it as root
# (by default the README's `tools/heapwright test`). The command runs in its own mount and PID
# namespaces, with its own /proc, /dev, /sys (read-only), /run and /tmp, so nothing it mounts or
# starts outlives it; the root is deleted afterwards, whether the run passes, fails or is stopped.
#   tools/fresh-debian-check.sh [COMMAND [ARG...]]    (run as root; COMMAND from the checkout's top)
# The root is made in a new folder under HW_FRESH_DIR (default /var/tmp).
# Only downloaded packages are kept between runs, in HW_APT_CACHE (default
# /var/cache/heapwright-fresh-root): those that a run installed are offered to the next, whose apt
# checks each against Debian's signed index before using it. Each run has its own copy, so runs
# side by side do not share apt's locks.
# The test logs, artifacts and valgrind reports of the run are copied to build-fresh/ of this
# checkout.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/apt-wait.sh
. "$here/tools/apt-wait.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Inside the namespaces (this script calls itself so): the root's own file systems, then the
# command in the root with the environment of a root login on a fresh machine.
inside() {
  local root=$1 node
  shift
  mount -t proc -o nosuid,nodev,noexec proc "$root/proc"
  mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$root/sys"
  mount -t tmpfs -o nosuid,mode=0755 dev "$root/dev"
  for node in null zero full random urandom tty; do
    touch "$root/dev/$node"
    mount --bind "/dev/$node" "$root/dev/$node"
  done
  mkdir "$root/dev/pts" "$root/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
  mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$root/dev/shm"
  ln -s pts/ptmx "$root/dev/ptmx"
  ln -s /proc/self/fd "$root/dev/fd"
  ln -s /proc/self/fd/0 "$root/dev/stdin"
  ln -s /proc/self/fd/1 "$root/dev/stdout"
  ln -s /proc/self/fd/2 "$root/dev/stderr"
  mount -t tmpfs -o nosuid,nodev,mode=1777 tmp "$root/tmp"
  mount -t tmpfs -o nosuid,nodev,mode=0755 run "$root/run"
  mkdir -m 1777 "$root/run/lock"
  exec chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
    TERM="${TERM:-dumb}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/sh -c 'cd /root/heapwright && exec "$@"' sh "$@"
}

# Outside: the root is built, used and removed. (All in functions, so that the whole script is
# read before it starts: a checkout changed under a run cannot change what the run does.)
main() {
  [ "$(id -u)" -eq 0 ] || fail "$0 must be run as root: it builds a Debian root and mounts in it"
  [ $# -gt 0 ] || set -- tools/heapwright test
  cache=${HW_APT_CACHE:-/var/cache/heapwright-fresh-root}
  keep=$here/build-fresh

  if ! command -v mmdebstrap >/dev/null; then
    echo "Installing mmdebstrap from Debian"
    local get=(install -y --no-install-recommends mmdebstrap)
    apt_get_waiting "${get[@]}" || { apt_get_waiting update && apt_get_waiting "${get[@]}"; }
  fi
  [ -z "$(git -C "$here" status --porcelain --untracked-files=no)" ] \
    || echo "NOTE: uncommitted changes are not part of the check: it runs what HEAD holds"

  base=${HW_FRESH_DIR:-/var/tmp}
  # Roots left by a run that was killed outright, when no trap runs: a run holds the lock on its
  # folder's lock file for as long as it lives.
  for old in "$base"/heapwright-fresh.*; do
    [ -f "$old/lock" ] && flock -n "$old/lock" true && rm -rf --one-file-system "$old"
  done
  work=$(mktemp -d "$base/heapwright-fresh.XXXXXX")
  exec 9>"$work/lock"
  flock -n 9
  root=$work/root
  child=""
  # Each step runs as a child that this script waits for, so that a signal reaches the trap at
  # once and the trap can end the step; and should this script be killed outright, the step is
  # killed with it.
  step() {
    setpriv --pdeathsig KILL "$@" &
    child=$!
    wait "$child"
  }
  # Whatever happens, the root goes. A step still running is killed; the namespaces' mounts and
  # processes end with it. Should a mount in the root still be seen here, it is detached first,
  # and the removal never crosses into another file system.
  cleanup() {
    local status=$? mounts
    trap - EXIT INT TERM HUP
    if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
      kill -KILL "$child"
      wait "$child" 2>/dev/null || true
    fi
    mapfile -t mounts < <(awk -v w="$work/" 'index($5, w) == 1 { print $5 }' /proc/self/mountinfo \
                            | sort -r)
    [ ${#mounts[@]} -eq 0 ] || umount -l "${mounts[@]}" || true
    rm -rf --one-file-system "$work"
    exit "$status"
  }
  trap cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM HUP

  started=$SECONDS
  echo "=== a fresh Debian 12 root in $root"
  # In a mount namespace of its own, so that what mmdebstrap mounts in the root goes with it.
  step unshare --mount --pid --kill-child --propagation private -- \
    mmdebstrap --quiet --variant=minbase --include=git,ca-certificates bookworm "$root"
  mkdir -p "$root/root/heapwright"
  git -C "$here" archive --format=tar HEAD | tar -x -C "$root/root/heapwright"
  archives=$root/var/cache/apt/archives
  # Linked where the cache and the root share a file system, copied where not.
  link_debs() { cp -l -n "$@" 2>/dev/null || cp -n "$@"; }
  mkdir -p "$cache"
  cached=("$cache"/*.deb)
  [ ! -e "${cached[0]}" ] || link_debs "${cached[@]}" "$archives/"

  echo "=== in the fresh root, as root in /root/heapwright: $*"
  status=0
  step unshare --mount --pid --kill-child --propagation private -- \
    "$here/tools/fresh-debian-check.sh" --inside "$root" "$@" || status=$?

  # The cache takes the packages this run installed, as apt names their files (an epoch's colon
  # as %3a), and drops the other versions of each.
  local -A installed=()
  local deb name
  while read -r deb; do
    installed[${deb%%_*}]=$deb
  done < <(dpkg-query --admindir="$root/var/lib/dpkg" -W \
             -f='${Package}_${Version}_${Architecture}.deb\n' | sed 's/:/%3a/g')
  (
    flock 8
    for deb in "${installed[@]}"; do
      [ ! -f "$archives/$deb" ] || link_debs "$archives/$deb" "$cache/"
    done
    for deb in "$cache"/*.deb; do
      name=${deb##*/}
      name=${name%%_*}
      [ -z "${installed[$name]:-}" ] || [ "$cache/${installed[$name]}" = "$deb" ] || rm -f "$deb"
    done
  ) 8>"$cache/.lock"

  # What a failure is read from, from every build folder of the run.
  rm -rf "$keep"
  mkdir -p "$keep"
  if [ -d "$root/root/heapwright" ]; then
    (cd "$root/root/heapwright" && find . -maxdepth 4 -path './build*' \
       \( -path '*/Testing/Temporary/LastTest.log' -o -name artifacts -o -name valgrind \) -print0 \
       | xargs -0 -r cp -a --parents -t "$keep")
  fi
  echo "=== the fresh root's run ended with status $status after $((SECONDS - started)) s" \
       "(logs and artifacts in $keep)"
  exit "$status"
}

if [ "${1:-}" = --inside ]; then
  shift
  inside "$@"
else
  main "$@"
fi
