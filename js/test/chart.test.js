// The npm package against veldachart: the same documents, records and refusals.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const packageDir = process.env.VELDA_JS_PACKAGE || path.join(root, 'build-wasm', 'js', 'wasm', 'package');
const veldachart = process.env.VELDACHART || path.join(root, 'build', 'tools', 'veldachart');
const velda = require(path.join(packageDir, 'index.js'));

function cli(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velda-js-'));
  const r = spawnSync(veldachart, [...args, '--dir', 'd'], { cwd: dir, encoding: 'utf8' });
  fs.rmSync(dir, { recursive: true, force: true });
  return r;
}

// The command line's options and the package's keys for the same value.
const KEY = { '--date': 'date', '--time': 'time', '--sex': 'sex', '--tz': 'tz', '--offset': 'offset',
  '--zone-code': 'zone_code', '--lon': 'longitude', '--lat': 'latitude', '--name': 'name', '--first-name': 'first_name',
  '--person': 'person', '--choose-offset': 'choose_offset', '--method': 'method', '--rat': 'rat', '--system': 'system',
  '--longevity': 'longevity', '--lang': 'lang' };
function birthOf(options) {
  const b = {};
  for (let i = 0; i < options.length; i += 2) {
    if (options[i] === '--answer') (b.answers = b.answers || []).push(options[i + 1]);
    else b[KEY[options[i]]] = options[i + 1];
  }
  return b;
}

const WANG = ['--date', '1990-09-05', '--time', '14:35', '--sex', 'f', '--offset', '+8:00', '--lon', '116E23',
  '--lat', '39N54', '--name', 'WANG', '--first-name', 'LI', '--person', '905'];
const NATAL = [
  WANG,
  [...WANG, '--rat', '0', '--lang', 'fr'],
  ['--date', '1990-05-17', '--time', '14:30', '--sex', 'f', '--tz', 'Europe/Paris'],
  ['--date', '1990-05-17', '--time', '14:30', '--sex', 'm', '--tz', 'Asia/Calcutta'],
  ['--date', '1975-11-02', '--time', '01:30', '--sex', 'm', '--tz', 'America/New_York', '--choose-offset', '-5:00',
    '--lon', '73W59', '--lat', '40N43'],
  ['--date', '2071-07-14', '--time', '09:15', '--sex', 'f', '--tz', 'Australia/Sydney'],
  ['--date', '2088-10-29', '--time', '02:30', '--sex', 'f', '--tz', 'Europe/London', '--choose-offset', '+1:00'],
  ['--date', '1900-07-01', '--time', '12:00', '--sex', 'm', '--zone-code', '1', '--lon', '2E20', '--lat', '48N52',
    '--answer', '1=yes'],
  ['--date', '1985-08-10', '--time', '22:10', '--sex', 'f', '--zone-code', '3', '--offset', '+8:00', '--lon', '116E23',
    '--lat', '39N54'],
  ['--date', '2020-06-01', '--time', '08:00', '--sex', 'f', '--tz', 'Asia/Shanghai', '--method', '3'],
  ['--date', '1990-01-20', '--time', '23:40', '--sex', 'm', '--tz', 'Asia/Tokyo', '--longevity', '2'],
  ['--date', '1968-01-30', '--time', '03:00', '--sex', 'm', '--tz', 'Asia/Ho_Chi_Minh', '--system', 'HANOI'],
];

test.before(() => velda.ready);

test('natal documents are the command line\'s', () => {
  for (const options of NATAL) {
    const r = cli(['natal', ...options, '--json']);
    assert.strictEqual(r.status, 0, r.stderr);
    const chart = velda.natal(birthOf(options));
    assert.deepStrictEqual(chart.document, JSON.parse(r.stdout), options.join(' '));
    assert.strictEqual(chart.json, r.stdout, options.join(' '));
  }
});

test('forecast documents are the command line\'s, with the birth\'s notes before', () => {
  const cases = [
    [WANG, ['--date', '2024-02-15', '--offset', '+8:00'], { on: '2024-02-15', forecast_offset: '+8:00' }],
    [NATAL[2], ['--date', '2031-06-01', '--time', '09:00', '--tz', 'Europe/Paris'], { on: '2031-06-01', at: '09:00' }],
    // A moment the clocks skipped, on the offset chosen for it.
    [NATAL[2], ['--date', '2026-03-29', '--time', '02:30', '--tz', 'Europe/Paris', '--choose-offset', '+2:00'],
      { on: '2026-03-29', at: '02:30', forecast_choose_offset: '+2:00' }],
    // A zone named under posix/, as the command line takes it.
    [NATAL[2], ['--date', '2031-06-01', '--tz', 'posix/Asia/Tokyo'], { on: '2031-06-01', forecast_tz: 'posix/Asia/Tokyo' }],
  ];
  for (const [birth, options, moment] of cases) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velda-js-'));
    const person = birthOf(birth).person || '1';
    execFileSync(veldachart, ['natal', ...birth, '--dir', 'd'], { cwd: dir });
    const out = execFileSync(veldachart, ['forecast', '--person', String(person), '--dir', 'd', ...options, '--json'],
      { cwd: dir, encoding: 'utf8' });
    fs.rmSync(dir, { recursive: true, force: true });
    const expected = JSON.parse(out);
    const got = { ...velda.forecast({ ...birthOf(birth), ...moment }).document };
    const notes = got.notes;
    delete got.notes;
    assert.deepStrictEqual(notes.slice(notes.length - expected.notes.length), expected.notes);
    delete expected.notes;
    assert.deepStrictEqual(got, expected);
  }
});

test('the golden views', () => {
  const data = path.join(root, 'tests', 'data');
  const chart = velda.natal(birthOf(WANG));
  assert.strictEqual(chart.square(), fs.readFileSync(path.join(data, 'cli', 'natal-wang.txt'), 'utf8'));
  assert.strictEqual(chart.square({ ascii: true }), fs.readFileSync(path.join(data, 'cli', 'natal-wang-ascii.txt'), 'utf8'));
  assert.strictEqual(chart.svg(), fs.readFileSync(path.join(data, 'cli', 'natal-wang.svg'), 'utf8'));
  const golden = velda.natal({ ...birthOf(WANG), rat: 0 });
  assert.deepStrictEqual(Buffer.from(golden.record), fs.readFileSync(path.join(data, 'golden-natal-beijing-1990-09-05.LYS')));
  assert.deepStrictEqual([golden.lifeHouse.house, golden.lifeHouse.branch_hanzi, golden.lifeHouse.name], [2, '丑', 'Life']);
});

const BIRTH = ['--time', '10:00', '--sex', 'm'];
const REFUSALS = [
  [['--date', '1990-02-30', ...BIRTH, '--tz', 'Europe/Paris'], 'date', 2],
  [['--date', '1990-02-10', '--time', '7:5', '--sex', 'm', '--tz', 'Europe/Paris'], 'time', 2],
  [['--date', '1990-02-10', '--time', '10:00', '--sex', 'x', '--tz', 'Europe/Paris'], 'sex', 2],
  [['--date', '1990-02-10', ...BIRTH, '--tz', 'Europe'], 'tz', 2],
  [['--date', '1990-02-10', ...BIRTH, '--tz', '../zoneinfo/Europe/Paris'], 'tz', 2],
  [['--date', '1990-02-10', ...BIRTH], 'tz, offset, zone_code', 2],
  [['--date', '1990-02-10', ...BIRTH, '--offset', '+25:00', '--lon', '2E20', '--lat', '48N52'], 'offset', 2],
  [['--date', '1990-02-10', ...BIRTH, '--offset', '+1:00', '--lon', '2X20', '--lat', '48N52'], 'lon', 2],
  [['--date', '1990-02-10', ...BIRTH, '--offset', '+1:00', '--lon', '2E20'], 'lon, lat', 2],
  [['--date', '1990-02-10', ...BIRTH, '--offset', '+1:00'], 'lon, lat', 2],
  [['--date', '1990-02-10', ...BIRTH, '--tz', 'Europe/Paris', '--answer', '1=maybe'], 'answer', 2],
  [['--date', '1990-02-10', ...BIRTH, '--tz', 'Europe/Paris', '--lang', 'de'], 'lang', 2],
  [['--date', '1990-02-10', ...BIRTH, '--tz', 'Europe/Paris', '--name', ' LEADING'], 'name', 2],
  [['--date', '1990-02-10', ...BIRTH, '--zone-code', '999'], 'zone_code', 2],
  [['--date', '1990-03-25', '--time', '02:30', '--sex', 'm', '--tz', 'Europe/Paris'], 'time', 2],
  [['--date', '2140-05-01', ...BIRTH, '--tz', 'Europe/Paris'], 'date', 4],
  [['--date', '1990-02-10', ...BIRTH, '--offset', '+1:5', '--lon', '2E20', '--lat', '48N52'], 'offset', 2],
  [['--date', '1990-02-10', ...BIRTH, '--offset', '+1:60', '--lon', '2E20', '--lat', '48N52'], 'offset', 2],
  [['--date', '1990-02-10', ...BIRTH, '--offset', '+18:00', '--lon', '2E20', '--lat', '48N52'], 'offset', 2],
  [['--date', '1900-07-01', '--time', '12:00', '--sex', 'm', '--zone-code', '1', '--lon', '2E20', '--lat', '48N52'], '', 3],
];

test('an offset at either end of the range is taken, as text or whole minutes', () => {
  for (const offset of ['+15:00', '-15:00', 900, -900]) {
    const chart = velda.natal({ date: '1990-05-17', time: '14:30', sex: 'f', offset, longitude: '139E45', latitude: '35N41' });
    assert.strictEqual(Math.abs(chart.document.birth.utc_offset_minutes), 900, String(offset));
  }
  // Minutes are whole: a fraction is refused, not cut.
  assert.throws(() => velda.natal({ date: '1990-05-17', time: '14:30', sex: 'f', offset: 90.5, longitude: '139E45', latitude: '35N41' }),
    (e) => e instanceof velda.VeldaError && e.field === 'offset' && e.message.startsWith('--offset: "90.5" is not accepted'));
});

test('bad input gives the command line\'s field and message', () => {
  for (const [options, field, status] of REFUSALS) {
    const r = cli(['natal', ...options]);
    assert.strictEqual(r.status, status, options.join(' '));
    assert.throws(() => velda.natal(birthOf(options)), (e) => {
      assert.ok(e instanceof velda.VeldaError);
      assert.strictEqual(e.message, r.stderr.replace(/^veldachart: /, '').replace(/\n$/, ''));
      assert.deepStrictEqual([e.field, e.status], [field, status], options.join(' '));
      return true;
    });
  }
});

test('a forecast before the birth is refused naming the key on', () => {
  for (const [on, at] of [['1990-09-04', '12:00'], ['1980-01-01', '12:00'], ['1990-09-05', '14:34']]) {
    assert.throws(() => velda.forecast({ ...birthOf(WANG), on, at, forecast_offset: '+8:00' }), (e) => {
      assert.ok(e instanceof velda.VeldaError && e.status === 2, String(e));
      assert.deepStrictEqual([e.field, e.argument], ['forecast_date', 'on']);
      assert.ok(e.message.startsWith(`on: "${on} ${at}" is not accepted; expected a moment from the birth on ` +
        '(1990-09-05 06:35 universal time;'), e.message);
      return true;
    });
  }
  assert.strictEqual(velda.forecast({ ...birthOf(WANG), on: '1990-09-05', at: '14:35', forecast_offset: '+8:00' }).document.kind, 'forecast');
});

test('a refused forecast moment names its key, with one field word for each key', () => {
  const cases = [
    [{ on: '1990-09-04' }, 'forecast_date', 'on', 'on: "1990-09-04 12:00" is not accepted; expected a moment'],
    [{ on: '2026-13-01' }, 'forecast_date', 'on', 'on: "2026-13-01" is not accepted; expected a calendar date'],
    [{ on: '2026-01-04', at: '7pm' }, 'forecast_time', 'at', 'at: "7pm" is not accepted; expected HH:MM'],
  ];
  for (const [moment, field, argument, message] of cases) {
    assert.throws(() => velda.forecast({ ...birthOf(WANG), forecast_offset: '+8:00', ...moment }), (e) => {
      assert.deepStrictEqual([e.field, e.argument], [field, argument]);
      assert.ok(e.message.startsWith(message), e.message);
      return true;
    });
  }
});

test('a NUL or a line end is refused, not cut or read as another key', () => {
  const birth = { date: '1990-05-17', time: '14:30', sex: 'f', tz: 'Europe/Paris' };
  const cases = [
    [{ name: 'A\0B' }, 'name', '--name: holds the control byte \\x00, which a chart cannot store'],
    [{ name: 'A\nplace=3' }, 'name', '--name: holds the control byte \\x0A, which a chart cannot store'],
    [{ tz: 'Europe/Paris\nyear=1600' }, 'tz',
      '--tz: unknown time zone "Europe/Paris\\x0Ayear=1600" (an IANA name such as Europe/Paris or Asia/Shanghai)'],
  ];
  for (const [change, field, message] of cases) {
    assert.throws(() => velda.natal({ ...birth, ...change }), (e) => e.field === field && e.message === message);
  }
});

test('a key the package does not take is refused, naming the key it may stand for', () => {
  const birth = { date: '1990-05-17', time: '14:30', sex: 'f', tz: 'Asia/Shanghai' };
  const cases = [
    // The command line's, the batch header's and camelCase spellings.
    [velda.natal, { lon: '116E23', lat: '39N54' }, 'lon', 'lon: not a key of a birth; longitude is ('],
    [velda.natal, { 'first-name': 'LI' }, 'first-name', 'first-name: not a key of a birth; first_name is ('],
    [velda.natal, { firstName: 'LI' }, 'firstName', 'firstName: not a key of a birth; first_name is ('],
    [velda.natal, { zoneCode: 3 }, 'zoneCode', 'zoneCode: not a key of a birth; zone_code is ('],
    [velda.natal, { forecastTz: 'Asia/Tokyo' }, 'forecastTz', "forecastTz: not a key of a birth; forecast_tz is a forecast's ("],
    [velda.forecast, { on: '2026-01-01', forecastTz: 'Asia/Tokyo' }, 'forecastTz', 'forecastTz: not a key of a birth; forecast_tz is ('],
    [velda.natal, { on: '2026-01-01' }, 'on', "on: a forecast's key, which velda.natal() does not take ("],
    [velda.natal, { place: 'Beijing' }, 'place', 'place: not a key of a birth (the keys: date, time, sex, tz,'],
    // Names every object inherits are no spellings of a key.
    [velda.natal, JSON.parse('{"__proto__": 1}'), '__proto__', '__proto__: not a key of a birth (the keys: date, time,'],
    [velda.forecast, { on: '2026-01-01', constructor: 1 }, 'constructor', 'constructor: not a key of a birth (the keys: date,'],
    [velda.natal, { toString: 'x' }, 'toString', 'toString: not a key of a birth (the keys: date,'],
  ];
  for (const [make, change, field, message] of cases) {
    assert.throws(() => make({ ...birth, ...change }), (e) => {
      assert.ok(e instanceof velda.VeldaError && e.status === 2, String(e));
      assert.strictEqual(e.field, field);
      assert.ok(e.message.startsWith(message), e.message);
      return true;
    });
  }
});

test('a text of any length is refused in the library\'s words, and the next chart is drawn', () => {
  const birth = { date: '1990-05-17', time: '14:30', sex: 'f', tz: 'Europe/Paris' };
  const expected = velda.natal(birth).json;
  // Short of the package's bound the library refuses the value itself; past it, in its words.
  const cases = [
    ['name', 1000, '--name: 1000 characters; a chart stores at most 14'],
    ['name', 2000000, '--name: 2000000 characters; a chart stores at most 14'],
    ['first_name', 5000000, '--first-name: 5000000 characters; a chart stores at most 14'],
    ['tz', 1000, `--tz: unknown time zone "${'x'.repeat(48)}\u2026" (1000 bytes) (an IANA name`],
    ['tz', 2000000, `--tz: unknown time zone "${'x'.repeat(48)}\u2026" (2000000 bytes) (an IANA name`],
  ];
  for (const [key, length, message] of cases) {
    assert.throws(() => velda.natal({ ...birth, [key]: 'x'.repeat(length) }), (e) => {
      assert.ok(e instanceof velda.VeldaError, String(e));
      assert.deepStrictEqual([e.field, e.status], [key, 2]);
      assert.ok(e.message.startsWith(message), e.message);
      return true;
    });
    assert.strictEqual(velda.natal(birth).json, expected, `after a ${key} of ${length}`);
  }
  assert.throws(() => velda.forecast({ ...birth, on: '2026-01-01', forecast_tz: 'x'.repeat(3000000) }),
    (e) => e.field === 'forecast_tz' && e.message.startsWith('--forecast-tz: unknown time zone "xxx'));
  assert.strictEqual(velda.natal(birth).json, expected);
});

test('a forecast moment the clocks skipped names the key that chooses its offset', () => {
  const birth = { date: '1990-05-17', time: '14:30', sex: 'f', tz: 'Europe/Paris', on: '2026-03-29', at: '02:30' };
  assert.throws(() => velda.forecast(birth), (e) => e.field === 'forecast_time' &&
    e.message.endsWith('choose one with --forecast-choose-offset +01:00 or --forecast-choose-offset +02:00'));
  const chosen = velda.forecast({ ...birth, forecast_choose_offset: 60 });
  assert.ok(chosen.notes.includes('forecast clock: Europe/Paris CET UTC+01:00'), chosen.notes.join('\n'));
});

test('an open question names itself and its answers', () => {
  const birth = { date: '1900-07-01', time: '12:00', sex: 'm', zone_code: 1, longitude: '2E20', latitude: '48N52' };
  assert.throws(() => velda.natal(birth), (e) => e instanceof velda.QuestionError && e.question === 1 &&
    e.text.includes('German time') && e.yes && e.no && e.yes !== e.no);
  assert.strictEqual(velda.natal({ ...birth, answers: { 1: true } }).document.birth.utc_offset_minutes, 60);
  assert.strictEqual(velda.natal({ ...birth, answers: { 1: false } }).document.birth.utc_offset_minutes, 9);
});

// A small generator of its own, so that the births are the same on every run.
function random(seed) {
  let s = seed >>> 0;
  return (n) => { s = (Math.imul(s, 1664525) + 1013904223) >>> 0; return s % n; };
}

test('1,000 random births give the native records, byte for byte', () => {
  const r = random(35);
  const zones = ['Europe/Paris', 'America/New_York', 'America/Sao_Paulo', 'Asia/Shanghai', 'Australia/Sydney',
    'Europe/London', 'Asia/Kolkata', 'Pacific/Auckland', 'America/Santiago', 'Africa/Cairo', 'US/Eastern'];
  const rows = ['date,time,sex,tz,offset,zone-code,lon,lat,answer'];
  const births = [];
  for (let i = 0; i < 1000; ++i) {
    const b = { date: `${1601 + r(499)}-${String(1 + r(12)).padStart(2, '0')}-${String(1 + r(28)).padStart(2, '0')}`,
      time: `${String(r(24)).padStart(2, '0')}:${String(r(60)).padStart(2, '0')}`, sex: r(2) ? 'm' : 'f' };
    const kind = r(10);
    if (kind < 5) b.tz = zones[r(zones.length)];
    else if (kind < 8) Object.assign(b, { offset: `-${r(12)}:${r(2) ? '30' : '00'}`, longitude: `${r(180)}W${r(60)}`, latitude: `${r(90)}S${r(60)}` });
    else Object.assign(b, { zone_code: [1, 2, 4, 7][r(4)], longitude: '2E20', latitude: '48N52', answers: ['1=yes'] });
    births.push(b);
    rows.push([b.date, b.time, b.sex, b.tz || '', b.offset || '', b.zone_code || '', b.longitude || '', b.latitude || '',
      (b.answers || [''])[0]].join(','));
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velda-js-'));
  fs.writeFileSync(path.join(dir, 'b.csv'), rows.join('\n') + '\n');
  spawnSync(veldachart, ['batch', 'b.csv', '--out', 'o.jsonl', '--jobs', '4'], { cwd: dir });
  const lines = fs.readFileSync(path.join(dir, 'o.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  fs.rmSync(dir, { recursive: true, force: true });
  assert.strictEqual(lines.length, 1000);
  let charts = 0;
  births.forEach((b, i) => {
    const native = lines[i];
    let got;
    try { got = velda.natal({ ...b, person: native.line }); } catch (e) { got = e; }
    if (native.ok) {
      assert.ok(!(got instanceof Error), `${JSON.stringify(b)}: ${got.message}`);
      assert.strictEqual(Buffer.from(got.record).toString('hex'), native.lys, JSON.stringify(b));
      ++charts;
    } else {
      assert.strictEqual(got.message, native.error, JSON.stringify(b));
    }
  });
  assert.ok(charts > 900, `${charts} charts`);
});

// Native records of births by the command line's batch: the lines, in order.
function nativeBatch(births) {
  const rows = ['date,time,sex,tz,offset,zone-code,lon,lat,answer'];
  for (const b of births) {
    rows.push([b.date, b.time, b.sex, b.tz || '', b.offset || '', b.zone_code || '', b.longitude || '', b.latitude || '',
      (b.answers || [''])[0]].join(','));
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velda-js-'));
  fs.writeFileSync(path.join(dir, 'b.csv'), rows.join('\n') + '\n');
  spawnSync(veldachart, ['batch', 'b.csv', '--out', 'o.jsonl', '--jobs', '4'], { cwd: dir });
  const lines = fs.readFileSync(path.join(dir, 'o.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  fs.rmSync(dir, { recursive: true, force: true });
  return lines;
}

test('every zone of zone1970.tab gives the native offsets, before and past its last transition', () => {
  const zones = fs.readFileSync('/usr/share/zoneinfo/zone1970.tab', 'utf8').split('\n')
    .filter((l) => l && l[0] !== '#').map((l) => l.split('\t')[2]);
  const moments = [['1890-06-15', '12:00'], ['1942-03-01', '03:30'], ['1975-07-01', '00:30'], ['2021-03-28', '02:30'],
    ['2021-10-31', '01:30'], ['2055-03-28', '02:30'], ['2077-10-31', '02:15'], ['2099-12-31', '23:59']];
  const births = zones.flatMap((tz) => moments.map(([date, time]) => ({ date, time, sex: 'f', tz })));
  const lines = nativeBatch(births);
  let skippedOrRepeated = 0;
  births.forEach((b, i) => {
    let got;
    try { got = velda.natal({ ...b, person: lines[i].line }); } catch (e) { got = e; }
    if (lines[i].ok) assert.strictEqual(Buffer.from(got.record).toString('hex'), lines[i].lys, JSON.stringify(b));
    else assert.strictEqual(got.message, lines[i].error, JSON.stringify(b));
    skippedOrRepeated += !lines[i].ok && / (was skipped by the clocks|happened twice): /.test(lines[i].error);
  });
  // About 17 zones (Europe's) skip 02:30 on the last Sunday of March, by the table in 2021 and by
  // the footer's rule in 2055, and repeat a time on the last Sunday of October 2021 and 2077.
  assert.ok(zones.length > 300 && skippedOrRepeated > 60, `${zones.length} zones, ${skippedOrRepeated} refused times`);
});

test('npm pack gives a package that installs and draws the same chart', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velda-pack-'));
  const name = execFileSync('npm', ['pack', '--silent', '--pack-destination', dir, packageDir], { encoding: 'utf8' }).trim().split('\n').pop();
  fs.writeFileSync(path.join(dir, 'package.json'), '{"name": "host", "version": "1.0.0", "private": true}');
  execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', '--silent', './' + name], { cwd: dir });
  const script = `const v = require('velda'); v.ready.then(() => process.stdout.write(
    v.natal({date: '1990-05-17', time: '14:30', sex: 'f', tz: 'Europe/Paris'}).json));`;
  const out = execFileSync('node', ['-e', script], { cwd: dir, encoding: 'utf8' });
  // The README's snippet, run as a file as a new user would.
  const readme = fs.readFileSync(path.join(root, 'README.md'), 'utf8');
  const snippet = /\n\n((?: {4}.*\n)+)/.exec(readme.slice(readme.indexOf("    const velda = require('velda');") - 2))[1];
  fs.writeFileSync(path.join(dir, 'readme.js'), snippet.replace(/^ {4}/gm, ''));
  const said = spawnSync('node', ['readme.js'], { cwd: dir, encoding: 'utf8' });
  const svg = fs.existsSync(path.join(dir, 'chart.svg')) ? fs.readFileSync(path.join(dir, 'chart.svg'), 'utf8') : '';
  fs.rmSync(dir, { recursive: true, force: true });
  const expected = cli(['natal', '--date', '1990-05-17', '--time', '14:30', '--sex', 'f', '--tz', 'Europe/Paris', '--json']).stdout;
  assert.strictEqual(out, expected);
  assert.strictEqual(said.status, 0, said.stderr);
  assert.ok(said.stdout.endsWith(' Life\n'), said.stdout);
  assert.strictEqual(svg, velda.natal({ date: '1990-05-17', time: '14:30', sex: 'f', tz: 'Europe/Paris' }).svg());
});

test('a birth that is not an object is refused as a VeldaError saying so', () => {
  const cases = [[velda.natal, null, 'null'], [velda.natal, '1990-05-17', 'string "1990-05-17"'],
    [velda.forecast, undefined, 'undefined'], [velda.natal, ['1990-05-17'], 'an array']];
  for (const [make, birth, given] of cases) {
    assert.throws(() => make(birth), (e) => {
      assert.ok(e instanceof velda.VeldaError && e.status === 2, String(e));
      assert.ok(e.message.startsWith('a birth is an object of keys (date, time, sex,'), e.message);
      assert.ok(e.message.endsWith(`), not ${given}`), e.message);
      return true;
    });
  }
});
