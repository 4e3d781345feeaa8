"""natal(), forecast() and batch(): a request from keyword arguments, the chart and its views."""
from __future__ import annotations

import json
import os
import sys
from dataclasses import dataclass
from typing import Any, Dict, Iterable, List, Mapping, Optional, Sequence, Tuple, Union

from . import _native
from . import _values as v
from ._errors import RefusedError, VeldaError, failure

_PLACE_TZ, _PLACE_ZONE_CODE, _PLACE_OFFSET = 1, 2, 3
_OFFSET_FORM = "+H:MM or -H:MM (or whole hours, +H), from -15:00 to +15:00"
_NATAL_OFFSET_FORM = "the clock's offset from UTC, " + _OFFSET_FORM + " (Paris in winter +1:00)"
_FORECAST_OFFSET_FORM = _NATAL_OFFSET_FORM


@dataclass(frozen=True)
class Star:
    code: int
    hanzi: str
    pinyin: str
    ascii: str
    group: str
    state: int
    main: bool
    transformation: bool  # one of 化禄 化权 化科 化忌
    element: str
    polarity: str


@dataclass(frozen=True)
class House:
    house: int  # 1 to 12, from the Rat's branch
    branch: str  # its hanzi
    animal: str
    number: int  # the house's place in the life cycle, 1 the life house
    name: str
    name_hanzi: str
    element: str
    polarity: str
    life: bool
    body: bool
    stars: Tuple[Star, ...]


def _star(d: Mapping[str, Any]) -> Star:
    return Star(d["code"], d["hanzi"], d["pinyin"], d["ascii"], d["group"], d["state"], d["main"], d["transformation"],
                d["element"], d["polarity"])


def _house(d: Mapping[str, Any]) -> House:
    return House(d["house"], d["branch_hanzi"], d["animal_name"], d["number"], d["name"], d["name_hanzi"], d["element"],
                 d["polarity"], d["life"], d["body"], tuple(_star(s) for s in d["stars"]))


class Chart:
    """A computed chart: `document` (the JSON document as a dict), `record` (the chart file's
    bytes), `notes`, `houses`, and the views svg(), square() and json()."""

    def __init__(self, native: Any, document_text: Optional[str] = None):
        self._native = native
        self._text = document_text
        self._document: Optional[Dict[str, Any]] = None

    @property
    def document(self) -> Dict[str, Any]:
        if self._document is None:
            if self._text is None:
                self._text = self._native.document(True)
            self._document = json.loads(self._text)
        return self._document

    def json(self, indent: bool = True) -> str:
        """The document's text: indented as `veldachart natal --json` prints it, or on one line."""
        if not indent and self._text is not None:
            return self._text
        return self._native.document(not indent)

    @property
    def record(self) -> bytes:
        return self._native.record()

    @property
    def notes(self) -> List[str]:
        return self._native.notes()

    @property
    def kind(self) -> str:
        return self.document["kind"]

    @property
    def houses(self) -> List[House]:
        return [_house(h) for h in self.document["houses"]]

    @property
    def life_house(self) -> House:
        return self.houses[self.document["life_house"] - 1]

    def svg(self, inline: bool = False) -> str:
        """The picture; inline=True gives the <svg> element alone, for a page."""
        return self._native.svg(inline)

    def square(self, width: Optional[int] = None, ascii: bool = False) -> str:
        """The text square, fitted to `width` columns (at least 80) or whole."""
        return self._native.square(width or 0, ascii)

    def __repr__(self) -> str:
        p = self.document["person"]
        return f"<velda.Chart {self.kind} {p['first_name']} {p['name']} {self.document['birth']['date']}>"


def _place(request: Dict[str, Any], tz: Optional[str], zone_code: Any, offset: Any, longitude: Any, latitude: Any,
           choose_offset: Any) -> None:
    if zone_code is not None:
        request["zone_code"] = v.zone_code_of(zone_code)
    if offset is not None:
        request["offset_minutes_east"] = v.offset_of(offset, "--offset", _NATAL_OFFSET_FORM, "offset")
    if longitude is not None:
        d, m, letter = v.angle_of(longitude, "EWO", 180, "--lon",
                                  "degrees, E or W, minutes: 2E20 or 73W59 (at most 180 degrees)", "longitude")
        request.update(lng_degrees=d, lng_minutes=m, lng_letter=letter)
    if latitude is not None:
        d, m, letter = v.angle_of(latitude, "NS", 90, "--lat", "degrees, N or S, minutes: 48N52 (at most 90 degrees)",
                                  "latitude")
        request.update(lat_degrees=d, lat_minutes=m, lat_letter=letter)
    if choose_offset is not None:
        request["chosen_offset_minutes_east"] = v.offset_of(choose_offset, "--choose-offset", _OFFSET_FORM,
                                                            "choose_offset")
        request["has_chosen_offset"] = 1
    given = (tz is not None) + (offset is not None) + (zone_code is not None) - (zone_code is not None and offset is not None)
    if given != 1:
        raise RefusedError("tz, offset, zone_code", ("--tz, --offset, --zone-code: give only one" if given else
                           "--tz, --offset, --zone-code: one is needed") +
                           " (--tz Europe/Paris, --offset +1:00 or --zone-code N)", argument="tz")
    if (longitude is None) != (latitude is None):
        raise RefusedError("lon, lat", "--lon, --lat: give both or neither", argument="longitude")
    request["has_coordinates"] = int(longitude is not None)
    if tz is not None:
        request.update(place=_PLACE_TZ, tz=v.raw_bytes(str(tz)))
    elif zone_code is not None:
        request.update(place=_PLACE_ZONE_CODE, has_offset=int(offset is not None))
    else:
        request.update(place=_PLACE_OFFSET, has_offset=1)


def _no_nul(name: Any, first_name: Any, tz: Any) -> None:
    """A NUL would cut the text the C surface reads: refused as the library refuses the value."""
    for option, value in (("--name", name), ("--first-name", first_name)):
        if isinstance(value, str) and "\0" in value:
            raise RefusedError(option[2:].replace("-", "_"),
                               f"{option}: holds the control byte \\x00, which a chart cannot store",
                               argument=option[2:].replace("-", "_"))
    if isinstance(tz, str) and "\0" in tz:
        raise RefusedError("tz", f"--tz: unknown time zone {v._shown(tz)} (an IANA name such as Europe/Paris or "
                                 "Asia/Shanghai)", argument="tz")


def request(date: v.DateLike, time: v.TimeLike, *, sex: Any, tz: Optional[str] = None, zone_code: Any = None,
            offset: v.OffsetLike = None, longitude: v.AngleLike = None, latitude: v.AngleLike = None,
            choose_offset: v.OffsetLike = None, answers: v.Answers = None, name: Optional[str] = None,
            first_name: Optional[str] = None, person: Union[int, str, None] = None, **settings: Any) -> Dict[str, Any]:
    """The native request of a birth (see natal()); raises RefusedError for a value it refuses."""
    unknown = set(settings) - {"method", "rat", "system", "longevity", "lang"}
    if unknown:
        raise TypeError(f"unexpected keyword argument {sorted(unknown)[0]!r}")
    _no_nul(name, first_name, tz)
    r: Dict[str, Any] = {}
    r["year"], r["month"], r["day"], r["hour"], r["minute"] = v.moment_of(date, time, ("--date", "--time"),
                                                                        ("date", "time"), "tz, offset or zone_code")
    r["sex"] = v.sex_of(sex)
    if name:
        r["name"] = v.raw_bytes(str(name))
    if first_name:
        r["first_name"] = v.raw_bytes(str(first_name))
    r["person"] = v.person_of(person) if person is not None and person != "" else 1
    r["answers"] = v.answers_of(answers)
    _place(r, tz, zone_code, offset, longitude, latitude, choose_offset)
    r.update(v.settings_of(settings))
    return r


def _forecast_moment(r: Dict[str, Any], on: v.DateLike, at: Optional[v.TimeLike], forecast_tz: Optional[str],
                     forecast_offset: v.OffsetLike, birth_tz: Optional[str], choose: v.OffsetLike = None) -> None:
    r["forecast"] = 1
    clock = "forecast_tz or forecast_offset"
    (r["forecast_year"], r["forecast_month"], r["forecast_day"], r["forecast_hour"],
     r["forecast_minute"]) = v.moment_of(on, at, ("--date", "--time"), ("on", "at"), clock)
    if choose is not None:
        r["forecast_chosen_offset_minutes_east"] = v.offset_of(choose, "--forecast-choose-offset", _OFFSET_FORM,
                                                               "forecast_choose_offset")
        r["forecast_has_chosen_offset"] = 1
    if forecast_offset is not None:
        r["forecast_offset_minutes_east"] = v.offset_of(forecast_offset, "--offset", _FORECAST_OFFSET_FORM,
                                                        "forecast_offset")
    elif forecast_tz or birth_tz:
        _no_nul(None, None, forecast_tz)
        r["forecast_tz"] = v.raw_bytes(str(forecast_tz or birth_tz))
    else:
        raise RefusedError("tz", "--tz: the forecast's clock is needed: give forecast_tz or forecast_offset",
                           argument="forecast_tz")


def _compute(r: Dict[str, Any]) -> Chart:
    out = _native.compute(r)
    if isinstance(out, tuple):
        raise failure(*out)
    return Chart(out)


def natal(date: v.DateLike, time: v.TimeLike, *, sex: Any, tz: Optional[str] = None, zone_code: Any = None,
          offset: v.OffsetLike = None, longitude: v.AngleLike = None, latitude: v.AngleLike = None,
          choose_offset: v.OffsetLike = None, answers: v.Answers = None, name: Optional[str] = None,
          first_name: Optional[str] = None, person: Union[int, str, None] = None, method: Optional[int] = None,
          rat: Optional[int] = None, system: Optional[str] = None, longevity: Optional[int] = None,
          lang: Optional[str] = None) -> Chart:
    """The natal chart of a birth on its local clock.

    date, time: datetime.date / datetime.time or "1990-05-17" / "14:30". sex: "m" or "f".
    The place: tz (an IANA name), zone_code (a code of the library's civil-time history, with
    offset for a code that keeps it) or offset (minutes east, a timedelta or "+1:00");
    longitude and latitude as decimal degrees (east and north positive) or "2E20" / "48N52",
    else the zone's principal place. choose_offset picks one of the two offsets of a skipped or
    repeated local time. answers: {question: True/False}. Settings as the command line's:
    method 1-3, rat 23 or 0, system "PEKIN"/"HANOI", longevity 1 or 2, lang "en"/"fr".
    Raises RefusedError, QuestionError or another VeldaError."""
    return _compute(request(date, time, sex=sex, tz=tz, zone_code=zone_code, offset=offset, longitude=longitude,
                            latitude=latitude, choose_offset=choose_offset, answers=answers, name=name,
                            first_name=first_name, person=person, method=method, rat=rat, system=system,
                            longevity=longevity, lang=lang))


def forecast(date: v.DateLike, time: v.TimeLike, *, on: v.DateLike, at: Optional[v.TimeLike] = None,
             forecast_tz: Optional[str] = None, forecast_offset: v.OffsetLike = None,
             forecast_choose_offset: v.OffsetLike = None, **birth: Any) -> Chart:
    """The forecast of a birth's chart (the arguments of natal()) at the moment `on`/`at` on the
    clock of forecast_tz (by default the birth's tz) or of forecast_offset. `at` defaults to a
    datetime `on`'s own time, else to 12:00. forecast_choose_offset picks one of the two offsets
    of a forecast moment skipped or repeated by forecast_tz's clocks."""
    r = request(date, time, **birth)
    _forecast_moment(r, on, at, forecast_tz, forecast_offset, birth.get("tz"), forecast_choose_offset)
    return _compute(r)


Result = Union[Chart, VeldaError]


def _rows(births: Any) -> List[Mapping[str, Any]]:
    # A DataFrame comes from a pandas already imported: no import here to find out.
    pandas = sys.modules.get("pandas")
    if pandas is not None and isinstance(births, pandas.DataFrame):
        frame = births.astype(object).where(births.notna(), None)
        return [dict(zip(frame.columns, row)) for row in frame.itertuples(index=False, name=None)]
    return list(births)


_COLUMNS = {"zone-code": "zone_code", "first-name": "first_name", "choose-offset": "choose_offset",
            "lon": "longitude", "lat": "latitude"}
_FORECAST_KEYS = ("on", "at", "forecast_tz", "forecast_offset", "forecast_choose_offset")


def _birth_request(row: Mapping[str, Any], index: int, settings: Mapping[str, Any]) -> Dict[str, Any]:
    """A row as natal()'s keywords; also veldachart batch's CSV columns, where empty is absent."""
    kw: Dict[str, Any] = {}
    answers: List[str] = []
    for key, value in row.items():
        if value is None or value == "":
            continue
        key = _COLUMNS.get(key, key)
        if key == "answer":
            answers.append(value)
        else:
            kw[key] = value
    if answers:
        kw["answers"] = answers
    for key, value in settings.items():
        kw.setdefault(key, value)
    kw.setdefault("person", index)
    forecast = {k: kw.pop(k) for k in _FORECAST_KEYS if k in kw}
    missing = [k for k in ("date", "time", "sex") if k not in kw]
    if missing:
        raise RefusedError(missing[0], f"--{missing[0]}: the row has no {missing[0]}", argument=missing[0])
    r = request(kw.pop("date"), kw.pop("time"), **kw)
    if "on" in forecast:
        _forecast_moment(r, forecast["on"], forecast.get("at"), forecast.get("forecast_tz"),
                         forecast.get("forecast_offset"), kw.get("tz"), forecast.get("forecast_choose_offset"))
    return r


def batch(births: Any, *, threads: Optional[int] = None, start: int = 1, **settings: Any) -> List[Result]:
    """The charts of many births, computed on `threads` native threads with the GIL released.

    births: a list of dicts of natal()'s keywords (a forecast adds on, at, forecast_tz or
    forecast_offset, forecast_choose_offset), or a pandas DataFrame with those columns
    (veldachart batch's CSV column names are taken too; an empty or missing cell is absent). A birth without a person number is
    numbered by its place, from `start`. settings (method, rat, ...) apply to every row that does
    not give its own. Returns, in order, a Chart or the VeldaError that refused the birth."""
    rows = _rows(births)
    results: List[Optional[Result]] = [None] * len(rows)
    requests: List[Dict[str, Any]] = []
    places: List[int] = []
    for i, row in enumerate(rows):
        try:
            requests.append(_birth_request(row, start + i, settings))
            places.append(i)
        except VeldaError as e:
            results[i] = e
    done = _native.batch(requests, threads or min(8, os.cpu_count() or 1), True)
    for i, out in zip(places, done):
        results[i] = Chart(out[0], out[1]) if len(out) == 2 else failure(*out)
    return results  # type: ignore[return-value]


def style_sheet() -> str:
    """The pictures' style sheet on its own, for a page that shows several."""
    return _native.style_sheet()
