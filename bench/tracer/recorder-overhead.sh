#!/usr/bin/env bash
# What recording costs a real program: sort(1) of a 50 MB file of random lines, run alone and
# under heapwright-trace, each a few times; prints the median of each and their ratio. Then the
# same for a program that does little but allocate (Python building a dictionary of 500,000
# entries with every object from malloc), for the cost of one recorded operation.
#   recorder-overhead.sh [HEAPWRIGHT_TRACE [RUNS]]
# (by default build/tracer/heapwright-trace of this checkout, 5 runs). The file is made in a
# temporary folder that is removed afterwards.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
launcher=${1:-$here/../../build/tracer/heapwright-trace}
runs=${2:-5}
[ -x "$launcher" ] || { echo "no heapwright-trace at $launcher (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 50 MB of lines of random numbers and letters, the same every time.
awk 'BEGIN { srand(19); while (bytes < 50000000) {
       line = sprintf("%010d %s%s %d", int(rand() * 1e10), substr("abcdefghijklmnopqrstuvwxyz", int(rand() * 26) + 1, 5),
                      substr("ABCDEFGHIJKLMNOPQRSTUVWXYZ", int(rand() * 26) + 1, 7), int(rand() * 1e6));
       print line; bytes += length(line) + 1 } }' >"$work/input.txt"
export LC_ALL=C

milliseconds() { # runs the command given, prints its wall time in milliseconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 ))"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints the median wall times of COMMAND... alone and recorded, and the trace's operations.
compare() {
  local plain=() recorded=() i
  for ((i = 0; i < runs; i++)); do
    plain+=("$(milliseconds "$@")")
    recorded+=("$(milliseconds "$launcher" --max-ops 4294967295 -o "$work/run.rep" -- "$@")")
  done
  plain_ms=$(printf '%s\n' "${plain[@]}" | median)
  recorded_ms=$(printf '%s\n' "${recorded[@]}" | median)
  operations=$(sed -n 2p "$work/run.rep")
  echo "  alone:    $plain_ms ms"
  echo "  recorded: $recorded_ms ms ($operations operations in the trace)"
  awk -v a="$plain_ms" -v b="$recorded_ms" -v n="$operations" \
    'BEGIN { printf "  ratio:    %.2f", b / a; if (n >= 100000) printf ", %.0f ns more per operation", (b - a) * 1e6 / n; print "" }'
}

echo "sort of $(( $(stat -c %s "$work/input.txt") / 1000000 )) MB, median of $runs runs (under 2 is the aim):"
compare sort "$work/input.txt" -o "$work/sorted.txt"
echo "python3 building 500,000 entries, every object from malloc, median of $runs runs:"
export PYTHONMALLOC=malloc
compare /usr/bin/python3 -c 'd = {str(i): [i] for i in range(500000)}'
