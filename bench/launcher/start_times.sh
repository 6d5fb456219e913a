#!/usr/bin/env bash
# Start to window of the packed demo, the ordinary viewer beside the portable
# one (first start, which unpacks, and later starts), in one run:
#   bench/launcher/start_times.sh [BUILD_DIR] [RUNS]
# Each time is from starting the program until its window is on a virtual
# display (polled every 10 ms), in milliseconds, the median of RUNS.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
plain=$build/resources/demo/orvix-demo
portable=$build/resources/demo/orvix-demo-portable
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

# Xvfb picks a free display and writes its number into a file.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
display=":$(cat "$work/display")"

# start_ms PROGRAM CACHE: milliseconds until the demo's window is mapped.
start_ms() {
  local begin end pid
  begin=$(date +%s%N)
  DISPLAY=$display XDG_CACHE_HOME=$2 XDG_CONFIG_HOME=$work/config "$1" >/dev/null 2>&1 &
  pid=$!
  until xwininfo -display "$display" -root -tree 2>/dev/null | grep -q 'демонстрационная карта'; do sleep 0.01; done
  end=$(date +%s%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo $(((end - begin) / 1000000))
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

plain_ms=$(for i in $(seq "$runs"); do start_ms "$plain" "$work/cache-plain"; done | median)
first_ms=$(for i in $(seq "$runs"); do start_ms "$portable" "$work/cache-first-$i"; done | median)
second_ms=$(for i in $(seq "$runs"); do start_ms "$portable" "$work/cache-first-1"; done | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf 'file                 size      start (ms)\n'
printf 'orvix-demo           %4d MB   %d\n' $(( $(stat -c %s "$plain") / 1000000 )) "$plain_ms"
printf 'portable, 1st start  %4d MB   %d  (%sx)\n' $(( $(stat -c %s "$portable") / 1000000 )) "$first_ms" \
  "$(ratio "$first_ms" "$plain_ms")"
printf 'portable, later      %4s      %d  (%sx)\n' "" "$second_ms" "$(ratio "$second_ms" "$plain_ms")"
