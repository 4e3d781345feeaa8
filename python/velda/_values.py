"""Birth values as a Python caller gives them (dates, times, numbers) or as the command line reads
them (ISO and +H:MM texts), checked as strictly as veldachart checks its options, with its words."""
from __future__ import annotations

import datetime as _dt
import math
from typing import Any, Dict, Iterable, Mapping, Optional, Tuple, Union

from ._errors import RefusedError

DateLike = Union[_dt.date, str]
TimeLike = Union[_dt.time, str]
OffsetLike = Union[int, _dt.timedelta, str]
AngleLike = Union[float, int, str]
Answers = Union[Mapping[int, Union[bool, str]], Iterable[str], None]


def _utf8_length(raw: bytes, i: int) -> int:
    """The length of the UTF-8 character at i, or 0 where the bytes are not one."""
    for n in (1, 2, 3, 4):
        try:
            raw[i:i + n].decode("utf-8")
            return n
        except UnicodeDecodeError as e:
            if e.reason != "unexpected end of data":
                return 0
    return 0


def raw_bytes(value: str) -> bytes:
    """The bytes of a text: those a file name or a CSV cell kept as they were (surrogateescape)
    are bytes again, another lone surrogate its three bytes, which no UTF-8 reader takes."""
    try:
        return value.encode("utf-8")
    except UnicodeEncodeError:
        return b"".join(bytes([ord(c) - 0xDC00]) if 0xDC80 <= ord(c) <= 0xDCFF else c.encode("utf-8", "surrogatepass")
                        for c in value)


def _shown(value: str) -> str:
    """A value as a message shows it: control bytes and bytes that are not UTF-8 text spelt out
    as \\xNN, a long value cut at a character."""
    raw = raw_bytes(value)

    def spell(b: bytes) -> str:
        out, i = [], 0
        while i < len(b):
            n = _utf8_length(b, i)
            if n == 0 or b[i] < 0x20 or b[i] == 0x7F:
                out.append("\\x%02X" % b[i])
                i += 1
            else:
                out.append(b[i:i + n].decode("utf-8"))
                i += n
        return "".join(out)

    if len(raw) <= 64:
        return '"' + spell(raw) + '"'
    cut = 48
    while cut > 0 and (raw[cut] & 0xC0) == 0x80:
        cut -= 1
    return '"' + spell(raw[:cut]) + '\u2026" (' + str(len(raw)) + " bytes)"


# A forecast's moment is refused in its own keywords' words; each keyword has one field word, the
# chart library's.
FORECAST_WORDS = {"on": ("--forecast-date", "forecast_date"), "at": ("--forecast-time", "forecast_time")}


def refuse(option: str, value: str, form: str, argument: Optional[str]) -> RefusedError:
    if argument in FORECAST_WORDS:
        option, field = argument, FORECAST_WORDS[argument][1]
    else:
        field = option[2:].replace("-", "_")
    return RefusedError(field, f"{option}: {_shown(value)} is not accepted; expected {form}", argument=argument)


def _digits(s: str, most: int) -> Optional[int]:
    if not s or len(s) > most or not all("0" <= c <= "9" for c in s):
        return None
    return int(s)


def _days_in_month(y: int, m: int) -> int:
    if m == 2:
        return 29 if (y % 4 == 0 and y % 100 != 0) or y % 400 == 0 else 28
    return 30 if m in (4, 6, 9, 11) else 31


def _text_of(value: Any) -> str:
    return value.isoformat(sep=" ") if isinstance(value, _dt.datetime) else value.isoformat()


def _naive(value: Any, option: str, argument: str, clock: str) -> None:
    """A date or time with a zone of its own is refused: the clock is the one another keyword
    names, and reading the value on it would move the moment by the difference unseen."""
    if getattr(value, "tzinfo", None) is not None:
        raise refuse(option, _text_of(value), f"a value without a zone of its own: the clock is the one {clock} gives",
                     argument)


def date_of(value: DateLike, option: str = "--date", argument: str = "date", clock: str = "tz, offset or zone_code"
            ) -> Tuple[int, int, int]:
    if isinstance(value, _dt.datetime):
        _naive(value, option, argument, clock)
        value = value.date()
    if isinstance(value, _dt.date):
        return value.year, value.month, value.day
    s = str(value)
    if len(s) == 10 and s[4] == "-" and s[7] == "-":
        y, m, d = _digits(s[:4], 4), _digits(s[5:7], 2), _digits(s[8:], 2)
        if y is not None and m is not None and d is not None and 1 <= m <= 12 and 1 <= d <= _days_in_month(y, m):
            return y, m, d
    raise refuse(option, s, "a calendar date YYYY-MM-DD", argument)


_TIME_FORM = "HH:MM, 00:00 to 23:59"


def time_of(value: TimeLike, option: str = "--time", argument: str = "time", clock: str = "tz, offset or zone_code"
            ) -> Tuple[int, int]:
    """Hours and minutes of "14:30", a time or a datetime's time; seconds are refused, not cut."""
    if isinstance(value, (_dt.time, _dt.datetime)):
        _naive(value, option, argument, clock)
        if value.second or value.microsecond:
            raise refuse(option, _text_of(value), _TIME_FORM + " (whole minutes: seconds are not cut off)",
                         argument)
        return value.hour, value.minute
    s = str(value)
    colon = s.find(":")
    if colon >= 0 and len(s) - colon - 1 == 2:
        h, m = _digits(s[:colon], 2), _digits(s[colon + 1:], 2)
        if h is not None and m is not None and h <= 23 and m <= 59:
            return h, m
    raise refuse(option, s, _TIME_FORM, argument)


def moment_of(date: DateLike, time: Optional[TimeLike], options: Tuple[str, str], arguments: Tuple[str, str],
              clock: str, default: str = "12:00") -> Tuple[int, int, int, int, int]:
    """A date and a time given apart. A datetime as the date carries its time: without a time it
    is the moment's, and a time given beside it must be the same unless the datetime's is 00:00
    (a date made a datetime). A datetime as the time must fall on the date."""
    day = date_of(date, options[0], arguments[0], clock)
    if time is None:
        time = _dt.time(date.hour, date.minute, date.second, date.microsecond) if isinstance(date, _dt.datetime) else default
    hm = time_of(time, options[1], arguments[1], clock)
    if isinstance(time, _dt.datetime) and (time.year, time.month, time.day) != day:
        raise refuse(options[1], _text_of(time), f"a time, or a datetime on the date given ({_iso(day)})",
                     arguments[1])
    if isinstance(date, _dt.datetime) and date.time() != _dt.time() and (date.hour, date.minute) != hm:
        raise refuse(options[0], _text_of(date), f"a date, or a datetime at the time given ({hm[0]:02d}:{hm[1]:02d})",
                     arguments[0])
    return (*day, *hm)


def _iso(day: Tuple[int, int, int]) -> str:
    return "%04d-%02d-%02d" % day


def offset_of(value: OffsetLike, option: str, form: str, argument: str) -> int:
    """Minutes east of UTC (Paris in winter +60)."""
    if isinstance(value, _dt.timedelta):
        minutes = value.total_seconds() / 60
        if minutes != int(minutes) or abs(minutes) > 15 * 60:
            raise refuse(option, str(value), form, argument)
        return int(minutes)
    if isinstance(value, int) and not isinstance(value, bool):
        if abs(value) > 15 * 60:
            raise refuse(option, str(value), form, argument)
        return value
    s = str(value)
    if len(s) >= 2 and s[0] in "+-":
        hours, _, minutes = s[1:].partition(":")
        h = _digits(hours, 2)
        # Whole hours alone ("+8"), or two digits of minutes ("+5:30"; "+1:5" is no offset).
        m = (_digits(minutes, 2) if len(minutes) == 2 else None) if ":" in s else 0
        if h is not None and m is not None and m <= 59 and h * 60 + m <= 15 * 60:
            return -(h * 60 + m) if s[0] == "-" else h * 60 + m
    raise refuse(option, s, form, argument)


def angle_of(value: AngleLike, letters: str, most: int, option: str, form: str, argument: str) -> Tuple[int, int, str]:
    """Degrees, minutes and letter ('O' for west) from "2E20" or from signed decimal degrees."""
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        if abs(value) > most + 1 or not math.isfinite(value):
            raise refuse(option, str(value), form, argument)
        whole = round(abs(value) * 60)
        d, m = divmod(whole, 60)
        letter = letters[0] if value >= 0 else letters[1]
        if d < most or (d == most and m == 0):
            return d, m, "O" if letter == "W" else letter
        raise refuse(option, str(value), form, argument)
    s = str(value)
    at = next((i for i, c in enumerate(s) if c in letters), -1)
    if at > 0:
        d = _digits(s[:at], 3)
        m = _digits(s[at + 1:], 2) if at + 1 < len(s) else 0
        if d is not None and m is not None and m <= 59 and d <= most and not (d == most and m > 0):
            return d, m, "O" if s[at] == "W" else s[at]
    raise refuse(option, s, form, argument)


def sex_of(value: Any) -> int:
    s = str(value)
    if s in ("m", "M") or s.lower() == "male":
        return 0
    if s in ("f", "F") or s.lower() == "female":
        return 1
    raise refuse("--sex", s, "m or f", "sex")


def person_of(value: Union[int, str]) -> int:
    s = str(value)
    form = "a person number from 0 to 2147483647, digits only, without a sign or leading zeros"
    if not s or len(s) > 10 or not s.isdigit() or not s.isascii() or (len(s) > 1 and s[0] == "0") or int(s) > 2147483647:
        raise refuse("--person", s, form, "person")
    return int(s)


def zone_code_of(value: Union[int, str]) -> int:
    """Digits; whether the library has the code is its own check, in the same words."""
    s = str(value)
    if s.isascii() and s.isdigit() and len(s) <= 9:
        return int(s)
    raise refuse("--zone-code", s, "a zone code of the library (veldachart zones)", "zone_code")


_ANSWER_FORM = "N=yes or N=no (y, n, oui, o, non, in any case)"


def _reply(value: Union[bool, str], text: str) -> int:
    if value is True:
        return 1
    if value is False:
        return 2
    v = str(value).lower()
    if v in ("yes", "y", "oui", "o"):
        return 1
    if v in ("no", "n", "non"):
        return 2
    raise refuse("--answer", text, _ANSWER_FORM, "answers")


def answers_of(value: Answers) -> Dict[int, int]:
    """{question: 1 yes or 2 no} from {3: True} / {3: "yes"} or the command line's "3=yes"."""
    if value is None:
        return {}
    pairs = []
    if isinstance(value, Mapping):
        for q, a in value.items():
            pairs.append((str(q), a, f"{q}={a}"))
    else:
        for text in value:
            number, _, reply = str(text).partition("=")
            pairs.append((number, reply, str(text)))
    out: Dict[int, int] = {}
    for number, reply, text in pairs:
        q = _digits(number, 2)
        if not q:
            raise refuse("--answer", text, _ANSWER_FORM, "answers")
        r = _reply(reply, text)
        if out.get(q, r) != r:
            raise RefusedError("answer", f"--answer: question {q} is answered both yes and no", argument="answers")
        out[q] = r
    return out


_SETTINGS = {
    "method": ("--method", {"1": 1, "2": 2, "3": 3}, "1, 2 or 3"),
    "rat": ("--rat", {"0": 1, "23": 0}, "0 (the Rat from 0:00) or 23 (from 23:00)"),
    "system": ("--system", {"PEKIN": "PEKIN", "HANOI": "HANOI"}, "PEKIN or HANOI"),
    "longevity": ("--longevity", {"1": 1, "2": 2}, "1 (by the bureau) or 2 (by sex and stem)"),
    "lang": ("--lang", {"en": 1, "fr": 33}, "en or fr"),
}
_SETTING_KEYS = {"method": "method", "rat": "rat_midnight", "system": "system", "longevity": "longevity",
                 "lang": "language"}


def settings_of(given: Mapping[str, Any]) -> Dict[str, Any]:
    out: Dict[str, Any] = {}
    for name, (option, table, form) in _SETTINGS.items():
        value = given.get(name)
        if value is None:
            continue
        if str(value) not in table:
            raise refuse(option, str(value), form, name)
        out[_SETTING_KEYS[name]] = table[str(value)]
    return out
