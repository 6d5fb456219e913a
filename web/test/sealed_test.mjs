// A page exported with a password, in headless chromium: nothing shows
// before the password, two wrong tries are forgiven, the third ends it.
//   node sealed_test.mjs PAGE.html OUT_DIR PASSWORD   (writes OUT_DIR/sealed.json)
import { writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { launch, openPage } from './browser.mjs';

const [file, out, password] = process.argv.slice(2);
const url = pathToFileURL(file).href;
const result = {};

async function tryPassword(page, text) {
  await page.$eval('#pw', (e) => (e.value = ''));
  await page.type('#pw', text);
  await page.click('#pw-ok');
  // The key takes a moment: wait until the form is usable again or gone.
  await page.waitForFunction(() => !document.querySelector('#pw') || !document.querySelector('#pw').disabled, { timeout: 20000 });
}

const { browser, close } = await launch();
try {
  const { page, foreign, errors } = await openPage(browser, url, { width: 1024, height: 700 });
  await page.goto(url);
  await page.waitForSelector('#pw');
  result.before = await page.evaluate(() => ({ title: document.title, text: document.body.innerText, map: !!document.getElementById('map') }));
  await page.screenshot({ path: join(out, 'sealed-prompt.png') });
  await tryPassword(page, 'не тот');
  result.firstWrong = await page.$eval('.error', (e) => e.textContent);
  await tryPassword(page, 'опять не тот');
  await tryPassword(page, password);
  await page.evaluate(() => window.orvixPage.ready);
  result.opened = await page.evaluate(() => ({ title: document.title, heading: document.querySelector('h1')?.textContent, map: !!document.getElementById('map') }));
  // Scale ranges: which layers show at the whole map and four times closer.
  result.ranges = await page.evaluate(async () => {
    const p = window.orvixPage.page;
    const shown = () => p.pictures.entries.map((e) => e.olLayer.getVisible());
    const at = [p.viewScale(), shown()];
    p.zoomStep(4);
    await p.settled();
    return [at, [p.viewScale(), shown()]];
  });
  result.foreign = foreign;
  result.errors = errors;
  await page.close();

  const second = await openPage(browser, url, { width: 1024, height: 700 });
  await second.page.goto(url);
  await second.page.waitForSelector('#pw');
  for (let i = 0; i < 3; ++i) await tryPassword(second.page, `неверно ${i}`);
  result.refused = await second.page.evaluate(() => ({ text: document.body.innerText, map: !!document.getElementById('map'), prompt: !!document.getElementById('pw') }));
} catch (e) {
  result.failure = String(e?.stack ?? e);
}
await close();
writeFileSync(join(out, 'sealed.json'), JSON.stringify(result, null, 1));
process.exit(result.failure ? 1 : 0);
