// velda: charts of the twelve houses in Node and in browsers, from the chart library compiled to
// WebAssembly. `await velda.ready`, then natal() and forecast() return a Chart at once.
(function (root, make) {
  if (typeof module === 'object' && module.exports) {
    module.exports = make(require('./velda_wasm.js'), require('./zone_links.js'), require('./values.js'));
  } else {
    root.velda = make(root.createVeldaModule, root.veldaZoneLinks, root.veldaValues);
  }
})(typeof self !== 'undefined' ? self : this, function (createModule, zoneLinks, v) {
  'use strict';

  let M = null;
  let call = null;

  // The embedded zoneinfo holds the build machine's links as copies: made links again, a link's
  // name (Asia/Calcutta) finds its zone's row of the zone table as on the build machine.
  function relink(FS) {
    for (const [name, target] of zoneLinks) {
      const path = '/usr/share/zoneinfo/' + name;
      try { FS.unlink(path); } catch (e) { /* not embedded */ }
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.symlink(target, path);
    }
  }

  const ready = createModule().then((module) => {
    M = module;
    relink(M.FS);
    call = {
      compute: M.cwrap('velda_js_compute', 'number', ['number']),
      status: M.cwrap('velda_js_error_status', 'number', []),
      question: M.cwrap('velda_js_error_question', 'number', []),
      field: M.cwrap('velda_js_error_field', 'string', []),
      message: M.cwrap('velda_js_error_message', 'string', []),
      view: M.cwrap('velda_js_view', 'number', ['number', 'number', 'number', 'number', 'number', 'number']),
      record: M.cwrap('velda_js_record', 'number', ['number']),
      recordSize: M.cwrap('velda_js_record_size', 'number', ['number']),
      freeChart: M.cwrap('velda_js_free_chart', null, ['number']),
      freeText: M.cwrap('velda_js_free_text', null, ['number']),
      questionText: M.cwrap('velda_js_question', 'string', ['number', 'number']),
      styleSheet: M.cwrap('velda_js_style_sheet', 'string', []),
    };
    return api;
  });

  function failure() {
    const status = call.status(), field = call.field(), message = call.message();
    if (status === 3) {
      const q = call.question();
      return new v.QuestionError(field, message, q, call.questionText(q, 0), call.questionText(q, 1), call.questionText(q, 2));
    }
    return v.libraryError(field, message, status);
  }

  function text(handle, view, compact, ascii, width, inline) {
    const p = call.view(handle, view, compact, ascii, width, inline);
    if (!p) throw failure();
    const s = M.UTF8ToString(p);
    call.freeText(p);
    return s;
  }

  // The request's lines go through the heap: a text passed as a string argument is copied onto
  // the module's small stack, which a long value overruns into the heap.
  function compute(request) {
    if (!call) throw new Error('velda: await velda.ready before the first chart');
    const lines = Object.entries(request).flatMap(([k, value]) =>
      k === 'answers' ? Object.entries(value).map(([q, r]) => `answer=${q}:${r}`) : [`${k}=${value}`]);
    const text = lines.join('\n') + '\n';
    const size = M.lengthBytesUTF8(text) + 1;
    const at = M._malloc(size);
    if (!at) throw new v.VeldaError('', 'the library failed inside the call, for want of memory; nothing was computed', 1);
    let handle;
    try {
      M.stringToUTF8(text, at, size);
      handle = call.compute(at);
    } finally {
      M._free(at);
    }
    if (!handle) throw failure();
    return handle;
  }

  // The document and the record are read when the chart is made, and nothing native outlives
  // the call: a picture or a square is drawn from the same request again (the library is exact).
  class Chart {
    constructor(handle, request) {
      this.json = text(handle, 0, 0, 0, 0, 0);
      this.document = JSON.parse(this.json);
      const at = call.record(handle);
      this.record = M.HEAPU8.slice(at, at + call.recordSize(handle));
      Object.defineProperty(this, '_request', { value: request });
      Object.defineProperty(this, '_views', { value: new Map() });
    }
    get notes() { return this.document.notes; }
    get houses() { return this.document.houses; }
    get lifeHouse() { return this.document.houses[this.document.life_house - 1]; }
    svg(options = {}) { return this._view(1, 0, 0, options.inline ? 1 : 0); }
    square(options = {}) { return this._view(2, options.ascii ? 1 : 0, options.width || 0, 0); }
    _view(view, ascii, width, inline) {
      const key = [view, ascii, width, inline].join();
      if (!this._views.has(key)) {
        const handle = compute(this._request);
        try { this._views.set(key, text(handle, view, 0, ascii, width, inline)); } finally { call.freeChart(handle); }
      }
      return this._views.get(key);
    }
  }

  function make(request) {
    const handle = compute(request);
    try { return new Chart(handle, request); } finally { call.freeChart(handle); }
  }

  const SHORT_OFFSET_FORM = '+H:MM or -H:MM (or whole hours, +H), from -15:00 to +15:00';
  const OFFSET_FORM = "the clock's offset from UTC, " + SHORT_OFFSET_FORM + ' (Paris in winter +1:00)';

  function place(r, b) {
    const has = (k) => b[k] !== undefined && b[k] !== null && b[k] !== '';
    if (has('zone_code')) r.zone_code = v.zoneCode(b.zone_code);
    if (has('offset')) r.offset_minutes_east = v.offset(b.offset, '--offset', OFFSET_FORM, 'offset');
    if (has('longitude')) {
      [r.lng_degrees, r.lng_minutes, r.lng_letter] = v.angle(b.longitude, 'EWO', 180, '--lon',
        'degrees, E or W, minutes: 2E20 or 73W59 (at most 180 degrees)', 'longitude');
    }
    if (has('latitude')) {
      [r.lat_degrees, r.lat_minutes, r.lat_letter] = v.angle(b.latitude, 'NS', 90, '--lat',
        'degrees, N or S, minutes: 48N52 (at most 90 degrees)', 'latitude');
    }
    if (has('choose_offset')) {
      r.chosen_offset_minutes_east = v.offset(b.choose_offset, '--choose-offset', SHORT_OFFSET_FORM, 'choose_offset');
      r.has_chosen_offset = 1;
    }
    const given = has('tz') + has('offset') + has('zone_code') - (has('zone_code') && has('offset'));
    if (given !== 1) {
      throw new v.VeldaError('tz, offset, zone_code', (given ? '--tz, --offset, --zone-code: give only one'
        : '--tz, --offset, --zone-code: one is needed') + ' (--tz Europe/Paris, --offset +1:00 or --zone-code N)', 2, 'tz');
    }
    if (has('longitude') !== has('latitude')) throw new v.VeldaError('lon, lat', '--lon, --lat: give both or neither', 2, 'longitude');
    r.has_coordinates = has('longitude') ? 1 : 0;
    if (has('tz')) Object.assign(r, { place: 1, tz: String(b.tz) });
    else if (has('zone_code')) Object.assign(r, { place: 2, has_offset: has('offset') ? 1 : 0 });
    else Object.assign(r, { place: 3, has_offset: 1 });
  }

  const BIRTH_KEYS = ['date', 'time', 'sex', 'tz', 'zone_code', 'offset', 'longitude', 'latitude', 'choose_offset',
    'answers', 'name', 'first_name', 'person', 'method', 'rat', 'system', 'longevity', 'lang'];
  const FORECAST_KEYS = ['on', 'at', 'forecast_tz', 'forecast_offset', 'forecast_choose_offset'];
  // The command line's and the batch header's spellings that are not keys here.
  const SPELLINGS = { lon: 'longitude', lat: 'latitude', answer: 'answers' };

  // A key the package does not know would be dropped unseen (a place, a name, a forecast's
  // clock), and the chart computed without it: refused, naming the key it may stand for.
  function checkKeys(b, keys) {
    const plain = (k) => k.toLowerCase().replace(/[-_]/g, '');
    if (typeof b !== 'object' || b === null || Array.isArray(b)) {
      const given = b === null || b === undefined ? String(b) : Array.isArray(b) ? 'an array' : `${typeof b} ${v.shown(String(b))}`;
      throw new v.VeldaError('', `a birth is an object of keys (${keys.join(', ')}), not ${given}`, 2);
    }
    for (const k of Object.keys(b)) {
      if (keys.includes(k)) continue;
      // Own keys only: the names an object inherits are no spellings.
      const meant = (Object.hasOwn(SPELLINGS, k) ? SPELLINGS[k] : undefined) || [...BIRTH_KEYS, ...FORECAST_KEYS].find((known) => plain(known) === plain(k));
      const what = meant === k ? "a forecast's key, which velda.natal() does not take"
        : 'not a key of a birth' + (!meant ? '' : keys.includes(meant) ? `; ${meant} is` : `; ${meant} is a forecast's`);
      throw new v.VeldaError(k, `${k}: ${what} (the keys: ${keys.join(', ')})`, 2, k);
    }
  }

  // Longer than any value the library takes: refused here in its words, so that no text of any
  // length reaches the module's memory.
  const MOST_TEXT = 1024;
  function bounded(b, k) {
    const s = b[k] === undefined || b[k] === null ? '' : String(b[k]);
    if (s.length <= MOST_TEXT) return;
    if (k === 'name' || k === 'first_name')
      throw new v.VeldaError(k, `--${k.replace('_', '-')}: ${[...s].length} characters; a chart stores at most 14`, 2, k);
    const option = k === 'tz' ? '--tz' : '--forecast-tz';
    throw new v.VeldaError(k, `${option}: unknown time zone ${v.shown(s)} (an IANA name such as Europe/Paris or Asia/Shanghai)`, 2, k);
  }

  // The native request of a birth; throws a VeldaError for a value it refuses.
  function request(b) {
    for (const k of ['name', 'first_name', 'tz', 'forecast_tz']) bounded(b, k);
    const r = {};
    [r.year, r.month, r.day] = v.date(b.date ?? '');
    [r.hour, r.minute] = v.time(b.time ?? '');
    r.sex = v.sex(b.sex ?? '');
    // A NUL would cut the text the C surface reads, a line end the request's lines: refused as
    // the library refuses a control byte in a name or an unknown zone.
    for (const k of ['name', 'first_name']) {
      if (b[k]) {
        const bad = /[\0\n]/.exec(String(b[k]));
        if (bad) {
          throw new v.VeldaError(k, `--${k.replace('_', '-')}: holds the control byte \\x${bad[0] === '\0' ? '00' : '0A'}, ` +
            'which a chart cannot store', 2, k);
        }
        r[k] = String(b[k]);
      }
    }
    r.person = b.person !== undefined && b.person !== null && b.person !== '' ? v.person(b.person) : 1;
    r.answers = v.answers(b.answers);
    for (const k of ['tz', 'forecast_tz']) {
      if (typeof b[k] === 'string' && /[\0\n]/.test(b[k])) {
        throw new v.VeldaError('tz', `--tz: unknown time zone ${v.shown(b[k])} (an IANA name such as Europe/Paris or Asia/Shanghai)`, 2, k);
      }
    }
    place(r, b);
    Object.assign(r, v.settings(b));
    return r;
  }

  function natal(birth) {
    checkKeys(birth, BIRTH_KEYS);
    return make(request(birth));
  }

  function forecast(birth) {
    checkKeys(birth, [...BIRTH_KEYS, ...FORECAST_KEYS]);
    const r = request(birth);
    r.forecast = 1;
    [r.forecast_year, r.forecast_month, r.forecast_day] = v.date(birth.on ?? '', 'on');
    [r.forecast_hour, r.forecast_minute] = v.time(birth.at ?? '12:00', 'at');
    if (birth.forecast_offset !== undefined && birth.forecast_offset !== null) {
      r.forecast_offset_minutes_east = v.offset(birth.forecast_offset, '--offset',
        OFFSET_FORM, 'forecast_offset');
    } else if (birth.forecast_tz || birth.tz) {
      r.forecast_tz = String(birth.forecast_tz || birth.tz);
    } else {
      throw new v.VeldaError('tz', "--tz: the forecast's clock is needed: give forecast_tz or forecast_offset", 2, 'forecast_tz');
    }
    const choose = birth.forecast_choose_offset;
    if (choose !== undefined && choose !== null && choose !== '') {
      r.forecast_chosen_offset_minutes_east = v.offset(choose, '--forecast-choose-offset', SHORT_OFFSET_FORM,
        'forecast_choose_offset');
      r.forecast_has_chosen_offset = 1;
    }
    return make(r);
  }

  function styleSheet() { return call.styleSheet(); }

  const api = { ready, natal, forecast, request, styleSheet, Chart, VeldaError: v.VeldaError, QuestionError: v.QuestionError };
  return api;
});
