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
};

// ---- the periods written as weekday rules ---------------------------------------------------

std::vector<Period> late_rule(int first, int last, bool october_24_in_1971) {
    std::vector<Period> out;
    for (int y = first; y <= last; ++y) {
        if (y == 1980)
            out.push_back({y, {4, 27, 2}, {10, 28, 2}});
        else if (y == 1971 && october_24_in_1971)
            out.push_back({y, {4, last_sunday(y, 4), 2}, {10, 24, 2}});
        else
            out.push_back({y, {4, last_sunday(y, 4), 2}, {10, last_sunday(y, 10), 2}});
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

const Period k1918{1918, {4, 14, 2}, {10, 31, 2}};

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
            tally.check(code, degrees, t, inside(year, t) ? summer(s) : s, label(what, p.year));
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
    if (y == 1959) return {{y, {4, last_sunday(y, 4), h}, {10, 30, h}}};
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
    r.common = join({{k1918}, late_rule(1968, 2000, false)});
    r.common_code = 1300;
    r.quiet_first = 1919;
    r.quiet_last = 1967;
    // codes | base table at 2 h | base table at 0 h | own periods
    r.rows = {
        {{{1113, 1113}}, {{1948, 1948}, {1951, 1951}, {1953, 1953}}, {}, {}},
        {{{1114, 1114}}, {{1953, 1954}}, {}, {}},
        {{{1115, 1115}}, {{1946, 1967}}, {{1939, 1940}}, {}},
        {{{1116, 1116}}, {{1948, 1966}}, {}, {}},
        {{{1117, 1117}, {1119, 1119}, {1123, 1123}, {1127, 1128}, {1134, 1134}, {1140, 1141}, {1148, 1150},
          {1153, 1153}, {1155, 1155}, {1158, 1158}, {1162, 1162}, {1164, 1164}, {1166, 1166}, {1168, 1169},
          {1174, 1174}, {1176, 1176}, {1178, 1180}, {1182, 1185}, {1187, 1187}, {1194, 1198}, {1200, 1200},
          {1207, 1210}, {1212, 1216}, {1222, 1222}, {1226, 1227}, {1230, 1230}},
         {{1953, 1953}},
         {},
         {}},
        {{{1118, 1118}}, {{1948, 1956}}, {{1938, 1940}}, {}},
        {{{1120, 1120}}, {{1921, 1940}}, {}, {}},
        {{{1121, 1121}, {1191, 1191}}, {{1951, 1953}}, {}, {}},
        {{{1122, 1122}},
         {{1946, 1949}, {1952, 1956}, {1958, 1958}},
         {},
         {{1938, 1938, {5, 7, 0}, {9, 25, 0}},
          {1939, 1939, {5, 6, 0}, {10, 1, 0}},
          {1940, 1940, {5, 5, 0}, {9, 29, 2}},
          {1940, 1940, {9, 29, 2}, {12, 31, 24}},
          {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1124, 1124}}, {{1946, 1949}, {1951, 1967}}, {{1938, 1940}}, {{1950, 1950, {4, 30, 2}, {10, 30, 2}}}},
        {{{1125, 1125}}, {{1946, 1965}}, {{1925, 1940}}, {}},
        {{{1126, 1126}}, {{1947, 1948}}, {{1939, 1940}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1129, 1129}},
         {{1946, 1949}, {1961, 1967}},
         {},
         {{1939, 1939, {4, 23, 2}, {9, 24, 2}},
          {1940, 1940, {4, 21, 0}, {9, 30, 0}},
          {1960, 1960, {4, 24, 2}, {10, 23, 2}}}},
        {{{1130, 1130}, {1165, 1165}}, {{1947, 1967}}, {}, {}},
        {{{1131, 1131}}, {{1947, 1965}}, {{1938, 1940}}, {}},
        {{{1132, 1132}},
         {{1947, 1948}, {1950, 1950}, {1953, 1956}, {1959, 1959}, {1962, 1962}, {1964, 1964}},
         {{1939, 1939}},
         {{1949, 1949, {4, 24, 2}, {9, 27, 2}}}},
        {{{1133, 1133}}, {{1947, 1948}, {1951, 1965}}, {{1938, 1940}}, {}},
        {{{1135, 1135}}, {{1948, 1961}}, {}, {}},
        {{{1136, 1136}}, {{1952, 1952}}, {}, {}},
        {{{1137, 1137}},
         {{1920, 1922}},
         {{1928, 1940}},
         {{1919, 1919, {3, 31, 2}, {10, 25, 2}},
          {1924, 1924, {5, 17, 2}, {9, 28, 2}},
          {1925, 1925, {5, 3, 2}, {9, 27, 2}},
          {1926, 1926, {5, 2, 2}, {9, 26, 2}},
          {1927, 1927, {5, 1, 2}, {9, 25, 0}}}},
        {{{1138, 1138}}, {{1946, 1965}}, {{1938, 1940}}, {}},
        {{{1139, 1139}},
         {{1947, 1948}, {1952, 1961}, {1963, 1963}},
         {{1938, 1940}},
         {{1932, 1932, {5, 1, 0}, {9, 25, 0}}, {1949, 1949, {4, 24, 2}, {10, 30, 0}}}},
        {{{1142, 1142}}, {{1946, 1948}, {1950, 1967}}, {{1920, 1940}}, {{1949, 1949, {4, 24, 2}, {11, 27, 2}}}},
        {{{1143, 1143}}, {{1948, 1949}, {1951, 1956}}, {}, {}},
        {{{1144, 1144}}, {{1948, 1948}}, {{1931, 1940}}, {}},
        {{{1145, 1145}}, {{1947, 1950}, {1954, 1954}, {1956, 1956}}, {{1939, 1940}}, {}},
        {{{1146, 1146}},
         {{1947, 1949}, {1951, 1965}},
         {},
         {{1939, 1939, {6, 4, 0}, {9, 24, 0}},
          {1940, 1940, {5, 26, 0}, {9, 30, 0}},
          {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1147, 1147}}, {{1950, 1967}}, {{1940, 1940}, {1948, 1948}}, {}},
        {{{1151, 1151}}, {{1953, 1953}, {1958, 1959}}, {}, {}},
        {{{1152, 1152}}, {}, {{1938, 1940}}, {}},
        {{{1154, 1154}}, {{1951, 1951}, {1953, 1953}}, {}, {}},
        {{{1156, 1156}}, {{1948, 1948}}, {}, {}},
        {{{1157, 1157}}, {{1947, 1951}, {1953, 1967}}, {{1939, 1940}}, {{1952, 1952, {4, 27, 2}, {10, 26, 2}}}},
        {{{1159, 1159}}, {{1946, 1965}}, {{1939, 1940}}, {}},
        {{{1160, 1160}},
         {{1947, 1949}, {1951, 1957}, {1960, 1964}},
         {{1936, 1940}},
         {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1161, 1161}}, {}, {}, {{1948, 1948, {5, 2, 2}, {9, 25, 2}}}},
        {{{1163, 1163}}, {{1947, 1949}}, {}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}, whole_years(1953, 1965)}},
        {{{1167, 1167}}, {{1947, 1953}, {1962, 1962}, {1964, 1967}}, {}, {}},
        {{{1170, 1170}},
         {{1920, 1922}, {1946, 1948}, {1951, 1967}},
         {{1928, 1940}},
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
        {{{1175, 1175}}, {{1958, 1958}}, {{1936, 1940}}, {}},
        {{{1177, 1177}}, {{1947, 1947}}, {}, {}},
        {{{1181, 1181}, {1206, 1206}}, {{1958, 1958}}, {}, {}},
        {{{1186, 1186}},
         {{1946, 1948}, {1951, 1967}},
         {{1928, 1940}},
         {{1949, 1949, {4, 24, 2}, {10, 30, 2}}, {1950, 1950, {4, 30, 2}, {10, 20, 2}}}},
        {{{1188, 1188}}, {{1946, 1949}, {1951, 1964}}, {{1939, 1940}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1189, 1189}},
         {{1946, 1946}, {1948, 1949}, {1953, 1953}, {1962, 1967}},
         {},
         {{1947, 1947, {3, 23, 0}, {9, 28, 0}}, whole_years(1950, 1951), whole_years(1955, 1955)}},
        {{{1190, 1190}},
         {{1946, 1949}, {1951, 1953}, {1962, 1967}},
         {{1939, 1940}},
         {{1950, 1950, {2, 4, 2}, {10, 29, 2}}, whole_years(1955, 1956), whole_years(1958, 1960)}},
        {{{1192, 1192}}, {{1951, 1951}, {1953, 1954}}, {}, {}},
        {{{1193, 1193}}, {{1946, 1947}, {1949, 1950}, {1953, 1953}}, {}, {}},
        {{{1199, 1199}}, {{1948, 1951}}, {}, {}},
        {{{1201, 1201}}, {{1947, 1949}, {1951, 1967}}, {{1938, 1940}}, {{1950, 1950, {4, 30, 2}, {10, 30, 2}}}},
        {{{1202, 1202}},
         {{1946, 1949}, {1952, 1955}, {1957, 1962}},
         {{1936, 1940}},
         {{1950, 1950, {4, 30, 2}, {10, 29, 2}}, {1956, 1956, {4, 29, 2}, {9, 23, 2}}}},
        {{{1203, 1203}}, {{1946, 1967}}, {{1936, 1940}}, {}},
        {{{1204, 1204}}, {{1953, 1953}}, {{1936, 1940}}, {}},
        {{{1205, 1205}}, {{1947, 1949}, {1951, 1962}}, {{1936, 1940}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1211, 1211}}, {{1948, 1949}, {1951, 1967}}, {{1936, 1940}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1217, 1217}}, {{1930, 1931}, {1947, 1964}}, {{1939, 1940}}, {{1932, 1932, {5, 1, 2}, {9, 25, 2}}}},
        {{{1218, 1218}},
         {{1946, 1948}, {1950, 1965}},
         {{1921, 1921}, {1928, 1940}},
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
         {{1930, 1940}},
         {{1946, 1946, {4, 24, 2}, {9, 29, 2}}, {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1220, 1220}}, {{1948, 1967}}, {{1940, 1940}}, {}},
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
         {{1938, 1940}},
         {{1946, 1946, {5, 5, 2}, {9, 28, 2}},
          {1947, 1947, {5, 4, 2}, {9, 27, 2}},
          {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1228, 1228}},
         {{1946, 1948}, {1951, 1959}, {1962, 1962}},
         {{1936, 1940}},
         {{1949, 1949, {4, 24, 2}, {10, 30, 2}}, {1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1229, 1229}}, {{1947, 1949}, {1951, 1967}}, {{1938, 1940}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1231, 1231}}, {{1947, 1950}, {1953, 1958}, {1962, 1963}}, {{1938, 1940}}, {}},
        {{{1232, 1232}}, {{1947, 1949}, {1951, 1957}}, {{1936, 1940}}, {{1950, 1950, {4, 30, 2}, {10, 29, 2}}}},
        {{{1233, 1499}}, {}, {}, {}},
    };
    return r;
}

TEST(RegionalRows, Codes1113To1499) { check_range(range_1113()); }

}  // namespace
}  // namespace velda::regional
