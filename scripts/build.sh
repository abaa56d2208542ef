#!/usr/bin/env bash
# Configures and builds one configuration: "normal" (default), "release" (-O3) or "sanitize"
# (AddressSanitizer and UndefinedBehaviorSanitizer). Prints the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-normal}
case "$config" in
  normal)   build_type=RelWithDebInfo; sanitize=OFF ;;
  sanitize) build_type=Debug; sanitize=ON ;;
  release)  build_type=Release; sanitize=OFF ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
dir="$root/build/$config"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DLD_SANITIZE="$sanitize" >/dev/null
fi
cmake --build "$dir" -j8 >&2
echo "$dir"
