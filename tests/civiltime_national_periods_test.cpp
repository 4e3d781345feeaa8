// The national rule sets, written out a second time by hand: every era, every question era and
// every summer-time period of codes 1 to 26 and 201 to 208, year by year. The probes below are
// derived from these tables with a small calendar of the test's own, never from the library's
// data, so that a slipped day or year in either transcription shows up as a disagreement.
//
// Probes of a period line, for each year of the line: the middle of the period, noon of the day
// before and after its start day and its end day (within the year); for each code, year and
// answer one noon outside all periods of that year. The expected offset is the last matching
// line of the year (in table order), else the era's standard offset. These probes are at noon or
// half past, far from every change hour. A second pass probes the change hours themselves: the
// last minute before each start and end hour of every line, and the first minute of that hour.
//
// Mended values used as expectations (each marked where it applies below):
//  - 2004 ends on the line's own last Sunday of October (31 October), not on 24 October;
//  - code 21, 1983 ends on the last Sunday of September (25 September), not on 2 September;
//  - the European lines in force in 2010 continue into every later year; New Zealand from 2007
//    and the federation's codes 201, 202, 204, 206, 207 from 2008 follow the rules then in force;
//  - windows where the tables slipped against documented history, each as the tz database has it
//    (Python's zoneinfo): code 6 from 1996 (standard 0 h again, summer -1 h), 1980 and 1992;
//    codes 2 and 13, the October ends of 1978 (code 2), 1988 and 1993-1995; code 2's 1968 and
//    1971; code 7's 1966 and 1977 ends; code 22's rows of 1975-2006 that were a day or more off;
//    the federation's shared rows where every state changed on one other day (1977, 1978, 1984,
//    the spring ends of 1996-2007) and code 203's 1984 end.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "birth_fill.h"
#include "civiltime/dispatch.h"

namespace velda {
namespace {

// ---------------------------------------------------------------- calendar of the test

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int month_days(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && leap(y)) ? 29 : d[m - 1];
}

int year_days(int y) { return leap(y) ? 366 : 365; }

// 0 Sunday ... 6 Saturday.
int weekday(int y, int m, int d) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

constexpr int Sunday = 0, Monday = 1;

int nth_weekday(int y, int m, int wd, int n) { return 1 + (wd - weekday(y, m, 1) + 7) % 7 + 7 * (n - 1); }

int last_weekday(int y, int m, int wd) {
    const int last = month_days(y, m);
    return last - (weekday(y, m, last) - wd + 7) % 7;
}

int day_of_year(int y, int m, int d) {
    int n = d;
    for (int k = 1; k < m; ++k) n += month_days(y, k);
    return n;
}

void from_day_of_year(int y, int doy, int& m, int& d) {
    m = 1;
    while (doy > month_days(y, m)) doy -= month_days(y, m++);
    d = doy;
}

// Days since 1 March of year 0, for midpoints of eras that span years.
long serial(int y, int m, int d) {
    long n = 0;
    for (int k = 1600; k < y; ++k) n += year_days(k);
    return n + day_of_year(y, m, d);
}

void from_serial(long n, int& y, int& m, int& d) {
    y = 1600;
    while (n > year_days(y)) n -= year_days(y++);
    from_day_of_year(y, static_cast<int>(n), m, d);
}

TEST(NationalPeriods, TheTestCalendarKnowsItsSundays) {
    struct Case {
        int y, m, d, wd;
    };
    const Case cases[] = {{1999, 3, 28, Sunday}, {2004, 10, 31, Sunday}, {2004, 10, 24, Sunday},
                          {1983, 9, 25, Sunday}, {1983, 9, 2, 5},        {2000, 1, 1, 6},
                          {2008, 4, 6, Sunday},  {1900, 3, 1, 4},        {1941, 5, 5, Monday}};
    for (const Case& c : cases) EXPECT_EQ(weekday(c.y, c.m, c.d), c.wd) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(last_weekday(2004, 10, Sunday), 31);
    EXPECT_EQ(last_weekday(1983, 9, Sunday), 25);
    EXPECT_EQ(last_weekday(1982, 3, Sunday), 28);
    EXPECT_EQ(nth_weekday(1974, 3, Sunday, 3), 17);
    EXPECT_EQ(nth_weekday(1974, 10, Sunday, 4), 27);
    EXPECT_EQ(nth_weekday(1941, 5, Monday, 1), 5);
    EXPECT_EQ(nth_weekday(1941, 10, Monday, 1), 6);
    int y = 0, m = 0, d = 0;
    from_serial(serial(1918, 11, 10) + 1, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19181111);
    from_serial(serial(1999, 12, 31) + 1, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20000101);
}

// ---------------------------------------------------------------- the tables

enum : int { Jan = 1, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec };

// A day written as a rule of the month instead of a date.
constexpr int LastSun = -1, Sun1 = -2, Sun3 = -3, Sun4 = -4, Mon1 = -5;

int resolve(int y, int m, int day) {
    switch (day) {
        case LastSun: return last_weekday(y, m, Sunday);
        case Sun1: return nth_weekday(y, m, Sunday, 1);
        case Sun3: return nth_weekday(y, m, Sunday, 3);
        case Sun4: return nth_weekday(y, m, Sunday, 4);
        case Mon1: return nth_weekday(y, m, Monday, 1);
        default: return day;
    }
}

constexpr int Open = 9999;  // a line continued into every later year

struct Years {
    int from, to;
    Years(int y) : from(y), to(y) {}  // NOLINT: one year written as itself
    Years(int a, int b) : from(a), to(b) {}
};

// Hours: sets the hours only, the era's minutes stay. HoursMinutes: sets both. Ahead: one hour
// more negative than the era's standard, minutes of the standard (codes 201 to 208).
enum class Val { Hours, HoursMinutes, Ahead };
enum class Place { Any, Berlin, Elsewhere };

struct Line {
    std::vector<int> codes;
    int y0, y1;
    int sm, sd, sh;
    int em, ed, eh;
    int vh, vm;
    Val val;
    int q = 0;
    char reply = ' ';
    Place place = Place::Any;
};

Line hrs(std::vector<int> codes, Years y, int sm, int sd, int sh, int em, int ed, int eh, int vh) {
    return Line{std::move(codes), y.from, y.to, sm, sd, sh, em, ed, eh, vh, 0, Val::Hours};
}
Line hm(std::vector<int> codes, Years y, int sm, int sd, int sh, int em, int ed, int eh, int vh, int vm) {
    return Line{std::move(codes), y.from, y.to, sm, sd, sh, em, ed, eh, vh, vm, Val::HoursMinutes};
}
Line fed(std::vector<int> codes, Years y, int sm, int sd, int sh, int em, int ed, int eh) {
    return Line{std::move(codes), y.from, y.to, sm, sd, sh, em, ed, eh, 0, 0, Val::Ahead};
}
Line whole(std::vector<int> codes, Years y, int vh) { return hrs(std::move(codes), y, Jan, 1, 0, Dec, 31, 24, vh); }
Line answered(Line l, int q, char reply) {
    l.q = q;
    l.reply = reply;
    return l;
}
Line at(Line l, Place p) {
    l.place = p;
    return l;
}

const std::vector<int> AllFed = {201, 202, 203, 204, 205, 206, 207, 208};
const std::vector<int> SouthEast = {201, 202, 204, 206, 207};

// Years with a spring end and an autumn start: two periods, 1 January to the spring end, the
// autumn start to 31 December.
struct TwoPeriods {
    int y;
    int spm, spd;
    int aum, aud;
};

// Code 22 from 1975 (hours only, -13 h), from 1 January 2 h.
// Mended (Pacific/Auckland): 1975 starts on Sunday 26 October; 1987-1989 end on 1, 6 and 5 March;
// 1989 starts on 8 October and 1990-2006 on the first Sunday of October.
const TwoPeriods NewZealand[] = {
    {1975, Feb, 23, Oct, 26}, {1976, Mar, 7, Oct, 31},  {1977, Mar, 6, Oct, 30},  {1978, Mar, 5, Oct, 29},
    {1979, Mar, 4, Oct, 28},  {1980, Mar, 2, Oct, 26},  {1981, Mar, 1, Oct, 25},  {1982, Mar, 7, Oct, 31},
    {1983, Mar, 6, Oct, 30},  {1984, Mar, 4, Oct, 28},  {1985, Mar, 3, Oct, 27},  {1986, Mar, 2, Oct, 26},
    {1987, Mar, 1, Oct, 25},  {1988, Mar, 6, Oct, 30},  {1989, Mar, 5, Oct, 8},   {1990, Mar, 18, Oct, 7},
    {1991, Mar, 17, Oct, 6},  {1992, Mar, 15, Oct, 4},  {1993, Mar, 21, Oct, 3},  {1994, Mar, 20, Oct, 2},
    {1995, Mar, 19, Oct, 1},  {1996, Mar, 17, Oct, 6},  {1997, Mar, 16, Oct, 5},  {1998, Mar, 15, Oct, 4},
    {1999, Mar, 21, Oct, 3},  {2000, Mar, 19, Oct, 1},  {2001, Mar, 18, Oct, 7},  {2002, Mar, 17, Oct, 6},
    {2003, Mar, 16, Oct, 5},  {2004, Mar, 21, Oct, 3},  {2005, Mar, 20, Oct, 2},  {2006, Mar, 19, Oct, 1},
    // Mended: 2007 to 2010 as the clocks changed (the autumn start moved to the last Sunday of
    // September in 2007, the spring end to the first Sunday of April in 2008).
    {2007, Mar, 18, Sep, 30}, {2008, Apr, 6, Sep, 28},  {2009, Apr, 5, Sep, 27},  {2010, Apr, 4, Sep, 26},
};

// Codes 201, 202, 204, 206, 207 from 1973, from 1 January 0 h.
// Mended (Australia/Sydney, Melbourne, Adelaide and Hobart all alike): 1977 starts on 30 October,
// 1978 ends on 5 March, 1984 on 4 March, 1996-2007 on the last Sunday of March (2 April 2006).
const TwoPeriods Federation[] = {
    {1973, Mar, 4, Oct, 28},  {1974, Mar, 3, Oct, 27},  {1975, Mar, 2, Oct, 26},  {1976, Mar, 7, Oct, 31},
    {1977, Mar, 6, Oct, 30},  {1978, Mar, 5, Oct, 29},  {1979, Mar, 4, Oct, 28},  {1980, Mar, 2, Oct, 26},
    {1981, Mar, 1, Oct, 25},  {1982, Mar, 7, Oct, 31},  {1983, Mar, 6, Oct, 30},  {1984, Mar, 4, Oct, 28},
    {1985, Mar, 3, Oct, 27},  {1986, Mar, 2, Oct, 19},  {1987, Mar, 15, Oct, 25}, {1988, Mar, 20, Oct, 30},
    {1989, Mar, 19, Oct, 29}, {1990, Mar, 18, Oct, 28}, {1991, Mar, 17, Oct, 27}, {1992, Mar, 15, Oct, 25},
    {1993, Mar, 21, Oct, 31}, {1994, Mar, 20, Oct, 30}, {1995, Mar, 19, Oct, 29}, {1996, Mar, 31, Oct, 27},
    {1997, Mar, 30, Oct, 26}, {1998, Mar, 29, Oct, 25}, {1999, Mar, 28, Oct, 31}, {2000, Mar, 26, Oct, 29},
    {2001, Mar, 25, Oct, 28}, {2002, Mar, 31, Oct, 27}, {2003, Mar, 30, Oct, 26}, {2004, Mar, 28, Oct, 31},
    {2005, Mar, 27, Oct, 30}, {2006, Apr, 2, Oct, 29},  {2007, Mar, 25, Oct, 28},
    // Mended: from 2008 the first Sunday of April and the first Sunday of October.
    {2008, Apr, 6, Oct, 5},   {2009, Apr, 5, Oct, 4},   {2010, Apr, 4, Oct, 3},
};

std::vector<Line> build_lines() {
    std::vector<Line> v;
    auto add = [&v](Line l) { v.push_back(std::move(l)); };

    // --- Code 1 before the common table.
    // Question 1 answered "N".
    add(answered(hrs({1}, 1916, Jun, 14, 23, Oct, 1, 24, -1), 1, 'N'));
    add(answered(hrs({1}, 1917, Mar, 24, 23, Oct, 7, 24, -1), 1, 'N'));
    add(answered(hrs({1}, 1918, Mar, 9, 23, Oct, 6, 24, -1), 1, 'N'));
    // 1919 to 1939, 23 h to 24 h. Mended (Europe/Paris): 1920 ends on 23 October, 1929 on 5 October.
    const int france[][5] = {
        {1919, Mar, 1, Oct, 5},   {1920, Feb, 14, Oct, 23}, {1921, Mar, 14, Oct, 25}, {1922, Mar, 25, Oct, 7},
        {1923, May, 26, Oct, 6},  {1924, Mar, 29, Oct, 4},  {1925, Apr, 4, Oct, 3},   {1926, Apr, 17, Oct, 2},
        {1927, Apr, 9, Oct, 1},   {1928, Apr, 14, Oct, 6},  {1929, Apr, 20, Oct, 5},  {1930, Apr, 12, Oct, 4},
        {1931, Apr, 18, Oct, 3},  {1932, Apr, 2, Oct, 1},   {1933, Mar, 25, Oct, 7},  {1934, Apr, 7, Oct, 6},
        {1935, Mar, 30, Oct, 5},  {1936, Apr, 18, Oct, 3},  {1937, Apr, 3, Oct, 2},   {1938, Mar, 26, Oct, 1},
        {1939, Apr, 15, Nov, 18},
    };
    for (const auto& r : france) add(hrs({1}, r[0], r[1], r[2], 23, r[3], r[4], 24, -1));
    // Question 2.
    add(answered(hrs({1}, 1940, Feb, 24, 23, Jun, 15, 11, -1), 2, 'O'));
    add(answered(hrs({1}, 1940, Jun, 15, 11, Dec, 31, 24, -2), 2, 'O'));
    add(answered(whole({1}, 1941, -2), 2, 'O'));
    add(answered(hrs({1}, 1942, Jan, 1, 0, Nov, 2, 3, -2), 2, 'O'));
    add(answered(hrs({1}, 1942, Nov, 2, 3, Dec, 31, 24, -1), 2, 'O'));
    add(answered(hrs({1}, 1940, Feb, 24, 23, Dec, 31, 24, -1), 2, 'N'));
    add(answered(hrs({1}, 1941, Jan, 1, 0, May, 3, 24, -1), 2, 'N'));
    add(answered(hrs({1}, 1941, May, 3, 24, Oct, 6, 24, -2), 2, 'N'));
    add(answered(hrs({1}, 1941, Oct, 6, 24, Dec, 31, 24, -1), 2, 'N'));
    add(answered(hrs({1}, 1942, Jan, 1, 0, Mar, 9, 24, -1), 2, 'N'));
    add(answered(hrs({1}, 1942, Mar, 9, 24, Nov, 2, 3, -2), 2, 'N'));
    add(answered(hrs({1}, 1942, Nov, 2, 3, Dec, 31, 24, -1), 2, 'N'));
    add(hrs({1}, 1943, Mar, 29, 2, Oct, 4, 3, -2));
    add(hrs({1}, 1944, Apr, 3, 2, Oct, 8, 4, -2));
    add(hrs({1}, 1945, Apr, 2, 2, Sep, 16, 3, -2));
    add(hrs({1}, 1976, Mar, 28, 1, Sep, 26, 1, -2));
    add(hrs({1}, 1977, Apr, 3, 2, Sep, 25, 3, -2));
    add(hrs({1}, 1978, Apr, 2, 2, Oct, 1, 3, -2));
    add(hrs({1}, 1979, Apr, 1, 2, Sep, 30, 3, -2));

    // --- Codes 4 and 12 (code 1 answered "O" to question 1 takes code 4's lines of 1916-1918).
    add(hrs({4, 12}, 1916, Apr, 30, 24, Oct, 1, 1, -2));
    add(hrs({4, 12}, 1917, Apr, 16, 4, Sep, 17, 3, -2));
    add(hrs({4, 12}, 1918, Apr, 15, 2, Sep, 16, 3, -2));
    add(hrs({4, 12}, 1940, Apr, 1, 2, Dec, 31, 24, -2));
    add(whole({4, 12}, 1941, -2));
    add(hrs({4, 12}, 1942, Jan, 1, 0, Nov, 2, 3, -2));
    add(hrs({4, 12}, 1943, Mar, 29, 2, Oct, 4, 3, -2));
    // Mended (Europe/Berlin): 1944 ends on 2 October, as the neighbours' tables have it.
    add(hrs({4, 12}, 1944, Apr, 3, 2, Oct, 2, 3, -2));
    add(at(hrs({4}, 1945, May, 24, 2, Sep, 24, 3, -2), Place::Berlin));
    add(at(hrs({4}, 1945, Apr, 2, 2, Sep, 16, 2, -2), Place::Elsewhere));
    add(hrs({12}, 1945, May, 24, 2, Sep, 24, 3, -2));
    add(hrs({4, 12}, 1946, Apr, 14, 2, Oct, 7, 2, -2));
    add(hrs({4, 12}, 1947, Apr, 6, 3, May, 11, 3, -2));
    add(hrs({4, 12}, 1947, May, 11, 3, Jun, 29, 3, -3));
    add(hrs({4, 12}, 1947, Jun, 29, 3, Oct, 5, 3, -2));
    add(hrs({4, 12}, 1948, Apr, 18, 2, Oct, 3, 3, -2));
    add(hrs({4, 12}, 1949, Apr, 10, 2, Oct, 2, 3, -2));
    // Question 4 answered "O", 23 h to 23 h.
    const int germany[][5] = {
        {1919, Mar, 1, Oct, 5},  {1920, Feb, 14, Oct, 23}, {1921, Mar, 14, Oct, 25},
        {1922, Mar, 25, Oct, 7}, {1923, Mar, 10, Oct, 6},  {1924, Mar, 29, Oct, 4},
        {1925, Apr, 4, Oct, 3},  {1926, Apr, 17, Oct, 2},  {1927, Apr, 9, Oct, 1},
    };
    for (const auto& r : germany) add(answered(hrs({4}, r[0], r[1], r[2], 23, r[3], r[4], 23, -1), 4, 'O'));

    // --- Code 5.
    add(hrs({5}, 1917, May, 5, 23, Oct, 6, 24, -1));
    add(hrs({5}, 1918, Apr, 15, 23, Oct, 6, 24, -1));
    add(hrs({5}, 1919, Apr, 5, 23, Oct, 6, 24, -1));
    add(hrs({5}, 1924, Apr, 16, 23, Oct, 4, 24, -1));
    add(hrs({5}, 1926, Apr, 17, 23, Oct, 2, 24, -1));
    add(hrs({5}, 1927, Apr, 9, 23, Oct, 1, 24, -1));
    add(hrs({5}, 1928, Apr, 14, 23, Oct, 6, 24, -1));
    // Mended (Europe/Madrid): 1929 ends on 5 October, as codes 1 and 6 have it.
    add(hrs({5}, 1929, Apr, 20, 23, Oct, 5, 24, -1));
    add(answered(hrs({5}, 1937, May, 22, 23, Oct, 2, 24, -1), 6, 'N'));
    add(answered(hrs({5}, 1938, Mar, 22, 23, Oct, 1, 24, -1), 6, 'N'));
    add(answered(hrs({5}, 1939, Apr, 15, 23, Oct, 7, 24, -1), 6, 'N'));
    add(answered(hrs({5}, 1937, Jun, 16, 23, Oct, 2, 24, -1), 6, 'O'));
    add(answered(hrs({5}, 1938, Apr, 2, 23, Apr, 30, 23, -1), 6, 'O'));
    add(answered(hrs({5}, 1938, Apr, 30, 23, Oct, 2, 24, -2), 6, 'O'));
    add(answered(hrs({5}, 1938, Oct, 2, 24, Dec, 31, 24, -1), 6, 'O'));
    add(answered(hrs({5}, 1939, Jan, 1, 0, Mar, 28, 24, -1), 6, 'O'));
    add(answered(hrs({5}, 1939, Apr, 15, 23, Oct, 7, 24, -1), 6, 'O'));
    add(hrs({5}, 1940, Mar, 16, 23, Dec, 31, 24, -1));
    add(whole({5}, 1941, -1));
    add(hrs({5}, 1942, Jan, 1, 0, May, 2, 23, -1));
    add(hrs({5}, 1942, May, 2, 23, Sep, 1, 24, -2));
    add(hrs({5}, 1942, Sep, 1, 24, Dec, 31, 24, -1));
    add(hrs({5}, 1943, Jan, 1, 0, Apr, 17, 23, -1));
    add(hrs({5}, 1943, Apr, 17, 23, Oct, 3, 24, -2));
    add(hrs({5}, 1943, Oct, 3, 24, Dec, 31, 24, -1));
    add(hrs({5}, 1944, Jan, 1, 0, Apr, 15, 23, -1));
    add(hrs({5}, 1944, Apr, 15, 23, Oct, 10, 24, -2));
    add(hrs({5}, 1944, Oct, 10, 24, Dec, 31, 24, -1));
    add(hrs({5}, 1945, Jan, 1, 0, Apr, 14, 23, -1));
    add(hrs({5}, 1945, Apr, 14, 23, Sep, 30, 1, -2));
    add(hrs({5}, 1945, Sep, 30, 1, Dec, 31, 24, -1));
    add(hrs({5}, 1946, Jan, 1, 0, Apr, 13, 23, -1));
    add(hrs({5}, 1946, Apr, 13, 23, Sep, 30, 1, -2));
    add(hrs({5}, 1949, Apr, 30, 23, Sep, 30, 1, -2));
    add(hrs({5}, 1974, Apr, 13, 23, Oct, 6, 1, -2));
    add(hrs({5}, 1975, Apr, 12, 23, Oct, 5, 1, -2));
    add(hrs({5}, 1976, Mar, 27, 23, Sep, 26, 1, -2));
    add(hrs({5}, 1977, Apr, 2, 23, Sep, 25, 1, -2));
    add(hrs({5}, 1978, Apr, 2, 2, Oct, 1, 1, -2));
    add(hrs({5}, 1979, Apr, 1, 2, Sep, 30, 3, -2));

    // --- Code 6.
    add(hrs({6}, 1916, Jun, 17, 23, Nov, 1, 1, -1));
    add(hrs({6}, 1917, Feb, 28, 23, Oct, 14, 24, -1));
    add(hrs({6}, 1918, Mar, 1, 23, Oct, 14, 24, -1));
    add(hrs({6}, 1919, Feb, 28, 23, Oct, 14, 24, -1));
    add(hrs({6}, 1920, Feb, 29, 23, Oct, 14, 24, -1));
    add(hrs({6}, 1921, Feb, 28, 23, Oct, 14, 24, -1));
    const int portugal[][5] = {
        {1924, Apr, 16, Oct, 4}, {1926, Apr, 17, Oct, 2}, {1927, Apr, 9, Oct, 1},   {1928, Apr, 14, Oct, 6},
        {1929, Apr, 20, Oct, 5},  {1931, Apr, 18, Oct, 3}, {1932, Apr, 2, Oct, 1},   {1934, Apr, 7, Oct, 6},
        {1935, Mar, 30, Oct, 5},  {1936, Apr, 18, Oct, 3}, {1937, Apr, 3, Oct, 2},   {1938, Mar, 26, Oct, 1},
        {1939, Apr, 15, Nov, 18}, {1940, Feb, 24, Oct, 7}, {1941, Apr, 5, Oct, 5},
    };
    for (const auto& r : portugal) add(hrs({6}, r[0], r[1], r[2], 23, r[3], r[4], 24, -1));
    add(hrs({6}, 1942, Mar, 14, 23, Apr, 25, 23, -1));
    add(hrs({6}, 1942, Apr, 25, 23, Aug, 15, 24, -2));
    add(hrs({6}, 1942, Aug, 15, 24, Oct, 24, 24, -1));
    add(hrs({6}, 1943, Mar, 13, 23, Apr, 17, 23, -1));
    add(hrs({6}, 1943, Apr, 17, 23, Aug, 28, 24, -2));
    add(hrs({6}, 1943, Aug, 28, 24, Oct, 30, 24, -1));
    add(hrs({6}, 1944, Mar, 11, 23, Apr, 22, 23, -1));
    add(hrs({6}, 1944, Apr, 22, 23, Aug, 26, 24, -2));
    add(hrs({6}, 1944, Aug, 26, 24, Oct, 28, 24, -1));
    add(hrs({6}, 1945, Mar, 10, 23, Apr, 21, 23, -1));
    add(hrs({6}, 1945, Apr, 21, 23, Aug, 25, 24, -2));
    add(hrs({6}, 1945, Aug, 25, 24, Oct, 27, 24, -1));
    add(hrs({6}, 1946, Apr, 6, 23, Oct, 5, 24, -1));
    add(hrs({6}, {1947, 1965}, Apr, Sun1, 2, Oct, Sun1, 3, -1));
    add(hrs({6}, 1966, Apr, 3, 2, Dec, 31, 24, -1));
    add(hrs({6}, 1976, Jan, 1, 0, Sep, 26, 1, -1));
    add(hrs({6}, 1977, Mar, 27, 0, Sep, 25, 1, -1));
    add(hrs({6}, 1978, Apr, 2, 0, Oct, 1, 1, -1));
    add(hrs({6}, 1979, Apr, 1, 0, Sep, 30, 2, -1));
    // Mended (Europe/Lisbon: 6 April 1980 01:00 UTC): 1980 starts on 6 April at 1 h.
    add(hrs({6}, 1980, Apr, 6, 1, Sep, 28, 2, -1));
    add(hrs({6}, {1981, 1992}, Mar, LastSun, 1, Sep, LastSun, 2, -1));
    // Mended (no change of the offset in Lisbon on 27 September 1992): from 2 h, not 4 h.
    add(hrs({6}, 1992, Sep, 27, 2, Dec, 31, 24, -1));
    add(hrs({6}, {1993, 1995}, Mar, LastSun, 1, Sep, LastSun, 2, -2));
    // Mended (Europe/Lisbon: +1 until 27 October 1996 01:00 UTC, then WET and WEST): 1996 at -1 h
    // to 27 October 2 h, then 0 h; from 1997 standard 0 h (eras) and summer -1 h, continued.
    add(hrs({6}, 1996, Mar, 31, 1, Oct, 27, 2, -1));
    add(hrs({6}, 1996, Oct, 27, 2, Dec, 31, 24, 0));
    add(hrs({6}, {1997, Open}, Mar, LastSun, 1, Oct, LastSun, 2, -1));

    // --- Code 7. Question 3 answered "O".
    add(answered(hrs({7}, 1916, Jun, 3, 24, Sep, 30, 24, -2), 3, 'O'));
    add(answered(hrs({7}, 1917, Mar, 31, 24, Sep, 30, 24, -2), 3, 'O'));
    add(answered(hrs({7}, 1918, Mar, 9, 24, Oct, 6, 24, -2), 3, 'O'));
    add(answered(hrs({7}, 1919, Mar, 1, 24, Oct, 4, 24, -2), 3, 'O'));
    add(answered(hrs({7}, 1920, Mar, 20, 24, Sep, 18, 24, -2), 3, 'O'));
    add(answered(hrs({7}, 1940, Jun, 14, 24, Dec, 31, 24, -2), 3, 'O'));
    add(answered(whole({7}, 1941, -2), 3, 'O'));
    add(answered(hrs({7}, 1942, Jan, 1, 0, Nov, 2, 3, -2), 3, 'O'));
    add(answered(hrs({7}, 1943, Mar, 29, 2, Oct, 4, 3, -2), 3, 'O'));
    add(answered(hrs({7}, 1944, Apr, 3, 2, Oct, 2, 3, -2), 3, 'O'));
    add(hrs({7}, 1945, Apr, 2, 2, Sep, 16, 24, -2));
    add(hrs({7}, 1946, Mar, 17, 2, Oct, 6, 2, -2));
    add(hrs({7}, 1947, Mar, 16, 2, Oct, 5, 1, -2));
    add(hrs({7}, 1948, Feb, 29, 2, Oct, 3, 3, -2));
    // Mended (Europe/Rome: 24 September 1966 22:00 UTC): ends at the end of 24 September.
    add(hrs({7}, 1966, May, 21, 24, Sep, 24, 24, -2));
    add(hrs({7}, 1967, May, 27, 24, Sep, 24, 1, -2));
    add(hrs({7}, 1968, May, 26, 0, Sep, 22, 1, -2));
    add(hrs({7}, 1969, Jun, 1, 0, Sep, 28, 1, -2));
    add(hrs({7}, 1970, May, 31, 0, Sep, 27, 1, -2));
    add(hrs({7}, 1971, May, 23, 0, Sep, 26, 1, -2));
    add(hrs({7}, 1972, May, 28, 0, Oct, 1, 1, -2));
    add(hrs({7}, 1973, Jun, 3, 0, Sep, 30, 1, -2));
    add(hrs({7}, 1974, May, 26, 0, Sep, 29, 1, -2));
    add(hrs({7}, 1975, Jun, 1, 1, Sep, 28, 3, -2));
    add(hrs({7}, 1976, May, 30, 1, Sep, 26, 3, -2));
    // Mended (Europe/Rome: 24 September 1977 23:00 UTC): ends on Sunday 25 September.
    add(hrs({7}, 1977, May, 22, 1, Sep, 25, 3, -2));
    add(hrs({7}, 1978, May, 28, 1, Oct, 1, 3, -2));
    add(hrs({7}, 1979, May, 27, 2, Sep, 30, 3, -2));

    // --- Code 8.
    add(hrs({8}, 1917, Apr, 16, 4, Sep, 17, 3, -2));
    add(hrs({8}, 1918, Apr, 15, 4, Sep, 17, 3, -2));
    add(hrs({8}, 1920, Apr, 5, 4, Sep, 13, 3, -2));
    add(hrs({8}, 1940, Apr, 1, 4, Dec, 31, 24, -2));
    add(whole({8}, 1941, -2));
    // Mended (Europe/Vienna): 1942 to 2 November, 1943 from 29 March.
    add(hrs({8}, 1942, Jan, 1, 0, Nov, 2, 3, -2));
    add(hrs({8}, 1943, Mar, 29, 3, Oct, 4, 3, -2));
    add(hrs({8}, 1944, Apr, 3, 4, Oct, 2, 3, -2));
    add(hrs({8}, 1945, Apr, 2, 4, Apr, 23, 3, -2));
    add(hrs({8}, 1946, Apr, 14, 4, Oct, 7, 3, -2));
    add(hrs({8}, 1947, Apr, 6, 4, Oct, 5, 3, -2));
    add(hrs({8}, 1948, Apr, 18, 4, Oct, 3, 3, -2));
    add(hrs({8}, 1980, Apr, 6, 4, Sep, 28, 3, -2));
    add(hrs({8}, {1981, 1987}, Mar, LastSun, 3, Sep, LastSun, 3, -2));

    // --- Code 9.
    add(hrs({9}, {1941, 1942}, May, Mon1, 2, Oct, Mon1, 0, -2));
    add(hrs({9}, 1982, Mar, 21, 2, Sep, 26, 3, -2));

    // --- Code 10 (the -20 min of the standard stay until 15 May 1940).
    add(hrs({10}, 1916, Apr, 30, 24, Sep, 30, 24, -1));
    const int netherlands[][5] = {
        {1917, Apr, 16, Sep, 17}, {1918, Apr, 1, Sep, 30},  {1919, Apr, 7, Sep, 29},  {1920, Apr, 5, Sep, 27},
        {1921, Apr, 4, Sep, 26},  {1922, Mar, 26, Oct, 8},  {1923, Jun, 1, Oct, 7},   {1924, Mar, 30, Oct, 5},
        {1925, Jun, 5, Oct, 4},   {1926, May, 15, Oct, 3},  {1927, May, 15, Oct, 2},  {1928, May, 15, Oct, 7},
        {1929, May, 15, Oct, 6},  {1930, May, 15, Oct, 5},  {1931, May, 15, Oct, 4},  {1932, May, 22, Oct, 2},
        {1933, May, 15, Oct, 8},  {1934, May, 15, Oct, 7},  {1935, May, 15, Oct, 6},  {1936, May, 15, Oct, 4},
        {1937, May, 23, Oct, 3},  {1938, May, 15, Oct, 2},  {1939, May, 15, Oct, 8},
    };
    for (const auto& r : netherlands) add(hrs({10}, r[0], r[1], r[2], 2, r[3], r[4], 3, -1));
    add(hrs({10}, 1940, May, 16, 2, Dec, 31, 24, -2));
    add(whole({10}, 1941, -2));
    add(hrs({10}, 1942, Jan, 1, 0, Nov, 2, 3, -2));
    add(hrs({10}, 1943, Mar, 29, 2, Oct, 4, 3, -2));
    add(hrs({10}, 1944, Apr, 3, 2, Oct, 2, 3, -2));
    add(hrs({10}, 1945, Apr, 2, 2, Sep, 16, 3, -2));
    add(hrs({10}, 1977, Apr, 3, 2, Sep, 25, 3, -2));
    add(hrs({10}, 1978, Apr, 2, 2, Oct, 1, 3, -2));
    add(hrs({10}, 1979, Apr, 1, 2, Sep, 30, 3, -2));

    // --- Code 11.
    add(hrs({11}, 1914, Aug, 4, 0, Dec, 31, 24, -1));
    add(whole({11}, 1915, -1));
    add(hrs({11}, 1916, Apr, 30, 23, Oct, 1, 1, -2));
    add(hrs({11}, 1917, Apr, 16, 2, Sep, 17, 3, -2));
    add(hrs({11}, 1918, Apr, 15, 2, Sep, 16, 3, -2));
    add(hrs({11}, 1919, Mar, 1, 23, Oct, 4, 24, -1));
    add(hrs({11}, 1919, Oct, 5, 0, Dec, 31, 24, 0));
    const int eleven_late[][5] = {
        {1920, Feb, 14, Oct, 23}, {1921, Mar, 14, Oct, 25}, {1922, Mar, 25, Oct, 7}, {1923, Apr, 21, Oct, 6},
        {1924, Mar, 29, Oct, 4},  {1925, Apr, 4, Oct, 3},   {1926, Apr, 17, Oct, 2}, {1927, Apr, 9, Oct, 1},
        {1928, Apr, 14, Oct, 7},
    };
    for (const auto& r : eleven_late) add(hrs({11}, r[0], r[1], r[2], 23, r[3], r[4], 24, -1));
    const int eleven_two[][5] = {
        {1929, Apr, 21, Oct, 6}, {1930, Apr, 13, Oct, 5}, {1931, Apr, 19, Oct, 4}, {1932, Apr, 17, Oct, 2},
        {1933, Mar, 26, Oct, 8}, {1934, Apr, 8, Oct, 7},  {1935, Mar, 31, Oct, 6}, {1936, Apr, 19, Oct, 4},
        {1937, Apr, 4, Oct, 3},  {1938, Mar, 27, Oct, 2}, {1939, Apr, 16, Nov, 19},
    };
    for (const auto& r : eleven_two) add(hrs({11}, r[0], r[1], r[2], 2, r[3], r[4], 3, -1));
    add(hrs({11}, 1940, Feb, 24, 23, May, 19, 24, -1));
    add(hrs({11}, 1940, May, 19, 2, Dec, 31, 24, -2));  // overlaps the first on 19 May from 2 h
    add(whole({11}, 1941, -2));
    add(hrs({11}, 1942, Jan, 1, 0, Nov, 2, 3, -2));
    add(hrs({11}, 1942, Nov, 2, 3, Dec, 31, 24, -1));
    add(hrs({11}, 1943, Jan, 1, 0, Mar, 29, 2, -1));
    add(hrs({11}, 1943, Mar, 29, 2, Oct, 4, 3, -2));
    add(hrs({11}, 1943, Oct, 4, 3, Dec, 31, 24, -1));
    add(hrs({11}, 1944, Jan, 1, 0, Apr, 3, 2, -1));
    add(hrs({11}, 1944, Apr, 3, 2, Sep, 17, 3, -2));
    add(hrs({11}, 1944, Sep, 17, 3, Dec, 31, 24, -1));
    add(hrs({11}, 1945, Jan, 1, 0, Apr, 2, 2, -1));
    add(hrs({11}, 1945, Apr, 2, 2, Sep, 16, 3, -2));
    add(hrs({11}, 1945, Sep, 16, 3, Dec, 31, 24, -1));
    add(hrs({11}, 1946, Jan, 1, 0, May, 19, 2, -1));
    add(hrs({11}, 1946, May, 19, 2, Oct, 7, 3, -2));
    add(hrs({11}, 1946, Oct, 7, 3, Dec, 31, 24, -1));
    add(hrs({11}, 1977, Apr, 3, 2, Oct, 1, 2, -2));
    add(hrs({11}, 1978, Apr, 2, 2, Sep, 25, 2, -2));
    add(hrs({11}, 1979, Apr, 1, 2, Sep, 30, 3, -2));

    // --- Codes 23, 24, 26 before the common table.
    add(hrs({23}, 1916, May, 14, 23, Sep, 29, 24, -2));
    add(hrs({23}, 1940, May, 5, 1, Dec, 31, 24, -2));
    add(whole({23}, 1941, -2));
    add(hrs({23}, 1942, Jan, 1, 0, Nov, 2, 3, -2));
    add(hrs({23}, 1943, Mar, 29, 2, Oct, 4, 2, -2));
    add(hrs({23}, 1944, Apr, 3, 2, Oct, 2, 3, -2));
    add(hrs({23}, 1945, Apr, 2, 2, Aug, 15, 3, -2));
    add(hrs({23}, 1946, May, 1, 2, Sep, 1, 3, -2));
    add(hrs({23}, 1947, May, 4, 2, Aug, 10, 3, -2));
    add(hrs({23}, 1948, May, 9, 2, Aug, 8, 3, -2));
    // Mended (Europe/Copenhagen): the starts on the Sundays 6 April 1980, 29 March 1981, 28 March 1982.
    add(hrs({23}, 1980, Apr, 6, 2, Sep, 28, 3, -2));
    add(hrs({23}, 1981, Mar, 29, 2, Sep, 27, 3, -2));
    add(hrs({23}, 1982, Mar, 28, 2, Sep, 26, 3, -2));
    add(hrs({24}, 1916, May, 21, 23, Oct, 1, 1, -2));
    add(hrs({24}, 1940, Aug, 11, 2, Dec, 31, 24, -2));
    add(whole({24}, 1941, -2));
    add(hrs({24}, 1942, Jan, 1, 0, Nov, 2, 3, -2));
    add(hrs({24}, 1943, Mar, 29, 2, Oct, 4, 2, -2));
    add(hrs({24}, 1944, Apr, 3, 2, Oct, 2, 3, -2));
    add(hrs({24}, 1945, Apr, 2, 2, Oct, 1, 3, -2));
    add(hrs({24}, 1959, Mar, 15, 2, Sep, 20, 3, -2));
    add(hrs({24}, 1960, Mar, 20, 2, Sep, 18, 3, -2));
    add(hrs({24}, 1961, Mar, 19, 2, Sep, 17, 3, -2));
    add(hrs({24}, 1962, Mar, 18, 2, Sep, 16, 3, -2));
    add(hrs({24}, 1963, Mar, 17, 2, Sep, 15, 3, -2));
    add(hrs({24}, 1964, Mar, 15, 2, Sep, 20, 3, -2));
    add(hrs({24}, 1965, Apr, 25, 2, Sep, 19, 3, -2));
    add(hrs({24}, 1980, Apr, 6, 2, Sep, 28, 2, -2));
    add(hrs({24}, {1981, 1987}, Mar, LastSun, 2, Sep, LastSun, 2, -2));
    // No value is written for this period; summer is one hour ahead of the -1 h standard.
    // Mended (Europe/Stockholm): from Sunday 14 May.
    add(hrs({26}, 1916, May, 14, 23, Sep, 30, 24, -2));

    // --- The common European table, -2 h, joined by each code in its year.
    add(hrs({1, 4, 5, 7, 10, 11, 12, 26}, 1980, Apr, 6, 2, Sep, 28, 3, -2));
    add(hrs({1, 4, 5, 7, 9, 10, 11, 12, 26}, 1981, Mar, LastSun, 2, Sep, LastSun, 3, -2));
    add(hrs({4, 5, 7, 10, 11, 12, 26}, 1982, Mar, LastSun, 2, Sep, LastSun, 3, -2));
    add(hrs({1}, 1982, Mar, 28, 3, Sep, 26, 3, -2));
    add(hrs({1, 4, 5, 7, 9, 10, 11, 12, 23, 26}, {1983, 1987}, Mar, LastSun, 2, Sep, LastSun, 3, -2));
    add(hrs({1, 4, 5, 7, 8, 9, 10, 11, 12, 23, 24, 26}, {1988, 1995}, Mar, LastSun, 2, Sep, LastSun, 3, -2));
    // Mended: 2004 ends on its last Sunday of October; continued after 2010.
    add(hrs({1, 4, 5, 7, 8, 9, 10, 11, 12, 23, 24, 26}, {1996, Open}, Mar, LastSun, 2, Oct, LastSun, 3, -2));
    // 1999 starts on 28 March at 1 h for these codes (the others at 2 h).
    add(hrs({1, 4, 5, 7, 9, 10, 11, 12}, 1999, Mar, 28, 1, Oct, LastSun, 3, -2));

    // --- Code 2 (-1 h).
    const int uk[][5] = {
        {1916, May, 21, Oct, 1},  {1917, Apr, 8, Sep, 17},  {1918, Mar, 24, Sep, 30}, {1919, Mar, 30, Sep, 29},
        {1920, Mar, 28, Oct, 25}, {1921, Apr, 3, Oct, 3},   {1922, Mar, 26, Oct, 8},  {1923, Apr, 22, Sep, 16},
        // Mended (Europe/London): 1925-1929 on the Sundays of code 13's list, 1933-1935 from their
        // own year's start, 1939 to 19 November.
        {1924, Apr, 13, Sep, 21}, {1925, Apr, 19, Oct, 4},  {1926, Apr, 18, Oct, 3},  {1927, Apr, 10, Oct, 2},
        {1928, Apr, 22, Oct, 7},  {1929, Apr, 21, Oct, 6},  {1930, Apr, 13, Oct, 5},  {1931, Apr, 19, Oct, 4},
        {1932, Apr, 17, Oct, 2},  {1933, Apr, 9, Oct, 8},   {1934, Apr, 22, Oct, 7},  {1935, Apr, 14, Oct, 6},
        {1936, Apr, 19, Oct, 4},  {1937, Apr, 18, Oct, 3},  {1938, Apr, 10, Oct, 2},  {1939, Apr, 16, Nov, 19},
        {1946, Apr, 14, Oct, 6},  {1947, Mar, 16, Nov, 2},  {1948, Mar, 14, Oct, 31}, {1949, Apr, 3, Oct, 30},
        {1950, Apr, 16, Oct, 22}, {1951, Apr, 15, Oct, 21}, {1952, Apr, 20, Oct, 26}, {1953, Apr, 19, Oct, 4},
        {1954, Apr, 11, Oct, 3},  {1955, Apr, 17, Oct, 2},  {1956, Apr, 22, Oct, 7},  {1957, Apr, 14, Oct, 6},
        {1958, Apr, 20, Oct, 5},  {1959, Apr, 19, Oct, 4},  {1960, Apr, 10, Oct, 2},  {1961, Mar, 26, Oct, 29},
        {1962, Mar, 25, Oct, 28}, {1963, Mar, 31, Oct, 27}, {1964, Mar, 22, Oct, 25}, {1965, Mar, 21, Oct, 24},
        {1966, Mar, 20, Oct, 23}, {1967, Mar, 19, Oct, 29},
    };
    for (const auto& r : uk) add(hrs({2}, r[0], r[1], r[2], 2, r[3], r[4], 2, -1));
    // Mended (Europe/London): the double summer time of 1947, 13 April to 10 August.
    add(hrs({2}, 1947, Apr, 13, 2, Aug, 10, 2, -2));
    add(hrs({2}, 1940, Feb, 25, 2, Dec, 31, 24, -1));
    const int uk_war[][5] = {{1941, May, 4, Aug, 10}, {1942, Apr, 5, Aug, 9}, {1943, Apr, 4, Aug, 15},
                             {1944, Apr, 2, Sep, 17}};
    for (const auto& r : uk_war) {
        add(hrs({2}, r[0], Jan, 1, 0, r[1], r[2], 2, -1));
        add(hrs({2}, r[0], r[1], r[2], 2, r[3], r[4], 2, -2));
        add(hrs({2}, r[0], r[3], r[4], 2, Dec, 31, 24, -1));
    }
    add(hrs({2}, 1945, Jan, 1, 0, Apr, 2, 2, -1));
    add(hrs({2}, 1945, Apr, 2, 2, Jul, 15, 2, -2));
    add(hrs({2}, 1945, Jul, 15, 2, Oct, 7, 2, -1));
    // Mended (Europe/London: +1 from 18 February 1968 to 31 October 1971, never +2): 1968 one
    // period at -1 h; 1971 ends on Sunday 31 October.
    add(hrs({2}, 1968, Feb, 18, 2, Dec, 31, 24, -1));
    add(whole({2}, {1969, 1970}, -1));
    add(hrs({2}, 1971, Jan, 1, 0, Oct, 31, 2, -1));
    add(hrs({2}, 1971, Oct, 31, 2, Dec, 31, 24, 0));
    add(hrs({2}, 1972, Jan, 1, 0, Mar, 19, 2, 0));
    add(hrs({2}, 1972, Mar, 19, 2, Oct, 29, 2, -1));
    // Mended (Europe/London): 1978 ends on 29 October, not on the fourth Sunday (22 October).
    add(hrs({2}, {1973, 1977}, Mar, Sun3, 2, Oct, Sun4, 2, -1));
    add(hrs({2}, 1978, Mar, 19, 2, Oct, 29, 2, -1));
    add(hrs({2}, {1979, 1980}, Mar, Sun3, 2, Oct, Sun4, 2, -1));
    add(hrs({2}, {1981, 1984}, Mar, LastSun, 2, Oct, Sun4, 2, -1));
    // Mended (Europe/London): until 1995 the end is the Sunday after the fourth Saturday of
    // October: 23 October 1988, 24 October 1993, 23 October 1994, 22 October 1995.
    add(hrs({2}, {1985, 1987}, Mar, LastSun, 0, Oct, LastSun, 2, -1));
    add(hrs({2}, 1988, Mar, 27, 0, Oct, 23, 2, -1));
    add(hrs({2}, {1989, 1992}, Mar, LastSun, 0, Oct, LastSun, 2, -1));
    add(hrs({2}, 1993, Mar, 28, 0, Oct, 24, 2, -1));
    add(hrs({2}, 1994, Mar, 27, 0, Oct, 23, 2, -1));
    add(hrs({2}, 1995, Mar, 26, 0, Oct, 22, 2, -1));
    // Mended: 2004 ends on its last Sunday of October; continued after 2010.
    add(hrs({2}, {1996, Open}, Mar, LastSun, 0, Oct, LastSun, 2, -1));

    // --- Code 13 (-1 h).
    const int ireland[][5] = {
        {1917, Apr, 8, Sep, 17},  {1918, Mar, 24, Sep, 30}, {1919, Mar, 30, Sep, 29}, {1920, Mar, 28, Oct, 25},
        {1921, Apr, 3, Oct, 3},   {1922, Mar, 26, Oct, 8},  {1923, Apr, 22, Sep, 16}, {1924, Apr, 13, Sep, 21},
        {1925, Apr, 19, Oct, 4},  {1926, Apr, 18, Oct, 3},  {1927, Apr, 10, Oct, 2},  {1928, Apr, 22, Oct, 7},
        {1929, Apr, 21, Oct, 6},  {1930, Apr, 13, Oct, 5},  {1931, Apr, 19, Oct, 4},  {1932, Apr, 17, Oct, 2},
        {1933, Apr, 9, Oct, 8},   {1934, Apr, 22, Oct, 7},  {1935, Apr, 14, Oct, 6},  {1936, Apr, 19, Oct, 4},
        {1937, Apr, 18, Oct, 3},  {1938, Apr, 10, Oct, 2},  {1939, Apr, 16, Nov, 19}, {1947, Mar, 16, Nov, 2},
        {1948, Apr, 18, Oct, 31}, {1949, Apr, 3, Oct, 30},  {1950, Apr, 16, Oct, 22}, {1951, Apr, 15, Oct, 21},
        {1952, Apr, 20, Oct, 26}, {1953, Apr, 19, Oct, 4},  {1954, Apr, 11, Oct, 3},  {1955, Apr, 17, Oct, 2},
        {1956, Apr, 22, Oct, 7},  {1957, Apr, 14, Oct, 6},  {1958, Apr, 20, Oct, 5},  {1959, Apr, 19, Oct, 4},
        {1960, Apr, 10, Oct, 2},  {1961, Mar, 26, Oct, 29}, {1962, Mar, 25, Oct, 28}, {1963, Mar, 31, Oct, 27},
        {1964, Mar, 22, Oct, 25}, {1965, Mar, 21, Oct, 24}, {1966, Mar, 20, Oct, 23}, {1967, Mar, 19, Oct, 29},
    };
    for (const auto& r : ireland) add(hrs({13}, r[0], r[1], r[2], 2, r[3], r[4], 3, -1));
    add(hrs({13}, 1940, Feb, 25, 2, Dec, 31, 24, -1));
    add(whole({13}, {1941, 1945}, -1));
    add(hrs({13}, 1946, Jan, 1, 0, Oct, 6, 3, -1));
    add(hrs({13}, 1968, Feb, 18, 2, Dec, 31, 24, -1));
    add(whole({13}, {1969, 1970}, -1));
    add(hrs({13}, 1971, Jan, 1, 0, Oct, 31, 3, -1));
    add(hrs({13}, {1972, 1975}, Mar, Sun3, 2, Oct, LastSun, 3, -1));
    add(hrs({13}, {1976, 1977}, Mar, Sun3, 2, Oct, Sun4, 3, -1));
    add(hrs({13}, {1978, 1980}, Mar, Sun3, 2, Oct, LastSun, 3, -1));
    add(hrs({13}, {1981, 1987}, Mar, LastSun, 1, Oct, Sun4, 2, -1));
    // Mended (Europe/Dublin): until 1995 the end is the Sunday after the fourth Saturday of
    // October: 23 October 1988, 24 October 1993, 23 October 1994, 22 October 1995.
    add(hrs({13}, 1988, Mar, 27, 1, Oct, 23, 2, -1));
    add(hrs({13}, {1989, 1992}, Mar, LastSun, 1, Oct, LastSun, 2, -1));
    add(hrs({13}, 1993, Mar, 28, 1, Oct, 24, 2, -1));
    add(hrs({13}, 1994, Mar, 27, 1, Oct, 23, 2, -1));
    add(hrs({13}, 1995, Mar, 26, 1, Oct, 22, 2, -1));
    // Mended: 2004 ends on its last Sunday of October; continued after 2010.
    add(hrs({13}, {1996, Open}, Mar, LastSun, 1, Oct, LastSun, 2, -1));

    // --- Codes 15 and 16.
    add(hrs({15, 16}, 1980, Apr, 6, 2, Apr, 14, 2, 3));

    // --- Code 21 (-3 h).
    add(hrs({21}, 1942, Apr, 2, 24, Oct, 4, 1, -3));
    add(hrs({21}, 1981, Mar, 29, 2, Sep, 27, 4, -3));
    // Mended: 1983 ends on its last Sunday of September, 25 September.
    add(hrs({21}, {1982, 1995}, Mar, LastSun, 3, Sep, LastSun, 4, -3));
    // Mended: 2004 ends on its last Sunday of October; continued after 2010.
    add(hrs({21}, {1996, Open}, Mar, LastSun, 3, Oct, LastSun, 4, -3));

    // --- Code 22.
    add(hm({22}, 1927, Nov, 6, 2, Dec, 31, 24, -12, -30));
    add(hm({22}, 1928, Jan, 1, 0, Mar, 4, 2, -12, -30));
    add(hm({22}, 1928, Oct, 14, 2, Dec, 31, 24, -12, 0));
    const int nz_early[][5] = {
        {1929, Mar, 17, Oct, 13}, {1930, Mar, 16, Oct, 12}, {1931, Mar, 15, Oct, 11}, {1932, Mar, 20, Oct, 9},
        // Mended (Pacific/Auckland): 1933 starts on 8 October; 1934-1940 end on the last Sunday of
        // April and start on the last Sunday of September.
        {1933, Mar, 19, Oct, 8},  {1934, Apr, 29, Sep, 30}, {1935, Apr, 28, Sep, 29}, {1936, Apr, 26, Sep, 27},
        {1937, Apr, 25, Sep, 26}, {1938, Apr, 24, Sep, 25}, {1939, Apr, 30, Sep, 24}, {1940, Apr, 28, Sep, 29},
    };
    for (const auto& r : nz_early) {
        add(hm({22}, r[0], Jan, 1, 0, r[1], r[2], 2, -12, 0));
        add(hm({22}, r[0], r[3], r[4], 2, Dec, 31, 24, -12, 0));
    }
    add(hm({22}, 1941, Jan, 1, 0, Sep, 1, 2, -12, 0));
    add(hrs({22}, 1974, Nov, 3, 2, Dec, 31, 24, -13));
    // Mended: from 2007, the years taken from Pacific/Auckland, summer time holds all night over
    // New Year; before, the table's 1 January 2 h.
    for (const TwoPeriods& r : NewZealand) {
        add(hrs({22}, r.y, Jan, 1, r.y >= 2007 ? 0 : 2, r.spm, r.spd, 2, -13));
        add(hrs({22}, r.y, r.aum, r.aud, 2, Dec, 31, 24, -13));
    }
    // Mended: the rule in force from 2008, continued after 2010.
    add(hrs({22}, {2011, Open}, Jan, 1, 0, Apr, Sun1, 2, -13));
    add(hrs({22}, {2011, Open}, Sep, LastSun, 2, Dec, 31, 24, -13));

    // --- Codes 201 to 208 (one hour ahead of each code's standard, minutes kept).
    // Mended: code 206's summers over New Year 1916-1919 run to 31 December 24 h and from 1 January
    // 0 h, as the text's own rule for a summer over New Year has it.
    add(fed({206}, 1916, Oct, 1, 2, Dec, 31, 24));
    add(fed(AllFed, 1917, Jan, 1, 2, Mar, 25, 2));
    add(fed({206}, 1917, Jan, 1, 0, Mar, 25, 2));
    add(fed({206}, 1917, Oct, 28, 2, Dec, 31, 24));
    add(fed({206}, 1918, Jan, 1, 0, Mar, 3, 2));
    add(fed({206}, 1918, Oct, 27, 2, Dec, 31, 24));
    add(fed({206}, 1919, Jan, 1, 0, Mar, 2, 2));
    add(fed(AllFed, 1942, Jan, 1, 2, Mar, 29, 2));
    add(fed(AllFed, 1942, Sep, 27, 2, Dec, 31, 24));
    add(fed(AllFed, 1943, Jan, 1, 0, Mar, 28, 2));
    add(fed({201, 202, 204, 205, 206, 207, 208}, 1943, Oct, 3, 2, Dec, 31, 24));
    add(fed({201, 202, 204, 205, 206, 207, 208}, 1944, Jan, 1, 0, Mar, 26, 2));
    add(fed({206}, 1967, Oct, 1, 2, Dec, 31, 24));
    add(fed({206}, 1968, Jan, 1, 0, Mar, 31, 2));
    add(fed({206}, 1968, Oct, 27, 2, Dec, 31, 24));
    add(fed({206}, 1969, Jan, 1, 0, Mar, 9, 2));
    add(fed({206}, 1969, Oct, 26, 2, Dec, 31, 24));
    add(fed({206}, 1970, Jan, 1, 0, Mar, 8, 2));
    add(fed({206}, 1970, Oct, 25, 2, Dec, 31, 24));
    add(fed({206}, 1971, Jan, 1, 0, Mar, 14, 2));
    add(fed({201, 202, 204, 205, 206, 207}, 1971, Oct, 31, 2, Dec, 31, 24));
    add(fed({201, 202, 204, 205, 206, 207}, 1972, Jan, 1, 0, Feb, 27, 2));
    add(fed({201, 202, 204, 206, 207}, 1972, Oct, 29, 2, Dec, 31, 24));
    for (const TwoPeriods& r : Federation) {
        add(fed(SouthEast, r.y, Jan, 1, 0, r.spm, r.spd, 2));
        add(fed(SouthEast, r.y, r.aum, r.aud, 2, Dec, 31, 24));
    }
    // Mended: the rule in force from 2008, continued after 2010.
    add(fed(SouthEast, {2011, Open}, Jan, 1, 0, Apr, Sun1, 2));
    add(fed(SouthEast, {2011, Open}, Oct, Sun1, 2, Dec, 31, 24));
    add(fed({203}, 1974, Oct, 27, 2, Dec, 31, 24));
    add(fed({203}, 1975, Jan, 1, 0, Mar, 2, 2));
    add(fed({203}, 1983, Oct, 30, 2, Dec, 31, 24));
    // Mended (Australia/Perth: 3 March 1984 18:00 UTC): ends on 4 March.
    add(fed({203}, 1984, Jan, 1, 0, Mar, 4, 2));
    return v;
}

const std::vector<Line>& lines() {
    static const std::vector<Line> v = build_lines();
    return v;
}

// Eras. A row of the main chain has reply 0 and holds from its date-time to the next main row of
// its code; kind Ask opens a question era. A branch row (reply "O" or "N") gives the standard of
// that answer from its date-time, inside its question era. Year 0 means "from the beginning".
enum class Era { Lmt, Std, Keep, Ask, AsCode4 };

struct When {
    int y, mo, d, h, mi;
};

bool operator<=(const When& a, const When& b) {
    const long long ka = ((((a.y * 100LL) + a.mo) * 100 + a.d) * 100 + a.h) * 100 + a.mi;
    const long long kb = ((((b.y * 100LL) + b.mo) * 100 + b.d) * 100 + b.h) * 100 + b.mi;
    return ka <= kb;
}

struct EraRow {
    int code;
    When from;
    int q;
    char reply;
    Era kind;
    int h, m;
};

constexpr When Always{0, 1, 1, 0, 0};
constexpr When jan1(int y) { return When{y, 1, 1, 0, 0}; }
constexpr When on(int y, int m, int d) { return When{y, m, d, 0, 0}; }

std::vector<EraRow> build_eras() {
    std::vector<EraRow> v;
    auto std_ = [&v](int code, When from, int h, int m) { v.push_back({code, from, 0, 0, Era::Std, h, m}); };
    auto lmt = [&v](int code, When from) { v.push_back({code, from, 0, 0, Era::Lmt, 0, 0}); };
    auto ask = [&v](int code, When from, int q) { v.push_back({code, from, q, 0, Era::Ask, 0, 0}); };
    auto branch = [&v](int code, When from, int q, char reply, Era kind, int h, int m) {
        v.push_back({code, from, q, reply, kind, h, m});
    };

    std_(1, Always, 0, 0);
    ask(1, jan1(1870), 1);
    branch(1, jan1(1870), 1, 'O', Era::AsCode4, 0, 0);
    branch(1, jan1(1870), 1, 'N', Era::Lmt, 0, 0);
    branch(1, on(1891, Mar, 15), 1, 'N', Era::Std, 0, -9);
    branch(1, on(1911, Mar, 11), 1, 'N', Era::Std, 0, 0);
    std_(1, on(1918, Nov, 11), 0, 0);
    ask(1, jan1(1940), 2);
    branch(1, jan1(1940), 2, 'O', Era::Std, 0, 0);
    branch(1, jan1(1940), 2, 'N', Era::Std, 0, 0);
    std_(1, jan1(1943), -1, 0);

    std_(2, Always, 0, 0);

    lmt(4, Always);
    std_(4, on(1894, Apr, 1), -1, 0);
    ask(4, jan1(1919), 4);
    branch(4, jan1(1919), 4, 'O', Era::Std, 0, 0);
    branch(4, jan1(1919), 4, 'N', Era::Std, -1, 0);
    std_(4, jan1(1928), -1, 0);

    lmt(5, Always);
    std_(5, jan1(1901), 0, 0);
    ask(5, jan1(1937), 6);
    branch(5, jan1(1937), 6, 'O', Era::Std, 0, 0);
    branch(5, jan1(1937), 6, 'N', Era::Std, 0, 0);
    std_(5, jan1(1940), 0, 0);
    std_(5, on(1946, Sep, 30), -1, 0);

    std_(6, Always, 0, 0);  // no local mean time
    std_(6, jan1(1884), 0, 37);
    std_(6, jan1(1912), 0, 0);
    std_(6, jan1(1967), -1, 0);
    std_(6, jan1(1976), 0, 0);
    std_(6, jan1(1993), -1, 0);
    std_(6, jan1(1997), 0, 0);  // mended: the country's own standard time again (tz database)

    std_(7, Always, -1, 0);
    ask(7, jan1(1894), 3);
    branch(7, jan1(1894), 3, 'O', Era::Std, -1, 0);
    branch(7, jan1(1894), 3, 'N', Era::Std, -1, 0);
    std_(7, jan1(1945), -1, 0);

    lmt(8, Always);
    std_(8, on(1910, May, 1), -1, 0);

    std_(9, Always, -1, 0);

    std_(10, Always, 0, 0);
    std_(10, on(1891, May, 1), 0, -20);
    std_(10, on(1940, May, 16), 0, 0);
    std_(10, jan1(1941), -1, 0);

    std_(11, Always, 0, 0);
    std_(11, jan1(1916), -1, 0);
    std_(11, on(1919, Oct, 5), 0, 0);
    std_(11, jan1(1947), -1, 0);  // mended (Europe/Brussels): one hour ahead in 1947

    std_(12, Always, -1, 0);

    v.push_back({13, Always, 0, 0, Era::Keep, 0, 0});
    std_(13, jan1(1880), 0, 24);
    std_(13, When{1916, May, 21, 2, 0}, 0, -35);
    std_(13, When{1916, Oct, 1, 4, 0}, 0, 0);

    lmt(15, Always);
    std_(15, When{1911, Jun, 8, 0, 1}, 4, 0);
    lmt(16, Always);
    std_(16, When{1911, May, 1, 0, 1}, 4, 0);

    lmt(21, Always);
    std_(21, on(1921, May, 1), -2, 0);

    lmt(22, Always);
    std_(22, on(1868, Nov, 2), -11, -30);
    std_(22, on(1941, Sep, 1), -12, 0);

    lmt(23, Always);
    std_(23, jan1(1894), -1, 0);
    lmt(24, Always);
    std_(24, on(1895, May, 1), -1, 0);
    lmt(25, Always);
    std_(25, on(1935, Jun, 1), -2, 0);
    lmt(26, Always);
    std_(26, jan1(1900), -1, 0);

    for (int code : {201, 204, 205, 206, 207}) {
        lmt(code, Always);
        std_(code, jan1(1911), -10, 0);
    }
    for (int code : {202, 208}) {
        lmt(code, Always);
        std_(code, jan1(1911), -9, -30);
    }
    lmt(203, Always);
    std_(203, jan1(1895), -8, 0);
    return v;
}

const std::vector<EraRow>& eras() {
    static const std::vector<EraRow> v = build_eras();
    return v;
}

// Longitudes of the probes, with their local mean time worked out by hand
// (minutes of arc / 15, truncated; over 60 minutes split into hours; east negative).
struct Longitude {
    int deg, min;
    char letter;
    int lmt_h, lmt_m;
};
const Longitude Paris{2, 20, 'E', 0, -9};
const Longitude Longitudes[] = {
    Paris,
    {73, 34, 'O', 4, 54},      // 4414' -> 294 min
    {174, 46, 'E', -11, -39},  // 10486' -> 699 min
    {151, 12, 'E', -10, -4},   // 9072' -> 604 min
    {15, 0, 'E', 0, -60},      // exactly 60 stays minutes
    {0, 0, 'E', 0, 0},
    {2, 20, 'X', 0, 9},  // any letter but "E" is west
};

// ---------------------------------------------------------------- the expected offset

constexpr int CallerHours = 3, CallerMinutes = 17;

struct Answer {
    int q;
    char reply;
};
const Answer None{0, ' '};

struct Probe {
    int code;
    When at;
    Answer ans;
    bool berlin;
    Longitude lng;
};

struct Expect {
    int result, h, m, qqq;
    char rrr;
};

bool operator==(const Expect& a, const Expect& b) {
    if (a.result != b.result || a.qqq != b.qqq || a.rrr != b.rrr) return false;
    return a.result == 1 || (a.h == b.h && a.m == b.m);
}

bool line_applies(const Line& l, int code, int year, Answer ans, bool berlin) {
    bool has = false;
    for (int c : l.codes) has = has || c == code;
    if (!has || year < l.y0 || year > l.y1) return false;
    if (l.q != 0 && (l.q != ans.q || l.reply != ans.reply)) return false;
    if (l.place == Place::Berlin && !berlin) return false;
    if (l.place == Place::Elsewhere && berlin) return false;
    return true;
}

// Hours since 1 January 0 h of the line's year.
int start_hour(const Line& l, int y) { return (day_of_year(y, l.sm, resolve(y, l.sm, l.sd)) - 1) * 24 + l.sh; }
int end_hour(const Line& l, int y) { return (day_of_year(y, l.em, resolve(y, l.em, l.ed)) - 1) * 24 + l.eh; }

bool contains(const Line& l, const When& w) {
    const int t = (day_of_year(w.y, w.mo, w.d) - 1) * 24 + w.h;
    const int s = start_hour(l, w.y);
    const bool same_day = l.sm == l.em && resolve(w.y, l.sm, l.sd) == resolve(w.y, l.em, l.ed);
    const int e = same_day ? (s / 24 + 1) * 24 : end_hour(l, w.y);
    return t >= s && t < e;
}

Expect model(const Probe& p) {
    const EraRow* base = nullptr;
    for (const EraRow& r : eras())
        if (r.code == p.code && r.reply == 0 && r.from <= p.at) base = &r;
    const EraRow* era = base;
    if (base->kind == Era::Ask) {
        if (p.ans.q != base->q || (p.ans.reply != 'O' && p.ans.reply != 'N')) return {1, 0, 0, base->q, ' '};
        for (const EraRow& r : eras())
            if (r.code == p.code && r.q == base->q && r.reply == p.ans.reply && r.from <= p.at) era = &r;
    }
    switch (era->kind) {
        case Era::AsCode4: {
            Probe d = p;
            d.code = 4;
            return model(d);
        }
        case Era::Lmt: return {0, p.lng.lmt_h, p.lng.lmt_m, p.ans.q, p.ans.reply};
        case Era::Keep: return {0, CallerHours, CallerMinutes, p.ans.q, p.ans.reply};
        default: break;
    }
    int h = era->h, m = era->m;
    for (const Line& l : lines()) {
        if (!line_applies(l, p.code, p.at.y, p.ans, p.berlin) || !contains(l, p.at)) continue;
        switch (l.val) {
            case Val::Hours: h = l.vh; break;
            case Val::HoursMinutes: h = l.vh, m = l.vm; break;
            case Val::Ahead: h = era->h - 1, m = era->m; break;
        }
    }
    return {0, h, m, p.ans.q, p.ans.reply};
}

Expect run(const Probe& p) {
    BD_Ind bi = test::birth_at(p.code, p.at.y, p.at.mo, p.at.d, p.at.h, p.at.mi);
    test::set_offset(bi, CallerHours, CallerMinutes);
    test::set_question(bi, p.ans.q, p.ans.reply);
    test::set_longitude(bi, p.lng.deg, p.lng.min, p.lng.letter);
    if (p.berlin) bi.place_name.assign("BERLIN        ");
    const int result = CalculHeureBas(bi);
    return {result, bi.offset_hours, bi.offset_minutes, bi.QQQ, bi.RRR};
}

std::string describe(const Probe& p, const Expect& want, const Expect& got) {
    std::ostringstream s;
    s << "code " << p.code << " " << p.at.y << "-" << p.at.mo << "-" << p.at.d << " " << p.at.h << ":" << p.at.mi
      << " lng " << p.lng.deg << "'" << p.lng.min << p.lng.letter << " answer " << p.ans.q << "'" << p.ans.reply
      << "'" << (p.berlin ? " BERLIN" : "") << ": want result " << want.result << " " << want.h << " h " << want.m
      << " min q " << want.qqq << "'" << want.rrr << "', got result " << got.result << " " << got.h << " h "
      << got.m << " min q " << got.qqq << "'" << got.rrr << "'";
    return s.str();
}

// Runs every probe; reports the first few disagreements of each code and the count.
void check_all(const std::vector<Probe>& probes) {
    std::vector<int> codes;
    std::vector<int> failed;
    for (const Probe& p : probes) {
        const Expect want = model(p);
        const Expect got = run(p);
        std::size_t k = 0;
        while (k < codes.size() && codes[k] != p.code) ++k;
        if (k == codes.size()) {
            codes.push_back(p.code);
            failed.push_back(0);
        }
        if (!(want == got) && ++failed[k] <= 6) ADD_FAILURE() << describe(p, want, got);
    }
    for (std::size_t k = 0; k < codes.size(); ++k)
        if (failed[k] > 6) ADD_FAILURE() << "code " << codes[k] << ": " << failed[k] << " disagreements in all";
}

When at_hour_of_year(int y, int hours, int minute) {
    int m = 0, d = 0;
    from_day_of_year(y, hours / 24 + 1, m, d);
    return When{y, m, d, hours % 24, minute};
}

constexpr int LastProbeYear = 2030;

std::vector<Probe> period_probes() {
    std::vector<Probe> out;
    struct Context {
        int code, year;
        Answer ans;
        bool berlin;
    };
    std::vector<Context> contexts;
    auto note_context = [&contexts](const Context& c) {
        for (const Context& k : contexts)
            if (k.code == c.code && k.year == c.year && k.ans.q == c.ans.q && k.ans.reply == c.ans.reply &&
                k.berlin == c.berlin)
                return;
        contexts.push_back(c);
    };
    for (const Line& l : lines()) {
        for (int code : l.codes) {
            for (int y = l.y0; y <= l.y1 && y <= LastProbeYear; ++y) {
                const Answer ans = l.q != 0 ? Answer{l.q, l.reply} : None;
                const bool berlin = l.place == Place::Berlin;
                std::vector<Probe> here;
                const int s = start_hour(l, y), e = end_hour(l, y);
                const int sday = s / 24 + (l.sh == 24 ? 0 : 1);  // day of year of the start day
                const int eday = (e - l.eh) / 24 + 1;            // day of year of the end day
                here.push_back({code, at_hour_of_year(y, (s + e) / 2, 30), ans, berlin, Paris});
                if (sday > 1) here.push_back({code, at_hour_of_year(y, (sday - 2) * 24 + 12, 0), ans, berlin, Paris});
                if (sday * 24 + 12 < e) here.push_back({code, at_hour_of_year(y, sday * 24 + 12, 0), ans, berlin, Paris});
                if ((eday - 2) * 24 + 12 >= s)
                    here.push_back({code, at_hour_of_year(y, (eday - 2) * 24 + 12, 0), ans, berlin, Paris});
                if (eday < year_days(y)) here.push_back({code, at_hour_of_year(y, eday * 24 + 12, 0), ans, berlin, Paris});
                for (const Probe& p : here) {
                    out.push_back(p);
                    // Code 1 answered "O" to question 1 lives by code 4's rules.
                    if (code == 4 && y >= 1870 && y <= 1918) {
                        Probe q = p;
                        q.code = 1;
                        q.ans = Answer{1, 'O'};
                        out.push_back(q);
                    }
                }
                note_context({code, y, ans, berlin});
                if (code == 4 && y >= 1870 && y <= 1918) note_context({1, y, Answer{1, 'O'}, berlin});
            }
        }
    }
    // One noon outside every period of the year, for each code, year and answer.
    // New Year's days come last: a few lines of the federation start at 2 h on 1 January or end at
    // 2 h on 31 December.
    const int candidates[][2] = {{Jan, 15}, {Dec, 15}, {Jun, 15}, {Feb, 15}, {Nov, 15}, {Jan, 1}, {Dec, 31}};
    for (const Context& c : contexts) {
        const int line_code = c.ans.q == 1 && c.ans.reply == 'O' ? 4 : c.code;
        for (const auto& cand : candidates) {
            const When w{c.year, cand[0], cand[1], 12, 0};
            bool inside = false;
            for (const Line& l : lines())
                inside = inside || (line_applies(l, line_code, c.year, c.ans, c.berlin) && contains(l, w));
            if (!inside) {
                out.push_back({c.code, w, c.ans, c.berlin, Paris});
                break;
            }
        }
    }
    return out;
}

When minute_before(const When& w) {
    if (w.mi > 0) return {w.y, w.mo, w.d, w.h, w.mi - 1};
    if (w.h > 0) return {w.y, w.mo, w.d, w.h - 1, 59};
    int y = 0, m = 0, d = 0;
    from_serial(serial(w.y, w.mo, w.d) - 1, y, m, d);
    return {y, m, d, 23, 59};
}

When middle(const When& a, const When& b) {
    int y = 0, m = 0, d = 0;
    from_serial((serial(a.y, a.mo, a.d) + serial(b.y, b.mo, b.d)) / 2, y, m, d);
    return {y, m, d, 12, 0};
}

std::vector<Probe> era_probes() {
    std::vector<Probe> out;
    const std::vector<EraRow>& all = eras();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const EraRow& r = all[i];
        // The end of the row: the next row of the same chain, or for a branch the end of its
        // question era.
        const EraRow* next = nullptr;
        for (std::size_t k = i + 1; k < all.size() && next == nullptr; ++k) {
            const EraRow& n = all[k];
            if (n.code != r.code) break;
            if (r.reply == 0 ? n.reply == 0 : (n.reply == 0 || (n.q == r.q && n.reply == r.reply))) next = &n;
        }
        std::vector<When> instants;
        if (r.from.y != 0) {
            instants.push_back(r.from);
            instants.push_back(minute_before(r.from));
        }
        if (r.from.y == 0 && next != nullptr)
            instants.push_back(When{next->from.y - 12, Jan, 15, 12, 0});
        else if (r.from.y == 0) {
            instants.push_back(When{1900, Jan, 15, 12, 0});
            instants.push_back(When{2040, Jan, 15, 12, 0});
            instants.push_back(When{2040, Jul, 15, 12, 0});
        } else if (next != nullptr)
            instants.push_back(middle(r.from, next->from));
        else {
            instants.push_back(When{2040, Jan, 15, 12, 0});
            instants.push_back(When{2040, Jul, 15, 12, 0});
        }
        std::vector<Answer> answers;
        if (r.reply != 0)
            answers.push_back({r.q, r.reply});
        else if (r.kind == Era::Ask)
            answers = {None, {r.q, 'O'}, {r.q, 'N'}, {r.q, 'X'}, {r.q == 1 ? 2 : 1, 'O'}};
        else
            answers.push_back(None);
        for (const When& w : instants)
            for (const Answer& a : answers)
                for (const Longitude& lng : Longitudes) out.push_back({r.code, w, a, false, lng});
    }
    return out;
}

// For each line and year: the last minute before its start hour and end hour, and the first
// minute of each, where they fall inside the year.
std::vector<Probe> change_hour_probes() {
    std::vector<Probe> out;
    for (const Line& l : lines()) {
        for (int code : l.codes) {
            for (int y = l.y0; y <= l.y1 && y <= LastProbeYear; ++y) {
                const Answer ans = l.q != 0 ? Answer{l.q, l.reply} : None;
                const bool berlin = l.place == Place::Berlin;
                for (int t : {start_hour(l, y), end_hour(l, y)}) {
                    std::vector<Probe> here;
                    if (t > 0) here.push_back({code, at_hour_of_year(y, t - 1, 59), ans, berlin, Paris});
                    if (t < year_days(y) * 24) here.push_back({code, at_hour_of_year(y, t, 0), ans, berlin, Paris});
                    for (const Probe& p : here) {
                        out.push_back(p);
                        if (code == 4 && y >= 1870 && y <= 1918) {
                            Probe q = p;
                            q.code = 1;
                            q.ans = Answer{1, 'O'};
                            out.push_back(q);
                        }
                    }
                }
            }
        }
    }
    return out;
}

TEST(NationalPeriods, EveryChangeHourOfEveryLine) {
    const std::vector<Probe> probes = change_hour_probes();
    RecordProperty("probes", static_cast<int>(probes.size()));
    check_all(probes);
}

TEST(NationalPeriods, EveryPeriodLineOfEveryYear) {
    const std::vector<Probe> probes = period_probes();
    RecordProperty("probes", static_cast<int>(probes.size()));
    check_all(probes);
}

TEST(NationalPeriods, EveryEraAndQuestionEra) {
    const std::vector<Probe> probes = era_probes();
    RecordProperty("probes", static_cast<int>(probes.size()));
    check_all(probes);
}

// A few instants written out in full, as a reader would check them against the tables by hand.
TEST(NationalPeriods, HandPickedInstants) {
    struct Case {
        int code;
        When at;
        Answer ans;
        Longitude lng;
        int result, h, m, qqq;
    };
    const Longitude W{73, 34, 'O', 4, 54};
    const Case cases[] = {
        {1, {1900, 7, 1, 12, 0}, None, Paris, 1, 0, 0, 1},
        {1, {1900, 7, 1, 12, 0}, {1, 'N'}, Paris, 0, 0, -9, 1},
        {1, {1900, 7, 1, 12, 0}, {1, 'O'}, Paris, 0, -1, 0, 1},
        {1, {1880, 7, 1, 12, 0}, {1, 'N'}, W, 0, 4, 54, 1},
        {1, {1917, 7, 1, 12, 0}, {1, 'O'}, Paris, 0, -2, 0, 1},
        {1, {1917, 7, 1, 12, 0}, {1, 'N'}, Paris, 0, -1, 0, 1},
        {1, {1941, 7, 1, 12, 0}, {2, 'N'}, Paris, 0, -2, 0, 2},
        {1, {1941, 2, 1, 12, 0}, {2, 'N'}, Paris, 0, -1, 0, 2},
        {1, {1960, 7, 1, 12, 0}, None, Paris, 0, -1, 0, 0},
        {2, {2004, 10, 30, 12, 0}, None, Paris, 0, -1, 0, 0},  // mended 2004
        {2, {2020, 7, 1, 12, 0}, None, Paris, 0, -1, 0, 0},    // mended horizon
        {5, {1938, 7, 1, 12, 0}, {6, 'O'}, Paris, 0, -2, 0, 6},
        {6, {1992, 11, 1, 12, 0}, None, Paris, 0, -1, 0, 0},
        {9, {1941, 5, 5, 12, 0}, None, Paris, 0, -2, 0, 0},  // first Monday of May
        {9, {1941, 5, 4, 12, 0}, None, Paris, 0, -1, 0, 0},
        {10, {1930, 7, 1, 12, 0}, None, Paris, 0, -1, -20, 0},
        {13, {1870, 7, 1, 12, 0}, None, Paris, 0, CallerHours, CallerMinutes, 0},
        {21, {1983, 9, 10, 12, 0}, None, Paris, 0, -3, 0, 0},  // mended 1983: ends 25 September
        {21, {2020, 7, 1, 12, 0}, None, Paris, 0, -3, 0, 0},   // mended horizon
        {22, {2009, 4, 1, 12, 0}, None, Paris, 0, -13, 0, 0},  // mended: ends on 5 April
        {22, {2009, 10, 1, 12, 0}, None, Paris, 0, -13, 0, 0}, // mended: from 27 September
        {202, {1990, 1, 10, 12, 0}, None, Paris, 0, -10, -30, 0},
        {203, {1984, 2, 1, 12, 0}, None, Paris, 0, -9, 0, 0},
        {206, {2009, 3, 30, 12, 0}, None, Paris, 0, -11, 0, 0},  // mended: ends on 5 April
        {208, {1944, 2, 1, 12, 0}, None, Paris, 0, -10, -30, 0},
        {208, {1972, 1, 10, 12, 0}, None, Paris, 0, -9, -30, 0},
    };
    for (const Case& c : cases) {
        const Probe p{c.code, c.at, c.ans, false, c.lng};
        const Expect got = run(p);
        const Expect want{c.result, c.h, c.m, c.qqq, c.result == 1 ? ' ' : c.ans.reply};
        EXPECT_TRUE(want == got) << describe(p, want, got);
        // The hand-written case and the tables agree.
        EXPECT_TRUE(want == model(p)) << describe(p, want, model(p));
    }
}

}  // namespace
}  // namespace velda
