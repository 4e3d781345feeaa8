#!/usr/bin/env python3
"""Holds the zone rules of the library against the tz database.

For every zone code of tests/data/tz-zones.tsv and every year from the code's first year (its
own, else the first year asked for) to the last, it asks the library (through velda_zone_offsets)
for the offset at noon on the 1st and the 15th of each month, and at every half hour from two
hours before to two hours after each change of the offset, the database's changes and the
library's own. The database is read through Python's zoneinfo. Where the library asks one of its
questions and the zone file gives the answer that matches the place, the question is answered as
a host would answer it; a question without an answer is a difference.

A local clock time that the database gives two offsets (the repeated hour of an autumn change)
accepts either; a time that never showed on the clocks (the skipped hour of a spring change)
accepts the offsets on both sides of it.

Every differing time is printed. The run fails unless each one is covered by a row of the table
of kept conventions in docs/departures.md.

Exit status: 0 every difference kept, 1 a difference not kept, 2 bad input, 77 skipped (no tz
database, or none of the codes is served yet).
"""

import argparse
import dataclasses
import datetime as dt
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SKIP = 77
UTC = dt.timezone.utc
HALF_HOUR = dt.timedelta(minutes=30)
SAMPLES_AROUND = range(-4, 5)  # half hours either side of a change: two hours

try:
    import zoneinfo
except ImportError:  # Python before 3.9
    zoneinfo = None


# ------------------------------------------------------------------------------------------------
# The zone map: code, the tz zones of its place, a longitude.


@dataclasses.dataclass
class Place:
    code: int
    zones: list
    lng_degrees: int
    lng_minutes: int
    lng_letter: str
    first_year: int = None  # None: the first year asked for
    answers: dict = dataclasses.field(default_factory=dict)  # question -> "O" or "N"


def read_places(path):
    """Lines 'code [from=YYYY] [qN=O|N ...] zone... longitude', longitude like 2E20."""
    places = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            m = re.fullmatch(r"(\d+)([EO])(\d\d)", fields[-1]) if len(fields) >= 3 else None
            if m is None or not fields[0].isdigit():
                raise ValueError(f"{path}:{number}: expected 'code zone... longitude like 2E20'")
            place = Place(int(fields[0]), [], int(m.group(1)), int(m.group(3)), m.group(2))
            for field in fields[1:-1]:
                if (o := re.fullmatch(r"from=(\d{4})", field)) is not None:
                    place.first_year = int(o.group(1))
                elif (o := re.fullmatch(r"q(\d)=([ON])", field)) is not None:
                    place.answers[int(o.group(1))] = o.group(2)
                elif "=" in field:
                    raise ValueError(f"{path}:{number}: not 'from=YYYY' nor 'qN=O' or 'qN=N': {field!r}")
                else:
                    place.zones.append(field)
            if not place.zones:
                raise ValueError(f"{path}:{number}: no zone")
            places.append(place)
    return places


# ------------------------------------------------------------------------------------------------
# The database's side.


@dataclasses.dataclass
class Change:
    utc: dt.datetime  # first instant of the new offset
    before: dt.timedelta
    after: dt.timedelta
    wall_before: dt.datetime  # the local clock just before and at the change
    wall_after: dt.datetime

    @property
    def summer_on(self):
        return self.after > self.before


def database_changes(zone, first_year, last_year):
    """The instants at which the zone's offset to universal time changes, found by a daily walk
    and a bisection to the second."""
    z = zoneinfo.ZoneInfo(zone)
    t = dt.datetime(first_year, 1, 1, tzinfo=UTC)
    end = dt.datetime(last_year + 1, 1, 2, tzinfo=UTC)
    day = dt.timedelta(days=1)
    offset = t.astimezone(z).utcoffset()
    changes = []
    while t < end:
        n = t + day
        o = n.astimezone(z).utcoffset()
        if o != offset:
            lo, hi = t, n
            while hi - lo > dt.timedelta(seconds=1):
                mid = lo + (hi - lo) / 2
                mid = mid.replace(microsecond=0)
                if mid.astimezone(z).utcoffset() == offset:
                    lo = mid
                else:
                    hi = mid
            changes.append(Change(hi, offset, o, (hi + offset).replace(tzinfo=None), (hi + o).replace(tzinfo=None)))
            offset = o
        t = n
    return [c for c in changes if first_year <= c.wall_after.year <= last_year]


def database_version(tzpath=None):
    """The version the zone files name in their own text form's first line ('# version 2026f'),
    from the first directory of the search path that has one; None when none does."""
    for d in (tzpath if tzpath is not None else zoneinfo.TZPATH):
        try:
            with open(os.path.join(d, "tzdata.zi"), encoding="utf-8") as f:
                m = re.fullmatch(r"#\s*version\s+(\S+)\s*", f.readline())
        except OSError:
            continue
        if m:
            return m.group(1)
    return None


def database_offsets(z, wall):
    """The offsets the database admits for a local clock time: one, or two around a change."""
    return {wall.replace(tzinfo=z, fold=0).utcoffset(), wall.replace(tzinfo=z, fold=1).utcoffset()}


# ------------------------------------------------------------------------------------------------
# The library's side.


@dataclasses.dataclass(frozen=True)
class Answer:
    result: int
    zone: int
    hours: int
    minutes: int
    question: int

    @property
    def offset(self):
        """As the database writes it: local time minus universal time."""
        return -dt.timedelta(minutes=self.hours * 60 + self.minutes)

    def text(self):
        if self.result != 0:
            return f"question {self.question}"
        total = self.hours * 60 + self.minutes
        sign = "-" if total < 0 else "+"
        return f"{sign}{abs(total) // 60}:{abs(total) % 60:02d}"


def parse_answer(fields):
    return Answer(*(int(x) for x in fields))


class LibraryTool:
    """velda_zone_offsets, run as a child process."""

    def __init__(self, path):
        self.path = path

    def _ask(self, place, walls, replies):
        lines = "".join(
            f"{place.code} {w.year} {w.month} {w.day} {w.hour} {w.minute} "
            f"{place.lng_degrees} {place.lng_minutes} {place.lng_letter}{reply}\n"
            for w, reply in zip(walls, replies)
        )
        out = subprocess.run([self.path], input=lines, capture_output=True, text=True, check=True).stdout
        answers = [parse_answer(line.split()) for line in out.splitlines()]
        if len(answers) != len(walls):
            raise RuntimeError(f"{self.path}: {len(answers)} answers to {len(walls)} queries")
        return answers

    def offsets(self, place, walls):
        """As a host calls: a question the place has an answer for is answered, and asked again."""
        answers = self._ask(place, walls, [""] * len(walls))
        again = [i for i, a in enumerate(answers) if a.result == 1 and a.question in place.answers]
        if again:
            replies = [f" {answers[i].question} {place.answers[answers[i].question]}" for i in again]
            for i, a in zip(again, self._ask(place, [walls[i] for i in again], replies)):
                answers[i] = a
        return answers

    def changes(self, place, first_year, last_year):
        args = [self.path, "--changes", str(place.code), str(first_year), str(last_year),
                str(place.lng_degrees), str(place.lng_minutes), place.lng_letter]
        args += [f"{q}={r}" for q, r in sorted(place.answers.items())]
        out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
        found = []
        for line in out.splitlines():
            f = line.split()
            found.append(dt.datetime(int(f[0]), int(f[1]), int(f[2]), int(f[3])))
        return found


# ------------------------------------------------------------------------------------------------
# The kept conventions, read from docs/departures.md.

DASH = r"\s*[-–]\s*"


def parse_number_list(text):
    """'1, 4, 5, 9–12' -> [1, 4, 5, 9, 10, 11, 12]"""
    out = []
    for part in text.split(","):
        part = part.strip()
        m = re.fullmatch(r"(\d+)(?:" + DASH + r"(\d+))?", part)
        if m is None:
            raise ValueError(f"not a number or a range: {part!r}")
        lo = int(m.group(1))
        hi = int(m.group(2) or lo)
        if hi < lo:
            raise ValueError(f"reversed range: {part!r}")
        out.extend(range(lo, hi + 1))
    return out


def parse_wall(text):
    return dt.datetime.strptime(text.strip(), "%Y-%m-%d %H:%M")


@dataclasses.dataclass
class Kept:
    line: int
    codes: set
    zones: set  # empty: any zone of the code
    years: set
    summer_on: bool = None  # change rows: the direction of the database's change
    within: dt.timedelta = None
    window: tuple = None  # dated rows: local clock times [from, to)
    yearly: tuple = None  # yearly rows: (month, day, hour, minute) [from, to) in each of the years
    used: int = 0

    def covers(self, code, zone, wall, answer, changes):
        if code not in self.codes or (self.zones and zone not in self.zones):
            return False
        if self.window is not None:
            return self.window[0] <= wall < self.window[1]
        if self.yearly is not None:
            moment = (wall.month, wall.day, wall.hour, wall.minute)
            return wall.year in self.years and self.yearly[0] <= moment < self.yearly[1]
        for c in changes:
            if c.summer_on != self.summer_on or c.wall_after.year not in self.years:
                continue
            lo = min(c.wall_before, c.wall_after) - self.within
            hi = max(c.wall_before, c.wall_after) + self.within
            if lo <= wall < hi and answer.result == 0 and answer.offset in (c.before, c.after):
                return True
        return False


KEPT_HEADING = "### Kept conventions"


def parse_within(text):
    m = re.fullmatch(r"(\d+)\s*(h|d|w)", text.strip())
    if m is None:
        raise ValueError(f"not a span like '1 h', '3 d' or '2 w': {text!r}")
    n = int(m.group(1))
    return {"h": dt.timedelta(hours=n), "d": dt.timedelta(days=n), "w": dt.timedelta(weeks=n)}[m.group(2)]


def read_kept(readme):
    """The rows of the kept-conventions table: | Codes | Years | Window | ... |

    Codes: '1, 4, 5, 7, 9–12', optionally followed by tz zones in parentheses.
    Window: 'summer on within 1 h' / 'summer off within 2 w' (the library changes within that
    span of the database's change of that direction in those years, to one of the offsets on
    either side of it), 'YYYY-MM-DD HH:MM – YYYY-MM-DD HH:MM' (local clock time, end excluded),
    or 'each year MM-DD HH:MM – MM-DD HH:MM' (the same window in each of the years).
    """
    with open(readme, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = next(i for i, l in enumerate(lines) if l.strip() == KEPT_HEADING)
    except StopIteration:
        raise ValueError(f"{readme}: no heading '{KEPT_HEADING}'")
    rows = []
    in_table = False
    for i in range(start + 1, len(lines)):
        l = lines[i].strip()
        if l.startswith("#"):
            break
        if not l.startswith("|"):
            if in_table:
                break
            continue
        in_table = True
        cells = [c.strip() for c in l.strip("|").split("|")]
        if cells[0] == "Codes" or set(cells[0]) <= set("-: "):
            continue
        if len(cells) < 3:
            raise ValueError(f"{readme}:{i + 1}: a row needs codes, years and a window")
        where = f"{readme}:{i + 1}"
        try:
            m = re.fullmatch(r"([\d,\s–-]+?)\s*(?:\(([^)]*)\))?", cells[0])
            if m is None:
                raise ValueError(f"codes: {cells[0]!r}")
            codes = set(parse_number_list(m.group(1)))
            zones = {z.strip() for z in m.group(2).split(",")} if m.group(2) else set()
            years = set(parse_number_list(cells[1]))
            window = cells[2].replace("`", "")
            k = Kept(i + 1, codes, zones, years)
            m = re.fullmatch(r"summer (on|off) within (.+)", window)
            if m:
                k.summer_on = m.group(1) == "on"
                k.within = parse_within(m.group(2))
            elif window.startswith("each year "):
                m = re.fullmatch(r"each year (\d\d)-(\d\d) (\d\d):(\d\d)" + DASH + r"(\d\d)-(\d\d) (\d\d):(\d\d)",
                                 window)
                if m is None:
                    raise ValueError(f"window: {cells[2]!r}")
                v = [int(x) for x in m.groups()]
                k.yearly = (tuple(v[:4]), tuple(v[4:]))
                for month, day, hour, minute in k.yearly:
                    dt.datetime(2000, month, day, hour, minute)  # a date of a leap year, or ValueError
                if k.yearly[1] <= k.yearly[0]:
                    raise ValueError(f"window reversed: {cells[2]!r}")
            else:
                m = re.fullmatch(r"(\d{4}-\d\d-\d\d \d\d:\d\d)" + DASH + r"(\d{4}-\d\d-\d\d \d\d:\d\d)", window)
                if m is None:
                    raise ValueError(f"window: {cells[2]!r}")
                k.window = (parse_wall(m.group(1)), parse_wall(m.group(2)))
                if k.window[1] <= k.window[0] or k.window[0].year not in years:
                    raise ValueError(f"window outside its years or reversed: {cells[2]!r}")
        except ValueError as e:
            raise ValueError(f"{where}: {e}")
        rows.append(k)
    return rows


# ------------------------------------------------------------------------------------------------
# The comparison.


@dataclasses.dataclass
class Difference:
    code: int
    zone: str
    wall: dt.datetime
    library: Answer
    database: set
    kept_by: Kept = None

    def text(self):
        db = " or ".join(sorted(format_offset(o) for o in self.database))
        why = f"kept (departures line {self.kept_by.line})" if self.kept_by else "NOT KEPT"
        return (f"code {self.code} {self.zone} {self.wall:%Y-%m-%d %H:%M} local: "
                f"library UT = local {self.library.text()}, database UT = local {db}: {why}")


def format_offset(o):
    """A database offset (local minus universal) in the library's sign: universal minus local."""
    minutes = -int(o.total_seconds()) // 60
    sign = "-" if minutes < 0 else "+"
    return f"{sign}{abs(minutes) // 60}:{abs(minutes) % 60:02d}"


def sample_walls(z, db_changes, library_changes, first_year, last_year):
    walls = set()
    for y in range(first_year, last_year + 1):
        for m in range(1, 13):
            walls.add(dt.datetime(y, m, 1, 12))
            walls.add(dt.datetime(y, m, 15, 12))
    for c in db_changes:
        for k in SAMPLES_AROUND:
            walls.add((c.utc + k * HALF_HOUR).astimezone(z).replace(tzinfo=None))
    for w in library_changes:
        for k in SAMPLES_AROUND:
            walls.add(w + k * HALF_HOUR)
    return sorted(w for w in walls if first_year <= w.year <= last_year)


def compare_place(library, place, first_year, last_year, kept, library_changes, out):
    """The differences of one code against each of its zones, or None when it is not served."""
    probe = library.offsets(place, [dt.datetime(first_year, 7, 1, 12)])[0]
    if probe.zone == -1:
        return None
    differences = []
    for zone in place.zones:
        z = zoneinfo.ZoneInfo(zone)
        changes = database_changes(zone, first_year, last_year)
        walls = sample_walls(z, changes, library_changes, first_year, last_year)
        answers = library.offsets(place, walls)
        for wall, answer in zip(walls, answers):
            admitted = database_offsets(z, wall)
            if answer.result == 0 and answer.offset in admitted:
                continue
            d = Difference(place.code, zone, wall, answer, admitted)
            for k in kept:
                if k.covers(place.code, zone, wall, answer, changes):
                    d.kept_by = k
                    k.used += 1
                    break
            differences.append(d)
        out.write(f"code {place.code} against {zone}: {len(walls)} local times, "
                  f"{sum(1 for d in differences if d.zone == zone)} differences\n")
    return differences


# Codes served by local mean time alone, held against the rule itself: minutes of arc / 15,
# truncated, west positive (at 0, 15 and 180 degrees, and places between with minutes of arc).
MEAN_TIME_CODES = range(1551, 1600)
MEAN_TIME_LONGITUDES = [(0, 0, "E"), (2, 20, "E"), (15, 0, "E"), (15, 15, "E"), (73, 34, "O"), (123, 7, "O"),
                        (180, 0, "O")]


def mean_time_minutes(degrees, minutes, letter):
    m = (degrees * 60 + minutes) // 15
    return m if letter != "E" else -m


def compare_mean_time(library, out, years=(1850, 1950, 2026)):
    """The differences of the local-mean-time codes from the rule, as texts."""
    differences = []
    walls = [dt.datetime(y, m, 15, h) for y in years for m in (1, 7) for h in (0, 12)]
    for code in MEAN_TIME_CODES:
        for d, mi, letter in MEAN_TIME_LONGITUDES:
            place = Place(code, [], d, mi, letter)
            for wall, a in zip(walls, library.offsets(place, walls)):
                want = mean_time_minutes(d, mi, letter)
                if a.result != 0 or a.zone != code or a.hours * 60 + a.minutes != want:
                    differences.append(f"code {code} at {d}{letter}{mi:02d} {wall:%Y-%m-%d %H:%M}: library "
                                       f"{a.text()}, local mean time {want:+d} min: NOT KEPT")
    out.write(f"codes {MEAN_TIME_CODES.start}-{MEAN_TIME_CODES.stop - 1} against local mean time: "
              f"{len(MEAN_TIME_CODES) * len(MEAN_TIME_LONGITUDES) * len(walls)} local times, "
              f"{len(differences)} differences\n")
    return differences


def run(library, places, kept, first_year, last_year, out, own_first_years=True, mean_time=False):
    """first_year: for the places without a first year of their own, or for every place when
    own_first_years is false."""
    def first_of(p):
        return p.first_year if own_first_years and p.first_year is not None else first_year

    with ThreadPoolExecutor(max_workers=max(1, min(len(places), os.cpu_count() or 1, 6))) as pool:
        library_changes = list(pool.map(lambda p: library.changes(p, first_of(p), last_year), places))
    served = 0
    differences = []
    for place, lib_changes in zip(places, library_changes):
        found = compare_place(library, place, first_of(place), last_year, kept, lib_changes, out)
        if found is None:
            out.write(f"code {place.code}: no rule set serves it yet, not compared\n")
            continue
        served += 1
        differences.extend(found)
    for d in differences:
        out.write(d.text() + "\n")
    for k in kept:
        if k.used == 0:
            out.write(f"note: departures line {k.line} covers no difference of this run\n")
    not_kept = [d for d in differences if d.kept_by is None]
    mean_time_faults = compare_mean_time(library, out) if mean_time and served else []
    for t in mean_time_faults:
        out.write(t + "\n")
    out.write(f"{served} codes compared, {len(differences)} differences, "
              f"{len(not_kept) + len(mean_time_faults)} not kept\n")
    if served == 0:
        return SKIP
    return 1 if not_kept or mean_time_faults else 0


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tool", required=True, help="path of velda_zone_offsets")
    ap.add_argument("--zones", default=os.path.join(here, "data", "tz-zones.tsv"))
    ap.add_argument("--kept", default=os.path.join(here, "..", "docs", "departures.md"))
    ap.add_argument("--from-year", type=int,
                    help="first year for every code (default: each code's own, else 1950)")
    ap.add_argument("--to-year", type=int, default=2030)
    ap.add_argument("--codes", help="only these codes, e.g. '1, 201-208'")
    args = ap.parse_args(argv)

    if zoneinfo is None:
        print("Python has no zoneinfo: comparison skipped")
        return SKIP
    try:
        places = read_places(args.zones)
        kept = read_kept(args.kept)
        if args.codes:
            wanted = set(parse_number_list(args.codes))
            places = [p for p in places if p.code in wanted]
        for p in places:
            for zone in p.zones:
                zoneinfo.ZoneInfo(zone)
    except zoneinfo.ZoneInfoNotFoundError as e:
        print(f"the tz database lacks a zone ({e}): comparison skipped")
        return SKIP
    except (OSError, ValueError) as e:
        print(e, file=sys.stderr)
        return 2
    first = 1950 if args.from_year is None else args.from_year
    version = database_version()
    print(f"tz database {version or '(version not named)'}, read through Python's zoneinfo from "
          f"{os.pathsep.join(zoneinfo.TZPATH)}", flush=True)
    return run(LibraryTool(args.tool), places, kept, first, args.to_year, sys.stdout,
               own_first_years=args.from_year is None, mean_time=not args.codes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
