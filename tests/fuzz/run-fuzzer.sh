#!/bin/sh
# Builds a fuzzer with clang in its own build directory and runs it for a bounded time. Fails
# on any crash, leak, sanitizer report or hang.
#   tests/fuzz/run-fuzzer.sh [SECONDS [FUZZER [MAX_LEN]]]
#   (default 120 window_fuzzer 4096; or script_fuzzer; MAX_LEN bounds the input's bytes)
set -eu

seconds=${1:-120}
fuzzer=${2:-window_fuzzer}
max_len=${3:-4096}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${HW_FUZZ_BUILD:-$root/build-script-fuzz}
work=$build/fuzz-run/$fuzzer-$max_len

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
  -DHW_FUZZ=ON -DHW_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target "$fuzzer"

# The fuzzer grows its own corpus in the work folder and starts from the seeds; the seeds in
# the repository are never written to.
mkdir -p "$work/corpus" "$work/artifacts"
cd "$work"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/tests/fuzz/$fuzzer" "$work/corpus" "$here/corpus" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1
