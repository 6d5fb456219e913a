// Reads an exported page's map as the page does and prints, as JSON, its
// title, layer names, object texts and what find lists for each query:
//   node texts_test.mjs PAGE.html QUERY...
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { parseMap } from '../src/payload.js';
import { findObjects } from '../src/find.js';

const [file, ...queries] = process.argv.slice(2);
const html = readFileSync(file, 'utf8');
const data = /<script id="orvix-map"[^>]*>([^<]*)<\/script>/.exec(html)[1];
const bytes = inflateSync(Buffer.from(data.replace(/\s+/g, ''), 'base64'));
const doc = parseMap(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
const entries = doc.layers.filter((l) => !(l.owner >= 0));
const texts = entries.flatMap((l) => Array.from({ length: l.objectList.count }, (_, k) => l.objectList.text(k)));
const found = Object.fromEntries(
  queries.map((q) => [q, findObjects(doc, () => true, q).matches.map((m) => doc.layers[m.layer].objectList.text(m.object))]),
);
console.log(JSON.stringify({ title: doc.title, layers: entries.map((l) => l.name), texts, found }));
