// Birth values as veldachart reads its options ("1990-05-17", "+1:00", "2E20", ...), or as
// numbers (minutes east, decimal degrees), checked as strictly and refused in its words.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else root.veldaValues = make();
})(typeof self !== 'undefined' ? self : this, function () {
  'use strict';

  class VeldaError extends Error {
    constructor(field, message, status, argument) {
      super(message);
      this.name = 'VeldaError';
      this.field = field;
      this.status = status === undefined ? 1 : status;
      this.argument = argument;
    }
  }
  class QuestionError extends VeldaError {
    constructor(field, message, question, text, yes, no) {
      super(field, message, 3);
      this.name = 'QuestionError';
      Object.assign(this, { question, text, yes, no });
    }
  }

  const utf8 = new TextEncoder();
  const decoder = new TextDecoder('utf-8');

  // A value as a message shows it: control bytes spelt out, a long value cut at a character.
  function shown(value) {
    const bytes = utf8.encode(value);
    const spell = (b) => {
      let out = '';
      let run = [];
      const flush = () => { out += decoder.decode(new Uint8Array(run)); run = []; };
      for (const c of b) {
        if (c < 0x20 || c === 0x7f) { flush(); out += '\\x' + c.toString(16).toUpperCase().padStart(2, '0'); }
        else run.push(c);
      }
      flush();
      return out;
    };
    if (bytes.length <= 64) return '"' + spell(bytes) + '"';
    let cut = 48;
    while (cut > 0 && (bytes[cut] & 0xc0) === 0x80) --cut;
    return '"' + spell(bytes.subarray(0, cut)) + '\u2026" (' + bytes.length + ' bytes)';
  }

  // A forecast's moment is refused in its own keys' words; each key has one field word, the
  // chart library's.
  const FORECAST_WORDS = { on: ['--forecast-date', 'forecast_date'], at: ['--forecast-time', 'forecast_time'] };

  function refuse(option, value, form, argument) {
    const own = Object.hasOwn(FORECAST_WORDS, argument);
    const field = own ? FORECAST_WORDS[argument][1] : option.slice(2).replace(/-/g, '_');
    return new VeldaError(field, `${own ? argument : option}: ${shown(value)} is not accepted; expected ${form}`, 2, argument);
  }

  // A failure the chart library reports, its forecast words made the keys they came from.
  function libraryError(field, message, status) {
    for (const [key, [word]] of Object.entries(FORECAST_WORDS)) {
      if (message.startsWith(word + ':')) return new VeldaError(field, key + message.slice(word.length), status, key);
    }
    return new VeldaError(field, message, status);
  }

  const digits = (s, most) => (s.length >= 1 && s.length <= most && /^[0-9]+$/.test(s) ? Number(s) : null);
  const daysIn = (y, m) => (m === 2 ? ((y % 4 === 0 && y % 100 !== 0) || y % 400 === 0 ? 29 : 28)
    : [4, 6, 9, 11].includes(m) ? 30 : 31);

  function date(value, argument = 'date') {
    const s = String(value);
    if (s.length === 10 && s[4] === '-' && s[7] === '-') {
      const y = digits(s.slice(0, 4), 4), m = digits(s.slice(5, 7), 2), d = digits(s.slice(8), 2);
      if (y !== null && m !== null && d !== null && m >= 1 && m <= 12 && d >= 1 && d <= daysIn(y, m)) return [y, m, d];
    }
    throw refuse('--date', s, 'a calendar date YYYY-MM-DD', argument);
  }

  function time(value, argument = 'time') {
    const s = String(value);
    const colon = s.indexOf(':');
    if (colon >= 0 && s.length - colon - 1 === 2) {
      const h = digits(s.slice(0, colon), 2), m = digits(s.slice(colon + 1), 2);
      if (h !== null && m !== null && h <= 23 && m <= 59) return [h, m];
    }
    throw refuse('--time', s, 'HH:MM, 00:00 to 23:59', argument);
  }

  // Minutes east of UTC (Paris in winter +60).
  function offset(value, option, form, argument) {
    if (typeof value === 'number') {
      if (Number.isInteger(value) && Math.abs(value) <= 900) return value;
      throw refuse(option, String(value), form, argument);
    }
    const s = String(value);
    if (s.length >= 2 && (s[0] === '+' || s[0] === '-')) {
      const rest = s.slice(1), colon = rest.indexOf(':');
      const h = digits(colon < 0 ? rest : rest.slice(0, colon), 2);
      // Whole hours alone ("+8"), or two digits of minutes ("+5:30"; "+1:5" is no offset).
      const m = colon < 0 ? 0 : rest.length - colon - 1 === 2 ? digits(rest.slice(colon + 1), 2) : null;
      if (h !== null && m !== null && m <= 59 && h * 60 + m <= 900) return s[0] === '-' ? -(h * 60 + m) : h * 60 + m;
    }
    throw refuse(option, s, form, argument);
  }

  // Degrees, minutes and letter ('O' for west) from "2E20" or from signed decimal degrees.
  function angle(value, letters, most, option, form, argument) {
    if (typeof value === 'number') {
      const whole = Math.round(Math.abs(value) * 60), d = Math.floor(whole / 60), m = whole % 60;
      const letter = value >= 0 ? letters[0] : letters[1];
      if (Number.isFinite(value) && (d < most || (d === most && m === 0))) return [d, m, letter === 'W' ? 'O' : letter];
      throw refuse(option, String(value), form, argument);
    }
    const s = String(value);
    let at = -1;
    for (let i = 0; i < s.length && at < 0; ++i) if (letters.includes(s[i])) at = i;
    if (at > 0) {
      const d = digits(s.slice(0, at), 3), m = at + 1 < s.length ? digits(s.slice(at + 1), 2) : 0;
      if (d !== null && m !== null && m <= 59 && d <= most && !(d === most && m > 0)) return [d, m, s[at] === 'W' ? 'O' : s[at]];
    }
    throw refuse(option, s, form, argument);
  }

  function sex(value) {
    const s = String(value);
    if (s === 'm' || s === 'M' || s.toLowerCase() === 'male') return 0;
    if (s === 'f' || s === 'F' || s.toLowerCase() === 'female') return 1;
    throw refuse('--sex', s, 'm or f', 'sex');
  }

  function person(value) {
    const s = String(value);
    if (/^[0-9]{1,10}$/.test(s) && !(s.length > 1 && s[0] === '0') && Number(s) <= 2147483647) return Number(s);
    throw refuse('--person', s, 'a person number from 0 to 2147483647, digits only, without a sign or leading zeros', 'person');
  }

  function zoneCode(value) {
    const s = String(value);
    if (/^[0-9]{1,9}$/.test(s)) return Number(s);
    throw refuse('--zone-code', s, 'a zone code of the library (veldachart zones)', 'zone_code');
  }

  // {question: 1 yes or 2 no} from {3: true} / {3: 'yes'} or the command line's ['3=yes'].
  function answers(value) {
    const out = {};
    if (value === undefined || value === null) return out;
    const pairs = Array.isArray(value)
      ? value.map((t) => { const s = String(t), eq = s.indexOf('='); return [eq < 0 ? s : s.slice(0, eq), eq < 0 ? '' : s.slice(eq + 1), s]; })
      : Object.entries(value).map(([q, a]) => [q, a, `${q}=${a}`]);
    const form = 'N=yes or N=no (y, n, oui, o, non, in any case)';
    for (const [number, reply, text] of pairs) {
      const q = digits(number, 2);
      if (!q) throw refuse('--answer', text, form, 'answers');
      const r = reply === true ? 1 : reply === false ? 2 : ['yes', 'y', 'oui', 'o'].includes(String(reply).toLowerCase()) ? 1
        : ['no', 'n', 'non'].includes(String(reply).toLowerCase()) ? 2 : 0;
      if (!r) throw refuse('--answer', text, form, 'answers');
      if (out[q] !== undefined && out[q] !== r)
        throw new VeldaError('answer', `--answer: question ${q} is answered both yes and no`, 2, 'answers');
      out[q] = r;
    }
    return out;
  }

  const SETTINGS = {
    method: ['--method', { 1: 1, 2: 2, 3: 3 }, '1, 2 or 3', 'method'],
    rat: ['--rat', { 0: 1, 23: 0 }, '0 (the Rat from 0:00) or 23 (from 23:00)', 'rat_midnight'],
    system: ['--system', { PEKIN: 'PEKIN', HANOI: 'HANOI' }, 'PEKIN or HANOI', 'system'],
    longevity: ['--longevity', { 1: 1, 2: 2 }, '1 (by the bureau) or 2 (by sex and stem)', 'longevity'],
    lang: ['--lang', { en: 1, fr: 33 }, 'en or fr', 'language'],
  };

  function settings(given) {
    const out = {};
    for (const [name, [option, table, form, key]] of Object.entries(SETTINGS)) {
      const v = given[name];
      if (v === undefined || v === null || v === '') continue;
      if (!Object.prototype.hasOwnProperty.call(table, String(v))) throw refuse(option, String(v), form, name);
      out[key] = table[String(v)];
    }
    return out;
  }

  return { VeldaError, QuestionError, shown, refuse, libraryError, date, time, offset, angle, sex, person, zoneCode, answers, settings };
});
