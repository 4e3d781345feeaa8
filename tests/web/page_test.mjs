// The page of veldachart serve in the system's Chromium, driven by puppeteer-core: a known birth
// entered in the form, its square against the chart document the API gives, a forecast step, a
// refused date, a question answered, a bookmarked address; the page on a phone, a tablet and a
// laptop. Writes screenshots (into SHOTS_DIR too when given: the README's).
//   node page_test.mjs VELDACHART OUT_DIR [SHOTS_DIR]
// Exit 0: passed; 1: failed; 77: Chromium or puppeteer-core missing (skipped).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';

const [veldachart, outDir, shotsDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
if (!veldachart || !outDir) {
  console.error('usage: node page_test.mjs VELDACHART OUT_DIR [SHOTS_DIR]');
  process.exit(2);
}
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  console.log('puppeteer-core is not installed (npm ci in tests/web): skipped');
  process.exit(77);
}
if (!existsSync(chromium)) {
  console.log(`${chromium} not found: skipped`);
  process.exit(77);
}
mkdirSync(outDir, { recursive: true });

// The server in a folder of its own, which must stay empty.
const workDir = mkdtempSync(join(tmpdir(), 'veldachart-page-'));
const server = spawn(veldachart, ['serve', '--port', '0'], { cwd: workDir, stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (d) => {
    out += d;
    const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
    if (m) resolve(m[0]);
  });
  server.on('exit', (code) => reject(new Error(`the server ended with ${code}: ${out}`)));
});

async function api(path) {
  const res = await fetch(new URL(path, base));
  return { status: res.status, body: await res.json() };
}

const profile = mkdtempSync(join(tmpdir(), 'veldachart-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1400,1100'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: 'new', args });

const failures = [];
async function check(name, fn) {
  try {
    await fn();
    console.log(`ok   ${name}`);
  } catch (e) {
    failures.push(name);
    console.log(`FAIL ${name}\n     ${String(e.stack || e).split('\n').slice(0, 4).join('\n     ')}`);
  }
}

const page = await browser.newPage();
await page.setViewport({ width: 1400, height: 1100 });
const policyErrors = [];
page.on('console', (m) => { if (/Content Security Policy|Refused to/.test(m.text())) policyErrors.push(m.text()); });
page.on('pageerror', (e) => policyErrors.push(`script error: ${e.message}`));

async function fill(values) {
  for (const [id, v] of Object.entries(values)) {
    await page.$eval(`#${id}`, (el, val) => { el.value = val; }, v);
  }
}
async function chooseClock(value) {
  await page.click(`input[name="clock"][value="${value}"]`);
}
// Waits for the chart of a new answer: the result shown and its house groups drawn.
async function submitAndWait(click) {
  await page.$eval('#chart', (c) => { c.textContent = ''; });
  await click();
  await page.waitForSelector('#chart g[data-house]', { timeout: 10000 });
}
async function housesOfPage() {
  return page.$$eval('#chart g[data-house]', (gs) => gs.map((g) => ({
    house: Number(g.dataset.house), cls: g.getAttribute('class') || '', text: g.textContent })));
}

// The hand-checked birth of the library's golden chart: Beijing, 5 September 1990, 14:35,
// clock eight hours ahead of universal time.
const wang = { name: 'WANG', 'first-name': 'LI', date: '1990-09-05', time: '14:35', offset: '+8:00', lon: '116E23', lat: '39N54' };
const wangQuery = 'date=1990-09-05&time=14:35&sex=f&offset=%2B8:00&lon=116E23&lat=39N54&name=WANG&first-name=LI';

await page.goto(base, { waitUntil: 'networkidle0' });

await check('a known birth gives twelve houses, its life house and its main stars where the document has them', async () => {
  await page.select('#sex', 'f');
  await chooseClock('offset');
  await fill(wang);
  await submitAndWait(() => page.click('#submit'));
  const doc = (await api(`/api/natal?${wangQuery}`)).body;
  const houses = await housesOfPage();
  assert.equal(houses.length, 12);
  assert.deepEqual(houses.map((h) => h.house).sort((a, b) => a - b), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
  // The Buffalo's house, worked out by hand for this birth.
  assert.equal(doc.life_house, 2);
  assert.deepEqual(houses.filter((h) => h.cls.includes('life')).map((h) => h.house), [2]);
  // Each of the fourteen main stars is drawn in the house the document puts it in, and only there.
  const mains = [];
  for (const house of doc.houses) for (const star of house.stars) if (star.main) mains.push([house.house, star]);
  assert.deepEqual(mains.map(([, s]) => s.code).sort((a, b) => a - b), [1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18]);
  for (const [at, star] of mains) {
    for (const h of houses) {
      assert.equal(h.text.includes(`${star.hanzi} ${star.pinyin}`), h.house === at, `${star.pinyin} in house ${h.house}`);
    }
  }
  // A click on a house lists its stars with their groups and state values.
  const at = mains[0][0];
  await page.click(`#chart g[data-house="${at}"] rect`);
  const rows = await page.$$eval('#house-detail table[data-list="stars"] tr[data-star]', (trs) => trs.map((tr) =>
    Array.from(tr.children).map((td) => td.textContent)));
  const expected = doc.houses[at - 1].stars;
  assert.equal(rows.length, expected.length);
  for (let i = 0; i < rows.length; i++) {
    assert.deepEqual(rows[i].slice(0, 4), [expected[i].pinyin, expected[i].hanzi, expected[i].group, String(expected[i].state)]);
  }
  // An empty house's marker (空宫) rates nothing: the list shows no state beside it.
  const empty = doc.houses.find((h) => h.stars.some((s) => s.group === 'empty-house marker'));
  assert.ok(empty, 'the chart has an empty house');
  await page.click(`#chart g[data-house="${empty.house}"] rect`);
  const marker = await page.$$eval('#house-detail table[data-list="stars"] tr[data-star]', (trs) => trs
    .filter((tr) => Number(tr.dataset.star) >= 119 && Number(tr.dataset.star) <= 122)
    .map((tr) => Array.from(tr.children).map((td) => td.textContent)));
  assert.ok(marker.length >= 1);
  for (const row of marker) assert.deepEqual(row.slice(1, 4), ['空宫', 'empty-house marker', '']);
});

await check('the page address holds the birth, and opening it shows the same chart', async () => {
  const url = page.url();
  assert.match(url, /date=1990-09-05/);
  const other = await browser.newPage();
  await other.goto(url, { waitUntil: 'networkidle0' });
  await other.waitForSelector('#chart g.life');
  assert.equal(await other.$eval('#chart g.life', (g) => g.dataset.house), '2');
  assert.equal(await other.$eval('#offset', (i) => i.value), '+8:00');
  await other.close();
});

await check('a forecast and a step of a year mark the houses the forecast document names', async () => {
  await fill({ 'forecast-date': '2026-12-25', 'forecast-time': '12:00' });
  await submitAndWait(() => page.click('#forecast'));
  await page.waitForSelector('#chart g.mark-year');
  await submitAndWait(() => page.click('[data-step="year"][data-by="1"]'));
  await page.waitForSelector('#chart g.mark-year');
  assert.equal(await page.$eval('#forecast-date', (i) => i.value), '2027-12-25');
  const doc = (await api(`/api/forecast?${wangQuery}&forecast-date=2027-12-25&forecast-time=12:00`)).body;
  const houses = await housesOfPage();
  for (const unit of ['year', 'month', 'day', 'hour']) {
    const marked = houses.filter((h) => h.cls.split(' ').includes(`mark-${unit}`)).map((h) => h.house);
    assert.deepEqual(marked, [doc.forecast[`${unit}_house`]], `${unit} house`);
  }
  // The double-hour step moves the clock by two hours.
  await submitAndWait(() => page.click('[data-step="hour"][data-by="1"]'));
  assert.equal(await page.$eval('#forecast-time', (i) => i.value), '14:00');
  const later = (await api(`/api/forecast?${wangQuery}&forecast-date=2027-12-25&forecast-time=14:00`)).body;
  const marked = (await housesOfPage()).filter((h) => h.cls.split(' ').includes('mark-hour')).map((h) => h.house);
  assert.deepEqual(marked, [later.forecast.hour_house]);
  // Each house draws the document's stars with the report's marks, and its panel lists the same.
  const sign = { good: '+', bad: '−', none: '' };
  for (const house of later.houses) {
    const want = [];
    house.stars.forEach((s, i) => {
      if (s.transforms === undefined) want.push(sign[house.forecast.ratings[i]] + s.hanzi + (s.series_mark ? `·${s.series_mark.hanzi}` : ''));
    });
    const g = `#chart g[data-house="${house.house}"]`;
    const drawn = await page.$$eval(`${g} text.main, ${g} text.mutagen, ${g} text.minor, ${g} text.empty`,
      (ts) => ts.map((t) => t.textContent.replace(/^([+−]) /, '$1').split(' ')[0]));
    assert.deepEqual(drawn.sort(), want.sort(), `house ${house.house}`);
    await page.click(`${g} rect`);
    const rows = await page.$$eval('#house-detail table[data-list="stars"] tr[data-star]', (trs) => trs.map((tr) =>
      tr.lastElementChild.textContent));
    assert.deepEqual(rows, house.forecast.ratings.map((r) => sign[r]), `panel of house ${house.house}`);
  }
  await page.screenshot({ path: join(outDir, 'page-forecast.png'), fullPage: true });
  if (shotsDir) await page.screenshot({ path: join(shotsDir, 'serve-page.png'), fullPage: true });
});

await check('the downloads give the shown forecast as its document, its drawing and its chart file', async () => {
  const links = await page.$$eval('#downloads a', (as) => as.map((a) => [a.id, a.href]));
  const got = {};
  for (const [name, href] of links) {
    const res = await fetch(href);
    got[name] = { type: res.headers.get('content-type'), body: Buffer.from(await res.arrayBuffer()) };
  }
  assert.equal(got['dl-json'].type, 'application/json');
  const doc = JSON.parse(got['dl-json'].body.toString());
  assert.equal(doc.kind, 'forecast');
  assert.equal(doc.forecast.date, '2027-12-25');
  assert.equal(doc.forecast.time, '14:00');
  assert.equal(got['dl-svg'].type, 'image/svg+xml; charset=utf-8'.split(';')[0]);
  assert.match(got['dl-svg'].body.toString(), /^<\?xml[^]*<svg/);
  assert.equal(got['dl-lys'].type, 'application/octet-stream');
  assert.equal(got['dl-lys'].body.length, 4760);
});

await check('the drawing opened by its link renders with its own style, not as a black square', async () => {
  const href = await page.$eval('#dl-svg', (a) => a.href);
  const tab = await browser.newPage();
  const refused = [];
  tab.on('console', (m) => { if (/Content Security Policy|Refused to/.test(m.text())) refused.push(m.text()); });
  await tab.goto(href, { waitUntil: 'load' });
  // The houses' fill is the drawing's (#fffdf7), which only its style element gives.
  const fill = await tab.$eval('#box-h1', (r) => getComputedStyle(r).fill);
  assert.equal(fill, 'rgb(255, 253, 247)');
  assert.deepEqual(refused, []);
  await tab.close();
});

await check('a date that does not exist shows the message in the page\'s words beside the date field', async () => {
  // The form folded away once the chart was shown; opened again by its summary.
  assert.equal(await page.$eval('#form-fold', (d) => d.open), false);
  await page.click('#form-fold > summary');
  await fill({ date: '1990-02-30' });
  await page.click('#submit');
  await page.waitForFunction(() => document.querySelector('.error[data-for="date"]').textContent !== '');
  const msg = await page.$eval('.error[data-for="date"]', (e) => e.textContent);
  assert.equal(msg, 'Date: "1990-02-30" is not accepted; expected a calendar date YYYY-MM-DD');
  const sameRow = await page.$eval('.error[data-for="date"]', (e) => e.parentElement.contains(document.getElementById('date')));
  assert.ok(sameRow);
  assert.equal(await page.$eval('#error-general', (e) => e.textContent), '');
});

await check('a question of the civil-time history is asked in plain words and its answer gives the chart', async () => {
  await page.goto(base, { waitUntil: 'networkidle0' });
  await chooseClock('zone-code');
  await fill({ date: '1900-09-05', time: '10:00', 'zone-code': '1', lon: '7E45', lat: '48N35' });
  await page.click('#submit');
  await page.waitForSelector('#question:not([hidden])');
  const asked = await page.$eval('#question-text', (e) => e.textContent);
  assert.match(asked, /German time/);
  assert.match(await page.$eval('#answer-yes', (e) => e.textContent), /^Yes: German time/);
  assert.match(await page.$eval('#answer-no', (e) => e.textContent), /^No: French time/);
  await submitAndWait(() => page.click('#answer-yes'));
  const doc = (await api('/api/natal?date=1900-09-05&time=10:00&sex=f&zone-code=1&lon=7E45&lat=48N35&answer=1%3Dyes')).body;
  assert.equal(await page.$eval('#chart g.life', (g) => Number(g.dataset.house)), doc.life_house);
  assert.ok(await page.$eval('#notes', (n) => n.textContent.includes('question 1 answered yes')));
  assert.match(page.url(), /answer=1%3Dyes/);
  // German time was an hour ahead of Greenwich.
  assert.equal(doc.birth.utc_offset_minutes, 60);
});

await check('a zone code from the address is shown in the zone list, and one typed too', async () => {
  await page.goto(`${base}?date=1900-09-05&time=10:00&sex=f&zone-code=1&lon=7E45&lat=48N35&answer=1%3Dyes`, { waitUntil: 'networkidle0' });
  await page.waitForSelector('#chart g[data-house]');
  const shown = () => page.$eval('#zone-list', (s) => s.selectedOptions[0].textContent);
  assert.equal(await shown(), '1: France');
  // A code inside a range of codes shows the range's entry; a code the list lacks, none.
  const type = (v) => page.$eval('#zone-code', (i, val) => { i.value = val; i.dispatchEvent(new Event('input')); }, v);
  await type('1200');
  assert.match(await shown(), /^1113-1499: /);
  await type('99999');
  assert.equal(await shown(), 'choose a place');
});

await check('a place search fills the zone, longitude and latitude', async () => {
  await page.goto(base, { waitUntil: 'networkidle0' });
  await page.type('#place-search', 'paris');
  await page.waitForSelector('#place-results button');
  await page.click('#place-results button');
  assert.equal(await page.$eval('#tz', (i) => i.value), 'Europe/Paris');
  assert.equal(await page.$eval('#lon', (i) => i.value), '2E20');
  assert.equal(await page.$eval('#lat', (i) => i.value), '48N52');
});

await check('the command line\'s words become the page\'s, and a bookmark\'s forecast error is shown', async () => {
  // A time the clocks repeated, answered with the option that chooses: named by its field here.
  await page.goto(`${base}?date=2021-10-31&time=02:30&sex=m&tz=Europe/Paris`, { waitUntil: 'networkidle0' });
  await page.waitForFunction(() => document.querySelector('.error[data-for="time"]').textContent !== '');
  const msg = await page.$eval('.error[data-for="time"]', (e) => e.textContent);
  assert.match(msg, /^Time: /);
  assert.match(msg, /"Offset chosen"/);
  assert.doesNotMatch(msg, /--|veldachart/);
  await page.goto(`${base}?${wangQuery}&forecast-date=2101-01-01`, { waitUntil: 'networkidle0' });
  await page.waitForFunction(() => document.getElementById('error-general').textContent !== '');
  assert.match(await page.$eval('#error-general', (e) => e.textContent), /^Forecast date: the year 2101/);
  assert.ok(await page.$eval('#error-general', (e) => e.offsetHeight > 0));
  // A forecast moment the clocks skipped names the forecast bar's own field, which resolves it.
  await page.goto(`${base}?date=1990-05-17&time=14:30&sex=f&tz=Europe/Paris`, { waitUntil: 'networkidle0' });
  await page.waitForSelector('#chart g[data-house]');
  await fill({ 'forecast-date': '2026-03-29', 'forecast-time': '02:30' });
  await page.click('#forecast');
  await page.waitForFunction(() => document.querySelector('.error[data-for="forecast-time"]').textContent !== '');
  assert.match(await page.$eval('.error[data-for="forecast-time"]', (e) => e.textContent), /"Forecast offset chosen" \+02:00/);
  await page.type('#forecast-choose-offset', '+02:00');
  await submitAndWait(() => page.click('#forecast'));
  assert.equal(await page.$eval('.error[data-for="forecast-time"]', (e) => e.textContent), '');
  assert.match(await page.evaluate(() => location.search), /forecast-choose-offset=%2B02%3A00/);
});

await check('the settings name the defaults the server applies', async () => {
  assert.equal(await page.$eval('#rat option[value=""]', (o) => o.textContent), 'default (from 23:00)');
  assert.equal(await page.$eval('link[rel="icon"]', (l) => l.getAttribute('href')), '/favicon.svg');
  assert.equal((await fetch(new URL('/favicon.svg', base))).status, 200);
});

// On a touch screen nothing scrolls sideways, neither the page nor a part of it (the house's
// table, the form with its settings open), and every control is at least 44 px each way.
async function fitsUnderAFinger(p, width) {
  await p.$eval('#form-fold', (d) => { d.open = true; });
  await p.$$eval('#form-fold details', (ds) => ds.forEach((d) => { d.open = true; }));
  // Each way of giving the clock shows fields of its own (the zone codes' list is long).
  for (const clock of ['zone-code', 'offset', 'tz']) {
    await p.click(`input[name="clock"][value="${clock}"]`);
    const wide = await p.evaluate(() => Array.from(document.querySelectorAll('body *')).filter((el) => {
      const b = el.getBoundingClientRect();
      if (b.width === 0) return false;
      const scrolls = el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflowX !== 'visible';
      return scrolls || b.left < -0.5 || b.right > document.documentElement.clientWidth + 0.5;
    }).map((el) => `${el.tagName.toLowerCase()}#${el.id}.${el.getAttribute('class') || ''} ${el.textContent.slice(0, 30)}`));
    assert.deepEqual(wide, [], `wider than the ${width} px screen with the clock by ${clock}`);
    assert.equal(await p.evaluate(() => document.documentElement.scrollWidth), width, `the clock by ${clock}`);
  }
  const small = await p.$$eval('button, select, input:not([type="radio"]), summary, a[href], .choices label', (els) => els
    .map((el) => [el.id || el.textContent.trim().slice(0, 20), el.getBoundingClientRect()])
    .filter(([, b]) => b.width > 0 && (b.width < 44 || b.height < 44)).map(([id, b]) => `${id} ${b.width}x${b.height}`));
  assert.deepEqual(small, [], 'controls smaller than a finger');
}

// Phones, a tablet and a laptop: the chart first and nearly the screen's width, a house opened
// by a tap and from the keyboard, and at the laptop's size the smallest star text readable.
const screens = [['phone', 390, 844, true, 3], ['small phone', 360, 740, true, 2], ['tablet', 768, 1024, true, 2],
  ['laptop', 1366, 900, false, 1]];
for (const [name, width, height, mobile, scale] of screens) {
  await check(`the page on a ${name} (${width}x${height})`, async () => {
    const p = await browser.newPage();
    await p.setViewport({ width, height, isMobile: mobile, hasTouch: mobile, deviceScaleFactor: scale });
    await p.goto(`${base}?${wangQuery}&forecast-date=2027-12-25&forecast-time=12:00`, { waitUntil: 'networkidle0' });
    await p.waitForSelector('#chart g[data-house]');
    const m = await p.evaluate(() => {
      const svg = document.querySelector('#chart svg');
      const r = svg.getBoundingClientRect();
      const scale = r.width / svg.viewBox.baseVal.width;
      const minor = document.querySelector('#chart text.minor');
      return { width: r.width, top: r.top, page: document.documentElement.scrollWidth,
        minor: parseFloat(getComputedStyle(minor).fontSize) * scale, form: document.getElementById('form-fold').open };
    });
    assert.ok(m.width >= 0.9 * width, `chart ${m.width} px of ${width}`);
    assert.ok(m.page <= width, `the page is ${m.page} px wide`);
    assert.ok(m.top < 150, `the chart starts ${m.top} px down`);
    assert.equal(m.form, false);
    if (name === 'laptop') assert.ok(m.minor >= 10, `minor stars at ${m.minor} px`);
    const houseShown = () => p.$eval('#house-detail', (d) => d.dataset.house);
    if (mobile) await p.tap('#chart g[data-house="9"] rect.house');
    else await p.click('#chart g[data-house="9"] rect.house');
    assert.equal(await houseShown(), '9');
    // From the keyboard: every house is in the tab order, and Enter opens the one focused.
    assert.deepEqual(await p.$$eval('#chart g[data-house]', (gs) => gs.map((g) => g.getAttribute('tabindex'))), Array(12).fill('0'));
    await p.$eval('#chart g[data-house="4"]', (g) => g.focus());
    await p.keyboard.press('Enter');
    assert.equal(await houseShown(), '4');
    await p.keyboard.press('Tab');
    const next = await p.evaluate(() => document.activeElement.dataset.house);
    assert.ok(next && next !== '4', `Tab went to ${next}`);
    await p.keyboard.press(' ');
    assert.equal(await houseShown(), next);
    // No list of stars is an empty table.
    assert.equal(await p.$$eval('#house-detail table', (ts) => ts.filter((t) => !t.querySelector('tr[data-star]')).length), 0);
    await p.evaluate(() => window.scrollTo(0, 0));
    const shot = name.replace(' ', '-');
    await p.screenshot({ path: join(outDir, `page-${shot}.png`), fullPage: false });
    if (shotsDir && name !== 'small phone') await p.screenshot({ path: join(shotsDir, `serve-page-${shot}.png`), fullPage: false });
    if (mobile) await fitsUnderAFinger(p, width);
    await p.close();
  });
}

await check('the page runs under its security policy without a refusal', async () => {
  assert.deepEqual(policyErrors, [], policyErrors.join('\n'));
});

await browser.close();
server.kill('SIGINT');
const code = await new Promise((resolve) => server.on('exit', resolve));
await check('the server stops cleanly on Ctrl-C and wrote nothing in its folder', async () => {
  assert.equal(code, 0);
  assert.deepEqual(readdirSync(workDir), []);
});
rmSync(workDir, { recursive: true, force: true });
rmSync(profile, { recursive: true, force: true });
console.log(failures.length ? `${failures.length} failed` : 'all passed');
process.exit(failures.length ? 1 : 0);
