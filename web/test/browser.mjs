// Starts Debian's chromium headless for the page's tests and benchmarks:
// a fresh profile, no network, nothing that phones home.
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function chromiumPath() {
  for (const p of [process.env.ORVIX_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (p && existsSync(p)) return p;
  throw new Error('chromium not found');
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'orvix-web-'));
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    // Containers give /dev/shm little room; the page's pictures need more.
    '--disable-dev-shm-usage', '--hide-scrollbars', '--font-render-hinting=none',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, headless: true, userDataDir: profile });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A page with the network switched off, counting every request that is not
// the page's own file or data it made in memory.
export async function openPage(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const foreign = [];
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  // The page writes numbers as the reader's language does; the tests read Russian.
  await client.send('Emulation.setLocaleOverride', { locale: 'ru-RU' });
  await client.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: 0, uploadThroughput: 0 });
  page.on('request', (r) => {
    const u = r.url();
    if (u !== url && !u.startsWith('blob:') && !u.startsWith('data:')) foreign.push(u);
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return { page, foreign, errors };
}
