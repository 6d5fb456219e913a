// Writes the benchmark's synthetic map sources: N objects over a 1000 km
// square in metres, 40 % polygons (a tenth with a hole), 40 % polylines and
// 20 % labelled points, in three GeoJSON layers, and the manifest packing them.
//   node make_big_map.mjs N OUT_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [count, out] = [Number(process.argv[2] ?? 100000), process.argv[3] ?? '.'];
mkdirSync(out, { recursive: true });
let seed = 29;
const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
const side = 1e6;
const ring = (cx, cy, r, n) => {
  const pts = [];
  for (let i = 0; i < n; ++i) pts.push([cx + r * Math.cos((-2 * Math.PI * i) / n), cy + r * Math.sin((-2 * Math.PI * i) / n)]);
  pts.push(pts[0]);
  return pts;
};
const layers = { areas: [], lines: [], points: [] };
for (let i = 0; i < count; ++i) {
  const x = random() * side, y = random() * side, kind = i % 5;
  if (kind < 2) {
    const r = 200 + random() * 1500;
    const rings = [ring(x, y, r, 8)];
    if (i % 10 === 0) rings.push(ring(x, y, r / 3, 6).reverse());
    layers.areas.push({ type: 'Feature', properties: { name: `Участок ${i}` }, geometry: { type: 'Polygon', coordinates: rings } });
  } else if (kind < 4) {
    const pts = [[x, y]];
    for (let k = 0; k < 5; ++k) pts.push([pts[k][0] + (random() - 0.5) * 3000, pts[k][1] + (random() - 0.5) * 3000]);
    layers.lines.push({ type: 'Feature', properties: { name: `Дорога ${i}` }, geometry: { type: 'LineString', coordinates: pts } });
  } else {
    layers.points.push({ type: 'Feature', properties: { name: `Пункт ${i}` }, geometry: { type: 'Point', coordinates: [x, y] } });
  }
}
const crs = { type: 'name', properties: { name: 'urn:ogc:def:crs:EPSG::3857' } };
for (const [name, features] of Object.entries(layers))
  writeFileSync(join(out, `${name}.geojson`), JSON.stringify({ type: 'FeatureCollection', crs, features }));
const manifest = {
  title: `Синтетическая карта: ${count} объектов`,
  extent: { left: 0, top: side, right: side, bottom: 0 },
  minScaleDenominator: 1000, maxScaleDenominator: 20000000,
  backgroundColor: '#FFFFFF',
  layers: [
    { name: 'Пункты', objects: { source: 'points.geojson' }, style: { fill: '#C03030', markerSize: 3, labels: true, fontSize: 8 } },
    { name: 'Дороги', objects: { source: 'lines.geojson' }, style: { stroke: '#806040' } },
    { name: 'Участки', objects: { source: 'areas.geojson' }, style: { stroke: '#608060', fill: '#E0F0D0' } },
  ],
};
writeFileSync(join(out, 'big.json'), JSON.stringify(manifest, null, 1));
