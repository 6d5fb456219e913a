#!/usr/bin/env bash
# Scale bands, before -> after: pack time and peak memory, file size and
# full-extent redraw of the demo and of a synthetic map of 10^6 named points,
# packed by an orvix without scale bands (BEFORE) and by this tree's (AFTER).
#   bench/tools/band_labels_bench.sh BEFORE_ORVIX [AFTER_BUILD_DIR]
# Set PIN="taskset -c 0,1" to run everything on two cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
before=${1:?usage: band_labels_bench.sh BEFORE_ORVIX [AFTER_BUILD_DIR]}
build=${2:-$root/build}
after=$build/bin/orvix
redraw=$build/bench/tools/map_redraw_bench
pin=${PIN:-}
work=${TMPDIR:-/tmp}/orvix_band_bench
mkdir -p "$work"

# The demo's sources; the old manifest reader knows no "scaleBands".
rm -rf "$work/demo" && cp -r "$root/resources/demo" "$work/demo"
grep -v '"scaleBands"' "$work/demo/demo.json" > "$work/demo/demo_before.json"

# 10^6 named points, spread over 30 by 18 degrees (kept between runs).
points=$work/points_1000000.geojson
if [[ ! -f $points ]]; then
  awk 'BEGIN { srand(7); print "{\"type\": \"FeatureCollection\", \"features\": [";
    for (i = 0; i < 1000000; ++i)
      printf "%s{\"type\":\"Feature\",\"properties\":{\"name\":\"Пункт %d\",\"rank\":%d},\"geometry\":{\"type\":\"Point\",\"coordinates\":[%.6f,%.6f]}}\n",
        (i ? "," : ""), i, i % 100, 30 + 30 * rand(), 45 + 18 * rand();
    print "]}" }' > "$points"
fi
cat > "$work/points.json" <<JSON
{"title": "Миллион пунктов", "crs": "EPSG:3857", "minScaleDenominator": 50000, "maxScaleDenominator": 40000000,
 "layers": [{"name": "Пункты", "objects": {"source": "$points", "text": "{name}"},
             "style": {"fill": "#C03030", "markerSize": 3, "labels": true, "labelPriority": "rank", "fontSize": 9,
                       "halo": "#FFFFFF"}}]}
JSON

pack() {  # pack TOOL MANIFEST OUT: prints seconds and peak MB
  /usr/bin/time -f "%e %M" -o "$work/time" $pin "$1" pack "$2" --map-only -o "$3" >/dev/null 2>"$work/pack.err" || { cat "$work/pack.err" >&2; return 1; }
  read -r seconds kb < "$work/time"
  echo "$seconds s, $((kb / 1024)) MB peak"
}

for map in demo points; do
  if [[ $map == demo ]]; then old=$work/demo/demo_before.json new=$work/demo/demo.json
  else old=$work/points.json new=$work/points.json; fi
  echo "== $map"
  echo "pack before: $(pack "$before" "$old" "$work/$map.before")"
  echo "pack after:  $(pack "$after" "$new" "$work/$map.after")"
  echo "file: $(stat -c %s "$work/$map.before") -> $(stat -c %s "$work/$map.after") bytes"
  for zoom in 1 8 64; do $pin "$redraw" --zoom $zoom "$work/$map.before" "$work/$map.after"; done
done
