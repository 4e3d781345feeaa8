#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "birth_fill.h"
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
        {last(Sunday), 1999, 3, 28},  {last(Sunday), 2004, 10, 31}, {last(Sunday), 1995, 9, 24},
        {last(Sunday), 1931, 4, 26},  {last(Sunday), 2004, 2, 29},  {last(Sunday), 1959, 10, 25},
        {third(Sunday), 1973, 3, 18}, {fourth(Sunday), 1973, 10, 28}, {fourth(Sunday), 1976, 10, 24},
        {first(Monday), 1941, 5, 5},  {first(Monday), 1941, 10, 6}, {first(Sunday), 1947, 4, 6},
        {second(Sunday), 2007, 3, 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(day_of_month(c.rule, c.year, c.month), c.day) << c.year << "-" << c.month;
    }
    EXPECT_EQ(day_of_month(DayRule{DayRule::Kind::Fixed, 17, Sunday}, 1950, 4), 17);
}

// The weekday agrees with the Julian day: (JD0 + 1.5) mod 7 is 0 on a Sunday.
TEST(DayRules, WeekdaysAgreeWithTheJulianDay) {
    for (int year = 1600; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 15, days_in_month(year, month)}) {
                std::int32_t cy, cm;
                CorrigerAnneeMois(cy, cm, year, month);
                Extended jd, jd0;
                JourJulien(jd, jd0, year, month, cy, cm, day, 0, 0);
                const auto expected = static_cast<int>(std::fmod(jd0.to_double() + 1.5, 7.0));
                ASSERT_EQ(static_cast<int>(day_of_week(year, month, day)), expected) << year << "-" << month << "-" << day;
            }
        }
    }
}

TEST(DayRules, RulesNameTheRightWeekdayInTheRightWeek) {
    for (int year = 1900; year <= 2030; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int end = days_in_month(year, month);
            const int l = day_of_month(last(Sunday), year, month);
            EXPECT_EQ(day_of_week(year, month, l), Weekday::Sunday);
            EXPECT_GT(l + 7, end);
            EXPECT_LE(l, end);
            for (int n = 1; n <= 4; ++n) {
                const int d = day_of_month(DayRule{DayRule::Kind::Nth, n, Monday}, year, month);
                EXPECT_EQ(day_of_week(year, month, d), Weekday::Monday);
                EXPECT_EQ((d - 1) / 7 + 1, n) << year << "-" << month;
            }
        }
    }
}

// ---- Small rule sets, one construct each ---------------------------------------------------

// Eras of every kind; boundaries on the date, the hour and the minute.
constexpr Era kErasOnly[] = {
    no_change(before(1870)),
    local_mean_time(before(1891, Mar, 15)),
    standard(0, -9, until(1911, Jun, 8, 0, 0)),
    standard(4, 0, before(1916, May, 21, 2)),
    standard(0, -35, until(1919)),
    by_longitude({below(68, 4, 0), otherwise(5, 0)}, onwards),
};
constexpr RuleSet kEras{.eras = kErasOnly, .horizon = 2010};
static_assert(well_formed(kEras));

// Summer periods: day rules, both setters, values absolute and relative, overlapping lines,
// exceptions of one year, a shared table joined late, a place-name condition, the horizon.
constexpr PeriodLine kShared[] = {
    line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2)),
    line(years(1996, 2005), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2))
        .except(1999, at(28, Mar, 1), keep, "1")
        .except(2004, keep, at(24, Oct, 3)),
};
constexpr PeriodLine kOwn[] = {
    line(years(1925, 1929), at(15, May, 2), at(first(Sunday), Oct, 3), hours(-1)),
    line(only(1941), at(first(Monday), May, 2), at(first(Monday), Oct, 0), hours(-2)),
    line(only(1945), at(24, May, 2), at(24, Sep, 3), hours(-2)).place_is("BERLIN        "),
    line(only(1945), at(2, Apr, 2), at(16, Sep, 2), hours(-2)).place_is_not("BERLIN        "),
    line(only(1947), at(6, Apr, 3), at(11, May, 3), hours(-2)),
    line(only(1947), at(11, May, 3), at(29, Jun, 3), hours(-3)),
    line(only(1947), at(29, Jun, 3), at(5, Oct, 3), hours(-2)),
    line(only(1950), at(1, Jan, 0), at(31, Dec, 24), standard_plus(-1, -30)),
    line(only(1951), at(1, Jan, 0), at(31, Dec, 24), hours_minutes(-2, -45)),
    line(years(1973, 1980), at(third(Sunday), Mar, 2), at(fourth(Sunday), Oct, 2), standard_plus_hours(-1)),
};
constexpr TableUse kSummerTables[] = {use(kOwn), use(kShared, years(1988, 2005))};
constexpr Era kSummerEras[] = {standard(0, -20, until(1939)), standard(-1, 0, onwards)};
constexpr RuleSet kSummer{.eras = kSummerEras, .periods = kSummerTables, .horizon = 2005};
static_assert(well_formed(kSummer));

// A region: standard by longitude, common periods relative to it, a family table that each code
// takes in the years of its row at the row's summer hour, codes with dates of their own.
constexpr Era kRegionEras[] = {
    local_mean_time(before(1883, Nov, 18)),
    standard(5, 0, before(1884, Apr, 18)),
    by_longitude({below(68, 4, 0), otherwise(5, 0)}, until(1919)),
    standard(5, 0, until(1924)),
    by_longitude({below(68, 4, 0), otherwise(5, 0)}, onwards),
};
constexpr PeriodLine kRegionCommon[] = {
    line(only(1918), at(14, Apr, 2), at(31, Oct, 2), standard_plus_hours(-1)),
    line(years(1968, 2000), at(last(Sunday), Apr, 2), at(last(Sunday), Oct, 2), standard_plus_hours(-1))
        .except(1980, at(27, Apr, 2), at(2, Nov, 2)),
};
constexpr PeriodLine kFamily[] = {
    line(years(1924, 1939), at(last(Sunday), Apr, kRowHour), at(last(Sunday), Sep, kRowHour), standard_plus_hours(-1)),
    line(only(1940), at(28, Apr, kRowHour), at(29, Sep, kRowHour), standard_plus_hours(-1)),
    line(only(1940), at(29, Sep, kRowHour), at(31, Dec, 24), standard_plus_hours(-1)),
    line(years(1946, 1956), at(last(Sunday), Apr, kRowHour), at(last(Sunday), Sep, kRowHour), standard_plus_hours(-1)),
    line(years(1957, 1967), at(last(Sunday), Apr, kRowHour), at(last(Sunday), Oct, kRowHour), standard_plus_hours(-1))
        .except(1959, keep, at(1, Nov, kRowHour)),
};
constexpr CodeRow kRows[] = {
    {"1120", at_hour(2, "1921-1940"), at_hour(0, "-"), "-"},
    {"1125", at_hour(2, "1946-1956"), at_hour(0, "1925-1940"), "-"},
    {"1130-1131, 1165", at_hour(2, "1947-1967"), at_hour(0, "-"), "-"},
    {"1163", at_hour(2, "-"), at_hour(0, "-"), "1953-1965: the whole year"},
    {"1122", at_hour(2, "1946-1949"), at_hour(0, "–"),
     "1938: 7 May 0 h -> 25 Sep 0 h; 1940: 5 May 0 h → 29 Sep 2 h; 29 Sep 2 h → 31 Dec 24 h; 1950–1951, 1955: the whole year"},
};
constexpr TableUse kRegionTables[] = {use(kRegionCommon)};
constexpr RuleSet kRegion{.eras = kRegionEras,
                          .periods = kRegionTables,
                          .family = kFamily,
                          .per_code = kRows,
                          .row_years = years(1919, 1967),
                          .own_value = standard_plus_hours(-1),
                          .horizon = 2000};
static_assert(well_formed(kRegion));

// Eight codes in one rule set: eras and lines for some codes only, minutes kept in summer.
constexpr Era kStateEras[] = {
    local_mean_time(until(1910)).for_codes("201-202, 204-208"),
    standard(-10, 0, onwards).for_codes("201, 204-207"),
    standard(-9, -30, onwards).for_codes("202, 208"),
    local_mean_time(before(1895)).for_codes("203"),
    standard(-8, 0, onwards).for_codes("203"),
};
constexpr PeriodLine kStateLines[] = {
    line(only(1917), at(1, Jan, 2), at(25, Mar, 2), standard_plus(-1, 0)),
    line(only(1943), at(3, Oct, 2), at(31, Dec, 24), standard_plus(-1, 0)).for_codes(all_but("203")),
};
constexpr TableUse kStateTables[] = {use(kStateLines)};
constexpr RuleSet kStates{.eras = kStateEras, .periods = kStateTables, .horizon = 2010};
static_assert(well_formed(kStates));

// A question whose "yes" is a whole rule set of its own (with local mean time) and whose "no" is
// a standard offset with its own summer time.
constexpr Era kYesEras[] = {local_mean_time(before(1894, Apr, 1)), standard(-1, 0, onwards)};
constexpr PeriodLine kYesLines[] = {line(only(1916), at(30, Apr, 24), at(1, Oct, 1), hours(-2))};
constexpr TableUse kYesTables[] = {use(kYesLines)};
constexpr RuleSet kYes{.eras = kYesEras, .periods = kYesTables, .horizon = 2010};
constexpr Era kNoEras[] = {standard(0, 0, onwards)};
constexpr PeriodLine kNoLines[] = {line(only(1916), at(14, Jun, 23), at(1, Oct, 24), hours(-1))};
constexpr TableUse kNoTables[] = {use(kNoLines)};
constexpr RuleSet kNo{.eras = kNoEras, .periods = kNoTables, .horizon = 2010};
constexpr Era kAskingEras[] = {
    standard(0, 0, before(1870)),
    question(1, &kYes, &kNo, until(1918, Nov, 10)),
    standard(0, 0, onwards),
};
constexpr RuleSet kAsking{.eras = kAskingEras, .horizon = 2010};
static_assert(well_formed(kAsking));

using Birth = test::ZoneBirth;

struct Case {
    const char* what;
    const RuleSet* rules;
    Birth birth;
    int hours, minutes;
};

void check(const Case& c) {
    BD_Ind bi = test::record_of(c.birth);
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
        {"... also in its summer", &kSummer, {.y = 2006, .m = 7, .d = 1}, -1, 0},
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
        {"1980 exception ends 2 Nov 2 h", &kRegion, w73({.zone = 1300, .y = 1980, .m = 11, .d = 2, .h = 1, .min = 59}), 4, 0},
        {"... 2:00 is standard", &kRegion, w73({.zone = 1300, .y = 1980, .m = 11, .d = 2, .h = 2}), 5, 0},
        {"... 26 Oct still summer", &kRegion, w73({.zone = 1300, .y = 1980, .m = 10, .d = 26}), 4, 0},
        {"family at 0 h", &kRegion, w73({.zone = 1125, .y = 1931, .m = 4, .d = 26, .h = 0}), 4, 0},
        {"family at 2 h, 1:59", &kRegion, w73({.zone = 1120, .y = 1931, .m = 4, .d = 26, .h = 1, .min = 59}), 5, 0},
        {"family at 2 h, 2:00", &kRegion, w73({.zone = 1120, .y = 1931, .m = 4, .d = 26, .h = 2}), 4, 0},
        {"family second period of 1940", &kRegion, w73({.zone = 1120, .y = 1940, .m = 11}), 4, 0},
        {"year outside the row", &kRegion, w73({.zone = 1120, .y = 1950}), 5, 0},
        {"second year range of a row", &kRegion, w73({.zone = 1125, .y = 1950}), 4, 0},
        {"row of several codes", &kRegion, w73({.zone = 1165, .y = 1950}), 4, 0},
        {"family exception at the row's hour: 1 Nov 1959 1:59", &kRegion, w73({.zone = 1130, .y = 1959, .m = 11, .d = 1, .h = 1, .min = 59}), 4, 0},
        {"... 2:00", &kRegion, w73({.zone = 1130, .y = 1959, .m = 11, .d = 1, .h = 2}), 5, 0},
        {"the line's own end in another year: last Sunday of October 1960", &kRegion, w73({.zone = 1130, .y = 1960, .m = 10, .d = 30, .h = 2}), 5, 0},
        {"... the day before", &kRegion, w73({.zone = 1130, .y = 1960, .m = 10, .d = 29, .h = 12}), 4, 0},
        {"the code next to it", &kRegion, w73({.zone = 1164, .y = 1950}), 5, 0},
        {"own line: the whole year", &kRegion, w73({.zone = 1163, .y = 1955, .m = 1, .d = 1, .h = 0}), 4, 0},
        {"own period starts at 0 h", &kRegion, w73({.zone = 1122, .y = 1938, .m = 5, .d = 7, .h = 0}), 4, 0},
        {"... not the hour before", &kRegion, w73({.zone = 1122, .y = 1938, .m = 5, .d = 6, .h = 23}), 5, 0},
        {"own period ends at 0 h", &kRegion, w73({.zone = 1122, .y = 1938, .m = 9, .d = 25, .h = 0}), 5, 0},
        {"second period of the year, no years of its own", &kRegion, w73({.zone = 1122, .y = 1940, .m = 11}), 4, 0},
        {"before the first period of 1940", &kRegion, w73({.zone = 1122, .y = 1940, .m = 5, .d = 4}), 5, 0},
        {"first year of a year list", &kRegion, w73({.zone = 1122, .y = 1950, .m = 1, .d = 1, .h = 0}), 4, 0},
        {"inside the range of the list", &kRegion, w73({.zone = 1122, .y = 1951, .m = 12, .d = 31, .h = 23}), 4, 0},
        {"a year the list skips", &kRegion, w73({.zone = 1122, .y = 1952, .m = 12}), 5, 0},
        {"last year of the list", &kRegion, w73({.zone = 1122, .y = 1955, .m = 12}), 4, 0},
        {"family at 2 h in the same row", &kRegion, w73({.zone = 1122, .y = 1947}), 4, 0},
        {"a year of no list of the row", &kRegion, w73({.zone = 1122, .y = 1939}), 5, 0},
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
        BD_Ind bi = test::record_of(c.birth);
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

namespace velda::civil {
namespace {

// ---- A table used with the deviations of one code ----------------------------------------

constexpr PeriodLine kCommon[] = {
    line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2)),
    line(years(1996, 2010), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2))
        .except(1999, at(28, Mar, 1), keep, "1, 4"),
};
constexpr Era kCommonEras[] = {standard(-1, 0, onwards)};
constexpr TableUse kPlainUse[] = {use(kCommon, years(1981, 2010))};
constexpr RuleSet kPlain{.eras = kCommonEras, .periods = kPlainUse, .horizon = 2010};
static_assert(well_formed(kPlain));
// "inside the table 1982 starts at 3 h (28 Mar 3 h -> 26 Sep 3 h)"
constexpr TableUse kOwnYearUse[] = {
    use(kCommon, years(1981, 2010)).instead(only(1982), at(28, Mar, 3), at(26, Sep, 3))};
constexpr RuleSet kOwnYear{.eras = kCommonEras, .periods = kOwnYearUse, .horizon = 2010};
static_assert(well_formed(kOwnYear));
// "the table with starts at 3 h", an end at 2 h, "no 1999 exception"
constexpr TableUse kHoursUse[] = {use(kCommon, years(1981, 2010))
                                      .start_hour(years(1981, 1987), 3)
                                      .end_hour(only(1990), 2)
                                      .without_exception(only(1999))};
constexpr RuleSet kHours{.eras = kCommonEras, .periods = kHoursUse, .horizon = 2010};
static_assert(well_formed(kHours));
// Only the end of one year moved, and a use for some codes only.
constexpr TableUse kEndUse[] = {
    use(kCommon, years(1981, 2010)).instead(only(1992), keep, at(4, Oct, 3)).for_codes("5-6")};
constexpr RuleSet kEnd{.eras = kCommonEras, .periods = kEndUse, .horizon = 2010};
static_assert(well_formed(kEnd));

// A line that goes on past the horizon, beside one that does not.
constexpr PeriodLine kGoingOn[] = {
    line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2)),
    line(continued(years(1996, 2010)), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2)),
    line(only(2010), at(1, Nov, 0), at(30, Nov, 24), hours(-3)),
};
constexpr TableUse kGoingOnUse[] = {use(kGoingOn)};
constexpr RuleSet kContinued{.eras = kCommonEras, .periods = kGoingOnUse, .horizon = 2010};
static_assert(well_formed(kContinued));

// A family table that gives its own hours; rows name the years only.
constexpr PeriodLine kHourFamily[] = {
    line(only(1939), at(26, May, 0), at(24, Sep, 0), standard_plus_hours(-1)),
    line(years(1946, 1950), at(last(Sunday), Apr, 2), at(last(Sunday), Sep, 2), standard_plus_hours(-1)),
};
constexpr CodeRow kHourRows[] = {
    {"1851", in_table("1939, 1946-1948"), "1950: 30 Apr 2 h -> 29 Oct 2 h"},
    {"1852, 1856", in_table("1949"), "-"},
};
constexpr Era kFourHours[] = {standard(4, 0, onwards)};
constexpr RuleSet kTableHoursRegion{.eras = kFourHours,
                                    .family = kHourFamily,
                                    .per_code = kHourRows,
                                    .row_years = years(1919, 1967),
                                    .own_value = standard_plus_hours(-1),
                                    .horizon = 2000};
static_assert(well_formed(kTableHoursRegion));

struct At {
    const char* what;
    const RuleSet* rules;
    std::int32_t zone;
    int y, m, d, h, min;
    int hours;
};

TEST(TableUse, DeviationsOfOneUse) {
    const At cases[] = {
        // The case a line added after the table could not express: the table already matched.
        {"the table: 28 Mar 1982 2:30 is summer", &kPlain, 1, 1982, 3, 28, 2, 30, -2},
        {"the year's own start: 2:30 is still standard", &kOwnYear, 1, 1982, 3, 28, 2, 30, -1},
        {"... 3:00 is summer", &kOwnYear, 1, 1982, 3, 28, 3, 0, -2},
        {"... its own end, 26 Sep 2:59", &kOwnYear, 1, 1982, 9, 26, 2, 59, -2},
        {"... 26 Sep 3:00", &kOwnYear, 1, 1982, 9, 26, 3, 0, -1},
        {"the next year is the table's", &kOwnYear, 1, 1983, 3, 27, 2, 30, -2},
        {"start hour moved: 31 Mar 1985 2:30", &kHours, 8, 1985, 3, 31, 2, 30, -1},
        {"... 3:00", &kHours, 8, 1985, 3, 31, 3, 0, -2},
        {"... the end keeps its hour, 29 Sep 2:59", &kHours, 8, 1985, 9, 29, 2, 59, -2},
        {"... 29 Sep 3:00", &kHours, 8, 1985, 9, 29, 3, 0, -1},
        {"start hours back after 1987", &kHours, 8, 1988, 3, 27, 2, 0, -2},
        {"end hour moved: 30 Sep 1990 1:59", &kHours, 8, 1990, 9, 30, 1, 59, -2},
        {"... 2:00", &kHours, 8, 1990, 9, 30, 2, 0, -1},
        {"the table's 1999 exception for code 1", &kPlain, 1, 1999, 3, 28, 1, 0, -2},
        {"not for code 8", &kPlain, 8, 1999, 3, 28, 1, 0, -1},
        {"dropped by the use, even for code 1", &kHours, 1, 1999, 3, 28, 1, 0, -1},
        {"... the line's own 2 h", &kHours, 1, 1999, 3, 28, 2, 0, -2},
        {"end moved into October", &kEnd, 5, 1992, 10, 3, 12, 0, -2},
        {"... ends at 3 h", &kEnd, 5, 1992, 10, 4, 3, 0, -1},
        {"... the table's start kept", &kEnd, 5, 1992, 3, 29, 1, 59, -1},
        {"the table alone ends in September", &kPlain, 5, 1992, 10, 3, 12, 0, -1},
        {"a use for other codes", &kEnd, 7, 1992, 7, 1, 12, 0, -1},
        {"outside the use's years", &kPlain, 1, 1980, 7, 1, 12, 0, -1},
    };
    for (const auto& c : cases) {
        BD_Ind bi = test::birth_at(c.zone, c.y, c.m, c.d, c.h, c.min);
        EXPECT_EQ(evaluate(*c.rules, bi), 0) << c.what;
        EXPECT_EQ(bi.offset_hours, c.hours) << c.what;
        EXPECT_EQ(bi.offset_minutes, 0) << c.what;
    }
}

TEST(TableUse, ContinuedLinesGoOnPastTheHorizon) {
    const At cases[] = {
        {"last Sunday of March 2030, 1:59", &kContinued, 1, 2030, 3, 31, 1, 59, -1},
        {"... 2:00", &kContinued, 1, 2030, 3, 31, 2, 0, -2},
        {"last Sunday of October 2030, 2:59", &kContinued, 1, 2030, 10, 27, 2, 59, -2},
        {"... 3:00", &kContinued, 1, 2030, 10, 27, 3, 0, -1},
        {"a line of the horizon year only", &kContinued, 1, 2010, 11, 15, 12, 0, -3},
        {"a line not continued", &kContinued, 1, 2011, 11, 15, 12, 0, -1},
        {"the earlier line", &kContinued, 1, 1990, 9, 29, 12, 0, -2},
    };
    for (const auto& c : cases) {
        BD_Ind bi = test::birth_at(c.zone, c.y, c.m, c.d, c.h, c.min);
        EXPECT_EQ(evaluate(*c.rules, bi), 0) << c.what;
        EXPECT_EQ(bi.offset_hours, c.hours) << c.what;
    }
    EXPECT_TRUE(kGoingOn[1].years.continued());
    EXPECT_EQ(kGoingOn[1].years.written_to, 2010);
    EXPECT_FALSE(kGoingOn[0].years.continued());
}

TEST(FamilyTable, AtTheTablesOwnHours) {
    const At cases[] = {
        {"1939 from 0 h", &kTableHoursRegion, 1851, 1939, 5, 26, 0, 0, 3},
        {"... not the hour before", &kTableHoursRegion, 1851, 1939, 5, 25, 23, 0, 4},
        {"1946 at 2 h", &kTableHoursRegion, 1851, 1946, 4, 28, 2, 0, 3},
        {"... 1:59", &kTableHoursRegion, 1851, 1946, 4, 28, 1, 59, 4},
        {"a year of the table the row does not take", &kTableHoursRegion, 1851, 1949, 7, 1, 12, 0, 4},
        {"own period past the table's September", &kTableHoursRegion, 1851, 1950, 10, 15, 12, 0, 3},
        {"row of two codes, first", &kTableHoursRegion, 1852, 1949, 7, 1, 12, 0, 3},
        {"row of two codes, second", &kTableHoursRegion, 1856, 1949, 7, 1, 12, 0, 3},
        {"the code between them has no row", &kTableHoursRegion, 1853, 1949, 7, 1, 12, 0, 4},
        {"a year the row does not list", &kTableHoursRegion, 1852, 1946, 7, 1, 12, 0, 4},
    };
    for (const auto& c : cases) {
        BD_Ind bi = test::birth_at(c.zone, c.y, c.m, c.d, c.h, c.min);
        EXPECT_EQ(evaluate(*c.rules, bi), 0) << c.what;
        EXPECT_EQ(bi.offset_hours, c.hours) << c.what;
    }
}

// ---- The notation of lists and own periods ------------------------------------------------

TEST(Notation, CodeAndYearLists) {
    struct List {
        const char* text;
        bool none_allowed;
        bool well_formed;
    };
    const List cases[] = {
        {"1117, 1119, 1123, 1127-1128", false, true},
        {"1117, 1119, 1123, 1127–1128", false, true},
        {" 1-2 ,5", false, true},
        {"1117", false, true},
        {"-", true, true},
        {"–", true, true},
        {"-", false, false},
        {"", false, false},
        {"1119, 1117", false, false},
        {"1117-1115", false, false},
        {"1117, 1117", false, false},
        {"1117-1120, 1119", false, false},
        {"11a7", false, false},
        {"1117,", false, false},
        {"1117 1119", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::for_each_range(c.text, c.none_allowed, [](text::Range) {}), c.well_formed) << c.text;
    }
    constexpr CodeList k = "1117, 1119, 1127-1128";
    static_assert(k.matches(1117) && k.matches(1127) && k.matches(1128));
    static_assert(!k.matches(1118) && !k.matches(1126) && !k.matches(1129) && !k.matches(-1));
    constexpr CodeList but = all_but("203, 205-206");
    static_assert(but.matches(201) && but.matches(204) && but.matches(207));
    static_assert(!but.matches(203) && !but.matches(205) && !but.matches(206));
    static_assert(all_codes.matches(0) && all_codes.matches(99999));
    constexpr YearList none = "–";
    static_assert(!none.holds(1950) && !none.holds(0));
}

TEST(Notation, OwnPeriods) {
    struct Own {
        const char* text;
        bool well_formed;
        int periods;
    };
    const Own cases[] = {
        {"1938: 7 May 0 h -> 25 Sep 0 h", true, 1},
        {"1938: 7 May 0 h → 25 Sep 0 h; 1939: 6 May 0 h → 1 Oct 0 h", true, 2},
        {"1940: 5 May 0 h -> 29 Sep 2 h; 29 Sep 2 h -> 31 Dec 24 h", true, 2},
        {"1950–1951, 1955: the whole year", true, 1},
        {"-", true, 0},
        {"7 May 0 h -> 25 Sep 0 h", false, 0},
        {"1938: 7 Mai 0 h -> 25 Sep 0 h", false, 0},
        {"1938: 7 May 0 -> 25 Sep 0 h", false, 0},
        {"1938: 7 May 0 h 25 Sep 0 h", false, 0},
        {"1938: 7 May 0 h -> 25 Sep 0 h,", false, 0},
        {"1939, 1938: 7 May 0 h -> 25 Sep 0 h", false, 0},
    };
    for (const auto& c : cases) {
        int n = 0;
        EXPECT_EQ(text::for_each_own_period(c.text, [&n](const text::OwnPeriod&) { ++n; }), c.well_formed) << c.text;
        if (c.well_formed) {
            EXPECT_EQ(n, c.periods) << c.text;
        }
    }
    int n = 0;
    text::for_each_own_period("1940: 5 May 0 h -> 29 Sep 2 h; 29 Sep 2 h -> 31 Dec 24 h", [&n](const text::OwnPeriod& p) {
        EXPECT_EQ(p.list, "1940");
        if (n++ == 1) {
            EXPECT_EQ(p.start_month, 9);
            EXPECT_EQ(p.start_day, 29);
            EXPECT_EQ(p.start_hour, 2);
            EXPECT_EQ(p.end_month, 12);
            EXPECT_EQ(p.end_day, 31);
            EXPECT_EQ(p.end_hour, 24);
        }
    });
    EXPECT_EQ(n, 2);
}

// ---- The compile-time check: each fault found, at its line --------------------------------

constexpr Era kPlainEras[] = {standard(0, 0, onwards)};
constexpr PeriodLine kBadMonth[] = {line(only(1980), at(1, static_cast<Month>(13), 2), at(2, Oct, 2), hours(-1))};
constexpr PeriodLine kBadDay[] = {line(only(1980), at(31, Apr, 2), at(2, Oct, 2), hours(-1))};
constexpr PeriodLine kBadLeapDay[] = {line(years(1980, 1981), at(29, Feb, 2), at(2, Oct, 2), hours(-1))};
constexpr PeriodLine kBadHour[] = {line(only(1980), at(1, Apr, 2), at(2, Oct, 25), hours(-1))};
constexpr PeriodLine kBadOrdinal[] = {
    line(only(1980), at(DayRule{DayRule::Kind::Nth, 5, Sunday}, Mar, 2), at(2, Oct, 2), hours(-1))};
constexpr PeriodLine kBadYears[] = {line(years(1990, 1980), at(1, Apr, 2), at(2, Oct, 2), hours(-1))};
constexpr PeriodLine kBadExceptionYear[] = {
    line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2)).except(1979, keep, at(1, Oct, 3))};
constexpr PeriodLine kBadExceptionTwice[] = {line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2))
                                                 .except(1983, keep, at(1, Oct, 3))
                                                 .except(1983, at(20, Mar, 2), keep, "1")};
constexpr PeriodLine kBadExceptionDay[] = {
    line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2)).except(1983, keep, at(31, Sep, 3))};
constexpr PeriodLine kSwapped[] = {line(only(1980), at(1, Oct, 2), at(1, Mar, 2), hours(-1))};
constexpr PeriodLine kRowHourHere[] = {line(only(1980), at(1, Apr, kRowHour), at(2, Oct, 2), hours(-1))};
constexpr PeriodLine kPastHorizon[] = {line(years(1996, 2010), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2))};
constexpr PeriodLine kGood[] = {line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2))};

constexpr TableUse kUseBadMonth[] = {use(kBadMonth)};
constexpr TableUse kUseBadDay[] = {use(kBadDay)};
constexpr TableUse kUseBadLeapDay[] = {use(kBadLeapDay)};
constexpr TableUse kUseBadHour[] = {use(kBadHour)};
constexpr TableUse kUseBadOrdinal[] = {use(kBadOrdinal)};
constexpr TableUse kUseBadYears[] = {use(kBadYears)};
constexpr TableUse kUseBadExceptionYear[] = {use(kBadExceptionYear)};
constexpr TableUse kUseBadExceptionTwice[] = {use(kBadExceptionTwice)};
// 29 March 1999 (a Monday) for the line's last Sunday of March; a use that moves it to Monday 22 March 1982;
// summer time two hours behind universal time one hour east of Greenwich.
constexpr PeriodLine kBadWeekday[] = {line(years(1996, 2010), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2))
                                          .except(1999, at(29, Mar, 1), keep)};
constexpr TableUse kUseBadWeekday[] = {use(kBadWeekday)};
constexpr PeriodLine kWeekdayLine[] = {line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2))};
constexpr TableUse kUseBadWeekdayDeviation[] = {use(kWeekdayLine).instead(only(1982), at(22, Mar, 2), keep)};
constexpr PeriodLine kBadSign[] = {line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(2))};
constexpr TableUse kUseBadSign[] = {use(kBadSign)};
constexpr TableUse kUseBadExceptionDay[] = {use(kBadExceptionDay)};
constexpr TableUse kUseSwapped[] = {use(kSwapped)};
constexpr TableUse kUseRowHourHere[] = {use(kRowHourHere)};
constexpr TableUse kUsePastHorizon[] = {use(kPastHorizon)};
constexpr TableUse kUseDeviationOutside[] = {use(kGood, years(1981, 1990)).instead(only(1992), at(1, Apr, 2), keep)};
constexpr TableUse kUseDeviationNoPeriod[] = {use(kGood, years(1970, 2000)).start_hour(years(1975, 1976), 3)};
constexpr TableUse kUseDeviationSwapped[] = {use(kGood, years(1981, 1995)).instead(only(1985), keep, at(1, Mar, 3))};
constexpr TableUse kUseDeviationHour[] = {use(kGood, years(1981, 1995)).end_hour(only(1985), 30)};

constexpr Era kErasReversed[] = {standard(0, 0, until(1950)), standard(1, 0, until(1940)), standard(2, 0, onwards)};
constexpr Era kEraAlone[] = {standard(0, 0, until(1950))};
constexpr Era kEraAfterOpen[] = {standard(0, 0, onwards), standard(1, 0, onwards)};
constexpr Era kEraCodesApart[] = {standard(0, 0, until(1950)).for_codes("201"), standard(1, 0, onwards).for_codes("202")};
constexpr Era kEraBadDay[] = {local_mean_time(before(1900, Feb, 30)), standard(0, 0, onwards)};
constexpr Era kBandsReversed[] = {by_longitude({below(90, 5, 0), below(85, 6, 0), otherwise(7, 0)}, onwards)};
constexpr Era kBandsOpen[] = {by_longitude({below(85, 5, 0), below(102, 6, 0)}, onwards)};
constexpr Era kNoBranch[] = {question(1, nullptr, &kNo, until(1918)), standard(0, 0, onwards)};

constexpr CodeRow kRowsTwice[] = {{"1117, 1119", at_hour(2, "1953"), at_hour(0, "-"), "-"},
                                  {"1118-1119", at_hour(2, "1954"), at_hour(0, "-"), "-"}};
constexpr CodeRow kRowYearOut[] = {{"1117", at_hour(2, "1953, 1968"), at_hour(0, "-"), "-"}};
constexpr CodeRow kRowYearTwice[] = {{"1117", at_hour(2, "1948-1950"), at_hour(0, "1950"), "-"}};
constexpr CodeRow kRowOwnTwice[] = {{"1117", at_hour(2, "1948"), at_hour(0, "-"), "1948: 1 May 2 h -> 1 Sep 2 h"}};
constexpr CodeRow kRowOwnDay[] = {{"1117", at_hour(2, "-"), at_hour(0, "-"), "1950: 31 Jun 2 h -> 1 Sep 2 h"}};
constexpr CodeRow kRowOwnYearOut[] = {{"1117", at_hour(2, "-"), at_hour(0, "-"), "1918: 1 Jun 2 h -> 1 Sep 2 h"}};
constexpr CodeRow kRowNoHour[] = {{"1117", in_table("1948"), "-"}};
constexpr CodeRow kRowHourForHourTable[] = {{"1851", at_hour(2, "1946"), "-"}};

constexpr RuleSet region(std::span<const CodeRow> rows, PeriodTable family) {
    return RuleSet{.eras = kPlainEras,
                   .family = family,
                   .per_code = rows,
                   .row_years = years(1919, 1967),
                   .own_value = standard_plus_hours(-1),
                   .horizon = 2000};
}

struct Fault {
    const char* what;
    RuleSet rules;
    Problem::Kind kind;
    std::uint_least32_t line;
};

TEST(RuleCheck, EachFaultIsFoundAtItsLine) {
    using K = Problem::Kind;
    const auto with = [](std::span<const TableUse> uses, std::int32_t horizon = 2010) {
        return RuleSet{.eras = kPlainEras, .periods = uses, .horizon = horizon};
    };
    const auto eras = [](std::span<const Era> e) { return RuleSet{.eras = e, .horizon = 2010}; };
    const Fault faults[] = {
        {"month 13", with(kUseBadMonth), K::MonthOutside1To12, kBadMonth[0].source_line},
        {"31 April", with(kUseBadDay), K::DayOutsideItsMonth, kBadDay[0].source_line},
        {"29 February of 1981", with(kUseBadLeapDay), K::DayOutsideItsMonth, kBadLeapDay[0].source_line},
        {"hour 25", with(kUseBadHour), K::HourOutside0To24, kBadHour[0].source_line},
        {"fifth Sunday", with(kUseBadOrdinal), K::WeekdayOrdinalOutside1To4, kBadOrdinal[0].source_line},
        {"1990 to 1980", with(kUseBadYears), K::YearsReversed, kBadYears[0].source_line},
        {"exception before the line", with(kUseBadExceptionYear), K::ExceptionOutsideItsYears, kBadExceptionYear[0].source_line},
        {"two exceptions of one year", with(kUseBadExceptionTwice), K::ExceptionYearTwice, kBadExceptionTwice[0].source_line},
        {"an exception off its line's weekday", with(kUseBadWeekday), K::DayNotTheWeekdayOfItsLine, kBadWeekday[0].source_line},
        {"a deviation off the table's weekday", with(kUseBadWeekdayDeviation), K::DayNotTheWeekdayOfItsLine, kUseBadWeekdayDeviation[0].source_line},
        {"summer time behind universal time east of Greenwich", with(kUseBadSign), K::OffsetOutsideItsStandards, kBadSign[0].source_line},
        {"31 September in an exception", with(kUseBadExceptionDay), K::DayOutsideItsMonth, kBadExceptionDay[0].source_line},
        {"October to March", with(kUseSwapped), K::PeriodEndsBeforeItStarts, kSwapped[0].source_line},
        {"row hour outside a family table", with(kUseRowHourHere), K::RowHourOutsideAFamilyTable, kRowHourHere[0].source_line},
        {"line past the horizon", with(kUsePastHorizon, 2005), K::LineAfterTheHorizon, kPastHorizon[0].source_line},
        {"deviation outside its use", with(kUseDeviationOutside), K::DeviationOutsideItsUse, kUseDeviationOutside[0].source_line},
        {"deviation in years the table has none", with(kUseDeviationNoPeriod), K::DeviationNamesNoPeriod, kUseDeviationNoPeriod[0].source_line},
        {"deviation ending before the start", with(kUseDeviationSwapped), K::PeriodEndsBeforeItStarts, kUseDeviationSwapped[0].source_line},
        {"deviation at hour 30", with(kUseDeviationHour), K::HourOutside0To24, kUseDeviationHour[0].source_line},
        {"eras reversed", eras(kErasReversed), K::ErasOutOfOrder, kErasReversed[0].source_line},
        {"an era that ends without a next", eras(kEraAlone), K::EraNotFollowed, kEraAlone[0].source_line},
        {"an era after one that never ends", eras(kEraAfterOpen), K::ErasOutOfOrder, kEraAfterOpen[0].source_line},
        {"the next era is for other codes", eras(kEraCodesApart), K::EraNotFollowed, kEraCodesApart[0].source_line},
        {"30 February", eras(kEraBadDay), K::DayOutsideItsMonth, kEraBadDay[0].source_line},
        {"bands reversed", eras(kBandsReversed), K::BandsOutOfOrder, kBandsReversed[0].source_line},
        {"no band for the rest", eras(kBandsOpen), K::BandsOutOfOrder, kBandsOpen[0].source_line},
        {"a question without its yes", eras(kNoBranch), K::QuestionWithoutBranches, kNoBranch[0].source_line},
        {"a code in two rows", region(kRowsTwice, kFamily), K::CodeInTwoRows, kRowsTwice[1].source_line},
        {"a row year after the table", region(kRowYearOut, kFamily), K::RowYearOutsideTheTable, kRowYearOut[0].source_line},
        {"a year at 2 h and at 0 h", region(kRowYearTwice, kFamily), K::RowYearTwice, kRowYearTwice[0].source_line},
        {"a year in the table and own", region(kRowOwnTwice, kFamily), K::RowYearTwice, kRowOwnTwice[0].source_line},
        {"31 June in own periods", region(kRowOwnDay, kFamily), K::DayOutsideItsMonth, kRowOwnDay[0].source_line},
        {"own period before the table", region(kRowOwnYearOut, kFamily), K::RowYearOutsideTheTable, kRowOwnYearOut[0].source_line},
        {"row without the hour the table leaves to it", region(kRowNoHour, kFamily), K::RowHourMissingOrExtra, kRowNoHour[0].source_line},
        {"row hour for a table with hours", region(kRowHourForHourTable, kHourFamily), K::RowHourMissingOrExtra, kRowHourForHourTable[0].source_line},
        {"rows and no family table", region(kRowYearTwice, {}), K::RowsWithoutAFamilyTable, kRowYearTwice[0].source_line},
    };
    for (const auto& f : faults) {
        const Problem p = first_problem(f.rules);
        EXPECT_EQ(p.kind, f.kind) << f.what;
        EXPECT_EQ(p.line, f.line) << f.what;
        EXPECT_NE(p.line, 0u) << f.what;
    }
    // The well-formed sets of this file.
    for (const RuleSet* r : {&kEras, &kSummer, &kRegion, &kStates, &kAsking, &kPlain, &kOwnYear, &kHours, &kEnd,
                             &kContinued, &kTableHoursRegion}) {
        EXPECT_TRUE(first_problem(*r).ok());
    }
}

TEST(RuleCheck, LinesKnowTheSourceLineTheyAreWrittenOn) {
    constexpr PeriodLine l = line(only(1980), at(1, Apr, 2), at(2, Oct, 2), hours(-1));
    constexpr auto written = __LINE__ - 1;
    static_assert(l.source_line == written);
    constexpr Era e = standard(0, 0, onwards);
    static_assert(e.source_line == __LINE__ - 1);
    constexpr CodeRow r{"1117", at_hour(2, "1953"), at_hour(0, "-"), "-"};
    static_assert(r.source_line == __LINE__ - 1);
}

TEST(EraBounds, UntilAndBeforeAsWorded) {
    static_assert(until(1900).end.year == 1901 && until(1900).end.month == 1 && until(1900).end.day == 1);
    static constexpr Era kBounds[] = {
        local_mean_time(until(1900)),
        standard(0, 37, before(1911, Mar, 11)),
        standard(0, 10, until(1918, Nov, 10)),
        standard(0, 20, before(1920, Jun, 1, 2)),
        standard(0, 30, onwards),
    };
    static constexpr RuleSet rules{.eras = kBounds, .horizon = 2010};
    static_assert(well_formed(rules));
    struct Moment {
        int y, m, d, h, min;
        int hours, minutes;
    };
    const Moment cases[] = {
        {1900, 12, 31, 23, 59, 0, -9},  // the whole of 1900 is local mean time
        {1901, 1, 1, 0, 0, 0, 37},       {1911, 3, 10, 23, 59, 0, 37}, {1911, 3, 11, 0, 0, 0, 10},
        {1918, 11, 10, 23, 59, 0, 10},   {1918, 11, 11, 0, 0, 0, 20},  {1920, 6, 1, 1, 59, 0, 20},
        {1920, 6, 1, 2, 0, 0, 30},
    };
    for (const auto& c : cases) {
        BD_Ind bi = test::birth_at(1, c.y, c.m, c.d, c.h, c.min);
        test::set_longitude(bi, 2, 20, 'E');
        EXPECT_EQ(evaluate(rules, bi), 0);
        EXPECT_EQ(bi.offset_hours, c.hours) << c.y << "-" << c.m << "-" << c.d << " " << c.h << ":" << c.min;
        EXPECT_EQ(bi.offset_minutes, c.minutes) << c.y << "-" << c.m << "-" << c.d << " " << c.h << ":" << c.min;
    }
}

}  // namespace
}  // namespace velda::civil

namespace velda::civil {
namespace {

// A shared table whose 1942 start each use states.
constexpr PeriodLine kWarTime[] = {
    line(only(1942), stated_by_use, at(31, Dec, 24), standard_plus_hours(-1)),
    line(years(1943, 1944), at(1, Jan, 0), at(31, Dec, 24), standard_plus_hours(-1)),
    line(only(1945), at(1, Jan, 0), at(30, Sep, 2), standard_plus_hours(-1)),
};
constexpr TableUse kWarFeb9[] = {use(kWarTime).instead(only(1942), at(9, Feb, 2), keep)};
constexpr TableUse kWarFeb2[] = {use(kWarTime).instead(only(1942), at(2, Feb, 0), keep)};
constexpr TableUse kWarUnstated[] = {use(kWarTime)};
constexpr TableUse kWarHourOnly[] = {use(kWarTime).start_hour(only(1942), 2)};
constexpr Era kSeven[] = {standard(7, 0, onwards)};
constexpr RuleSet kRangeA{.eras = kSeven, .periods = kWarFeb9, .horizon = 1945};
constexpr RuleSet kRangeB{.eras = kSeven, .periods = kWarFeb2, .horizon = 1945};
static_assert(well_formed(kRangeA) && well_formed(kRangeB));

TEST(TableUse, EndsStatedByEachUse) {
    const At cases[] = {
        {"9 Feb 1942 1:59", &kRangeA, 1520, 1942, 2, 9, 1, 59, 7},
        {"9 Feb 1942 2:00", &kRangeA, 1520, 1942, 2, 9, 2, 0, 6},
        {"the other range from 2 Feb 0 h", &kRangeB, 1820, 1942, 2, 2, 0, 0, 6},
        {"... 1 Feb is standard", &kRangeB, 1820, 1942, 2, 1, 23, 0, 7},
        {"1943 the whole year", &kRangeA, 1520, 1943, 1, 1, 0, 0, 6},
        {"1945 ends 30 Sep 2 h", &kRangeA, 1520, 1945, 9, 30, 2, 0, 7},
    };
    for (const auto& c : cases) {
        BD_Ind bi = test::birth_at(c.zone, c.y, c.m, c.d, c.h, c.min);
        EXPECT_EQ(evaluate(*c.rules, bi), 0) << c.what;
        EXPECT_EQ(bi.offset_hours, c.hours) << c.what;
    }
    using K = Problem::Kind;
    const RuleSet unstated{.eras = kSeven, .periods = kWarUnstated, .horizon = 1945};
    const RuleSet hour_only{.eras = kSeven, .periods = kWarHourOnly, .horizon = 1945};
    const RuleSet in_family{.eras = kSeven, .family = kWarTime, .horizon = 1945};
    EXPECT_EQ(first_problem(unstated).kind, K::EndNotStatedByTheUse);
    EXPECT_EQ(first_problem(unstated).line, kWarUnstated[0].source_line);
    EXPECT_EQ(first_problem(hour_only).kind, K::EndNotStatedByTheUse);
    EXPECT_EQ(first_problem(in_family).kind, K::EndNotStatedByTheUse);
    EXPECT_EQ(first_problem(in_family).line, kWarTime[0].source_line);
}

}  // namespace
}  // namespace velda::civil
