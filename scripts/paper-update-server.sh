#!/usr/bin/env bash
# Serves a paper update on this machine only: the papers of data/papers/ as edition 2,
# packed by make_paper_package, with their version-up file, from a scratch folder through
# /usr/bin/python3 -m http.server bound to 127.0.0.1. Point the program at it with
# ヘルプ > "用紙更新情報のURL変更..." (shown with the setting "EnableSpecialMenu") and the
# address printed below, then run "用紙情報のアップデート(&U)...".
# Usage: scripts/paper-update-server.sh [port] [--plain]   (port 8040 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=8040
plain=()
for argument in "$@"; do
  case "$argument" in
    --plain) plain=(--plain) ;;
    *) port=$argument ;;
  esac
done
dir="$root/build/normal"
[ -f "$dir/build.ninja" ] || "$root/scripts/build.sh" normal make_paper_database make_paper_package >/dev/null
ninja -C "$dir" make_paper_database make_paper_package >/dev/null
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
site="$folder/updater/vx2004/ppr"
mkdir -p "$site"
"$dir/bin/make_paper_database" --pattern 2 "$folder/papers.ppr" "$root"/data/papers/*.txt
"$dir/bin/make_paper_package" "$folder/papers.ppr" "$site" "${plain[@]}" >/dev/null
echo "PPRUpdaterURL: http://127.0.0.1:$port/updater/vx2004/ppr/vextra2004.vup"
/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$folder" "$port"
