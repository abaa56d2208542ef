#!/usr/bin/env bash
# Builds the benchmarks of the normal configuration and runs the given ones:
#   scripts/bench.sh Kernels [--benchmark_filter=...]   runs build/normal/bin/bench_Kernels
# Several names may come before the options. Installs Debian's OpenCV first when it is
# missing, so that the comparisons with it are built (they are not part of the tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libopencv-dev >/dev/null 2>&1; then
    "${sudo_cmd[@]}" apt-get update -qq >/dev/null
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libopencv-dev >/dev/null
  fi
fi
names=()
while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do
  names+=("$1")
  shift
done
[ ${#names[@]} -gt 0 ] || { echo "usage: $0 Name... [benchmark options]" >&2; exit 2; }
dir=$("$root/scripts/build.sh" normal)
# A configuration made before OpenCV was installed looks for it again.
grep -q '^OpenCV_DIR:.*NOTFOUND' "$dir/CMakeCache.txt" && cmake "$dir" >/dev/null
ninja -C "$dir" benchmarks >&2
echo "== load: $(uptime)"
for name in "${names[@]}"; do
  echo "== bench_$name"
  "$dir/bin/bench_$name" "$@"
done
