// velda: charts of the twelve houses, from the chart library in WebAssembly.

/** A birth as natal() takes it: the command line's option values, or numbers where noted. */
export interface Birth {
  /** "1990-05-17" */
  date: string;
  /** "14:30" on the local clock */
  time: string;
  /** "m" or "f" (either case), "male", "female" */
  sex: string;
  /** an IANA name; the offset at that local time comes from the embedded tz database */
  tz?: string;
  /** a code of the library's civil-time history; with offset for a code that keeps it */
  zone_code?: number | string;
  /** minutes east of UTC (Paris in winter 60) or "+1:00" */
  offset?: number | string;
  /** decimal degrees, east positive, or "2E20" (W or O for west); with latitude */
  longitude?: number | string;
  /** decimal degrees, north positive, or "48N52" */
  latitude?: number | string;
  /** for a local time the clocks skipped or repeated: one of its two offsets */
  choose_offset?: number | string;
  /** {1: true} / {1: "no"}, or the command line's ["1=yes"] */
  answers?: Record<number, boolean | string> | string[];
  name?: string;
  first_name?: string;
  person?: number | string;
  method?: 1 | 2 | 3 | string;
  rat?: 0 | 23 | string;
  system?: 'PEKIN' | 'HANOI';
  longevity?: 1 | 2 | string;
  lang?: 'en' | 'fr';
}

/** A forecast: the birth, and its moment on the clock of forecast_tz (default tz) or forecast_offset. */
export interface ForecastBirth extends Birth {
  /** "2024-02-15" */
  on: string;
  /** "12:00" (default) */
  at?: string;
  forecast_tz?: string;
  forecast_offset?: number | string;
  /** for a forecast moment forecast_tz's clocks skipped or repeated: one of its two offsets */
  forecast_choose_offset?: number | string;
}

export interface Star {
  code: number;
  hanzi: string;
  pinyin: string;
  ascii: string;
  group: string;
  state: number;
  class: number;
  element: string;
  polarity: string;
  main: boolean;
  /** one of 化禄 化权 化科 化忌 */
  transformation: boolean;
  /** a transformation: the star of its house it transforms */
  transforms?: number;
  transformed_by?: { code: number; hanzi: string; state: number }[];
  series_mark?: { hanzi: string; ascii: string };
  [more: string]: unknown;
}

export interface House {
  /** 1 to 12 from the Rat's branch */
  house: number;
  /** the house's branch, the same number as `house` */
  branch: number;
  branch_hanzi: string;
  branch_pinyin: string;
  /** the house's heavenly stem by the year's stem, 1 to 10 */
  stem: number;
  stem_hanzi: string;
  stem_pinyin: string;
  animal: string;
  animal_name: string;
  /** the house's place in the life cycle, 1 the life house */
  number: number;
  name: string;
  name_hanzi: string;
  polarity: string;
  element: string;
  life: boolean;
  body: boolean;
  stars: Star[];
  [more: string]: unknown;
}

/** The chart document (schema/chart-document.schema.json), as veldachart natal --json prints it. */
export interface ChartDocument {
  document: string;
  version: string;
  kind: 'natal' | 'forecast';
  language: string;
  person: { name: string; first_name: string; sex: 'male' | 'female' };
  birth: Record<string, unknown>;
  lunar_date: Record<string, unknown>;
  settings: Record<string, unknown>;
  bureau: { number: number; element: string };
  life_house: number;
  body_house: number;
  houses: House[];
  forecast: Record<string, unknown> | null;
  notes: string[];
  [more: string]: unknown;
}

export class Chart {
  readonly document: ChartDocument;
  /** the document's text, byte for byte veldachart's */
  readonly json: string;
  /** the chart file's 4,760 bytes */
  readonly record: Uint8Array;
  readonly notes: string[];
  readonly houses: House[];
  readonly lifeHouse: House;
  svg(options?: { inline?: boolean }): string;
  square(options?: { width?: number; ascii?: boolean }): string;
}

/** A failure: the command line's field ("date", "tz", "lon, lat", ...), its message, its exit status. */
export class VeldaError extends Error {
  readonly field: string;
  readonly status: number;
  readonly argument?: string;
}

/** A question the answers leave open: give answers: {[question]: true | false}. */
export class QuestionError extends VeldaError {
  readonly question: number;
  readonly text: string;
  readonly yes: string;
  readonly no: string;
}

/** Resolves once the WebAssembly module is loaded; natal() and forecast() need it. */
export const ready: Promise<unknown>;
export function natal(birth: Birth): Chart;
export function forecast(birth: ForecastBirth): Chart;
/** The pictures' style sheet on its own. */
export function styleSheet(): string;
