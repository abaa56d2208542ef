#!/usr/bin/env bash
# Sets up the machine, builds both configurations and runs the whole test suite in each,
# then the tests of code on threads of its own under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for config in normal sanitize; do
  dir=$("$root/scripts/build.sh" "$config")
  echo "== tests ($config)"
  ctest --test-dir "$dir" -j8 --output-on-failure --timeout 600
done
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan-suppressions.txt
dir=$("$root/scripts/build.sh" tsan thread_tests)
echo "== tests (tsan)"
ctest --test-dir "$dir" -L threads -j8 --output-on-failure --timeout 600
