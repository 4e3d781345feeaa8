// The page of veldachart serve: the form, the chart from the chart document and its drawing,
// the forecast steps, the library's questions. Everything goes through /api/.
'use strict';

const form = document.getElementById('birth');
const $ = (id) => document.getElementById(id);

const BIRTH_FIELDS = ['name', 'first-name', 'sex', 'date', 'time', 'tz', 'zone-code', 'offset', 'lon', 'lat',
  'choose-offset', 'rat', 'method', 'longevity', 'system', 'lang'];
const CLOCK_FIELDS = ['tz', 'zone-code', 'offset'];

const state = { answers: [], forecast: false, doc: null, selected: 0 };

function clock() {
  return form.querySelector('input[name="clock"]:checked').value;
}

function showClock() {
  for (const div of form.querySelectorAll('[data-clock]')) div.hidden = div.dataset.clock !== clock();
}

// The birth as the API's fields: only the clock chosen, only the values given.
function birthParams() {
  const p = new URLSearchParams();
  for (const name of BIRTH_FIELDS) {
    if (CLOCK_FIELDS.includes(name) && name !== clock()) continue;
    const v = form.elements[name].value.trim();
    if (v !== '') p.set(name, v);
  }
  for (const a of state.answers) p.append('answer', a);
  return p;
}

function forecastParams() {
  const p = birthParams();
  p.set('forecast-date', $('forecast-date').value.trim());
  if ($('forecast-time').value.trim()) p.set('forecast-time', $('forecast-time').value.trim());
  if ($('forecast-choose-offset').value.trim()) p.set('forecast-choose-offset', $('forecast-choose-offset').value.trim());
  return p;
}

function clearErrors() {
  for (const e of document.querySelectorAll('.error')) e.textContent = '';
  for (const e of document.querySelectorAll('.invalid')) e.classList.remove('invalid');
}

// The page's names of the fields, for the server's messages, which name the command line's options.
const LABELS = {
  name: 'Name', 'first-name': 'First name', sex: 'Sex', date: 'Date', time: 'Time', tz: 'Time zone',
  'zone-code': 'Zone code', offset: 'Offset', lon: 'Longitude', lat: 'Latitude', 'choose-offset': 'Offset chosen',
  rat: 'Hour of the Rat', method: 'Method', longevity: 'Longevity cycle', system: 'System', lang: 'Language',
  answer: 'Answer', person: 'Person', format: 'Format', 'forecast-date': 'Forecast date',
  'forecast-time': 'Forecast time', 'forecast-tz': 'Forecast time zone', 'forecast-offset': 'Forecast offset',
  'forecast-choose-offset': 'Forecast offset chosen',
};

function pageWords(err) {
  const forecast = (err.field || '').startsWith('forecast-');
  const label = (opt) => (forecast && LABELS[`forecast-${opt}`]) || LABELS[opt] || opt;
  let text = err.message || '';
  // "--tz, --offset: ..." begins with the fields it concerns.
  text = text.replace(/^((?:--[a-z-]+(?:, )?)+):/, (all, opts) => `${opts.split(', ').map((o) => label(o.slice(2))).join(', ')}:`);
  text = text.replace(/--([a-z][a-z-]*)/g, (all, opt) => `"${label(opt)}"`);
  return text.replace(/\(?veldachart zones\)?/g, '(the list of zone codes)');
}

function showError(err) {
  let span = err.field ? document.querySelector(`.error[data-for="${CSS.escape(err.field)}"]`) : null;
  // A field out of sight (the forecast of a bookmark, before its chart): the message goes to
  // the form's own line.
  if (!span || span.closest('[hidden]')) span = $('error-general');
  span.textContent = pageWords(err);
  const input = err.field ? document.getElementById(err.field) : null;
  if (input) input.classList.add('invalid');
  if (span.closest('#form-fold')) $('form-fold').open = true;
}

function askQuestion(q) {
  $('question-text').textContent = `The civil time of the birth place depends on its history (question ${q.number}): ${q.ask || ''}`;
  $('answer-yes').textContent = `Yes: ${q.yes || 'yes'}`;
  $('answer-no').textContent = `No: ${q.no || 'no'}`;
  $('answer-yes').dataset.answer = `${q.number}=yes`;
  $('answer-no').dataset.answer = `${q.number}=no`;
  $('question').hidden = false;
  $('answer-yes').focus();
}

function answer(ev) {
  state.answers.push(ev.currentTarget.dataset.answer);
  $('question').hidden = true;
  show(state.forecast);
}

// The chart (natal, or the forecast of the date in the forecast bar) with its drawing.
async function show(forecast) {
  clearErrors();
  $('question').hidden = true;
  const params = forecast ? forecastParams() : birthParams();
  const api = forecast ? '/api/forecast' : '/api/natal';
  let res;
  try {
    res = await fetch(`${api}?${params}&format=page`);
  } catch (e) {
    showError({ field: '', message: `the server did not answer: ${e}` });
    return;
  }
  let body;
  try {
    body = await res.json();
  } catch (e) {
    showError({ field: '', message: `the server answered ${res.status}` });
    return;
  }
  if (res.status === 409 && body.question) {
    askQuestion(body.question);
    return;
  }
  if (!res.ok) {
    showError(body.error || { field: '', message: `the server answered ${res.status}` });
    return;
  }
  state.doc = body.document;
  state.forecast = forecast;
  history.replaceState(null, '', `/?${params}`);
  render(body.document, body.svg, params, api);
}

function render(doc, svgText, params, api) {
  const first = $('result').hidden;
  $('result').hidden = false;
  // The form folds away once there is a chart to see.
  if (first) {
    $('form-fold').open = false;
    window.scrollTo(0, 0);
  }
  const chart = $('chart');
  chart.textContent = '';
  // The drawing comes without its style element; its style is /chart.css, as the policy wants.
  const parsed = new DOMParser().parseFromString(svgText, 'image/svg+xml');
  const svg = document.importNode(parsed.documentElement, true);
  svg.setAttribute('role', 'group');
  svg.setAttribute('aria-label', 'the chart: twelve houses, each opened with Enter');
  groupHouses(svg, doc);
  chart.appendChild(svg);

  const life = doc.life_house;
  svg.querySelector(`g[data-house="${life}"]`).classList.add('life');
  const legend = [['life', 'life house']];
  if (doc.forecast) {
    // The year house is counted from the start house: the 小限, not the house of the year's branch.
    for (const [key, label] of [['year', '小限 year (counted from the start house)'], ['month', 'month'], ['day', 'day'], ['hour', 'hour']]) {
      const h = doc.forecast[`${key}_house`];
      const g = svg.querySelector(`g[data-house="${h}"]`);
      if (g) g.classList.add(`mark-${key}`);
      legend.push([`mark-${key}`, `${label} house: ${h}`]);
    }
  }
  const lg = $('legend');
  lg.textContent = '';
  for (const [cls, text] of legend) {
    const span = document.createElement('span');
    span.className = cls;
    span.textContent = text;
    lg.appendChild(span);
  }
  $('dl-json').href = `${api}?${params}&format=json`;
  $('dl-svg').href = `${api}?${params}&format=svg`;
  $('dl-lys').href = `${api}?${params}&format=lys`;
  const notes = $('notes');
  notes.textContent = '';
  for (const n of doc.notes || []) {
    const li = document.createElement('li');
    li.textContent = n;
    notes.appendChild(li);
  }
  if (!$('forecast-date').value) {
    const now = new Date();
    $('forecast-date').value = now.toISOString().slice(0, 10);
    $('forecast-time').value = '12:00';
  }
  detail(state.selected || life);
}

// Each house's frame (box-hN) and its lines (data-box hN) into one group that knows its house,
// reached with Tab and opened with Enter or Space as a button is.
function groupHouses(svg, doc) {
  const ns = 'http://www.w3.org/2000/svg';
  for (let h = 1; h <= 12; h++) {
    const frame = svg.querySelector(`#box-h${h}`);
    if (!frame) continue;
    const group = document.createElementNS(ns, 'g');
    group.dataset.house = String(h);
    group.setAttribute('tabindex', '0');
    group.setAttribute('role', 'button');
    const house = doc.houses[h - 1];
    group.setAttribute('aria-label', `house ${h}: ${house.animal_name}, ${house.name}`);
    group.addEventListener('click', () => detail(h));
    group.addEventListener('keydown', (ev) => {
      if (ev.key !== 'Enter' && ev.key !== ' ') return;
      ev.preventDefault();
      detail(h);
    });
    svg.insertBefore(group, frame);
    group.appendChild(frame);
    for (const el of Array.from(svg.querySelectorAll(`[data-box="h${h}"]`))) group.appendChild(el);
  }
}

// `label` names the value where a narrow screen lays each row out as a line of its own.
function cell(tr, text, tag = 'td', label = '') {
  const c = document.createElement(tag);
  c.textContent = text;
  if (label) c.dataset.label = label;
  tr.appendChild(c);
}

// The stars of a list; `ratings` (a forecast's) gives each star's mark, as the drawing shows it.
function starTable(title, stars, withAttributes, ratings) {
  const frag = document.createDocumentFragment();
  const h = document.createElement('h4');
  h.textContent = title;
  frag.appendChild(h);
  if (!stars.length) {
    const none = document.createElement('p');
    none.className = 'none';
    none.textContent = 'none';
    frag.appendChild(none);
    return frag;
  }
  const t = document.createElement('table');
  t.dataset.list = title;
  const head = document.createElement('tr');
  const rated = Array.isArray(ratings);
  const columns = ['star', '', 'group', 'state'].concat(withAttributes ? ['class', 'element', 'polarity', 'series', 'transformed'] : []);
  for (const c of columns.concat(rated ? ['forecast'] : [])) cell(head, c, 'th');
  t.appendChild(head);
  stars.forEach((s, i) => {
    const tr = document.createElement('tr');
    tr.dataset.star = String(s.code);
    cell(tr, s.pinyin || `#${s.code}`);
    cell(tr, s.hanzi || '');
    cell(tr, s.group || '');
    // An empty-house marker rates nothing: no state beside it.
    cell(tr, s.group === 'empty-house marker' ? '' : String(s.state), 'td', 'state');
    if (withAttributes) {
      cell(tr, String(s.class), 'td', 'class');
      cell(tr, s.element);
      cell(tr, s.polarity);
      cell(tr, s.series_mark ? s.series_mark.hanzi : '', 'td', 'series');
      cell(tr, (s.transformed_by || []).map((t) => t.hanzi).join(' ') || (s.transforms ? `→ ${starHanzi(stars, s.transforms)}` : ''),
        'td', 'transformed');
    }
    if (rated) cell(tr, { good: '+', bad: '−', none: '' }[ratings[i]] ?? '', 'td', 'forecast');
    t.appendChild(tr);
  });
  frag.appendChild(t);
  return frag;
}

function starHanzi(stars, code) {
  const s = stars.find((x) => x.code === code);
  return s ? s.hanzi : `#${code}`;
}

function detail(h) {
  const doc = state.doc;
  if (!doc) return;
  state.selected = h;
  for (const g of document.querySelectorAll('#chart g.selected')) g.classList.remove('selected');
  const g = document.querySelector(`#chart g[data-house="${h}"]`);
  if (g) g.classList.add('selected');
  const house = doc.houses[h - 1];
  const box = $('house-detail');
  box.textContent = '';
  box.dataset.house = String(h);
  const title = document.createElement('h3');
  title.textContent = `House ${h}: ${house.animal_name} ${house.stem_hanzi}${house.branch_hanzi}, ${house.name} ${house.name_hanzi}, ages ${house.period.first_age} to ${house.period.last_age}`;
  box.appendChild(title);
  box.appendChild(starTable('stars', house.stars, true, house.forecast ? house.forecast.ratings : undefined));
  if (house.forecast) {
    box.appendChild(starTable('good stars', house.forecast.good, false));
    box.appendChild(starTable('bad stars', house.forecast.bad, false));
    box.appendChild(starTable('moving stars', house.forecast.moving, false));
  }
}

// One step of the forecast's date and time; the clock fields are read as a calendar, not as
// an instant, so no summer time of the browser's own zone moves them.
function step(ev) {
  const unit = ev.currentTarget.dataset.step;
  const by = Number(ev.currentTarget.dataset.by);
  const date = $('forecast-date').value.trim() || new Date().toISOString().slice(0, 10);
  const time = $('forecast-time').value.trim() || '12:00';
  // A value the step cannot read goes to the server as it is, for its message.
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date) || !/^\d{1,2}:\d{2}$/.test(time)) {
    show(true);
    return;
  }
  const [y, m, d] = date.split('-').map(Number);
  const [hh, mm] = time.split(':').map(Number);
  const t = new Date(Date.UTC(y, m - 1, d, hh, mm));
  if (unit === 'year') t.setUTCFullYear(t.getUTCFullYear() + by);
  if (unit === 'month') t.setUTCMonth(t.getUTCMonth() + by);
  if (unit === 'day') t.setUTCDate(t.getUTCDate() + by);
  if (unit === 'hour') t.setUTCHours(t.getUTCHours() + 2 * by);
  $('forecast-date').value = t.toISOString().slice(0, 10);
  $('forecast-time').value = t.toISOString().slice(11, 16);
  show(true);
}

let searchTimer = 0;
function searchPlaces() {
  clearTimeout(searchTimer);
  searchTimer = setTimeout(async () => {
    const q = $('place-search').value.trim();
    const list = $('place-results');
    list.textContent = '';
    if (!q) return;
    const res = await fetch(`/api/places?q=${encodeURIComponent(q)}`);
    if (!res.ok) return;
    for (const p of await res.json()) {
      const li = document.createElement('li');
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = `${p.zone}${p.comment ? ` (${p.comment})` : ''}: ${p.lon} ${p.lat}`;
      b.addEventListener('click', () => {
        $('tz').value = p.zone;
        $('lon').value = p.lon;
        $('lat').value = p.lat;
        list.textContent = '';
      });
      li.appendChild(b);
      list.appendChild(li);
    }
  }, 150);
}

async function loadZoneCodes() {
  const res = await fetch('/api/zones');
  if (!res.ok) return;
  const list = $('zone-list');
  for (const z of await res.json()) {
    if (z.status === 'none') continue;
    const o = document.createElement('option');
    o.value = String(z.first);
    o.dataset.last = String(z.last);
    o.textContent = `${z.first === z.last ? z.first : `${z.first}-${z.last}`}: ${z.place}`;
    list.appendChild(o);
  }
  showZoneOfCode();
}

// The list shows the place of the zone code in its field (from the address or typed), or
// "choose a place" for a code it does not hold.
function showZoneOfCode() {
  const text = $('zone-code').value.trim();
  const code = /^\d+$/.test(text) ? Number(text) : NaN;
  const list = $('zone-list');
  const o = Array.from(list.options).find((op) => op.value !== '' && Number(op.value) <= code && code <= Number(op.dataset.last));
  list.value = o ? o.value : '';
}

// A bookmarked address: the birth (and the forecast date) in its query.
function fromAddress() {
  const p = new URLSearchParams(location.search);
  if (!p.has('date')) return false;
  for (const name of BIRTH_FIELDS) if (p.has(name)) form.elements[name].value = p.get(name);
  for (const c of CLOCK_FIELDS) {
    if (p.has(c)) form.querySelector(`input[name="clock"][value="${c}"]`).checked = true;
  }
  showClock();
  showZoneOfCode();
  state.answers = p.getAll('answer');
  if (p.has('forecast-date')) {
    $('forecast-date').value = p.get('forecast-date');
    $('forecast-time').value = p.get('forecast-time') || '12:00';
    $('forecast-choose-offset').value = p.get('forecast-choose-offset') || '';
  }
  show(p.has('forecast-date'));
  return true;
}

form.addEventListener('submit', (ev) => {
  ev.preventDefault();
  state.answers = [];
  state.selected = 0;
  show(false);
});
for (const r of form.querySelectorAll('input[name="clock"]')) r.addEventListener('change', showClock);
$('answer-yes').addEventListener('click', answer);
$('answer-no').addEventListener('click', answer);
$('forecast').addEventListener('click', () => show(true));
$('natal').addEventListener('click', () => show(false));
for (const b of document.querySelectorAll('[data-step]')) b.addEventListener('click', step);
$('place-search').addEventListener('input', searchPlaces);
$('zone-list').addEventListener('change', () => { $('zone-code').value = $('zone-list').value; });
$('zone-code').addEventListener('input', showZoneOfCode);
loadZoneCodes();
fromAddress();
