#!/usr/bin/env bash
# Sets up the machine, builds both configurations and runs the whole test suite in each,
# then the tests of code on threads of its own under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The scanner tests load SANE's backends, which leave memory behind in their own code (and
# unload it, so no stack names it): they run with every check but the leak check. Now and
# then a test program that made SANE's test backend cancel its reader thread hangs at exit,
# after its tests passed, in a library's destructor that waits for glibc's locale lock: such
# a test is run again (at most twice), after a short timeout.
scanner_tests='Twain'
for config in normal sanitize; do
  dir=$("$root/scripts/build.sh" "$config")
  echo "== tests ($config)"
  ctest --test-dir "$dir" -j8 --output-on-failure --timeout 600 -E "$scanner_tests"
  scanner_asan=$ASAN_OPTIONS
  [ "$config" = sanitize ] && scanner_asan=detect_leaks=0:abort_on_error=1
  ASAN_OPTIONS=$scanner_asan \
    ctest --test-dir "$dir" -j8 --output-on-failure --timeout 120 --repeat until-pass:3 -R "$scanner_tests"
done
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan-suppressions.txt
dir=$("$root/scripts/build.sh" tsan thread_tests)
echo "== tests (tsan)"
ctest --test-dir "$dir" -L threads -j8 --output-on-failure --timeout 600
