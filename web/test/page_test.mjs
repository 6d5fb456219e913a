// Drives an exported page in headless chromium, offline, as a user would,
// and writes what it saw for the C++ side of the test to check against the
// tool (tests/tools/web_export_test.cpp):
//   node page_test.mjs PAGE.html OUT_DIR [POINTS_FILE SELECTED_LAYER]
// OUT_DIR gets result.json, map.png (the whole-map view of the map area),
// desktop.png and phone.png. A failed step ends with status 1.
import { readFileSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { launch, openPage } from './browser.mjs';

const [file, out, pointsFile, selectedLayer] = process.argv.slice(2);
const url = pathToFileURL(file).href;
const result = { steps: [] };
const step = (name, value) => result.steps.push({ name, ...value });

const mapState = (page) =>
  page.evaluate(() => {
    const p = window.orvixPage.page;
    const r = p.mapBox.getBoundingClientRect();
    return { scale: p.viewScale(), center: p.view.getCenter(), box: [r.x, r.y, r.width, r.height] };
  });
const settle = (page) => page.evaluate(() => new Promise((resolve) => {
  const map = window.orvixPage.page.map;
  map.once('rendercomplete', () => resolve());
  map.render();
}));

const { browser, close } = await launch();
try {
  const { page, foreign, errors } = await openPage(browser, url, { width: 1280, height: 800 });
  await page.goto(url);
  const ready = await page.evaluate(() => window.orvixPage.ready);
  result.firstFrame = ready.firstFrame;
  const start = await mapState(page);
  result.start = start;
  result.title = await page.$eval('h1', (e) => e.textContent);
  result.scaleText = await page.$eval('.status .scale', (e) => e.textContent);
  result.layers = await page.$$eval('.layer .name', (e) => e.map((x) => x.textContent));
  // The map's layer indexes of the list's items (band layers have none).
  result.entries = await page.$$eval('.layer', (e) => e.map((x) => Number(x.dataset.layer)));
  const [bx, by, bw, bh] = start.box;
  const mapShot = await page.$('#map');
  await mapShot.screenshot({ path: join(out, 'map.png') });

  // Object information at given points, for the tool to answer too.
  if (pointsFile) {
    const points = readFileSync(pointsFile, 'utf8').trim().split('\n').map((l) => l.split(' ').map(Number));
    result.info = await page.evaluate((points, scale, selected) => {
      const p = window.orvixPage.page;
      return {
        all: points.map(([x, y]) => p.infoText(x, y, scale, -1)),
        selected: points.map(([x, y]) => p.infoText(x, y, scale, selected)),
      };
    }, points, start.scale, Number(selectedLayer));
  }

  // A click in the middle of the map: the bubble names what is there.
  const cx = bx + bw / 2, cy = by + bh / 2;
  await page.mouse.click(cx, cy);
  await page.waitForSelector('.bubble:not([hidden])', { timeout: 3000 });
  const clicked = await page.evaluate((px, py) => window.orvixPage.page.map.getCoordinateFromPixel([px, py]), bw / 2, bh / 2);
  step('click', { point: clicked, bubble: await page.$eval('.bubble', (e) => e.textContent) });

  // Unchecking the bottom layer hides it: the click names less, the picture changes.
  await page.keyboard.press('Escape');
  await settle(page);
  const before = await mapShot.screenshot({ encoding: 'base64' });
  const first = result.entries[0], last = result.entries.at(-1);
  await page.click(`.layer[data-layer="${last}"] input`);
  await settle(page);
  const hiddenShot = await mapShot.screenshot({ encoding: 'base64' });
  const hiddenText = await page.evaluate(([x, y]) => window.orvixPage.page.infoText(x, y), clicked);
  const bands = await page.evaluate((n) => window.orvixPage.page.doc.layers.filter((l) => l.owner === n).map((l) => l.visible), last);
  await page.click(`.layer[data-layer="${last}"] input`);
  await settle(page);
  await mapShot.screenshot({ path: join(out, 'toggle-again.png') });
  step('toggle', { changed: before !== hiddenShot, hiddenText, bands });

  // Selecting a layer restricts the information to it; clicking it again selects none.
  const selectedText = [];
  for (const n of [first, last]) {
    await page.click(`.layer[data-layer="${n}"] .name`);
    selectedText.push(await page.evaluate(([x, y]) => [window.orvixPage.page.selected, window.orvixPage.page.infoText(x, y)], clicked));
    await page.click(`.layer[data-layer="${n}"] .name`);
  }
  step('select', { selectedText, selection: await page.evaluate(() => window.orvixPage.page.selected) });

  // Wheel: one notch in zooms 1.25 times about the pointer; far out stops at the map's limit.
  await page.mouse.move(cx, cy);
  const pointBefore = await page.evaluate((px, py) => window.orvixPage.page.map.getCoordinateFromPixel([px, py]), bw / 2, bh / 2);
  await page.mouse.wheel({ deltaY: -100 });
  await settle(page);
  const zoomed = await mapState(page);
  const scaleText = await page.$eval('.status .scale', (e) => e.textContent);
  const pointAfter = await page.evaluate((px, py) => window.orvixPage.page.map.getCoordinateFromPixel([px, py]), bw / 2, bh / 2);
  const pause = () => new Promise((r) => setTimeout(r, 5));
  for (let i = 0; i < 30; ++i) await page.mouse.wheel({ deltaY: 100 }).then(pause);
  await settle(page);
  const farOut = await mapState(page);
  for (let i = 0; i < 60; ++i) await page.mouse.wheel({ deltaY: -100 }).then(pause);
  await settle(page);
  const farIn = await mapState(page);
  step('wheel', { scaleText, ratio: zoomed.scale / start.scale, pointBefore, pointAfter, farOut: farOut.scale, farIn: farIn.scale,
    limits: await page.evaluate(() => window.orvixPage.page.doc && [window.orvixPage.page.doc.minScale, window.orvixPage.page.doc.maxScale]) });

  // Home fits the map again; a drag pans it by as much as the pointer moved.
  await page.keyboard.press('Home');
  await settle(page);
  const home = await mapState(page);
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) await page.mouse.move(cx + 10 * i, cy + 5 * i);
  await page.mouse.up();
  await settle(page);
  const panned = await mapState(page);
  step('pan', { home: home.scale, dx: (panned.center[0] - home.center[0]) * home.scale, dy: (panned.center[1] - home.center[1]) * home.scale });

  // Backspace goes back to the view before the pan.
  await new Promise((r) => setTimeout(r, 500));
  await page.keyboard.press('Backspace');
  await settle(page);
  await new Promise((r) => setTimeout(r, 500));
  const back = await mapState(page);
  step('previous', { center: back.center, home: home.center });

  // Measuring a distance: two clicks and a double click.
  await page.keyboard.press('d');
  const a = [cx - 200, cy], b = [cx + 100, cy];
  await page.mouse.click(...a);
  await new Promise((r) => setTimeout(r, 300));
  await page.mouse.click(...b, { clickCount: 1 });
  await page.mouse.click(...b, { clickCount: 2 });
  await new Promise((r) => setTimeout(r, 300));
  const ends = await page.evaluate((a, b) => [window.orvixPage.page.map.getCoordinateFromPixel(a), window.orvixPage.page.map.getCoordinateFromPixel(b)],
    [a[0] - bx, a[1] - by], [b[0] - bx, b[1] - by]);
  // Paris to Moscow on the ellipsoid, from the cities' own points.
  const capitals = await page.evaluate(() => {
    const p = window.orvixPage.page;
    const at = (name) => {
      for (const layer of p.doc.layers) {
        const objects = layer.objectList;
        for (let k = 0; k < objects.count; ++k)
          if (objects.text(k) === name) return [objects.xy[2 * objects.points(k)[0]], objects.xy[2 * objects.points(k)[0] + 1]];
      }
      return null;
    };
    const paris = at('Париж'), moscow = at('Москва');
    const ring = [paris, moscow, [paris[0], moscow[1]]];
    return { ends: [paris, moscow], text: p.measure.distanceText([paris, moscow]), ring, square: p.measure.squareText(ring) };
  });
  step('measure', { text: await page.$eval('.status .measure', (e) => e.textContent), ends, capitals,
    scaleText: await page.$eval('.status .scale', (e) => e.textContent) });
  await page.keyboard.press('f');

  // Find by name.
  await page.keyboard.down('Control');
  await page.keyboard.press('f');
  await page.keyboard.up('Control');
  await page.keyboard.type('пар');
  const found = await page.$$eval('.find li', (e) => e.map((x) => x.textContent));
  // Capitals and a stress mark find the same.
  const marked = await page.evaluate(() => {
    const panel = window.orvixPage.page.find;
    const typed = panel.input.value;
    panel.input.value = 'ПА\u0301Р';
    panel.search();
    const list = [...document.querySelectorAll('.find li')].map((x) => x.textContent);
    panel.input.value = typed;
    panel.search();
    return list;
  });
  await page.keyboard.press('Enter');
  await settle(page);
  step('find', { found: found.slice(0, 5), marked: marked.slice(0, 5), scale: (await mapState(page)).scale });
  await page.keyboard.press('Escape');
  await page.keyboard.press('Home');
  await settle(page);
  await page.screenshot({ path: join(out, 'desktop.png') });

  result.foreign = foreign;
  result.errors = errors;
  await page.close();

  // A phone: the layer list starts folded and opens from its button.
  const phone = await openPage(browser, url, { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await phone.page.goto(url);
  await phone.page.evaluate(() => window.orvixPage.ready);
  const folded = await phone.page.$eval('#layers', (e) => e.classList.contains('collapsed'));
  await phone.page.screenshot({ path: join(out, 'phone.png') });
  await phone.page.tap('#layers-toggle');
  const opened = await phone.page.$eval('#layers', (e) => !e.classList.contains('collapsed') && e.offsetWidth > 0);
  await phone.page.screenshot({ path: join(out, 'phone-layers.png') });
  step('phone', { folded, opened, foreign: phone.foreign, errors: phone.errors });
} catch (e) {
  result.failure = String(e?.stack ?? e);
}
await close();
writeFileSync(join(out, 'result.json'), JSON.stringify(result, null, 1));
process.exit(result.failure ? 1 : 0);
