#!/usr/bin/env bash
# Runs every window test executable of a build once under valgrind memcheck on the offscreen
# platform, side by side, and fails when any of them reports a memory error or a leak.
# Leaks of the system libraries' own one-time allocations are suppressed by valgrind.supp.
#   tools/valgrind-window-tests.sh BUILD_DIR
# The random-action test runs one seed with HW_RANDOM_ACTIONS actions (1000 unless set).
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR}
build=$(cd "$build" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
logs=$build/valgrind
mkdir -p "$logs"

export QT_QPA_PLATFORM=offscreen
# Code that PCRE2's JIT makes for QRegularExpression compares words of which it knows only some
# bytes are set, which memcheck cannot tell from a real error: patterns run interpreted here.
export QT_ENABLE_REGEXP_JIT=0
export HW_RANDOM_ACTIONS=${HW_RANDOM_ACTIONS:-1000}

# executable, then its gtest filter
tests=(
  "tests/widgets/widgets_tests" "*"
  "tests/views/gdi_tests" "*"
  "tests/app/hw_app_test" "*"
  "tests/views/memorymap_tests" "*"
  "tests/views/allocationlist_tests" "*"
  "tests/views/recordownership_tests" "*"
  "tests/log/log_tests" "*"
  "tests/script/script_test" "*"
  "tests/robust/robust_random_test" "Seeds/RandomActions.*/Seed1"
  "tests/robust/robust_bad_input_test" "*"
  "tests/robust/robust_high_dpi_test" "*"
  "tests/a11y/hw_a11y_test" "*"
)

pids=()
names=()
for ((i = 0; i < ${#tests[@]}; i += 2)); do
  exe=$build/${tests[i]}
  name=$(basename "$exe")
  if [[ ! -x $exe ]]; then
    echo "missing $exe: build the window tests first" >&2
    exit 2
  fi
  # nouserintercepts: a test that replaces the global operator new and delete to count them
  # keeps its own; memcheck still sees every block through the C library's malloc.
  valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --num-callers=30 --soname-synonyms=somalloc=nouserintercepts \
    --suppressions="$here/valgrind.supp" --log-file="$logs/$name.log" \
    "$exe" --gtest_filter="${tests[i + 1]}" >"$logs/$name.out" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[i]}"; then
    echo "ok      ${names[i]}: $(grep -o 'ERROR SUMMARY: [0-9]* errors' "$logs/${names[i]}.log")"
  else
    echo "FAILED  ${names[i]}: see $logs/${names[i]}.log and .out"
    failed=1
  fi
done
exit $failed
