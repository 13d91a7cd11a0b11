#!/usr/bin/env bash
# The set-up's apt-get waits while another process holds the package manager's locks, and ends
# with a clear message when the wait passes its bound. apt is pointed at a scratch state, lists
# and cache folder with -o options, and the locks there are held as apt holds them (fcntl), so
# the machine's own package state is never touched.
#   apt-lock-test.sh CHECKOUT
set -euo pipefail
top=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every apt-get of the set-up goes through the waiting one.
for script in tools/heapwright tools/fresh-debian-check.sh; do
  if grep -nE '^[^#]*\bapt-get\b' "$top/$script" | grep -v apt_get_waiting; then
    fail "$script calls apt-get without waiting for its locks"
  fi
done

command -v apt-get >/dev/null || { echo "no apt-get here: the waiting is not tried"; exit 0; }
# shellcheck source=tools/apt-wait.sh
. "$top/tools/apt-wait.sh"

work=$(mktemp -d)
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work"/{lists/partial,cache/archives/partial,parts,state,log}
touch "$work/status"
scratch=(-o "Dir::State=$work/state" -o "Dir::State::Lists=$work/lists" -o "Dir::State::status=$work/status"
         -o "Dir::Cache=$work/cache" -o "Dir::Log=$work/log" -o "Dir::Etc::SourceList=/dev/null"
         -o "Dir::Etc::SourceParts=$work/parts")

# hold LOCKFILE SECONDS: holds the lock as another apt would, in the background, until it is taken.
hold() {
  rm -f "$work/held"
  python3 -c '
import fcntl, sys, time
lock = open(sys.argv[1], "w")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(float(sys.argv[3]))' "$1" "$work/held" "$2" &
  holder=$!
  for _ in $(seq 100); do [ -e "$work/held" ] && return 0; sleep 0.1; done
  fail "the lock was never taken"
}

# The lists lock, as `apt-get update` meets it: waited for, then the update runs.
hold "$work/lists/lock" 3
start=$SECONDS
HW_APT_LOCK_WAIT=60 apt_get_waiting "${scratch[@]}" update 2>"$work/err" >/dev/null \
  || { cat "$work/err" >&2; fail "update did not wait for the lists lock"; }
[ $((SECONDS - start)) -ge 2 ] || fail "update did not wait"
grep -q "package manager is busy; waiting" "$work/err" || fail "no word of the wait: $(cat "$work/err")"
wait "$holder" || true

# The dpkg lock, as `apt-get install` meets it: waited for, then the install runs.
hold "$work/lock-frontend" 3
HW_APT_LOCK_WAIT=60 apt_get_waiting "${scratch[@]}" install -y 2>"$work/err" >/dev/null \
  || { cat "$work/err" >&2; fail "install did not wait for the dpkg lock"; }
wait "$holder" || true

# A lock held past the bound: a clear message and a failure, soon after the bound.
hold "$work/lists/lock" 60
start=$SECONDS
if HW_APT_LOCK_WAIT=3 apt_get_waiting "${scratch[@]}" update 2>"$work/err" >/dev/null; then
  fail "update succeeded while the lock was held"
fi
[ $((SECONDS - start)) -le 20 ] || fail "the wait passed its bound"
grep -q "The package manager has been busy for 3 s" "$work/err" || fail "no clear message: $(cat "$work/err")"
echo "apt waits for its locks and says so"
