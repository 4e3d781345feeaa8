#!/usr/bin/env python3
"""Checks of tz_compare.py itself, with stand-in libraries made from the tz database and a
seeded fault: that a slip is found and printed, that a kept row covers exactly what it says,
and that the repeated hour of an autumn change accepts either offset."""

import datetime as dt
import io
import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tz_compare  # noqa: E402

try:
    import zoneinfo
    zoneinfo.ZoneInfo("Europe/Paris")
    HAVE_TZ = True
except Exception:  # no zoneinfo, or no database
    HAVE_TZ = False

PARIS = tz_compare.Place(1, ["Europe/Paris"], 2, 20, "E")
FIRST, LAST = 1995, 1997


class StandIn:
    """A library that answers what the database says (the first offset of a repeated hour, the
    offset before a skipped one), except where `fault` returns offset hours of its own."""

    def __init__(self, fault=None, served=True):
        self.z = zoneinfo.ZoneInfo("Europe/Paris")
        self.fault = fault or (lambda wall: None)
        self.served = served

    def answer(self, wall):
        if not self.served:
            return tz_compare.Answer(0, -1, 0, 0, 0)
        hours = self.fault(wall)
        if hours is None:
            hours = -int(wall.replace(tzinfo=self.z, fold=0).utcoffset().total_seconds()) // 3600
        return tz_compare.Answer(0, PARIS.code, hours, 0, 0)

    def offsets(self, place, walls):
        return [self.answer(w) for w in walls]

    def changes(self, place, first_year, last_year):
        found = []
        w = dt.datetime(first_year, 1, 1)
        before = self.answer(w)
        while w.year <= last_year:
            w += dt.timedelta(hours=1)
            now = self.answer(w)
            if now != before:
                found.append(w)
            before = now
        return found


def readme_with(rows):
    text = textwrap.dedent("""\
        # Departures from the text
        ## Civil time
        ### Kept conventions

        | Codes | Years | Window | The tz database | Why kept |
        |---|---|---|---|---|
        """) + "".join(f"| {r} | instant | reason |\n" for r in rows) + "\n## Layout\n"
    f = tempfile.NamedTemporaryFile("w", suffix=".md", delete=False, encoding="utf-8")
    f.write(text)
    f.close()
    return f.name


def compare(library, rows):
    path = readme_with(rows)
    try:
        kept = tz_compare.read_kept(path)
    finally:
        os.unlink(path)
    out = io.StringIO()
    status = tz_compare.run(library, [PARIS], kept, FIRST, LAST, out)
    return status, out.getvalue()


# 1996 in Paris: summer time from 31 March 01:00 UTC (2:00 -> 3:00) to 27 October 01:00 UTC
# (3:00 -> 2:00).
def ends_a_week_late(wall):
    if dt.datetime(1996, 10, 27, 3) <= wall < dt.datetime(1996, 11, 3, 3):
        return -2
    return None


def starts_an_hour_early(wall):
    if dt.datetime(1996, 3, 31, 1) <= wall < dt.datetime(1996, 3, 31, 2):
        return -2
    return None


def new_year_on_standard_time(wall):
    # Paris is on standard time at New Year; this library is an hour ahead from 0 h to 2 h.
    if wall.month == 1 and wall.day == 1 and wall.hour < 2:
        return -2
    return None


def standard_in_the_repeated_hour(wall):
    if dt.datetime(1996, 10, 27, 2) <= wall < dt.datetime(1996, 10, 27, 3):
        return -1
    return None


@unittest.skipUnless(HAVE_TZ, "no tz database")
class Comparison(unittest.TestCase):
    def test_verdicts(self):
        week = "1 | 1996 | 1996-10-27 03:00 – 1996-11-03 03:00"
        cases = [
            # (what, fault, kept rows, status, texts that must be printed)
            ("the database itself", None, [], 0, ["0 differences, 0 not kept"]),
            ("a week late, not kept", ends_a_week_late, [], 1,
             ["code 1 Europe/Paris 1996-10-27 03:00 local: library UT = local -2:00, "
              "database UT = local -1:00: NOT KEPT", "1996-11-03 02:30 local"]),
            ("a week late, kept by its window", ends_a_week_late, [week], 0, ["kept (departures line 7)"]),
            ("a week late, a window of another code", ends_a_week_late,
             ["9 | 1996 | 1996-10-27 03:00 – 1996-11-03 03:00"], 1, ["NOT KEPT"]),
            ("a week late, a window one day short", ends_a_week_late,
             ["1 | 1996 | 1996-10-27 03:00 – 1996-11-02 03:00"], 1, ["1996-11-03 01:00 local", "NOT KEPT"]),
            ("a week late is no change hour", ends_a_week_late, ["1 | 1996 | summer off within 1 h"], 1,
             ["NOT KEPT"]),
            ("an hour early, kept", starts_an_hour_early, ["1 | 1995–1997 | summer on within 1 h"], 0,
             ["1996-03-31 01:00 local: library UT = local -2:00, database UT = local -1:00: kept"]),
            ("an hour early, the other direction", starts_an_hour_early,
             ["1 | 1995–1997 | summer off within 1 h"], 1, ["NOT KEPT"]),
            ("an hour early, other years", starts_an_hour_early, ["1 | 1997 | summer on within 1 h"], 1,
             ["NOT KEPT"]),
            ("the repeated hour at standard time", standard_in_the_repeated_hour, [], 0,
             ["0 differences"]),
            ("New Year, kept each year", new_year_on_standard_time,
             ["1 | 1995–1997 | each year 01-01 00:00 – 01-01 02:00"], 0,
             ["1997-01-01 01:30 local: library UT = local -2:00, database UT = local -1:00: kept"]),
            ("New Year, kept in one year only", new_year_on_standard_time,
             ["1 | 1996 | each year 01-01 00:00 – 01-01 02:00"], 1,
             ["1997-01-01 00:00 local", "NOT KEPT"]),
            ("New Year, a window an hour short", new_year_on_standard_time,
             ["1 | 1995–1997 | each year 01-01 00:00 – 01-01 01:00"], 1,
             ["1996-01-01 01:00 local", "NOT KEPT"]),
        ]
        for what, fault, rows, status, texts in cases:
            with self.subTest(what):
                got, out = compare(StandIn(fault), rows)
                self.assertEqual(got, status, out)
                for t in texts:
                    self.assertIn(t, out)

    def test_every_differing_time_is_printed(self):
        _, out = compare(StandIn(ends_a_week_late), [])
        printed = [l for l in out.splitlines() if "NOT KEPT" in l]
        # Around the database's change (01:00 UTC) the samples reach 4:00 local; from 3:00 on
        # they differ (2:00 to 2:59 is the repeated hour, where summer time is right too). Before
        # the library's own change, on 3 November at 3:00, the half hours from 1:00 to 2:30
        # differ; and noon on 1 November.
        expected = ["1996-10-27 03:00", "1996-10-27 03:30", "1996-10-27 04:00",
                    "1996-11-03 01:00", "1996-11-03 01:30", "1996-11-03 02:00", "1996-11-03 02:30",
                    "1996-11-01 12:00"]
        self.assertEqual(sorted(l.split()[3] + " " + l.split()[4] for l in printed), sorted(expected))

    def test_a_code_not_served_is_skipped(self):
        status, out = compare(StandIn(served=False), [])
        self.assertEqual(status, tz_compare.SKIP)
        self.assertIn("code 1: no rule set serves it yet", out)


class DatabaseVersion(unittest.TestCase):
    def test_the_first_directory_that_names_one(self):
        with tempfile.TemporaryDirectory() as none, tempfile.TemporaryDirectory() as other, \
                tempfile.TemporaryDirectory() as named:
            with open(os.path.join(other, "tzdata.zi"), "w", encoding="utf-8") as f:
                f.write("# a comment\n")
            with open(os.path.join(named, "tzdata.zi"), "w", encoding="utf-8") as f:
                f.write("# version 2026f\n# the rules\n")
            self.assertEqual(tz_compare.database_version([none, other, named]), "2026f")
            self.assertIsNone(tz_compare.database_version([none, other]))


class MeanTime(unittest.TestCase):
    def test_the_rule_and_a_slip(self):
        # The text's own examples: 2 20 E is 9 min ahead, 73 34 W 4 h 54 min behind, 15 15 E 61 min.
        self.assertEqual([tz_compare.mean_time_minutes(*x) for x in [(2, 20, "E"), (73, 34, "O"), (15, 15, "E")]],
                         [-9, 294, -61])

        class MeanTimeLibrary:
            def __init__(self, slip_code):
                self.slip_code = slip_code

            def offsets(self, place, walls):
                m = tz_compare.mean_time_minutes(place.lng_degrees, place.lng_minutes, place.lng_letter)
                if place.code == self.slip_code:
                    m += 1
                return [tz_compare.Answer(0, place.code, int(m / 60), m - 60 * int(m / 60), 0) for _ in walls]

        self.assertEqual(tz_compare.compare_mean_time(MeanTimeLibrary(None), io.StringIO()), [])
        slips = tz_compare.compare_mean_time(MeanTimeLibrary(1575), io.StringIO())
        self.assertTrue(slips and all(t.startswith("code 1575 ") for t in slips), slips[:2])


class KeptTable(unittest.TestCase):
    def test_rows(self):
        path = readme_with(["1, 4, 9–11 | 1981–1983, 1999 | summer on within 2 h",
                            "201 (Australia/Sydney, Australia/Melbourne) | 1990 | 1990-03-04 03:00 – 1990-03-18 03:00",
                            "22 | 1975–1976 | each year 01-01 00:00 – 01-01 02:00"])
        try:
            a, b, c = tz_compare.read_kept(path)
        finally:
            os.unlink(path)
        self.assertEqual((a.codes, a.years, a.summer_on, a.within),
                         ({1, 4, 9, 10, 11}, {1981, 1982, 1983, 1999}, True, dt.timedelta(hours=2)))
        self.assertEqual((b.codes, b.zones, b.window),
                         ({201}, {"Australia/Sydney", "Australia/Melbourne"},
                          (dt.datetime(1990, 3, 4, 3), dt.datetime(1990, 3, 18, 3))))
        self.assertEqual((c.codes, c.years, c.yearly), ({22}, {1975, 1976}, ((1, 1, 0, 0), (1, 1, 2, 0))))

    def test_places_read_their_first_year_and_answers(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "zones.tsv")
            with open(path, "w", encoding="utf-8") as f:
                f.write("1\tfrom=1916 q1=N q2=O\tEurope/Paris\t2E20\n2\tEurope/London\t0O07\n")
            paris, london = tz_compare.read_places(path)
            self.assertEqual((paris.first_year, paris.answers, paris.zones), (1916, {1: "N", 2: "O"}, ["Europe/Paris"]))
            self.assertEqual((london.first_year, london.answers), (None, {}))
            for bad in ("1\tfrom=19\tEurope/Paris\t2E20\n", "1\tq1=X\tEurope/Paris\t2E20\n", "1\tfrom=1916\t2E20\n"):
                with open(path, "w", encoding="utf-8") as f:
                    f.write(bad)
                with self.assertRaises(ValueError, msg=bad):
                    tz_compare.read_places(path)

    def test_malformed_rows_name_their_line(self):
        bad = ["x | 1999 | summer on within 1 h",
               "1 | 1999–1998 | summer on within 1 h",
               "1 | 1999 | summer sideways within 1 h",
               "1 | 1999 | summer on within an hour",
               "1 | 1999 | 1999-03-28 03:00 – 1999-03-21 03:00",
               "1 | 1998 | 1999-03-21 03:00 – 1999-03-28 03:00",
               "1 | 1999 | each year 02-30 00:00 – 03-01 00:00",
               "1 | 1999 | each year 01-01 02:00 – 01-01 00:00"]
        for row in bad:
            with self.subTest(row):
                path = readme_with([row])
                try:
                    with self.assertRaisesRegex(ValueError, r":7: "):
                        tz_compare.read_kept(path)
                finally:
                    os.unlink(path)


if __name__ == "__main__":
    if not HAVE_TZ:
        print("no tz database: skipped")
        sys.exit(tz_compare.SKIP)
    unittest.main()
