#!/usr/bin/env bash
# Builds the normal configuration's sample painter and paints sample layout objects (images,
# frames, masks, shapes, texts) as PNG files into FOLDER, for looking at by eye.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
dir=$("$root/scripts/build.sh" normal)
cmake --build "$dir" --target paint_samples >&2
"$dir/bin/paint_samples" "$1"
