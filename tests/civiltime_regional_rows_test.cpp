// Summer time of the regional zone codes 1113 to 3009, row by row.
//
// Each row below is a code group's summer-time history written out by hand: the years it takes the
// range's shared table (at 2 h or at 0 h) and the periods of its own. The checks evaluate one code
// of each row in the middle of every period, one minute before and at the start hour, one minute
// before and at the end hour, and in a year the row does not list; the other codes of the row in
// the middle of every period; every code of the range that no row names in the middle of every
// period some row has. The range's shared periods are a row of their own, on a code without
// periods of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "regional_time_support.h"

namespace velda::regional {
namespace {

struct When {
    int month, day, hour;
};

struct Period {
    int year;
    When start, end;
};

struct Span {
    int first, last;
};

struct OwnLine {
    int first, last;
    When start, end;
};

OwnLine whole_years(int first, int last) { return {first, last, {1, 1, 0}, {12, 31, 24}}; }

struct Row {
    std::vector<Span> codes;
    std::vector<Span> table_at_2;  // years of the range's shared table at 2 h (or the table's own hours)
    std::vector<Span> table_at_0;  // years of the shared table at 0 h
    std::vector<OwnLine> own;
};

using TableFn = std::vector<Period> (*)(int year, int hour);
using StandardFn = Offset (*)(int year, int month, int day, int degrees);

struct Range {
    const char* name;
    int lo, hi;                // open bounds of the codes
    std::vector<int> degrees;  // west longitudes, taken in turn by the rows
    StandardFn standard;
    TableFn table;             // nullptr when the range has no shared table
    std::vector<Period> common;
    int common_code;           // a code without periods of its own
    int quiet_first, quiet_last;
    std::vector<Row> rows;
    // From this local moment on, at these longitudes and west of them, the clocks stay on summer
    // time all year (the places that gave up changing them in November 2026).
    Instant summer_kept_from{9999, 1, 1, 0, 0};
    int summer_kept_degrees = 0;
};

constexpr Instant kNovember2026{2026, 11, 1, 2, 0};

bool not_before(const Instant& t, const Instant& m) {
    const int a[] = {t.year, t.month, t.day, t.hour, t.minute}, b[] = {m.year, m.month, m.day, m.hour, m.minute};
    return !std::lexicographical_compare(std::begin(a), std::end(a), std::begin(b), std::end(b));
}

// ---- the periods written as weekday rules ---------------------------------------------------

int nth_sunday(int y, int m, int n) {
    int d = 1;
    while (weekday(y, m, d) != 0) ++d;
    return d + 7 * (n - 1);
}

// The years checked past the last one recorded, where the rule in force goes on.
constexpr int kRuleGoesOnTo = 2030;

// The country's rule: last Sunday of April to last Sunday of October; from 1987 from the first
// Sunday of April; from 2007 second Sunday of March to first Sunday of November; all at 2 h.
std::vector<Period> late_rule(int first, int last) {
    std::vector<Period> out;
    for (int y = first; y <= last; ++y) {
        if (y <= 1986)
            out.push_back({y, {4, last_sunday(y, 4), 2}, {10, last_sunday(y, 10), 2}});
        else if (y <= 2006)
            out.push_back({y, {4, nth_sunday(y, 4, 1), 2}, {10, last_sunday(y, 10), 2}});
        else
            out.push_back({y, {3, nth_sunday(y, 3, 2), 2}, {11, nth_sunday(y, 11, 1), 2}});
    }
    return out;
}

std::vector<Period> war_time(When start_1942) {
    return {{1942, start_1942, {12, 31, 24}},
            {1943, {1, 1, 0}, {12, 31, 24}},
            {1944, {1, 1, 0}, {12, 31, 24}},
            {1945, {1, 1, 0}, {9, 30, 2}}};
}

// Last Sunday of April to last Sunday of end_month, at 2 h.
std::vector<Period> april_to_last_sunday(int first, int last, int end_month) {
    std::vector<Period> out;
    for (int y = first; y <= last; ++y) out.push_back({y, {4, last_sunday(y, 4), 2}, {end_month, last_sunday(y, end_month), 2}});
    return out;
}

std::vector<Period> join(std::vector<std::vector<Period>> parts) {
    std::vector<Period> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Period k1918{1918, {4, 14, 2}, {10, 27, 2}};

// ---- the engine of the checks ---------------------------------------------------------------

int key(int month, int day, int hour) { return (month * 32 + day) * 25 + hour; }

bool inside(const std::vector<Period>& year_periods, const Instant& t) {
    const int k = key(t.month, t.day, t.hour);
    for (const Period& p : year_periods)
        if (key(p.start.month, p.start.day, p.start.hour) <= k && k < key(p.end.month, p.end.day, p.end.hour))
            return true;
    return false;
}

Offset summer(Offset s) { return {s.hours - 1, s.minutes}; }

// The instant at hour h of a day (24 is 0 h of the next day) and the minute before it; nothing
// when it falls outside the year.
bool at_hour(int y, When w, Instant& out) {
    int n = day_of_year(y, w.month, w.day);
    int h = w.hour;
    if (h == 24) {
        ++n;
        h = 0;
    }
    if (n > day_of_year(y, 12, 31)) return false;
    out = from_day_of_year(y, n, h, 0);
    return true;
}

bool minute_before(int y, When w, Instant& out) {
    if (w.hour > 0) {
        out = {y, w.month, w.day, w.hour - 1, 59};
        return true;
    }
    const int n = day_of_year(y, w.month, w.day);
    if (n == 1) return false;
    out = from_day_of_year(y, n - 1, 23, 59);
    return true;
}

Instant middle(const Period& p) {
    const int a = day_of_year(p.year, p.start.month, p.start.day);
    const int b = day_of_year(p.year, p.end.month, p.end.day);
    return from_day_of_year(p.year, (a + b) / 2, 12, 0);
}

std::vector<Period> of_year(const std::vector<Period>& all, int y) {
    std::vector<Period> out;
    for (const Period& p : all)
        if (p.year == y) out.push_back(p);
    return out;
}

std::set<int> years_of(const std::vector<Period>& all) {
    std::set<int> out;
    for (const Period& p : all) out.insert(p.year);
    return out;
}

std::vector<int> codes_of(const Row& row) {
    std::vector<int> out;
    for (const Span& s : row.codes)
        for (int c = s.first; c <= s.last; ++c) out.push_back(c);
    return out;
}

std::vector<Period> expand(const Range& range, const Row& row) {
    std::vector<Period> out;
    auto take = [&](const std::vector<Span>& spans, int hour) {
        for (const Span& s : spans)
            for (int y = s.first; y <= s.last; ++y) {
                const std::vector<Period> t = range.table ? range.table(y, hour) : std::vector<Period>{};
                if (t.empty()) ADD_FAILURE() << range.name << ": the shared table has no year " << y;
                out.insert(out.end(), t.begin(), t.end());
            }
    };
    take(row.table_at_2, 2);
    take(row.table_at_0, 0);
    for (const OwnLine& o : row.own)
        for (int y = o.first; y <= o.last; ++y) out.push_back({y, o.start, o.end});
    return out;
}

// A year of the range without shared periods and not among `listed`, nearest to `near`.
int unlisted_year(const Range& range, const std::set<int>& listed, int near) {
    const std::set<int> common = years_of(range.common);
    int best = 0;
    for (int y = range.quiet_first; y <= range.quiet_last; ++y) {
        if (common.count(y) || listed.count(y)) continue;
        if (best == 0 || std::abs(y - near) < std::abs(best - near)) best = y;
    }
    return best;
}

std::string label(const char* what, int year) { return std::string(what) + " " + std::to_string(year); }

// Every period of `periods` for `code`: the middle, and the minute before and the hour of its
// start and of its end. The expected offset of each instant is summer time when any period of
// the year (the row's or the range's shared ones) holds it.
void check_periods(Tally& tally, const Range& range, int code, int degrees, const std::vector<Period>& periods,
                   bool edges) {
    for (const Period& p : periods) {
        std::vector<Period> year = of_year(periods, p.year);
        for (const Period& c : of_year(range.common, p.year)) year.push_back(c);
        auto expect_at = [&](const Instant& t, const char* what) {
            const Offset s = range.standard(t.year, t.month, t.day, degrees);
            const bool kept = degrees >= range.summer_kept_degrees && not_before(t, range.summer_kept_from);
            tally.check(code, degrees, t, kept || inside(year, t) ? summer(s) : s, label(what, p.year));
        };
        expect_at(middle(p), "middle of the period of");
        if (!edges) continue;
        Instant t{};
        if (minute_before(p.year, p.start, t)) expect_at(t, "before the start of");
        if (at_hour(p.year, p.start, t)) expect_at(t, "start of");
        if (minute_before(p.year, p.end, t)) expect_at(t, "before the end of");
        if (at_hour(p.year, p.end, t)) expect_at(t, "end of");
    }
}

void check_range(const Range& range) {
    Tally tally;
    std::set<int> named;
    std::vector<Period> all_rows;
    for (std::size_t i = 0; i < range.rows.size(); ++i) {
        const Row& row = range.rows[i];
        const int degrees = range.degrees[i % range.degrees.size()];
        const std::vector<Period> periods = expand(range, row);
        all_rows.insert(all_rows.end(), periods.begin(), periods.end());
        const std::vector<int> codes = codes_of(row);
        if (!periods.empty()) named.insert(codes.begin(), codes.end());
        for (std::size_t k = 0; k < codes.size(); ++k)
            check_periods(tally, range, codes[k], degrees, periods, k == 0);
        const std::set<int> listed = years_of(periods);
        const int y = unlisted_year(range, listed, listed.empty() ? 1953 : *listed.begin());
        ASSERT_NE(y, 0) << range.name;
        const Instant t{y, 7, 1, 12, 0};
        tally.check(codes[0], degrees, t, range.standard(y, 7, 1, degrees), label("year not listed", y));
    }

    // The shared periods, on a code without periods of its own.
    const int degrees = range.degrees[0];
    check_periods(tally, range, range.common_code, degrees, range.common, true);
    const std::set<int> common_years = years_of(range.common);
    const int quiet = unlisted_year(range, {}, common_years.empty() ? 1953 : *common_years.begin());
    tally.check(range.common_code, degrees, Instant{quiet, 7, 1, 12, 0}, range.standard(quiet, 7, 1, degrees),
                label("year without shared periods", quiet));

    // Codes that no row names keep only the shared periods, also where the rows have their own.
    std::set<std::pair<int, int>> seen;
    std::vector<Instant> middles;
    for (const Period& p : all_rows) {
        const Instant m = middle(p);
        if (seen.insert({m.year, day_of_year(m.year, m.month, m.day)}).second) middles.push_back(m);
    }
    for (int code = range.lo + 1; code < range.hi; ++code) {
        if (named.count(code)) continue;
        for (const Instant& m : middles) {
            const Offset s = range.standard(m.year, m.month, m.day, degrees);
            tally.check(code, degrees, m, inside(of_year(range.common, m.year), m) ? summer(s) : s,
                        label("code without a row,", m.year));
        }
    }
    tally.report(range.name);
}

// ---- codes 1113 to 1499 ---------------------------------------------------------------------

Offset standard_1113(int y, int, int, int degrees) {
    if (y >= 1920 && y <= 1924) return {5, 0};
    return {degrees >= 68 ? 5 : 4, 0};
}

std::vector<Period> base_1113(int y, int h) {
    if (y == 1920) return {{y, {5, 2, h}, {10, 3, h}}};
    if (y == 1921) return {{y, {5, 1, h}, {10, 2, h}}};
    if (y == 1922) return {{y, {4, 30, h}, {10, 1, h}}};
    if (y == 1923) return {{y, {5, 13, h}, {9, 30, h}}};
    if ((y >= 1924 && y <= 1939) || (y >= 1946 && y <= 1956))
        return {{y, {4, last_sunday(y, 4), h}, {9, last_sunday(y, 9), h}}};
    if (y == 1940) return {{y, {4, 28, h}, {9, 29, h}}, {y, {9, 29, h}, {12, 31, 24}}};
    // The summer of 1940 held to the war time of 1942.
    if (y == 1941) return {{y, {1, 1, 0}, {12, 31, 24}}};
    if (y == 1942) return {{y, {1, 1, 0}, {2, 9, 2}}};
    if (y >= 1957 && y <= 1967) return {{y, {4, last_sunday(y, 4), h}, {10, last_sunday(y, 10), h}}};
    return {};
}

Range range_1113() {
    Range r;
    r.name = "codes 1113-1499";
    r.lo = 1112;
    r.hi = 1500;
    r.degrees = {73, 63};
    r.standard = standard_1113;
    r.table = base_1113;
    r.common = join({{k1918}, war_time({2, 9, 2}), late_rule(1968, kRuleGoesOnTo)});
    r.common_code = 1300;
    r.quiet_first = 1919;
    r.quiet_last = 1967;
    // codes | base table at 2 h | base table at 0 h | own periods
    r.rows = {
        {{{1113, 1113}}, {{1948, 1948}, {1951, 1951}, {1953, 1953}}, {}, {}},
        {{{1114, 1114}}, {{1953, 1954}}, {}, {}},
        {{{1115, 1115}}, {{1946, 1967}}, {{1939, 1942}}, {}},
        {{{1116, 1116}}, {{1948, 1966}}, {}, {}},
        {{{1117, 1117}, {1119, 1119}, {1123, 1123}, {1127, 1128}, {1134, 1134}, {1140, 1141}, {1148, 1150},
          {1153, 1153}, {1155, 1155}, {1158, 1158}, {1162, 1162}, {1164, 1164}, {1166, 1166}, {1168, 1169},
          {1174, 1174}, {1176, 1176}, {1178, 1180}, {1182, 1185}, {1187, 1187}, {1194, 1198}, {1200, 1200},
          {1207, 1210}, {1212, 1216}, {1222, 1222}, {1226, 1227}, {1230, 1230}},
         {{1953, 1953}},
         {},
         {}},
        {{{1118, 1118}}, {{1948, 1956}}, {{1938, 1942}}, {}},
        {{{1120, 1120}}, {{1921, 1942}}, {}, {}},
        {{{1121, 1121}, {1191, 1191}}, {{1951, 1953}}, {}, {}},
        {{{1122, 1122}},
         {{1946, 1949}, {1952, 1956}, {1958, 1958}},
         {},
         {{1938, 1938, {5, 7, 0}, {9, 25, 0}},
          {1939, 1939, {5, 6, 0}, {10, 1, 0}},
          {1940, 1940, {5, 5, 0}, {9, 29, 2}},
          {1940, 1940, {9, 29, 2}, {12, 31, 24}},
          whole_years(1941, 1941),
          {1942, 1942, {1, 1, 0}, {2, 9, 2}},
          {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1124, 1124}}, {{1946, 1949}, {1951, 1967}}, {{1938, 1942}}, {{1950, 1950, {4, 30, 2}, {10, 30, 2}}}},
        {{{1125, 1125}}, {{1946, 1965}}, {{1925, 1942}}, {}},
        {{{1126, 1126}}, {{1947, 1948}}, {{1939, 1942}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1129, 1129}},
         {{1946, 1949}, {1961, 1967}},
         {},
         {{1939, 1939, {4, 23, 2}, {9, 24, 2}},
          {1940, 1940, {4, 21, 0}, {9, 30, 0}},
          {1960, 1960, {4, 24, 2}, {10, 23, 2}}}},
        {{{1130, 1130}, {1165, 1165}}, {{1947, 1967}}, {}, {}},
        {{{1131, 1131}}, {{1947, 1965}}, {{1938, 1942}}, {}},
        {{{1132, 1132}},
         {{1947, 1948}, {1950, 1950}, {1953, 1956}, {1959, 1959}, {1962, 1962}, {1964, 1964}},
         {{1939, 1939}},
         {{1949, 1949, {4, 24, 2}, {9, 27, 2}}}},
        {{{1133, 1133}}, {{1947, 1948}, {1951, 1965}}, {{1938, 1942}}, {}},
        {{{1135, 1135}}, {{1948, 1961}}, {}, {}},
        {{{1136, 1136}}, {{1952, 1952}}, {}, {}},
        {{{1137, 1137}},
         {{1920, 1922}},
         {{1928, 1942}},
         {{1919, 1919, {3, 31, 2}, {10, 25, 2}},
          {1924, 1924, {5, 17, 2}, {9, 28, 2}},
          {1925, 1925, {5, 3, 2}, {9, 27, 2}},
          {1926, 1926, {5, 2, 2}, {9, 26, 2}},
          {1927, 1927, {5, 1, 2}, {9, 25, 0}}}},
        {{{1138, 1138}}, {{1946, 1965}}, {{1938, 1942}}, {}},
        {{{1139, 1139}},
         {{1947, 1948}, {1952, 1961}, {1963, 1963}},
         {{1938, 1942}},
         {{1932, 1932, {5, 1, 0}, {9, 25, 0}}, {1949, 1949, {4, 24, 2}, {10, 30, 0}}}},
        {{{1142, 1142}}, {{1946, 1948}, {1950, 1967}}, {{1920, 1942}}, {{1949, 1949, {4, 24, 2}, {11, 27, 2}}}},
        {{{1143, 1143}}, {{1948, 1949}, {1951, 1956}}, {}, {}},
        {{{1144, 1144}}, {{1948, 1948}}, {{1931, 1942}}, {}},
        {{{1145, 1145}}, {{1947, 1950}, {1954, 1954}, {1956, 1956}}, {{1939, 1942}}, {}},
        {{{1146, 1146}},
         {{1947, 1949}, {1951, 1965}},
         {},
         {{1939, 1939, {6, 4, 0}, {9, 24, 0}},
          {1940, 1940, {5, 26, 0}, {9, 30, 0}},
          {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1147, 1147}}, {{1950, 1967}}, {{1940, 1942}, {1948, 1948}}, {}},
        {{{1151, 1151}}, {{1953, 1953}, {1958, 1959}}, {}, {}},
        {{{1152, 1152}}, {}, {{1938, 1942}}, {}},
        {{{1154, 1154}}, {{1951, 1951}, {1953, 1953}}, {}, {}},
        {{{1156, 1156}}, {{1948, 1948}}, {}, {}},
        {{{1157, 1157}}, {{1947, 1951}, {1953, 1967}}, {{1939, 1942}}, {{1952, 1952, {4, 27, 2}, {10, 26, 2}}}},
        {{{1159, 1159}}, {{1946, 1965}}, {{1939, 1942}}, {}},
        {{{1160, 1160}},
         {{1947, 1949}, {1951, 1957}, {1960, 1964}},
         {{1936, 1942}},
         {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1161, 1161}}, {}, {}, {{1948, 1948, {5, 2, 2}, {9, 25, 2}}}},
        {{{1163, 1163}}, {{1947, 1949}}, {}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}, whole_years(1953, 1965)}},
        {{{1167, 1167}}, {{1947, 1953}, {1962, 1962}, {1964, 1967}}, {}, {}},
        {{{1170, 1170}},
         {{1920, 1922}, {1946, 1948}, {1951, 1967}},
         {{1928, 1942}},
         {{1919, 1919, {3, 31, 2}, {10, 25, 2}},
          {1924, 1924, {5, 17, 2}, {9, 28, 2}},
          {1925, 1925, {5, 3, 2}, {9, 27, 2}},
          {1926, 1926, {5, 2, 2}, {9, 26, 2}},
          {1927, 1927, {5, 1, 2}, {9, 25, 0}},
          {1949, 1949, {4, 24, 2}, {10, 30, 2}},
          {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1171, 1171}},
         {{1946, 1948}, {1952, 1954}, {1957, 1958}, {1961, 1961}},
         {},
         {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1172, 1172}}, {{1948, 1953}}, {}, {}},
        {{{1173, 1173}}, {{1951, 1954}}, {}, {}},
        {{{1175, 1175}}, {{1958, 1958}}, {{1936, 1942}}, {}},
        {{{1177, 1177}}, {{1947, 1947}}, {}, {}},
        {{{1181, 1181}, {1206, 1206}}, {{1958, 1958}}, {}, {}},
        {{{1186, 1186}},
         {{1946, 1948}, {1951, 1967}},
         {{1928, 1942}},
         {{1949, 1949, {4, 24, 2}, {10, 30, 2}}, {1950, 1950, {4, 30, 2}, {10, 20, 2}}}},
        {{{1188, 1188}}, {{1946, 1949}, {1951, 1964}}, {{1939, 1942}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1189, 1189}},
         {{1946, 1946}, {1948, 1949}, {1953, 1953}, {1962, 1967}},
         {},
         {{1947, 1947, {3, 23, 0}, {9, 28, 0}}, whole_years(1950, 1951), whole_years(1955, 1955)}},
        {{{1190, 1190}},
         {{1946, 1949}, {1951, 1953}, {1962, 1967}},
         {{1939, 1942}},
         {{1950, 1950, {2, 4, 2}, {10, 29, 2}}, whole_years(1955, 1956), whole_years(1958, 1960)}},
        {{{1192, 1192}}, {{1951, 1951}, {1953, 1954}}, {}, {}},
        {{{1193, 1193}}, {{1946, 1947}, {1949, 1950}, {1953, 1953}}, {}, {}},
        {{{1199, 1199}}, {{1948, 1951}}, {}, {}},
        {{{1201, 1201}}, {{1947, 1949}, {1951, 1967}}, {{1938, 1942}}, {{1950, 1950, {4, 30, 2}, {10, 30, 2}}}},
        {{{1202, 1202}},
         {{1946, 1949}, {1952, 1955}, {1957, 1962}},
         {{1936, 1942}},
         {{1950, 1950, {4, 30, 2}, {10, 29, 2}}, {1956, 1956, {4, 29, 2}, {9, 23, 2}}}},
        {{{1203, 1203}}, {{1946, 1967}}, {{1936, 1942}}, {}},
        {{{1204, 1204}}, {{1953, 1953}}, {{1936, 1942}}, {}},
        {{{1205, 1205}}, {{1947, 1949}, {1951, 1962}}, {{1936, 1942}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1211, 1211}}, {{1948, 1949}, {1951, 1967}}, {{1936, 1942}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1217, 1217}}, {{1930, 1931}, {1947, 1964}}, {{1939, 1942}}, {{1932, 1932, {5, 1, 2}, {9, 25, 2}}}},
        {{{1218, 1218}},
         {{1946, 1948}, {1950, 1965}},
         {{1921, 1921}, {1928, 1942}},
         {{1919, 1919, {3, 29, 23}, {10, 25, 23}},
          {1920, 1920, {5, 1, 0}, {10, 2, 0}},
          {1923, 1923, {5, 31, 0}, {9, 30, 0}},
          {1924, 1924, {5, 4, 0}, {9, 28, 0}},
          {1925, 1925, {5, 3, 0}, {9, 27, 0}},
          {1926, 1926, {5, 3, 0}, {9, 26, 0}},
          {1927, 1927, {5, 1, 0}, {9, 25, 0}},
          {1949, 1949, {4, 24, 2}, {10, 30, 2}}}},
        {{{1219, 1219}},
         {{1947, 1949}, {1951, 1963}},
         {{1930, 1942}},
         {{1946, 1946, {4, 24, 2}, {9, 29, 2}}, {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1220, 1220}}, {{1948, 1967}}, {{1940, 1942}}, {}},
        {{{1221, 1221}},
         {},
         {},
         {{1938, 1938, {5, 15, 0}, {9, 25, 0}},
          {1939, 1939, {5, 21, 0}, {9, 10, 0}},
          {1940, 1940, {5, 19, 0}, {9, 30, 0}},
          {1948, 1948, {5, 2, 2}, {9, 19, 2}}}},
        {{{1223, 1223}},
         {{1920, 1921}, {1947, 1967}},
         {{1928, 1931}},
         {{1919, 1919, {4, 2, 2}, {10, 5, 2}},
          {1924, 1924, {5, 22, 1}, {9, 28, 2}},
          {1925, 1925, {5, 16, 1}, {9, 1, 2}},
          {1926, 1926, {5, 2, 0}, {9, 26, 0}},
          {1927, 1927, {5, 2, 0}, {9, 25, 0}},
          {1932, 1932, {5, 1, 0}, {10, 2, 2}},
          {1933, 1933, {5, 7, 0}, {10, 1, 0}},
          {1934, 1934, {5, 6, 0}, {10, 7, 0}},
          {1935, 1935, {5, 5, 0}, {10, 6, 0}},
          {1936, 1936, {5, 3, 0}, {10, 4, 0}},
          {1937, 1937, {5, 2, 0}, {10, 3, 0}},
          {1938, 1938, {4, 24, 0}, {9, 4, 0}},
          {1939, 1939, {4, 30, 0}, {9, 3, 0}},
          {1940, 1940, {4, 28, 0}, {9, 8, 0}}}},
        {{{1224, 1224}}, {{1948, 1948}, {1951, 1954}}, {}, {}},
        {{{1225, 1225}},
         {{1948, 1949}, {1951, 1964}},
         {{1938, 1942}},
         {{1946, 1946, {5, 5, 2}, {9, 28, 2}},
          {1947, 1947, {5, 4, 2}, {9, 27, 2}},
          {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1228, 1228}},
         {{1946, 1948}, {1951, 1959}, {1962, 1962}},
         {{1936, 1942}},
         {{1949, 1949, {4, 24, 2}, {10, 30, 2}}, {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1229, 1229}}, {{1947, 1949}, {1951, 1967}}, {{1938, 1942}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1231, 1231}}, {{1947, 1950}, {1953, 1958}, {1962, 1963}}, {{1938, 1942}}, {}},
        {{{1232, 1232}}, {{1947, 1949}, {1951, 1957}}, {{1936, 1942}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1233, 1499}}, {}, {}, {}},
    };
    return r;
}

TEST(RegionalRows, Codes1113To1499) { check_range(range_1113()); }

// ---- codes 1501 to 3009 ---------------------------------------------------------------------

// A line of a family table: start and end day at the same hour.
Period line(int y, int start_month, int start_day, int end_month, int end_day, int hour = 2) {
    return {y, {start_month, start_day, hour}, {end_month, end_day, hour}};
}

OwnLine own(int y, int start_month, int start_day, int end_month, int end_day, int hour = 2) {
    return {y, y, {start_month, start_day, hour}, {end_month, end_day, hour}};
}

Offset before_march_30_1935(int y, int m, int d, Offset before, Offset after) {
    const bool earlier = y < 1935 || (y == 1935 && (m < 3 || (m == 3 && d < 30)));
    return earlier ? before : after;
}

Range make(const char* name, int lo, int hi, std::vector<int> degrees, StandardFn standard, int common_code,
           int quiet_first, std::vector<Period> common) {
    Range r;
    r.name = name;
    r.lo = lo;
    r.hi = hi;
    r.degrees = std::move(degrees);
    r.standard = standard;
    r.table = nullptr;
    r.common = std::move(common);
    r.common_code = common_code;
    r.quiet_first = quiet_first;
    r.quiet_last = 2000;
    return r;
}

TEST(RegionalRows, Codes1501To1549) {
    Range r = make("codes 1501-1549", 1500, 1550, {110}, [](int, int, int, int) { return Offset{7, 0}; }, 1520, 1907,
                   join({{k1918}, war_time({2, 9, 2})}));
    r.rows = {
        {{{1501, 1501}}, {}, {}, {own(1946, 5, 15, 10, 5), own(1947, 4, 27, 9, 28)}},
        {{{1502, 1502}},
         {},
         {},
         {own(1919, 4, 13, 5, 27), own(1920, 4, 25, 10, 31), own(1921, 4, 24, 9, 25), own(1922, 4, 30, 9, 24),
          own(1923, 4, 29, 9, 30), own(1947, 4, 27, 9, 28)}},
        {{{1503, 1503}}, {}, {}, {own(1947, 4, 27, 9, 28)}},
    };
    check_range(r);
}

TEST(RegionalRows, Codes1601To1649) {
    Range r = make("codes 1601-1649", 1600, 1650, {123}, [](int, int, int, int) { return Offset{8, 0}; }, 1620, 1907,
                   join({{k1918},
                         war_time({2, 9, 2}),
                         april_to_last_sunday(1947, 1956, 9),
                         {line(1957, 4, 28, 10, 28), line(1958, 4, 27, 10, 27), line(1959, 4, 26, 10, 27),
                          line(1960, 4, 24, 10, 25), line(1961, 4, 30, 10, 25)},
                         late_rule(1962, 1968),
                         late_rule(1970, kRuleGoesOnTo)}));
    r.summer_kept_from = kNovember2026;
    r.rows = {
        {{{1601, 1601}}, {}, {}, {own(1946, 4, 28, 9, 29)}},
        {{{1602, 1602}},
         {},
         {},
         {own(1921, 5, 1, 10, 1), own(1922, 4, 30, 9, 5), own(1923, 5, 6, 9, 9), own(1946, 4, 28, 9, 29)}},
    };
    check_range(r);
}

TEST(RegionalRows, Codes1651To1699) {
    Range r = make(
        "codes 1651-1699", 1650, 1700, {52},
        [](int y, int m, int d, int) { return before_march_30_1935(y, m, d, {3, 31}, {3, 30}); }, 1680, 1885,
        join({{k1918},
              {line(1936, 5, 11, 10, 5, 0), line(1937, 5, 10, 10, 4, 0), line(1938, 5, 9, 10, 3, 0),
               line(1939, 5, 15, 10, 2, 0), line(1940, 5, 13, 10, 7, 0), line(1941, 5, 12, 10, 6, 0)},
              war_time({5, 11, 2}),
              april_to_last_sunday(1951, 1959, 9),
              april_to_last_sunday(1960, 1960, 10),
              {line(1961, 4, 30, 10, 29)},
              late_rule(1962, 1965),
              {line(1966, 4, 24, 10, 30)},
              // 1988, double summer time there, is a case of its own (regional mends)
              late_rule(1967, 1987),
              late_rule(1989, kRuleGoesOnTo)}));
    check_range(r);
}

std::vector<Period> table_1701(int y, int) {
    static const std::vector<Period> t = {
        line(1937, 5, 16, 9, 26), line(1947, 4, 27, 9, 28), line(1948, 4, 25, 9, 26), line(1949, 4, 24, 9, 25),
        line(1950, 5, 1, 9, 30),  line(1951, 4, 29, 9, 30), line(1952, 4, 27, 9, 28), line(1953, 4, 26, 9, 27),
        line(1954, 4, 25, 9, 26), line(1955, 4, 24, 9, 25), line(1956, 4, 29, 9, 30), line(1957, 4, 28, 9, 29),
        line(1958, 4, 27, 9, 28), line(1961, 4, 30, 9, 24), line(1962, 4, 29, 10, 28), line(1963, 4, 28, 9, 22),
        line(1966, 4, 24, 9, 11),
    };
    return of_year(t, y);
}

TEST(RegionalRows, Codes1701To1749) {
    Range r = make("codes 1701-1749", 1700, 1750, {97}, [](int, int, int, int) { return Offset{6, 0}; }, 1730, 1892,
                   join({{k1918},
                         war_time({2, 9, 2}),
                         {line(1964, 4, 26, 9, 13), line(1965, 4, 25, 9, 12)},
                         late_rule(1967, kRuleGoesOnTo)}));
    r.summer_kept_from = kNovember2026;
    r.table = table_1701;
    // codes | family table in | own periods
    r.rows = {
        {{{1701, 1701}}, {{1937, 1937}, {1949, 1949}, {1951, 1951}}, {}, {}},
        {{{1702, 1702}}, {{1954, 1954}}, {}, {}},
        {{{1703, 1703}, {1714, 1714}}, {{1948, 1948}}, {}, {}},
        {{{1704, 1704}},
         {},
         {},
         {{1916, 1916, {4, 17, 2}, {6, 19, 0}},
          {1946, 1946, {4, 28, 2}, {9, 29, 2}},
          {1963, 1963, {6, 1, 2}, {9, 1, 2}},
          {1966, 1966, {4, 30, 2}, {10, 29, 2}}}},
        {{{1705, 1705}}, {{1966, 1966}}, {}, {{1947, 1947, {4, 27, 2}, {8, 31, 2}}}},
        {{{1706, 1706}}, {{1947, 1948}, {1966, 1966}}, {}, {{1950, 1950, {2, 7, 2}, {9, 30, 2}}}},
        {{{1707, 1707}}, {{1949, 1949}, {1955, 1955}}, {}, {}},
        {{{1708, 1708}, {1719, 1719}}, {{1952, 1955}}, {}, {}},
        {{{1709, 1709}}, {{1948, 1949}, {1951, 1951}, {1953, 1953}, {1955, 1955}}, {}, {}},
        {{{1710, 1710}}, {{1948, 1949}, {1951, 1951}, {1955, 1955}}, {}, {{1954, 1954, {5, 1, 2}, {9, 30, 2}}}},
        {{{1711, 1711}},
         {{1956, 1956}, {1961, 1963}, {1966, 1966}},
         {},
         {{1946, 1946, {4, 28, 2}, {8, 15, 2}}, {1947, 1947, {4, 27, 2}, {8, 17, 2}}}},
        {{{1712, 1712}, {1718, 1718}, {1720, 1720}}, {{1949, 1949}}, {}, {}},
        {{{1713, 1713}}, {{1947, 1948}, {1950, 1958}}, {}, {{1946, 1946, {4, 28, 2}, {10, 13, 2}}}},
        {{{1715, 1715}}, {{1948, 1949}, {1951, 1955}}, {}, {}},
        {{{1716, 1716}}, {{1949, 1949}, {1951, 1951}, {1953, 1955}}, {}, {}},
        {{{1717, 1717}}, {{1948, 1949}, {1951, 1951}, {1953, 1955}}, {}, {}},
        {{{1721, 1721}},
         {{1937, 1937}, {1947, 1958}, {1961, 1963}, {1966, 1966}},
         {},
         {{1916, 1916, {4, 23, 2}, {9, 17, 0}},
          {1946, 1946, {5, 12, 2}, {10, 13, 2}},
          {1959, 1959, {4, 26, 2}, {10, 25, 2}},
          {1960, 1960, {4, 24, 2}, {9, 25, 2}}}},
        {{{1722, 1722}}, {{1949, 1949}, {1951, 1955}}, {}, {}},
    };
    check_range(r);
}

std::vector<Period> table_1751(int y, int) {
    static const std::vector<Period> t = {
        line(1946, 4, 28, 9, 29), line(1948, 4, 25, 9, 26), line(1949, 4, 24, 9, 25), line(1950, 4, 30, 9, 24),
        line(1951, 4, 29, 9, 30), line(1952, 4, 27, 9, 28), line(1953, 4, 26, 9, 27), line(1954, 4, 25, 9, 26),
        line(1955, 4, 24, 9, 25), line(1956, 4, 29, 9, 30), line(1957, 4, 28, 9, 29), line(1958, 4, 27, 10, 26),
        line(1959, 4, 26, 10, 25), line(1960, 4, 24, 9, 25), line(1962, 4, 29, 10, 28), line(1963, 4, 28, 10, 27),
        line(1964, 4, 26, 10, 25), line(1965, 4, 25, 10, 31),
    };
    return of_year(t, y);
}

TEST(RegionalRows, Codes1751To1799) {
    Range r = make("codes 1751-1799", 1750, 1800, {66}, [](int, int, int, int) { return Offset{4, 0}; }, 1780, 1903,
                   join({{k1918}, war_time({2, 9, 2}), late_rule(1966, kRuleGoesOnTo)}));
    r.table = table_1751;
    r.rows = {
        {{{1751, 1751}},
         {{1948, 1948}, {1951, 1951}, {1953, 1953}},
         {},
         {own(1946, 4, 1, 9, 28), own(1950, 5, 15, 10, 2), own(1954, 4, 26, 9, 27), own(1956, 4, 30, 10, 1),
          own(1957, 4, 28, 9, 30), own(1961, 6, 1, 10, 2), own(1964, 4, 27, 10, 26)}},
        {{{1752, 1752}},
         {{1950, 1951}, {1953, 1956}},
         {},
         {own(1957, 4, 28, 9, 1), own(1958, 4, 27, 8, 31), own(1959, 4, 26, 9, 27), own(1961, 6, 18, 9, 5)}},
        {{{1753, 1753}}, {{1951, 1953}, {1956, 1956}}, {}, {own(1957, 4, 27, 9, 30)}},
        {{{1754, 1754}}, {}, {}, {own(1953, 4, 28, 9, 29), own(1957, 4, 27, 9, 29)}},
        {{{1755, 1755}}, {{1946, 1946}, {1948, 1957}}, {}, {own(1958, 4, 27, 9, 27)}},
        {{{1756, 1757}}, {{1953, 1953}}, {}, {}},
        {{{1758, 1758}}, {{1954, 1955}, {1959, 1959}, {1962, 1963}}, {}, {own(1960, 4, 24, 9, 26)}},
        {{{1759, 1759}},
         {},
         {},
         {own(1933, 6, 11, 9, 10), own(1934, 6, 10, 9, 9), own(1935, 6, 9, 9, 8), own(1936, 6, 7, 9, 6),
          own(1937, 6, 6, 9, 8), own(1938, 6, 5, 9, 4), own(1939, 5, 27, 9, 23)}},
        {{{1760, 1760}}, {{1946, 1946}, {1965, 1965}}, {}, {}},
        {{{1761, 1761}}, {{1948, 1948}, {1965, 1965}}, {}, {}},
        {{{1762, 1762}}, {{1956, 1956}, {1958, 1958}, {1960, 1960}, {1962, 1965}}, {}, {own(1957, 4, 28, 10, 27)}},
        {{{1763, 1763}},
         {},
         {},
         {own(1924, 5, 19, 9, 8, 0),  own(1925, 5, 4, 9, 28, 0),  own(1926, 5, 3, 9, 8, 0),
          own(1927, 5, 2, 9, 26, 0),  own(1928, 5, 2, 9, 5, 0),   own(1929, 5, 13, 9, 4, 0),
          own(1930, 6, 2, 9, 3, 0),   own(1931, 5, 18, 9, 14, 0), own(1932, 5, 29, 9, 26, 0),
          own(1933, 5, 28, 10, 1, 0), own(1934, 5, 27, 9, 30, 0), own(1935, 5, 26, 9, 29, 0),
          own(1936, 5, 24, 9, 27, 0), own(1937, 5, 23, 9, 26, 0), own(1938, 5, 22, 9, 25, 0),
          own(1939, 5, 21, 9, 24, 0), own(1940, 5, 26, 9, 29, 0), own(1941, 5, 26, 9, 28, 0)}},
        {{{1764, 1764}}, {{1958, 1959}}, {}, {}},
        {{{1765, 1765}},
         {{1946, 1946}, {1948, 1950}, {1953, 1954}, {1958, 1960}, {1962, 1962}},
         {},
         {own(1947, 4, 27, 9, 28), own(1961, 4, 30, 10, 29)}},
        {{{1766, 1766}},
         {{1946, 1946}, {1948, 1949}, {1951, 1956}, {1958, 1958}, {1962, 1964}},
         {},
         {own(1957, 4, 28, 10, 27)}},
        {{{1767, 1767}},
         {{1957, 1957}},
         {},
         {own(1953, 4, 26, 9, 8), own(1954, 4, 25, 9, 7), own(1955, 5, 29, 9, 5), own(1956, 6, 1, 9, 3),
          own(1958, 4, 27, 9, 27), own(1959, 4, 26, 9, 27)}},
    };
    check_range(r);
}

TEST(RegionalRows, Codes1801To1809) {
    Range r = make(
        "codes 1801-1809", 1800, 1810, {53},
        [](int y, int m, int d, int) { return before_march_30_1935(y, m, d, {3, 31}, {3, 30}); }, 1805, 1885,
        join({{k1918},
              war_time({5, 11, 0}),
              {line(1946, 5, 12, 10, 6), line(1947, 5, 11, 10, 5), line(1948, 5, 9, 10, 3), line(1949, 5, 8, 10, 2),
               line(1950, 5, 14, 10, 8)},
              april_to_last_sunday(1951, 1959, 9),
              april_to_last_sunday(1960, 1960, 10),
              {line(1961, 4, 30, 10, 29)},
              // 1988, double summer time there, is a case of its own (regional mends)
              late_rule(1962, 1987),
              late_rule(1989, kRuleGoesOnTo)}));
    r.rows = {
        {{{1801, 1801}},
         {},
         {},
         {own(1917, 4, 8, 9, 17),        own(1919, 5, 5, 8, 12, 23),     own(1920, 5, 2, 10, 31, 23),
          own(1921, 5, 1, 10, 30, 23),   own(1922, 5, 7, 10, 29, 23),    own(1923, 5, 6, 10, 28, 23),
          own(1924, 5, 4, 10, 26, 23),   own(1925, 5, 3, 10, 25, 23),    own(1926, 5, 2, 10, 31, 23),
          own(1927, 5, 1, 10, 30, 23),   own(1928, 5, 6, 10, 28, 23),    own(1929, 5, 5, 10, 27, 23),
          own(1930, 5, 4, 10, 26, 23),   own(1931, 5, 3, 10, 25, 23),    own(1932, 5, 1, 10, 30, 23),
          own(1933, 5, 7, 10, 29, 23),    own(1934, 5, 6, 10, 28, 23),    own(1935, 5, 5, 10, 27, 23),
          own(1936, 5, 11, 10, 5, 0),    own(1937, 5, 10, 10, 4, 0),     own(1938, 5, 9, 10, 3, 0),
          own(1939, 5, 15, 10, 2, 0),    own(1940, 5, 13, 10, 7, 0),    own(1941, 5, 12, 10, 6, 0)}},
    };
    check_range(r);
}

TEST(RegionalRows, Codes1811To1849) {
    Range r = make(
        "codes 1811-1849", 1810, 1850, {100},
        [](int, int, int, int deg) { return Offset{deg < 85 ? 5 : deg < 102 ? 6 : deg < 120 ? 7 : 8, 0}; }, 1820,
        1885, join({{k1918}, war_time({2, 9, 2}), late_rule(1968, kRuleGoesOnTo)}));
    check_range(r);
}

// The family table of codes 1851 to 1899 and that of 1901 to 2399 differ only in 1939 and 1940.
std::vector<Period> table_1851(int y, int) {
    static const std::vector<Period> t = {
        line(1939, 5, 28, 9, 24, 0), line(1940, 5, 5, 9, 29, 0), line(1946, 4, 28, 9, 29), line(1947, 4, 27, 9, 28),
        line(1948, 4, 25, 9, 26),    line(1949, 4, 24, 9, 25),   line(1950, 4, 30, 9, 24), line(1951, 4, 29, 9, 30),
        line(1952, 4, 27, 9, 28),    line(1953, 4, 26, 9, 27),   line(1954, 4, 25, 9, 26), line(1955, 4, 24, 9, 25),
        line(1956, 4, 29, 9, 30),    line(1957, 4, 28, 10, 27),  line(1958, 4, 27, 10, 26), line(1959, 4, 26, 10, 25),
        line(1960, 4, 24, 10, 30),   line(1961, 4, 30, 10, 29),  line(1962, 4, 29, 10, 28), line(1963, 4, 28, 10, 27),
        line(1964, 4, 26, 10, 25),   line(1965, 4, 25, 10, 31),  line(1966, 4, 24, 10, 30), line(1967, 4, 30, 10, 29),
    };
    return of_year(t, y);
}

TEST(RegionalRows, Codes1851To1899) {
    Range r = make("codes 1851-1899", 1850, 1900, {64}, [](int, int, int, int) { return Offset{4, 0}; }, 1880, 1885,
                   join({{k1918}, war_time({2, 9, 2}), late_rule(1968, kRuleGoesOnTo)}));
    r.table = table_1851;
    r.rows = {
        {{{1851, 1851}}, {{1948, 1960}, {1962, 1967}}, {}, {own(1961, 4, 24, 10, 29, 0)}},
        {{{1852, 1852}, {1856, 1856}}, {{1953, 1953}}, {}, {}},
        {{{1853, 1853}, {1866, 1866}}, {{1946, 1946}, {1951, 1951}, {1953, 1953}}, {}, {}},
        {{{1854, 1854}},
         {{1939, 1940}, {1946, 1949}, {1951, 1956}, {1959, 1964}, {1967, 1967}},
         {},
         {own(1941, 4, 5, 9, 28, 0), own(1950, 4, 30, 10, 29)}},
        {{{1855, 1855}},
         {{1946, 1946}, {1949, 1949}, {1953, 1955}, {1957, 1958}, {1960, 1967}},
         {},
         {own(1951, 5, 24, 9, 4)}},
        {{{1857, 1857}},
         {{1939, 1940}, {1946, 1948}, {1951, 1954}, {1956, 1956}, {1958, 1958}, {1962, 1967}},
         {},
         {own(1920, 5, 9, 9, 4, 0),   own(1921, 5, 6, 9, 4, 0),   own(1922, 4, 30, 9, 4, 0),
          own(1923, 5, 6, 9, 3, 0),   own(1924, 5, 4, 9, 14, 0),  own(1925, 5, 3, 9, 27, 0),
          own(1926, 5, 16, 9, 12, 0), own(1927, 5, 1, 9, 25, 0),  own(1928, 5, 13, 9, 8, 0),
          own(1929, 5, 12, 9, 2, 0),  own(1930, 5, 11, 9, 14, 0), own(1931, 4, 29, 9, 27, 0),
          own(1932, 5, 1, 9, 25, 0),  own(1933, 4, 30, 9, 29, 0), own(1934, 4, 29, 9, 30, 0),
          own(1935, 5, 4, 9, 29, 0),  own(1936, 5, 3, 9, 27, 0),  own(1937, 5, 2, 9, 26, 0),
          own(1938, 5, 1, 9, 25, 0),  own(1941, 5, 4, 9, 28, 0),  own(1957, 4, 28, 9, 29)}},
        {{{1858, 1858}}, {{1946, 1946}}, {}, {}},
        {{{1859, 1859}},
         {{1946, 1948}, {1953, 1966}},
         {},
         {own(1950, 5, 23, 9, 4), own(1951, 5, 24, 9, 4), own(1952, 5, 24, 9, 2)}},
        {{{1861, 1861}}, {{1946, 1966}}, {}, {}},
        {{{1862, 1862}}, {{1946, 1947}, {1951, 1951}, {1953, 1953}}, {}, {}},
        {{{1863, 1863}}, {{1946, 1947}, {1953, 1953}}, {}, {}},
        {{{1864, 1864}},
         {{1947, 1949}, {1951, 1955}, {1957, 1957}, {1959, 1959}, {1961, 1961}, {1963, 1963}, {1966, 1966}},
         {},
         {}},
        {{{1865, 1865}},
         {{1946, 1946}, {1948, 1952}, {1954, 1956}, {1959, 1960}, {1962, 1965}},
         {},
         {own(1953, 5, 25, 9, 26)}},
        {{{1867, 1867}, {1870, 1870}}, {{1951, 1951}}, {}, {}},
        {{{1868, 1868}}, {{1946, 1967}}, {}, {own(1933, 5, 16, 9, 16)}},
        {{{1869, 1869}}, {{1946, 1946}, {1953, 1953}}, {}, {own(1947, 5, 1, 9, 30)}},
        {{{1871, 1871}}, {{1946, 1956}, {1958, 1967}}, {}, {own(1957, 4, 28, 9, 29)}},
        {{{1872, 1872}}, {{1948, 1948}, {1951, 1956}, {1962, 1966}}, {}, {}},
        {{{1873, 1873}}, {{1946, 1946}, {1949, 1956}, {1958, 1967}}, {}, {own(1957, 4, 28, 9, 29)}},
    };
    check_range(r);
}

std::vector<Period> table_1901(int y, int) {
    static const std::vector<Period> t = {
        line(1946, 4, 28, 9, 29),  line(1947, 4, 27, 9, 28),  line(1948, 4, 25, 9, 26),  line(1949, 4, 24, 9, 25),
        line(1950, 4, 30, 9, 24),  line(1951, 4, 29, 9, 30),  line(1952, 4, 27, 9, 28),  line(1953, 4, 26, 9, 27),
        line(1954, 4, 25, 9, 26),  line(1955, 4, 24, 9, 25),  line(1956, 4, 29, 9, 30),  line(1957, 4, 28, 10, 27),
        line(1958, 4, 27, 10, 26), line(1959, 4, 26, 10, 25), line(1960, 4, 24, 10, 30), line(1961, 4, 30, 10, 29),
        line(1962, 4, 29, 10, 28), line(1963, 4, 28, 10, 27), line(1964, 4, 26, 10, 25), line(1965, 4, 25, 10, 31),
        line(1966, 4, 24, 10, 30), line(1967, 4, 30, 10, 29),
    };
    return of_year(t, y);
}

TEST(RegionalRows, Codes1901To2399) {
    Range r = make(
        "codes 1901-2399", 1900, 2400, {95, 75}, [](int, int, int, int deg) { return Offset{deg < 90 ? 5 : 6, 0}; },
        2000, 1896, join({{k1918}, war_time({2, 9, 2}), late_rule(1968, kRuleGoesOnTo)}));
    r.summer_kept_from = kNovember2026;
    r.summer_kept_degrees = 90;  // Manitoba's side; the places east of 90 degrees keep changing
    r.table = table_1901;
    r.rows = {
        {{{1901, 1901}, {1908, 1908}}, {{1946, 1947}, {1953, 1953}}, {}, {}},
        {{{1902, 1902}, {1907, 1907}, {1919, 1919}, {1922, 1922}, {1925, 1927}, {1938, 1938}},
         {{1947, 1947}, {1953, 1953}},
         {},
         {}},
        {{{1903, 1903}, {1906, 1906}, {1911, 1911}}, {{1947, 1947}}, {}, {}},
        {{{1904, 1904}}, {{1948, 1948}, {1951, 1951}}, {}, {}},
        {{{1905, 1905}}, {{1952, 1954}}, {}, {}},
        {{{1909, 1909}, {1915, 1915}, {1917, 1917}, {1920, 1920}, {1924, 1924}}, {{1953, 1953}}, {}, {}},
        {{{1910, 1910}}, {{1947, 1967}}, {}, {own(1946, 4, 28, 9, 11)}},
        {{{1913, 1913}}, {{1946, 1967}}, {}, {}},
        {{{1916, 1916}}, {{1947, 1947}, {1953, 1953}}, {}, {own(1946, 4, 28, 9, 1)}},
        {{{1918, 1918}}, {{1946, 1948}, {1953, 1953}}, {}, {}},
        {{{1921, 1921}}, {{1947, 1947}, {1953, 1954}, {1959, 1959}, {1961, 1967}}, {}, {}},
        {{{1923, 1923}}, {{1946, 1965}}, {}, {}},
    };
    check_range(r);
}

TEST(RegionalRows, Codes2401To2499) {
    Range r = make("codes 2401-2499", 2400, 2500, {65}, [](int, int, int, int) { return Offset{4, 0}; }, 2450, 1903,
                   join({{k1918}, war_time({2, 9, 2}), late_rule(1962, kRuleGoesOnTo)}));
    r.rows = {
        {{{2401, 2401}}, {}, {}, {own(1946, 4, 28, 9, 29), own(1947, 4, 27, 9, 28)}},
        {{{2402, 2402}}, {}, {}, {own(1947, 4, 27, 9, 28)}},
    };
    check_range(r);
}

TEST(RegionalRows, Codes2501To2999) {
    Range r = make("codes 2501-2999", 2500, 3000, {114}, [](int, int, int, int) { return Offset{7, 0}; }, 2600, 1920,
                   join({war_time({2, 9, 2}),
                         april_to_last_sunday(1947, 1947, 9),
                         april_to_last_sunday(1959, 1959, 10),
                         late_rule(1968, kRuleGoesOnTo)}));
    r.summer_kept_from = kNovember2026;
    r.rows = {
        {{{2501, 2501}}, {}, {}, {own(1952, 4, 27, 9, 28), own(1953, 4, 26, 9, 27), own(1954, 4, 25, 9, 26)}},
        {{{2502, 2502}}, {}, {}, {own(1954, 4, 15, 9, 30), own(1955, 4, 24, 9, 25)}},
        {{{2503, 2503}},
         {},
         {},
         {own(1948, 4, 25, 9, 26), own(1951, 4, 29, 9, 30), own(1952, 4, 27, 9, 28), own(1953, 4, 26, 9, 27),
          own(1954, 4, 25, 9, 26), own(1955, 4, 3, 9, 25)}},
    };
    check_range(r);
}

TEST(RegionalRows, Codes3001To3009) {
    Range r = make("codes 3001-3009", 3000, 3010, {147}, [](int, int, int, int) { return Offset{9, 0}; }, 3005, 1901,
                   join({{k1918}, war_time({2, 9, 2})}));
    check_range(r);
}

}  // namespace
}  // namespace velda::regional
