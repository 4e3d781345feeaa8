// The national rule sets through CalculHeureBas: the listed edge cases, the years with summer
// time against the summary of every code, the weekday rules, and the mended dates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "birth_fill.h"
#include "civiltime/dispatch.h"
#include "civiltime/national.h"

namespace velda {
namespace {

using namespace civil;

using Birth = test::ZoneBirth;
using test::kCallerHours;
using test::kCallerMinutes;
using test::record_of;

struct Expected {
    std::int16_t result = 0;
    int question = 0;  // the question number afterwards (asked, or the one answered)
    int hours = 0, minutes = 0;
};

struct Edge {
    const char* what;
    Birth birth;
    Expected expected;
};

void check(const Edge& e) {
    BD_Ind bi = record_of(e.birth);
    const std::int16_t result = CalculHeureBas(bi);
    SCOPED_TRACE(testing::Message() << e.what << " (code " << e.birth.zone << ", " << e.birth.y << "-" << e.birth.m
                                    << "-" << e.birth.d << " " << e.birth.h << ":" << e.birth.min << ")");
    EXPECT_EQ(result, e.expected.result);
    EXPECT_EQ(bi.QQQ, e.expected.question);
    EXPECT_EQ(bi.zone_code, e.birth.zone);
    if (result == 1) {
        EXPECT_EQ(bi.RRR, ' ');
    } else {
        EXPECT_EQ(bi.offset_hours, e.expected.hours);
        EXPECT_EQ(bi.offset_minutes, e.expected.minutes);
        EXPECT_EQ(bi.RRR, e.birth.reply);
    }
}

constexpr const char* kBerlin = "BERLIN        ";
constexpr Expected asks(int q) { return {1, q, 0, 0}; }
constexpr Expected gives(int h, int m = 0, int answered = 0) { return {0, answered, h, m}; }

// Every edge case of the national rule sets, with the mended values where a date was mended.
TEST(NationalRuleSets, EdgeCases) {
    const Edge edges[] = {
        // The question protocol.
        {"1 July 1900: question 1", {.zone = 1, .y = 1900}, asks(1)},
        {"... answered N", {.zone = 1, .y = 1900, .question = 1, .reply = 'N'}, gives(0, -9, 1)},
        {"... an answer to question 2", {.zone = 1, .y = 1900, .question = 2, .reply = 'O'}, asks(1)},
        {"... a letter other than O or N", {.zone = 1, .y = 1900, .question = 1, .reply = 'X'}, asks(1)},
        {"... answered O: the rules of code 4", {.zone = 1, .y = 1900, .question = 1, .reply = 'O'}, gives(-1, 0, 1)},
        {"... O before 1 April 1894: local mean time", {.zone = 1, .y = 1890, .lng_deg = 5, .lng_min = 0, .question = 1, .reply = 'O'}, gives(0, -20, 1)},
        {"... O in 1916: code 4's summer", {.zone = 1, .y = 1916, .question = 1, .reply = 'O'}, gives(-2, 0, 1)},
        // Code 1.
        {"10 Nov 1918 23:59 asks", {.zone = 1, .y = 1918, .m = 11, .d = 10, .h = 23, .min = 59}, asks(1)},
        {"11 Nov 1918 0:00 does not", {.zone = 1, .y = 1918, .m = 11, .d = 11, .h = 0}, gives(0)},
        {"15 Mar 1891 0:00, N", {.zone = 1, .y = 1891, .m = 3, .d = 15, .h = 0, .lng_deg = 5, .lng_min = 0, .question = 1, .reply = 'N'}, gives(0, -9, 1)},
        {"14 Mar 1891 23:59, N: local mean time", {.zone = 1, .y = 1891, .m = 3, .d = 14, .h = 23, .min = 59, .lng_deg = 5, .lng_min = 0, .question = 1, .reply = 'N'}, gives(0, -20, 1)},
        {"11 Mar 1911 0:00, N", {.zone = 1, .y = 1911, .m = 3, .d = 11, .h = 0, .question = 1, .reply = 'N'}, gives(0, 0, 1)},
        {"10 Mar 1911 23:59, N", {.zone = 1, .y = 1911, .m = 3, .d = 10, .h = 23, .min = 59, .question = 1, .reply = 'N'}, gives(0, -9, 1)},
        {"before 1870, whatever the longitude", {.zone = 1, .y = 1869, .lng_deg = 5, .lng_min = 0}, gives(0)},
        {"before 1870, west", {.zone = 1, .y = 1850, .lng_deg = 60, .lng_min = 0, .letter = 'O'}, gives(0)},
        {"1941: question 2", {.zone = 1, .y = 1941, .m = 2}, asks(2)},
        {"1941 February, O", {.zone = 1, .y = 1941, .m = 2, .question = 2, .reply = 'O'}, gives(-2, 0, 2)},
        {"1941 February, N", {.zone = 1, .y = 1941, .m = 2, .question = 2, .reply = 'N'}, gives(-1, 0, 2)},
        {"1940-06-15 10:59, O", {.zone = 1, .y = 1940, .m = 6, .d = 15, .h = 10, .min = 59, .question = 2, .reply = 'O'}, gives(-1, 0, 2)},
        {"1940-06-15 11:00, O", {.zone = 1, .y = 1940, .m = 6, .d = 15, .h = 11, .question = 2, .reply = 'O'}, gives(-2, 0, 2)},
        {"1943 summer", {.zone = 1, .y = 1943}, gives(-2)},
        {"1960", {.zone = 1, .y = 1960}, gives(-1)},
        {"1930 table: 12 Apr 22:59", {.zone = 1, .y = 1930, .m = 4, .d = 12, .h = 22, .min = 59}, gives(0)},
        {"1930 table: 12 Apr 23:00", {.zone = 1, .y = 1930, .m = 4, .d = 12, .h = 23}, gives(-1)},
        {"1939 table ends 18 Nov 24 h", {.zone = 1, .y = 1939, .m = 11, .d = 18, .h = 23, .min = 59}, gives(-1)},
        {"inside the table 1982 starts at 3 h: 2:30", {.zone = 1, .y = 1982, .m = 3, .d = 28, .h = 2, .min = 30}, gives(-1)},
        {"... 3:00", {.zone = 1, .y = 1982, .m = 3, .d = 28, .h = 3}, gives(-2)},
        {"... code 4 takes the table's 2 h", {.zone = 4, .y = 1982, .m = 3, .d = 28, .h = 2, .min = 30}, gives(-2)},
        // Code 4.
        {"1945-07-01 Berlin", {.zone = 4, .y = 1945, .place = kBerlin}, gives(-2)},
        {"1945-07-01 elsewhere", {.zone = 4, .y = 1945, .place = "MUNCHEN"}, gives(-2)},
        {"1945-05-01 elsewhere", {.zone = 4, .y = 1945, .m = 5}, gives(-2)},
        {"1945-05-01 Berlin padded to 14", {.zone = 4, .y = 1945, .m = 5, .place = kBerlin}, gives(-1)},
        {"1945-05-01 BERLIN of length 6", {.zone = 4, .y = 1945, .m = 5, .place = "BERLIN"}, gives(-2)},
        {"1947-06-01 12:00", {.zone = 4, .y = 1947, .m = 6, .d = 1}, gives(-3)},
        {"1920-07-01 asks question 4", {.zone = 4, .y = 1920}, asks(4)},
        {"1920-07-01 O", {.zone = 4, .y = 1920, .question = 4, .reply = 'O'}, gives(-1, 0, 4)},
        {"1920-07-01 N", {.zone = 4, .y = 1920, .question = 4, .reply = 'N'}, gives(-1, 0, 4)},
        {"1920-12-01 O", {.zone = 4, .y = 1920, .m = 12, .question = 4, .reply = 'O'}, gives(0, 0, 4)},
        {"1920-12-01 N", {.zone = 4, .y = 1920, .m = 12, .question = 4, .reply = 'N'}, gives(-1, 0, 4)},
        {"1893 local mean time", {.zone = 4, .y = 1893, .lng_deg = 13, .lng_min = 24}, gives(0, -53)},
        // Code 12: 1945 as in Berlin whatever the place.
        {"code 12, 1945-05-01", {.zone = 12, .y = 1945, .m = 5}, gives(-1)},
        {"code 12, 1947-06-01", {.zone = 12, .y = 1947, .m = 6}, gives(-3)},
        {"code 12, 1920 no question", {.zone = 12, .y = 1920}, gives(-1)},
        // Code 5.
        {"1938 asks question 6", {.zone = 5, .y = 1938}, asks(6)},
        {"1938-07-01 O", {.zone = 5, .y = 1938, .question = 6, .reply = 'O'}, gives(-2, 0, 6)},
        {"1938-07-01 N", {.zone = 5, .y = 1938, .question = 6, .reply = 'N'}, gives(-1, 0, 6)},
        {"1946-09-29 12:00, summer from a 0 h standard", {.zone = 5, .y = 1946, .m = 9, .d = 29}, gives(-2)},
        {"1946-10-15: standard -1 h", {.zone = 5, .y = 1946, .m = 10, .d = 15}, gives(-1)},
        {"1946-01-15", {.zone = 5, .y = 1946, .m = 1, .d = 15}, gives(-1)},
        {"1900 local mean time", {.zone = 5, .y = 1900, .lng_deg = 3, .lng_min = 42, .letter = 'O'}, gives(0, 14)},
        // Code 6.
        {"1993-01-15", {.zone = 6, .y = 1993, .m = 1, .d = 15}, gives(-1)},
        {"1993-07-01", {.zone = 6, .y = 1993}, gives(-2)},
        {"1975-07-01", {.zone = 6, .y = 1975}, gives(-1)},
        {"before 1884", {.zone = 6, .y = 1883, .lng_deg = 9, .lng_min = 8, .letter = 'O'}, gives(0)},
        {"1900", {.zone = 6, .y = 1900, .m = 1}, gives(0, 37)},
        {"1950-07-01", {.zone = 6, .y = 1950}, gives(-1)},
        // Code 7.
        {"1917-07-01 asks question 3", {.zone = 7, .y = 1917}, asks(3)},
        {"1917-07-01 O", {.zone = 7, .y = 1917, .question = 3, .reply = 'O'}, gives(-2, 0, 3)},
        {"1917-07-01 N", {.zone = 7, .y = 1917, .question = 3, .reply = 'N'}, gives(-1, 0, 3)},
        {"21 May 1966 23:00", {.zone = 7, .y = 1966, .m = 5, .d = 21, .h = 23}, gives(-1)},
        {"22 May 1966 0:00", {.zone = 7, .y = 1966, .m = 5, .d = 22, .h = 0}, gives(-2)},
        // Code 10.
        {"1930-07-01", {.zone = 10, .y = 1930}, gives(-1, -20)},
        {"1942-07-01", {.zone = 10, .y = 1942}, gives(-2)},
        {"1940-05-15 23:00", {.zone = 10, .y = 1940, .m = 5, .d = 15, .h = 23}, gives(0, -20)},
        {"1940-05-16 1:00", {.zone = 10, .y = 1940, .m = 5, .d = 16, .h = 1}, gives(0)},
        // Code 11: the two periods of 1940 overlap on 19 May from 2 h; the second decides.
        {"1940-05-19 1:00", {.zone = 11, .y = 1940, .m = 5, .d = 19, .h = 1}, gives(-1)},
        {"1940-05-19 2:00", {.zone = 11, .y = 1940, .m = 5, .d = 19, .h = 2}, gives(-2)},
        // Code 13.
        {"1916-05-21 1:59", {.zone = 13, .y = 1916, .m = 5, .d = 21, .h = 1, .min = 59}, gives(0, 24)},
        {"1916-05-21 2:00", {.zone = 13, .y = 1916, .m = 5, .d = 21, .h = 2}, gives(0, -35)},
        {"1916-10-01 3:59", {.zone = 13, .y = 1916, .m = 10, .d = 1, .h = 3, .min = 59}, gives(0, -35)},
        {"1916-10-01 4:00", {.zone = 13, .y = 1916, .m = 10, .d = 1, .h = 4}, gives(0)},
        {"1870: the caller's offset", {.zone = 13, .y = 1870}, gives(kCallerHours, kCallerMinutes)},
        {"19 Nov 1939 2:59", {.zone = 13, .y = 1939, .m = 11, .d = 19, .h = 2, .min = 59}, gives(-1)},
        {"19 Nov 1939 3:00", {.zone = 13, .y = 1939, .m = 11, .d = 19, .h = 3}, gives(0)},
        // Codes 15 and 16.
        {"8 June 1911 0:00", {.zone = 15, .y = 1911, .m = 6, .d = 8, .h = 0, .lng_deg = 61, .lng_min = 0, .letter = 'O'}, gives(4, 4)},
        {"8 June 1911 0:01", {.zone = 15, .y = 1911, .m = 6, .d = 8, .h = 0, .min = 1, .lng_deg = 61, .lng_min = 0, .letter = 'O'}, gives(4)},
        {"code 16, 1 May 1911 0:00", {.zone = 16, .y = 1911, .m = 5, .d = 1, .h = 0, .lng_deg = 61, .lng_min = 0, .letter = 'O'}, gives(4, 4)},
        {"code 16, 1 May 1911 0:01", {.zone = 16, .y = 1911, .m = 5, .d = 1, .h = 0, .min = 1, .lng_deg = 61, .lng_min = 0, .letter = 'O'}, gives(4)},
        {"code 15, 10 April 1980", {.zone = 15, .y = 1980, .m = 4, .d = 10}, gives(3)},
        {"code 16, 1 July 1980", {.zone = 16, .y = 1980}, gives(4)},
        // Code 21.
        {"2000-07-01", {.zone = 21, .y = 2000}, gives(-3)},
        {"2000-12-01", {.zone = 21, .y = 2000, .m = 12}, gives(-2)},
        {"2020-07-01 (the rule goes on)", {.zone = 21, .y = 2020}, gives(-3)},
        // Code 203.
        {"1900-07-01", {.zone = 203, .y = 1900}, gives(-8)},
        {"1894-07-01 local mean time", {.zone = 203, .y = 1894, .lng_deg = 115, .lng_min = 50}, gives(-7, -43)},
        // Code 22.
        {"1941-07-01", {.zone = 22, .y = 1941}, gives(-12)},
        {"1980-01-01 1:00", {.zone = 22, .y = 1980, .m = 1, .d = 1, .h = 1}, gives(-12)},
        {"1980-01-01 2:00", {.zone = 22, .y = 1980, .m = 1, .d = 1, .h = 2}, gives(-13)},
        {"1930-01-15: -12 h 0 min", {.zone = 22, .y = 1930, .m = 1, .d = 15}, gives(-12, 0)},
        {"1930-07-01: -11 h -30 min", {.zone = 22, .y = 1930}, gives(-11, -30)},
        {"1928-02-01: -12 h -30 min", {.zone = 22, .y = 1928, .m = 2}, gives(-12, -30)},
        // The common table.
        {"28 March 1999 1:00, code 1", {.zone = 1, .y = 1999, .m = 3, .d = 28, .h = 1}, gives(-2)},
        {"28 March 1999 1:00, code 23", {.zone = 23, .y = 1999, .m = 3, .d = 28, .h = 1}, gives(-1)},
        {"24 October 2004 3:00 (mended: summer till 31 Oct)", {.zone = 1, .y = 2004, .m = 10, .d = 24, .h = 3}, gives(-2)},
        // Code 2.
        {"1 July 1941 12:00", {.zone = 2, .y = 1941}, gives(-2)},
        {"1 February 1941", {.zone = 2, .y = 1941, .m = 2}, gives(-1)},
        {"21 May 1916 1:59", {.zone = 2, .y = 1916, .m = 5, .d = 21, .h = 1, .min = 59}, gives(0)},
        {"21 May 1916 2:00", {.zone = 2, .y = 1916, .m = 5, .d = 21, .h = 2}, gives(-1)},
        // Code 24.
        {"1 July 1962", {.zone = 24, .y = 1962}, gives(-2)},
        {"1 July 1966", {.zone = 24, .y = 1966}, gives(-1)},
    };
    for (const auto& e : edges) check(e);
}

// The mended dates, each with the instant on either side of the date that was wrong.
TEST(NationalRuleSets, MendedDates) {
    const Edge edges[] = {
        // 2004 ended on the last Sunday, 31 October, for the common table and codes 2, 6, 13, 21.
        {"code 4, 31 Oct 2004 2:59", {.zone = 4, .y = 2004, .m = 10, .d = 31, .h = 2, .min = 59}, gives(-2)},
        {"code 4, 31 Oct 2004 3:00", {.zone = 4, .y = 2004, .m = 10, .d = 31, .h = 3}, gives(-1)},
        {"code 26, 27 Oct 2004", {.zone = 26, .y = 2004, .m = 10, .d = 27}, gives(-2)},
        {"code 2, 24 Oct 2004", {.zone = 2, .y = 2004, .m = 10, .d = 24}, gives(-1)},
        {"code 2, 31 Oct 2004 2:00", {.zone = 2, .y = 2004, .m = 10, .d = 31, .h = 2}, gives(0)},
        // Code 6 is back on its own standard time from 1996: summer time at -1 h.
        {"code 6, 24 Oct 2004", {.zone = 6, .y = 2004, .m = 10, .d = 24}, gives(-1)},
        {"code 13, 24 Oct 2004", {.zone = 13, .y = 2004, .m = 10, .d = 24}, gives(-1)},
        {"code 21, 24 Oct 2004 4:00", {.zone = 21, .y = 2004, .m = 10, .d = 24, .h = 4}, gives(-3)},
        {"code 21, 31 Oct 2004 4:00", {.zone = 21, .y = 2004, .m = 10, .d = 31, .h = 4}, gives(-2)},
        // Code 21's 1983 ends on the last Sunday of September, 25 September.
        {"code 21, 2 Sep 1983 12:00", {.zone = 21, .y = 1983, .m = 9, .d = 2}, gives(-3)},
        {"code 21, 25 Sep 1983 3:59", {.zone = 21, .y = 1983, .m = 9, .d = 25, .h = 3, .min = 59}, gives(-3)},
        {"code 21, 25 Sep 1983 4:00", {.zone = 21, .y = 1983, .m = 9, .d = 25, .h = 4}, gives(-2)},
        // The European rule goes on after 2010.
        {"code 1, 2024-07-01", {.zone = 1, .y = 2024}, gives(-2)},
        {"code 1, 31 Mar 2024 1:59", {.zone = 1, .y = 2024, .m = 3, .d = 31, .h = 1, .min = 59}, gives(-1)},
        {"code 1, 31 Mar 2024 2:00", {.zone = 1, .y = 2024, .m = 3, .d = 31, .h = 2}, gives(-2)},
        {"code 1, 27 Oct 2024 3:00", {.zone = 1, .y = 2024, .m = 10, .d = 27, .h = 3}, gives(-1)},
        {"code 1, 2024-12-01", {.zone = 1, .y = 2024, .m = 12}, gives(-1)},
        {"code 2, 2030-07-01", {.zone = 2, .y = 2030}, gives(-1)},
        {"code 6, 2015-07-01", {.zone = 6, .y = 2015}, gives(-1)},
        {"code 13, 2015-07-01", {.zone = 13, .y = 2015}, gives(-1)},
        {"code 21, 2020-07-01", {.zone = 21, .y = 2020}, gives(-3)},
        {"code 8, 2020-07-01", {.zone = 8, .y = 2020}, gives(-2)},
        {"code 24, 2020-07-01", {.zone = 24, .y = 2020}, gives(-2)},
        // New Zealand from 2007: last Sunday of September to the first Sunday of April.
        {"code 22, 29 Sep 2007 12:00", {.zone = 22, .y = 2007, .m = 9, .d = 29}, gives(-12)},
        {"code 22, 30 Sep 2007 2:00", {.zone = 22, .y = 2007, .m = 9, .d = 30, .h = 2}, gives(-13)},
        {"code 22, 15 Oct 2007", {.zone = 22, .y = 2007, .m = 10, .d = 15}, gives(-13)},
        {"code 22, 6 Apr 2008 1:59", {.zone = 22, .y = 2008, .m = 4, .d = 6, .h = 1, .min = 59}, gives(-13)},
        {"code 22, 6 Apr 2008 2:00", {.zone = 22, .y = 2008, .m = 4, .d = 6, .h = 2}, gives(-12)},
        {"code 22, 2020-01-15", {.zone = 22, .y = 2020, .m = 1, .d = 15}, gives(-13)},
        {"code 22, 2020-07-01", {.zone = 22, .y = 2020}, gives(-12)},
        {"code 22, 27 Sep 2020 2:00", {.zone = 22, .y = 2020, .m = 9, .d = 27, .h = 2}, gives(-13)},
        // The south-eastern states from 2008: first Sunday of October to the first Sunday of April.
        {"code 201, 30 Mar 2008", {.zone = 201, .y = 2008, .m = 3, .d = 30}, gives(-11)},
        {"code 201, 6 Apr 2008 2:00", {.zone = 201, .y = 2008, .m = 4, .d = 6, .h = 2}, gives(-10)},
        {"code 201, 5 Oct 2008 2:00", {.zone = 201, .y = 2008, .m = 10, .d = 5, .h = 2}, gives(-11)},
        {"code 206, 10 Oct 2009", {.zone = 206, .y = 2009, .m = 10, .d = 10}, gives(-11)},
        {"code 202, 2020-01-15", {.zone = 202, .y = 2020, .m = 1, .d = 15}, gives(-10, -30)},
        {"code 202, 2020-07-01", {.zone = 202, .y = 2020}, gives(-9, -30)},
        {"code 207, 2007-10-28 2:00 (table)", {.zone = 207, .y = 2007, .m = 10, .d = 28, .h = 2}, gives(-11)},
        // The codes that keep their horizon.
        {"code 15, 2020-04-10", {.zone = 15, .y = 2020, .m = 4, .d = 10}, gives(4)},
        {"code 203, 2020-01-15", {.zone = 203, .y = 2020, .m = 1, .d = 15}, gives(-8)},
        {"code 205, 2020-01-15", {.zone = 205, .y = 2020, .m = 1, .d = 15}, gives(-10)},
        {"code 208, 2020-01-15", {.zone = 208, .y = 2020, .m = 1, .d = 15}, gives(-9, -30)},
        {"code 25, 2020-07-01", {.zone = 25, .y = 2020}, gives(-2)},
    };
    for (const auto& e : edges) check(e);
}

// Whether a period of the rule set (its own lines, not a question's branches) exists for the
// code in the year.
bool has_period(const RuleSet& r, std::int32_t code, std::int32_t year) {
    for (const TableUse& u : r.periods) {
        if (!u.years.holds(year) || !u.codes.matches(code)) continue;
        for (const PeriodLine& l : u.lines) {
            if (!l.years.holds(year) || !l.codes.matches(code)) continue;
            if (year > r.horizon && !l.years.continued()) continue;
            if (l.dated.empty()) return true;
            bool listed = false;
            text::for_each_own_period(l.dated, [&](const text::OwnPeriod& p) { listed = listed || text::list_holds(p.list, year); });
            if (listed) return true;
        }
    }
    return false;
}

struct Summary {
    std::int32_t code;
    const char* summer_years;  // as the summary lists them
    bool goes_on;              // a continued rule after the last year
};

// For every code, the years with at least one period are exactly the summary's, and after
// 2010 only the continued rules give any.
TEST(NationalRuleSets, SummerYearsAreTheSummarys) {
    const Summary summary[] = {
        {1, "1919-1939, 1943-1945, 1976-2010", true},
        {2, "1916-2010", true},
        {4, "1916-1918, 1940-1949, 1980-2010", true},
        {5, "1917-1919, 1924, 1926-1929, 1940-1946, 1949, 1974-2010", true},
        {6, "1916-1921, 1924, 1926-1929, 1931, 1932, 1934-1966, 1976-2010", true},
        {7, "1945-1948, 1966-2010", true},
        {8, "1917, 1918, 1920, 1940-1948, 1980-2010", true},
        {9, "1941, 1942, 1981-2010", true},
        {10, "1916-1945, 1977-2010", true},
        {11, "1914-1946, 1977-2010", true},
        {12, "1916-1918, 1940-1949, 1980-2010", true},
        {13, "1917-2010", true},
        {15, "1980", false},
        {16, "1980", false},
        {21, "1942, 1981-2010", true},
        {22, "1927-1941, 1974-2010", true},
        {23, "1916, 1940-1948, 1980-2010", true},
        {24, "1916, 1940-1945, 1959-1965, 1980-2010", true},
        {25, "-", false},
        {26, "1916, 1980-2010", true},
        {201, "1917, 1942-1944, 1971-2010", true},
        {202, "1917, 1942-1944, 1971-2010", true},
        {203, "1917, 1942, 1943, 1974, 1975, 1983, 1984", false},
        {204, "1917, 1942-1944, 1971-2010", true},
        {205, "1917, 1942-1944, 1971, 1972", false},
        {206, "1916-1919, 1942-1944, 1967-2010", true},
        {207, "1917, 1942-1944, 1971-2010", true},
        {208, "1917, 1942-1944", false},
    };
    for (const auto& s : summary) {
        const Dispatch* d = dispatch_entry(s.code);
        ASSERT_NE(d, nullptr) << s.code;
        ASSERT_NE(d->rules, nullptr) << s.code;
        for (std::int32_t y = 1800; y <= 2010; ++y) {
            EXPECT_EQ(has_period(*d->rules, s.code, y), text::list_holds(s.summer_years, y)) << "code " << s.code << ", " << y;
        }
        for (std::int32_t y = 2011; y <= 2040; ++y) {
            EXPECT_EQ(has_period(*d->rules, s.code, y), s.goes_on) << "code " << s.code << ", " << y;
        }
    }
}

// Every "n-th" or "last" weekday of a line names that weekday in that week of the month in
// every year of the line, and a fixed date put in for one year of such a line is that weekday.
void check_weekdays(const RuleSet& r, std::set<const RuleSet*>& seen) {
    if (!seen.insert(&r).second) return;
    for (const Era& e : r.eras) {
        if (e.yes != nullptr) check_weekdays(*e.yes, seen);
        if (e.no != nullptr) check_weekdays(*e.no, seen);
    }
    const auto check_end = [](const Endpoint& p, const DayRule& rule_of_line, std::int32_t y, std::uint_least32_t line) {
        if (p.month < 1) return;
        const std::int32_t day = day_of_month(p.day, y, p.month);
        if (p.day.kind == DayRule::Kind::Fixed && rule_of_line.kind == DayRule::Kind::Fixed) return;
        const Weekday wanted = p.day.kind == DayRule::Kind::Fixed ? rule_of_line.weekday : p.day.weekday;
        EXPECT_EQ(day_of_week(y, p.month, day), wanted) << "line " << line << ", " << y << "-" << p.month << "-" << day;
        if (p.day.kind == DayRule::Kind::Nth) {
            EXPECT_EQ((day - 1) / 7 + 1, p.day.n) << "line " << line << ", " << y;
        }
        if (p.day.kind == DayRule::Kind::Last) {
            EXPECT_GT(day + 7, days_in_month(y, p.month)) << "line " << line << ", " << y;
        }
    };
    for (const TableUse& u : r.periods) {
        for (const PeriodLine& l : u.lines) {
            if (!l.dated.empty()) continue;
            const std::int32_t last = l.years.continued() ? 2040 : l.years.to;
            for (std::int32_t y = l.years.from; y <= last; ++y) {
                check_end(l.start, l.start.day, y, l.source_line);
                check_end(l.end, l.end.day, y, l.source_line);
            }
            for (std::size_t i = 0; i < l.exception_count; ++i) {
                check_end(l.exceptions[i].start, l.start.day, l.exceptions[i].year, l.source_line);
                check_end(l.exceptions[i].end, l.end.day, l.exceptions[i].year, l.source_line);
            }
            for (std::size_t i = 0; i < u.deviation_count; ++i) {
                const Deviation& dv = u.deviations[i];
                for (std::int32_t y = dv.years.from; y <= dv.years.to; ++y) {
                    if (!l.years.holds(y)) continue;
                    check_end(dv.start, l.start.day, y, u.source_line);
                    check_end(dv.end, l.end.day, y, u.source_line);
                }
            }
        }
    }
}

TEST(NationalRuleSets, WeekdayRulesNameTheirWeekday) {
    std::set<const RuleSet*> seen;
    for (std::int32_t code : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 21, 22, 23, 24, 25, 26, 201}) {
        check_weekdays(*dispatch_entry(code)->rules, seen);
    }
    EXPECT_GE(seen.size(), 21u);
}

}  // namespace
}  // namespace velda

namespace velda {
namespace {

// Out-of-range dates and longitudes fall outside every period and give an offset of some era;
// nothing reads outside a table.
TEST(NationalRuleSets, BadInputStaysHarmless) {
    for (std::int32_t code : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 21, 22, 23, 24, 25, 26, 201, 203, 208}) {
        for (int y : {-5, 0, 1850, 1918, 1941, 1982, 2004, 2040, 99999}) {
            for (int m : {-1, 0, 13, 99}) {
                for (int d : {-3, 0, 32, 40}) {
                    Birth b{.zone = code, .y = y, .m = m, .d = d, .h = 25, .min = 61, .lng_deg = 400, .lng_min = 99};
                    BD_Ind bi = record_of(b);
                    const std::int16_t r = CalculHeureBas(bi);
                    EXPECT_TRUE(r == 0 || r == 1) << code << " " << y << "-" << m << "-" << d;
                    if (r == 0 && bi.offset_hours != kCallerHours) {
                        EXPECT_LE(std::abs(bi.offset_hours), 30) << code << " " << y << "-" << m << "-" << d;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace velda
