#!/usr/bin/env bash
# Pack time of the synthetic maps of 10^5 and 10^6 named points (as in
# band_labels_bench.sh, GeoJSON and the same as a GeoPackage), before ->
# after, alternated in one run; peak memory; and whether one processor and
# all of them pack the same bytes.
#   bench/tools/pack_scale_bench.sh BEFORE_ORVIX [AFTER_BUILD_DIR]
# Set PIN="taskset -c 0,1" to time on two cores; ROUNDS (default 2) runs each.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
before=${1:?usage: pack_scale_bench.sh BEFORE_ORVIX [AFTER_BUILD_DIR]}
after=${2:-$root/build}/bin/orvix
pin=${PIN:-}
rounds=${ROUNDS:-2}
work=${TMPDIR:-/tmp}/orvix_pack_scale_bench
mkdir -p "$work"

for n in 100000 1000000; do
  points=$work/points_$n.geojson
  if [[ ! -f $points ]]; then
    awk -v N=$n 'BEGIN { srand(7); print "{\"type\": \"FeatureCollection\", \"features\": [";
      for (i = 0; i < N; ++i)
        printf "%s{\"type\":\"Feature\",\"properties\":{\"name\":\"Пункт %d\",\"rank\":%d},\"geometry\":{\"type\":\"Point\",\"coordinates\":[%.6f,%.6f]}}\n",
          (i ? "," : ""), i, i % 100, 30 + 30 * rand(), 45 + 18 * rand();
      print "]}" }' > "$points"
  fi
  [[ -f $work/points_$n.gpkg ]] || ogr2ogr -f GPKG "$work/points_$n.gpkg" "$points"
  for kind in geojson gpkg; do
    cat > "$work/points_${n}_$kind.json" <<JSON
{"title": "Пункты", "crs": "EPSG:3857", "minScaleDenominator": 50000, "maxScaleDenominator": 40000000,
 "layers": [{"name": "Пункты", "objects": {"source": "$work/points_$n.$kind", "text": "{name}"},
             "style": {"fill": "#C03030", "markerSize": 3, "labels": true, "labelPriority": "rank", "fontSize": 9,
                       "halo": "#FFFFFF"}}]}
JSON
  done
done

pack() {  # pack TOOL MANIFEST OUT: prints wall seconds, CPU seconds and peak MB
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" $pin "$1" pack "$2" --map-only -o "$3" >/dev/null 2>"$work/pack.err" ||
    { cat "$work/pack.err" >&2; return 1; }
  read -r wall user sys kb < "$work/time"
  echo "$wall s (CPU $(echo "$user + $sys" | bc) s, $((kb / 1024)) MB)"
}

for n in 100000 1000000; do
  for kind in geojson gpkg; do
    manifest=$work/points_${n}_$kind.json
    for ((r = 1; r <= rounds; ++r)); do
      echo "$n points, $kind, round $r: before $(pack "$before" "$manifest" "$work/before.map"), after $(pack "$after" "$manifest" "$work/after.map")"
    done
  done
  # The same bytes on one processor as on all (or the pinned ones).
  $pin "$after" pack "$work/points_${n}_gpkg.json" --map-only -o "$work/all.map" >/dev/null 2>&1
  taskset -c 0 "$after" pack "$work/points_${n}_gpkg.json" --map-only -o "$work/one.map" >/dev/null 2>&1
  cmp -s "$work/all.map" "$work/one.map" && echo "$n points: one processor and $(${pin:-} nproc) pack the same bytes" ||
    echo "$n points: one processor and $(${pin:-} nproc) pack DIFFERENT bytes"
done
