#!/usr/bin/env bash
# The exported page's benchmark: for the demo and a synthetic map of N
# objects (default 100000), the HTML file's size against the packed map
# stream, and in headless chromium the first complete frame, a wheel zoom
# and a pan to their final frames.
#   bench/web/run.sh [BUILD_DIR] [N]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
count=${2:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
orvix="$build/bin/orvix"

node "$here/make_big_map.mjs" "$count" "$work/big" 
"$orvix" pack "$work/big/big.json" -o "$work/big.orvixmap" --map-only 2>/dev/null

report() {  # NAME MAP_STREAM PACKED_INPUT
  local started ended html="$work/$1.html"
  started=$(date +%s%N)
  "$orvix" export-web "$3" -o "$html" 2>/dev/null
  ended=$(date +%s%N)
  awk -v name="$1" -v page="$(stat -c %s "$html")" -v map="$(stat -c %s "$2")" -v ns=$((ended - started)) \
    'BEGIN { printf "%s: page %d bytes = %.2f x the map stream (%d bytes); export %.1f s\n", name, page, page / map, map, ns / 1e9 }'
  (cd "$here/../../web" && node "$here/page_bench.mjs" "$html" 5)
}
report demo "$build/resources/demo/demo.orvixmap" "$build/resources/demo/orvix-demo"
report "big-$count" "$work/big.orvixmap" "$work/big.orvixmap"
