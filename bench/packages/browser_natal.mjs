// Per chart through the npm package in a page of headless Chromium (the system's, driven by the
// page test's puppeteer-core): opens browser.html on the package folder, prints its nanoseconds.
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '..', '..', 'tests', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');
const [packageDir, count] = process.argv.slice(2);
const profile = mkdtempSync(join(tmpdir(), 'velda-bench-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--allow-file-access-from-files', '--no-first-run',
  '--disable-background-networking', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', args });
try {
  const page = await browser.newPage();
  await page.goto(`file://${join(here, 'browser.html')}?package=${packageDir}&count=${count}`);
  await page.waitForFunction(() => /^[0-9]+$/.test(document.getElementById('ns').textContent), { timeout: 120000 });
  console.log(await page.$eval('#ns', (e) => e.textContent));
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
