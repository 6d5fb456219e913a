// Times an exported page in headless chromium, offline, from its file:
// navigation start to the first complete frame, a wheel notch to its final
// frame, and the end of a drag to its final frame (medians of RUNS loads).
//   node page_bench.mjs PAGE.html [RUNS]
import { pathToFileURL } from 'node:url';
import { launch, openPage } from '../../web/test/browser.mjs';

const [file, runs = 5] = process.argv.slice(2);
const url = pathToFileURL(file).href;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const frame = (page) => page.evaluate(() => window.orvixPage.page.settled());

const { browser, close } = await launch();
const first = [], wheel = [], pan = [];
for (let run = 0; run < Number(runs); ++run) {
  const { page } = await openPage(browser, url, { width: 1280, height: 800 });
  await page.goto(url);
  first.push((await page.evaluate(() => window.orvixPage.ready)).firstFrame);
  const box = await page.evaluate(() => { const r = window.orvixPage.page.mapBox.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
  const cx = box[0] + box[2] / 2, cy = box[1] + box[3] / 2;
  // A wheel notch in, from the event to the frame that shows it complete.
  wheel.push(await page.evaluate(async ({ cx, cy }) => {
    const p = window.orvixPage.page;
    const start = performance.now();
    p.mapBox.dispatchEvent(new WheelEvent('wheel', { deltaY: -100, clientX: cx, clientY: cy, bubbles: true, cancelable: true }));
    await p.settled();
    return performance.now() - start;
  }, { cx, cy }));
  await frame(page);
  // A drag of 200 pixels; timed from the release.
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) await page.mouse.move(cx + 20 * i, cy + 10 * i);
  await page.evaluate(() => {
    window.orvixRelease = new Promise((resolve) => {
      window.orvixPage.page.mapBox.addEventListener('pointerup', (e) => resolve(e.timeStamp), { once: true, capture: true });
    });
  });
  await page.mouse.up();
  pan.push(await page.evaluate(async () => {
    const start = await window.orvixRelease;
    await window.orvixPage.page.settled();
    return performance.now() - start;
  }));
  await page.close();
}
await close();
const ms = (v) => `${median(v).toFixed(0)} ms`;
console.log(`first complete frame ${ms(first)}; wheel zoom to final frame ${ms(wheel)}; pan to final frame ${ms(pan)} (median of ${runs})`);
