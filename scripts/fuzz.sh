#!/usr/bin/env bash
# Builds the fuzz programs (fuzz/<Name>Fuzz.cpp) in the sanitize configuration
# (build/sanitize: clang, libFuzzer's coverage and the address and undefined-behaviour
# sanitizers, the objects its tests use too), then runs each one for a bounded time on
# a copy of its seed corpus (fuzz/corpus/<Name>/).
# Fails when any program finds a crash, a leak, a hang or a sanitizer report; the
# input that did it is kept in build/sanitize/artifacts/<Name>/.
#
# LD_FUZZ_SECONDS: the overall time budget in seconds, shared equally by the
# programs (default: 20 seconds for each).
# LD_FUZZ_SEED: the seed of the fuzzers' mutations (default 1, so that a run on a
# clean clone repeats the run made before the change landed; 0 picks a new one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

dir=$("$root/scripts/build.sh" sanitize fuzzers)

shopt -s nullglob
sources=("$root"/fuzz/*Fuzz.cpp)
if [ ${#sources[@]} -eq 0 ]; then
  echo "no fuzz programs"
  exit 0
fi
budget=${LD_FUZZ_SECONDS:-$((20 * ${#sources[@]}))}
seconds=$((budget / ${#sources[@]}))
[ "$seconds" -ge 1 ] || seconds=1

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=()
for source in "${sources[@]}"; do
  name=$(basename "$source" Fuzz.cpp)
  max_len=$(sed -n 's|^// max_len: *\([0-9][0-9]*\).*|\1|p' "$source" | head -n 1)
  max_len=${max_len:-4096}
  corpus="$scratch/$name"
  mkdir -p "$corpus"
  [ -d "$root/fuzz/corpus/$name" ] && cp -R "$root/fuzz/corpus/$name/." "$corpus/"
  artifacts="$dir/artifacts/$name"
  mkdir -p "$artifacts"
  log="$scratch/$name.log"
  echo "== fuzz $name (${seconds}s, max_len $max_len)"
  status=0
  "$dir/bin/fuzz_$name" -seed="${LD_FUZZ_SEED:-1}" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:' "$log"; then
    tail -n 80 "$log"
    echo "fuzz_$name failed (exit $status); inputs in $artifacts"
    failed+=("$name")
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$log" | sed 's/^/   /'
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
