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
# unload it, so no stack names it): they run with every check but the leak check.
scanner_tests='Twain'
for config in normal sanitize; do
  dir=$("$root/scripts/build.sh" "$config")
  echo "== tests ($config)"
  if [ "$config" = sanitize ]; then
    ctest --test-dir "$dir" -j8 --output-on-failure --timeout 600 -E "$scanner_tests"
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
      ctest --test-dir "$dir" -j8 --output-on-failure --timeout 600 -R "$scanner_tests"
  else
    ctest --test-dir "$dir" -j8 --output-on-failure --timeout 600
  fi
done
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan-suppressions.txt
dir=$("$root/scripts/build.sh" tsan thread_tests)
echo "== tests (tsan)"
ctest --test-dir "$dir" -L threads -j8 --output-on-failure --timeout 600
