#!/usr/bin/env bash
# For the eye only: starts the built program on a virtual X display (xvfb-run), shoots the
# whole screen with ImageMagick's import after each delay, writes the pictures and ends the
# program. The first shot goes to OUTPUT, each further one to OUTPUT with its delay before
# the extension ("start.png" and delays 1 6 give start.png and start-6.png).
# Usage: scripts/screenshot.sh OUTPUT.png [DELAY_SECONDS...] [-- PROGRAM_ARGUMENTS...]
# The program comes from build/normal (another build folder through LD_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 OUTPUT.png [DELAY_SECONDS...] [-- PROGRAM_ARGUMENTS...]" >&2; exit 2; }
output=$(realpath -m "$1")
shift
delays=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do delays+=("$1"); shift; done
[ $# -gt 0 ] && shift
[ ${#delays[@]} -gt 0 ] || delays=(3)
program="${LD_BUILD_DIR:-$root/build/normal}/bin/labeldesigner"
[ -x "$program" ] || { echo "no program at $program: build it first (scripts/build.sh)" >&2; exit 1; }
"$root/scripts/setup.sh"

# Runs on the virtual display: the program in the background, a shot after each delay.
shoot() {
  local program=$1 output=$2 delays=$3
  shift 3
  "$program" "$@" &
  local pid=$! elapsed=0 first=1 target
  for delay in $delays; do
    sleep $((delay - elapsed))
    elapsed=$delay
    if [ $first -eq 1 ]; then target=$output; first=0; else target="${output%.*}-$delay.${output##*.}"; fi
    import -window root "$target"
    echo "$target"
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
# xvfb-run is a POSIX shell script, which passes no exported functions on: the function
# goes inside the command.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$(declare -f shoot); shoot \"\$@\"" shoot \
  "$program" "$output" "${delays[*]}" "$@"
