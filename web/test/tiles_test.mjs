// A page whose pictures went as tiles, in headless chromium: it opens
// offline and shows the whole map; writes OUT_DIR/tiles.json and tiles.png.
//   node tiles_test.mjs PAGE.html OUT_DIR
import { writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { launch, openPage } from './browser.mjs';

const [file, out] = process.argv.slice(2);
const url = pathToFileURL(file).href;
const result = {};
const { browser, close } = await launch();
try {
  const { page, foreign, errors } = await openPage(browser, url, { width: 1024, height: 700 });
  await page.goto(url);
  result.firstFrame = (await page.evaluate(() => window.orvixPage.ready)).firstFrame;
  result.formats = await page.evaluate(() => window.orvixPage.page.doc.layers.map((l) => l.picture?.format ?? null));
  result.box = await page.evaluate(() => { const r = window.orvixPage.page.mapBox.getBoundingClientRect(); return [r.width, r.height]; });
  await (await page.$('#map')).screenshot({ path: join(out, 'tiles.png') });
  result.foreign = foreign;
  result.errors = errors;
} catch (e) {
  result.failure = String(e?.stack ?? e);
}
await close();
writeFileSync(join(out, 'tiles.json'), JSON.stringify(result, null, 1));
process.exit(result.failure ? 1 : 0);
