#!/usr/bin/env bash
# Configures and builds one configuration: "normal" (default; g++, RelWithDebInfo),
# "release" (g++, -O3), "sanitize" (clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage: its objects serve both the tests
# and the fuzz programs) or "tsan" (clang with ThreadSanitizer, for the tests labelled
# "threads": scripts/build.sh tsan thread_tests). Builds all of it, or the targets named after the configuration
# (scripts/build.sh sanitize fuzzers). Prints the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-normal}
[ $# -gt 0 ] && shift
case "$config" in
  normal)   build_type=RelWithDebInfo; sanitize=OFF; compiler=g++ ;;
  sanitize) build_type=Debug; sanitize=ON; compiler=clang++ ;;
  release)  build_type=Release; sanitize=OFF; compiler=g++ ;;
  tsan)     build_type=RelWithDebInfo; sanitize=OFF; compiler=clang++ ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
dir="$root/build/$config"
# A folder configured with the other compiler starts afresh (the sanitize build was g++'s once).
if [ -f "$dir/CMakeCache.txt" ]; then
  if grep -q '^CMAKE_CXX_COMPILER:.*clang' "$dir/CMakeCache.txt"; then cached=clang++; else cached=g++; fi
  [ "$cached" = "$compiler" ] || rm -rf "$dir"
fi
extra=()
[ "$config" = tsan ] && extra=(-DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer"
                               -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread)
if [ ! -f "$dir/build.ninja" ]; then
  CXX=$compiler cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DLD_SANITIZE="$sanitize" \
    "${extra[@]}" >/dev/null
fi
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$dir" -j8 "${targets[@]}" >&2
echo "$dir"
