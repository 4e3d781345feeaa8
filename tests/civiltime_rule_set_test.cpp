#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calendar/julian.h"
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {

// ---- Day rules -------------------------------------------------------------------------------

TEST(DayRules, KnownDates) {
    struct Case {
        DayRule rule;
        int year, month, day;
    };
    const Case cases[] = {
        {last(kSunday), 1999, 3, 28},  {last(kSunday), 2004, 10, 31}, {last(kSunday), 1995, 9, 24},
        {last(kSunday), 1931, 4, 26},  {last(kSunday), 2004, 2, 29},  {last(kSunday), 1959, 10, 25},
        {third(kSunday), 1973, 3, 18}, {fourth(kSunday), 1973, 10, 28}, {fourth(kSunday), 1976, 10, 24},
        {first(kMonday), 1941, 5, 5},  {first(kMonday), 1941, 10, 6}, {first(kSunday), 1947, 4, 6},
        {second(kSunday), 2007, 3, 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(day_of_month(c.rule, c.year, c.month), c.day) << c.year << "-" << c.month;
    }
    EXPECT_EQ(day_of_month(DayRule{DayRule::Kind::Fixed, 17, kSunday}, 1950, 4), 17);
}

// The weekday agrees with the Julian day: (JD0 + 1.5) mod 7 is 0 on a Sunday.
TEST(DayRules, WeekdaysAgreeWithTheJulianDay) {
    for (int year = 1600; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 15, days_in_month(year, month)}) {
                std::int32_t cy, cm;
                CorrigerAnneeMois(cy, cm, year, month);
                long double jd, jd0;
                JourJulien(jd, jd0, year, month, cy, cm, day, 0, 0);
                const auto expected = static_cast<int>(std::fmod(static_cast<double>(jd0) + 1.5, 7.0));
                ASSERT_EQ(static_cast<int>(day_of_week(year, month, day)), expected) << year << "-" << month << "-" << day;
            }
        }
    }
}

TEST(DayRules, RulesNameTheRightWeekdayInTheRightWeek) {
    for (int year = 1900; year <= 2030; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int end = days_in_month(year, month);
            const int l = day_of_month(last(kSunday), year, month);
            EXPECT_EQ(day_of_week(year, month, l), Weekday::Sunday);
            EXPECT_GT(l + 7, end);
            EXPECT_LE(l, end);
            for (int n = 1; n <= 4; ++n) {
                const int d = day_of_month(DayRule{DayRule::Kind::Nth, n, kMonday}, year, month);
                EXPECT_EQ(day_of_week(year, month, d), Weekday::Monday);
                EXPECT_EQ((d - 1) / 7 + 1, n) << year << "-" << month;
            }
        }
    }
}

// ---- Small rule sets, one construct each ---------------------------------------------------

// Eras of every kind; boundaries on the date, the hour and the minute.
constexpr Band kBands68[] = {{68, 4, 0}, {kNoBound, 5, 0}};
constexpr Era kErasOnly[] = {
    no_change(kAlways),
    local_mean_time(from(1870)),
    standard(from(1891, 3, 15), 0, -9),
    standard(from(1911, 6, 8, 0, 1), 4),
    standard(from(1916, 5, 21, 2), 0, -35),
    by_longitude(from(1920), kBands68),
};
constexpr RuleSet kEras{.eras = kErasOnly, .horizon = 2010};

// Summer periods: day rules, both setters, values absolute and relative, overlapping lines,
// exceptions of one year, a shared table joined late, a place-name condition, the horizon.
constexpr CodeRange kCode1[] = {{1, 1}};
constexpr Exception kLateExceptions[] = {
    {.year = 1999, .start = at(28, 3, 1), .codes = {kCode1}},
    {.year = 2004, .end = at(24, 10, 3)},
};
constexpr PeriodLine kShared[] = {
    {1981, 1995, at(last(kSunday), 3, 2), at(last(kSunday), 9, 3), hours(-2)},
    {1996, 2010, at(last(kSunday), 3, 2), at(last(kSunday), 10, 3), hours(-2), {}, kLateExceptions},
};
constexpr PeriodLine kOwn[] = {
    {1925, 1929, at(15, 5, 2), at(first(kSunday), 10, 3), hours(-1)},
    {1941, 1941, at(first(kMonday), 5, 2), at(first(kMonday), 10, 0), hours(-2)},
    {1945, 1945, at(24, 5, 2), at(24, 9, 3), hours(-2), {}, {}, {"BERLIN        ", true}},
    {1945, 1945, at(2, 4, 2), at(16, 9, 2), hours(-2), {}, {}, {"BERLIN        ", false}},
    {1947, 1947, at(6, 4, 3), at(11, 5, 3), hours(-2)},
    {1947, 1947, at(11, 5, 3), at(29, 6, 3), hours(-3)},
    {1947, 1947, at(29, 6, 3), at(5, 10, 3), hours(-2)},
    {1950, 1950, at(1, 1, 0), at(31, 12, 24), standard_plus(-1, -30)},
    {1951, 1951, at(1, 1, 0), at(31, 12, 24), hours_minutes(-2, -45)},
    {1973, 1980, at(third(kSunday), 3, 2), at(fourth(kSunday), 10, 2), standard_plus_hours(-1)},
};
constexpr TableUse kSummerTables[] = {{kOwn}, {.lines = kShared, .from_year = 1988}};
constexpr Era kSummerEras[] = {standard(kAlways, 0, -20), standard(from(1940), -1)};
constexpr RuleSet kSummer{.eras = kSummerEras, .periods = kSummerTables, .horizon = 2005};

// A region: standard by longitude, common periods relative to it, a family table that each code
// takes in the years of its row at the row's summer hour, codes with dates of their own.
constexpr Era kRegionEras[] = {
    local_mean_time(kAlways),
    standard(from(1883, 11, 18), 5),
    by_longitude(from(1884, 4, 18), kBands68),
    standard(from(1920), 5),
    by_longitude(from(1925), kBands68),
};
constexpr Exception k1980[] = {{.year = 1980, .start = at(27, 4, 2), .end = at(28, 10, 2)}};
constexpr PeriodLine kRegionCommon[] = {
    {1918, 1918, at(14, 4, 2), at(31, 10, 2), standard_plus_hours(-1)},
    {1968, 2000, at(last(kSunday), 4, 2), at(last(kSunday), 10, 2), standard_plus_hours(-1), {}, k1980},
};
constexpr PeriodLine kFamily[] = {
    {1924, 1939, at(last(kSunday), 4), at(last(kSunday), 9), standard_plus_hours(-1)},
    {1940, 1940, at(28, 4), at(29, 9), standard_plus_hours(-1)},
    {1940, 1940, at(29, 9), at(31, 12, 24), standard_plus_hours(-1)},
    {1946, 1956, at(last(kSunday), 4), at(last(kSunday), 9), standard_plus_hours(-1)},
};
constexpr CodeRange k1120[] = {{1120, 1120}};
constexpr CodeRange k1125[] = {{1125, 1125}};
constexpr CodeRange k1130[] = {{1130, 1131}, {1165, 1165}};
constexpr CodeRange k1163[] = {{1163, 1163}};
constexpr YearsAtHour k1120Years[] = {{1921, 1940}};
constexpr YearsAtHour k1125Years[] = {{1946, 1956}, {1925, 1940, 0}};
constexpr YearsAtHour k1130Years[] = {{1947, 1956}};
constexpr PeriodLine k1163Own[] = {{1953, 1965, at(1, 1, 0), at(31, 12, 24), standard_plus_hours(-1)}};
constexpr CodeRow kRows[] = {
    {.codes = {k1120}, .family_years = k1120Years},
    {.codes = {k1125}, .family_years = k1125Years},
    {.codes = {k1130}, .family_years = k1130Years},
    {.codes = {k1163}, .own = k1163Own},
};
constexpr TableUse kRegionTables[] = {{kRegionCommon}};
constexpr RuleSet kRegion{
    .eras = kRegionEras, .periods = kRegionTables, .family = kFamily, .per_code = kRows, .horizon = 2000};

// Eight codes in one rule set: eras and lines for some codes only, minutes kept in summer.
constexpr CodeRange k203[] = {{203, 203}};
constexpr CodeRange kTen[] = {{201, 201}, {204, 207}};
constexpr CodeRange kNineThirty[] = {{202, 202}, {208, 208}};
constexpr Era kStateEras[] = {
    local_mean_time(kAlways),
    standard(from(1895), -8).only({k203}),
    standard(from(1911), -10).only({kTen}),
    standard(from(1911), -9, -30).only({kNineThirty}),
};
constexpr PeriodLine kStateLines[] = {
    {1917, 1917, at(1, 1, 2), at(25, 3, 2), standard_plus(-1, 0)},
    {1943, 1943, at(3, 10, 2), at(31, 12, 24), standard_plus(-1, 0), {k203, true}},
};
constexpr TableUse kStateTables[] = {{kStateLines}};
constexpr RuleSet kStates{.eras = kStateEras, .periods = kStateTables, .horizon = 2010};

// A question whose "yes" is a whole rule set of its own (with local mean time) and whose "no" is
// a standard offset with its own summer time.
constexpr Era kYesEras[] = {local_mean_time(kAlways), standard(from(1894, 4, 1), -1)};
constexpr PeriodLine kYesLines[] = {{1916, 1916, at(30, 4, 24), at(1, 10, 1), hours(-2)}};
constexpr TableUse kYesTables[] = {{kYesLines}};
constexpr RuleSet kYes{.eras = kYesEras, .periods = kYesTables, .horizon = 2010};
constexpr Era kNoEras[] = {standard(kAlways, 0)};
constexpr PeriodLine kNoLines[] = {{1916, 1916, at(14, 6, 23), at(1, 10, 24), hours(-1)}};
constexpr TableUse kNoTables[] = {{kNoLines}};
constexpr RuleSet kNo{.eras = kNoEras, .periods = kNoTables, .horizon = 2010};
constexpr Era kAskingEras[] = {
    standard(kAlways, 0),
    question(from(1870), 1, &kYes, &kNo),
    standard(from(1918, 11, 11), 0),
};
constexpr RuleSet kAsking{.eras = kAskingEras, .horizon = 2010};

struct Birth {
    std::int32_t zone = 1;
    int y = 1950, m = 7, d = 1, h = 12, min = 0;
    int lng_deg = 2, lng_min = 20;
    char letter = 'E';
    const char* place = "";
};

BD_Ind make(const Birth& b) {
    BD_Ind bi;
    bi.zone_code = b.zone;
    bi.Annee = b.y;
    bi.Mois = b.m;
    bi.Jour = b.d;
    bi.Heure = b.h;
    bi.Minute = b.min;
    bi.lng_degrees = b.lng_deg;
    bi.lng_minutes = b.lng_min;
    bi.Lng_Ext = b.letter;
    bi.place_name.assign(b.place);
    bi.offset_hours = 7;  // the caller's offset
    bi.offset_minutes = 7;
    bi.QQQ = 0;
    bi.RRR = ' ';
    return bi;
}

struct Case {
    const char* what;
    const RuleSet* rules;
    Birth birth;
    int hours, minutes;
};

void check(const Case& c) {
    BD_Ind bi = make(c.birth);
    EXPECT_EQ(evaluate(*c.rules, bi), 0) << c.what;
    EXPECT_EQ(bi.offset_hours, c.hours) << c.what;
    EXPECT_EQ(bi.offset_minutes, c.minutes) << c.what;
    EXPECT_EQ(bi.QQQ, 0) << c.what;
    EXPECT_EQ(bi.zone_code, c.birth.zone) << c.what;
}

TEST(RuleSetEngine, EraKindsAndBoundaries) {
    const Case cases[] = {
        {"no change before the first era", &kEras, {.y = 1869, .m = 12, .d = 31, .h = 23, .min = 59}, 7, 7},
        {"local mean time from 1870", &kEras, {.y = 1870, .m = 1, .d = 1, .h = 0}, 0, -9},
        {"local mean time west", &kEras, {.y = 1891, .m = 3, .d = 14, .h = 23, .min = 59, .lng_deg = 73, .lng_min = 34, .letter = 'O'}, 4, 54},
        {"standard with minutes at 0 h of its day", &kEras, {.y = 1891, .m = 3, .d = 15, .h = 0}, 0, -9},
        {"change-over minute still in the old era", &kEras, {.y = 1911, .m = 6, .d = 8, .h = 0, .min = 0}, 0, -9},
        {"change-over minute + 1", &kEras, {.y = 1911, .m = 6, .d = 8, .h = 0, .min = 1}, 4, 0},
        {"hour boundary, before", &kEras, {.y = 1916, .m = 5, .d = 21, .h = 1, .min = 59}, 4, 0},
        {"hour boundary, from", &kEras, {.y = 1916, .m = 5, .d = 21, .h = 2}, 0, -35},
        {"longitude band below 68", &kEras, {.y = 1950, .lng_deg = 67, .lng_min = 59, .letter = 'O'}, 4, 0},
        {"longitude band from 68", &kEras, {.y = 1950, .lng_deg = 68, .lng_min = 0, .letter = 'E'}, 5, 0},
    };
    for (const auto& c : cases) check(c);
}

TEST(RuleSetEngine, PeriodsOfTheBirthYear) {
    const char* berlin = "BERLIN        ";
    const Case cases[] = {
        {"no period: the standard with its minutes", &kSummer, {.y = 1930}, 0, -20},
        {"hours only keep the standard minutes", &kSummer, {.y = 1927, .m = 7}, -1, -20},
        {"first Sunday of October 1927 is the 2nd", &kSummer, {.y = 1927, .m = 10, .d = 2, .h = 2}, -1, -20},
        {"... and ends at 3 h", &kSummer, {.y = 1927, .m = 10, .d = 2, .h = 3}, 0, -20},
        {"first Monday of May 1941 at 2 h", &kSummer, {.y = 1941, .m = 5, .d = 5, .h = 2}, -2, 0},
        {"before it", &kSummer, {.y = 1941, .m = 5, .d = 5, .h = 1}, -1, 0},
        {"first Monday of October 1941 at 0 h ends it", &kSummer, {.y = 1941, .m = 10, .d = 6, .h = 0}, -1, 0},
        {"Berlin 1945", &kSummer, {.y = 1945, .m = 5, .d = 1, .place = berlin}, -1, 0},
        {"elsewhere 1945", &kSummer, {.y = 1945, .m = 5, .d = 1}, -2, 0},
        {"BERLIN of length 6 is elsewhere", &kSummer, {.y = 1945, .m = 5, .d = 1, .place = "BERLIN"}, -2, 0},
        {"both in July", &kSummer, {.y = 1945, .m = 7, .place = berlin}, -2, 0},
        {"overlapping lines: the later decides", &kSummer, {.y = 1947, .m = 6, .d = 1}, -3, 0},
        {"and the first line before it", &kSummer, {.y = 1947, .m = 5, .d = 11, .h = 2}, -2, 0},
        {"relative hours and minutes", &kSummer, {.y = 1950}, -2, -30},
        {"absolute hours and minutes", &kSummer, {.y = 1951}, -2, -45},
        {"third Sunday of March 1973", &kSummer, {.y = 1973, .m = 3, .d = 18, .h = 2}, -2, 0},
        {"fourth Sunday of October 1973", &kSummer, {.y = 1973, .m = 10, .d = 28, .h = 1}, -2, 0},
        {"... ends at 2 h", &kSummer, {.y = 1973, .m = 10, .d = 28, .h = 2}, -1, 0},
        {"shared table not yet joined", &kSummer, {.y = 1985}, -1, 0},
        {"shared table joined", &kSummer, {.y = 1990}, -2, 0},
        {"1999 at 1 h for code 1", &kSummer, {.zone = 1, .y = 1999, .m = 3, .d = 28, .h = 1}, -2, 0},
        {"1999 at 2 h for the others", &kSummer, {.zone = 23, .y = 1999, .m = 3, .d = 28, .h = 1}, -1, 0},
        {"2004 ends on 24 October", &kSummer, {.y = 2004, .m = 10, .d = 24, .h = 3}, -1, 0},
        {"2004 last Sunday no longer summer", &kSummer, {.y = 2004, .m = 10, .d = 30}, -1, 0},
        {"2005 last Sunday of October", &kSummer, {.y = 2005, .m = 10, .d = 30, .h = 2}, -2, 0},
        {"after the horizon: standard only", &kSummer, {.y = 2006}, -1, 0},
    };
    for (const auto& c : cases) check(c);
}

TEST(RuleSetEngine, RegionWithFamilyTableAndCodeRows) {
    // At 73 deg 30' W the standard is 5 h, at 63 deg W 4 h.
    const auto w73 = [](Birth b) {
        b.lng_deg = 73;
        b.lng_min = 30;
        b.letter = 'O';
        return b;
    };
    const auto w63 = [](Birth b) {
        b.lng_deg = 63;
        b.lng_min = 0;
        b.letter = 'O';
        return b;
    };
    const Case cases[] = {
        {"local mean time", &kRegion, {.zone = 1300, .y = 1883, .m = 11, .d = 17, .h = 23, .min = 59, .lng_deg = 75, .lng_min = 0, .letter = 'O'}, 5, 0},
        {"5 h from 18 Nov 1883", &kRegion, w63({.zone = 1300, .y = 1883, .m = 11, .d = 18, .h = 0}), 5, 0},
        {"band from 18 Apr 1884", &kRegion, w63({.zone = 1300, .y = 1884, .m = 4, .d = 18}), 4, 0},
        {"1918 relative to the band", &kRegion, w73({.zone = 1300, .y = 1918}), 4, 0},
        {"1920-1924 5 h everywhere", &kRegion, w63({.zone = 1300, .y = 1922}), 5, 0},
        {"code without a row", &kRegion, w73({.zone = 1300, .y = 1950}), 5, 0},
        {"common late period at 63 W", &kRegion, w63({.zone = 1300, .y = 1975}), 3, 0},
        {"after the horizon", &kRegion, w73({.zone = 1300, .y = 2001}), 5, 0},
        {"1980 exception ends 28 Oct 2 h", &kRegion, w73({.zone = 1300, .y = 1980, .m = 10, .d = 28, .h = 1, .min = 59}), 4, 0},
        {"... 2:00 is standard", &kRegion, w73({.zone = 1300, .y = 1980, .m = 10, .d = 28, .h = 2}), 5, 0},
        {"... 26 Oct still summer", &kRegion, w73({.zone = 1300, .y = 1980, .m = 10, .d = 26}), 4, 0},
        {"family at 0 h", &kRegion, w73({.zone = 1125, .y = 1931, .m = 4, .d = 26, .h = 0}), 4, 0},
        {"family at 2 h, 1:59", &kRegion, w73({.zone = 1120, .y = 1931, .m = 4, .d = 26, .h = 1, .min = 59}), 5, 0},
        {"family at 2 h, 2:00", &kRegion, w73({.zone = 1120, .y = 1931, .m = 4, .d = 26, .h = 2}), 4, 0},
        {"family second period of 1940", &kRegion, w73({.zone = 1120, .y = 1940, .m = 11}), 4, 0},
        {"year outside the row", &kRegion, w73({.zone = 1120, .y = 1950}), 5, 0},
        {"second year range of a row", &kRegion, w73({.zone = 1125, .y = 1950}), 4, 0},
        {"row of several codes", &kRegion, w73({.zone = 1165, .y = 1950}), 4, 0},
        {"the code next to it", &kRegion, w73({.zone = 1164, .y = 1950}), 5, 0},
        {"own line: the whole year", &kRegion, w73({.zone = 1163, .y = 1955, .m = 1, .d = 1, .h = 0}), 4, 0},
    };
    for (const auto& c : cases) check(c);
}

TEST(RuleSetEngine, ErasAndLinesForSomeCodes) {
    const Case cases[] = {
        {"203 from 1895", &kStates, {.zone = 203, .y = 1900}, -8, 0},
        {"203 before 1895", &kStates, {.zone = 203, .y = 1894, .lng_deg = 115, .lng_min = 0}, -7, -40},
        {"202 in 1900", &kStates, {.zone = 202, .y = 1900, .lng_deg = 138, .lng_min = 30}, -9, -14},
        {"202 summer keeps its minutes", &kStates, {.zone = 202, .y = 1917, .m = 2}, -10, -30},
        {"201 summer", &kStates, {.zone = 201, .y = 1917, .m = 2}, -11, 0},
        {"203 summer", &kStates, {.zone = 203, .y = 1917, .m = 2}, -9, 0},
        {"all but 203: 203", &kStates, {.zone = 203, .y = 1943, .m = 11}, -8, 0},
        {"all but 203: 208", &kStates, {.zone = 208, .y = 1943, .m = 11}, -10, -30},
    };
    for (const auto& c : cases) check(c);
}

// ---- The question protocol ---------------------------------------------------------------

struct Asked {
    const char* what;
    Birth birth;
    int qqq_in;
    char reply_in;
    std::int16_t result;
    int qqq_out;
    char reply_out;
    int hours, minutes;
};

TEST(QuestionProtocol, AskedAnsweredOrAskedAgain) {
    const Birth b1900{.y = 1900, .m = 7, .d = 1};
    const Birth b1916{.y = 1916, .m = 7, .d = 1};
    const Asked cases[] = {
        {"no answer yet", b1900, 0, ' ', 1, 1, ' ', 7, 7},
        {"answered yes: the other rule set decides", b1916, 1, 'O', 0, 1, 'O', -2, 0},
        {"answered yes: its local mean time", {.y = 1890, .m = 7, .d = 1}, 1, 'O', 0, 1, 'O', 0, -9},
        {"answered no", b1916, 1, 'N', 0, 1, 'N', -1, 0},
        {"answered no, outside its summer", b1900, 1, 'N', 0, 1, 'N', 0, 0},
        {"answer to another question", b1900, 2, 'O', 1, 1, ' ', 7, 7},
        {"another letter", b1900, 1, 'X', 1, 1, ' ', 7, 7},
        {"no letter", b1900, 1, ' ', 1, 1, ' ', 7, 7},
        {"last day of the question, 23:59", {.y = 1918, .m = 11, .d = 10, .h = 23, .min = 59}, 0, ' ', 1, 1, ' ', 7, 7},
        {"the day after: no question, state kept", {.y = 1918, .m = 11, .d = 11, .h = 0}, 2, 'N', 0, 2, 'N', 0, 0},
    };
    for (const auto& c : cases) {
        BD_Ind bi = make(c.birth);
        bi.QQQ = c.qqq_in;
        bi.RRR = c.reply_in;
        EXPECT_EQ(evaluate(kAsking, bi), c.result) << c.what;
        EXPECT_EQ(bi.QQQ, c.qqq_out) << c.what;
        EXPECT_EQ(bi.RRR, c.reply_out) << c.what;
        EXPECT_EQ(bi.offset_hours, c.hours) << c.what;
        EXPECT_EQ(bi.offset_minutes, c.minutes) << c.what;
    }
}

TEST(QuestionProtocol, AnsweredOnlyForItsOwnNumberAndOOrN) {
    BD_Ind bi;
    bi.QQQ = 4;
    bi.RRR = 'N';
    EXPECT_TRUE(answered(bi, 4));
    EXPECT_EQ(bi.QQQ, 4);
    EXPECT_EQ(bi.RRR, 'N');
    bi.RRR = 'o';
    EXPECT_FALSE(answered(bi, 4));
    EXPECT_EQ(bi.RRR, ' ');
    bi.RRR = 'O';
    EXPECT_FALSE(answered(bi, 6));
    EXPECT_EQ(bi.QQQ, 6);
    EXPECT_EQ(bi.RRR, ' ');
}

}  // namespace
}  // namespace velda::civil
