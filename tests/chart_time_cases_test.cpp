// Births and forecasts whose chart time crosses a date under each method: the stored lunar
// date is that of the moment the method names, and a chart either has its houses or is refused.
#include <gtest/gtest.h>

#include <string>

#include "chart_calls.h"
#include "state/state.h"
#include "records/records.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

using test::ChartSettings;
using test::Moment;
using test::Place;

constexpr Place kBeijing{116, 25, 'E'};

struct Call {
    int table_year, passe;
    int code;
};

struct Lunar {
    int month, day;
};

// The expected values come from the lunar calendar of the dates named in each comment.
struct NatalCase {
    const char* what;
    ChartSettings settings;
    Moment birth;
    Place place;
    Call first;
    Call retry;  // table_year 0: no retry
    Lunar lunar;
    int stem, branch;  // of the lunar year the date lies in
};

const NatalCase kNatal[] = {
    // 16:15 universal time is 00:00:40 of 4 March at the reference meridian: lunar 1916,
    // month 2 from 4 March.
    {"method 3, solar date on the next day", {3, 2, "PEKIN"}, {1916, 3, 3, 16, 15}, {116, 25, 'E'},
     {1916, 1, VELDA_OK}, {0, 0, 0}, {2, 1}, 3, 5},
    // West letter: the reference meridian's time is still universal time plus its east
    // longitude, 22:12 + 7 h 45 min 40 s = 5:57 of 3 July, the first day of month 6 of lunar
    // 2008 (the new moon of 3 July).
    {"method 3, west letter", {3, 1, "PEKIN"}, {2008, 7, 2, 22, 12}, {0, 41, 'O'},
     {2008, 1, VELDA_OK}, {0, 0, 0}, {6, 1}, 5, 1},
    // 23:45 universal is 1 January 2019 at the reference meridian: month 11 of lunar 2018
    // (from 7 December), wu-xu.
    {"method 2, reference date in the next civil year", {2, 2, "PEKIN"}, {2018, 12, 31, 23, 45},
     {1, 3, 'E'}, {2018, 1, VELDA_OK}, {0, 0, 0}, {11, 26}, 5, 11},
    // 16:05 universal of 30 April is 23:50 at the reference meridian: 30 April, month 3 of lunar
    // 2000 (from 5 April); the longitude does not move it again.
    {"method 2, reference date the day before", {2, 1, "PEKIN"}, {2000, 5, 1, 0, 5, -8, 0},
     kBeijing, {2000, 1, VELDA_OK}, {0, 0, 0}, {3, 26}, 7, 5},
    // 16:17 universal of 6 February is 23:20 at the Hanoi meridian: 6 February 1978, the last
    // day of lunar 1977 (month 12 from 9 January 1978), ding-si.
    {"method 2, reference date before the new year", {2, 1, "HANOI"}, {1978, 2, 7, 0, 17, -8, 0},
     kBeijing, {1978, 1, VELDA_LUNAR_NOT_FOUND}, {1977, 2, VELDA_OK}, {12, 29}, 4, 6},
    // 14:50 universal plus 9 h 19 min of longitude is 00:09 of 1 January 2019: month 11 of
    // lunar 2018, from the table of the birth's civil year.
    {"method 1, solar date in the next civil year", {1, 1, "PEKIN"}, {2018, 12, 31, 23, 50, -9, 0},
     {139, 45, 'E'}, {2018, 1, VELDA_OK}, {0, 0, 0}, {11, 26}, 5, 11},
    // Lisbon, 9W08 on UTC+0, the evening of 14 January 2000 (month 12 of lunar 1999, ji-mao,
    // from 7 January): 23:50 is solar 23:13 and 0:20 of the 15th solar 23:43, both the Rat of
    // the 14th, the 8th, whichever side of universal midnight and whichever Rat.
    {"method 1, Rat at 23:00, late Rat before universal midnight", {1, 2, "PEKIN"}, {2000, 1, 14, 23, 50},
     {9, 8, 'O'}, {2000, 1, VELDA_LUNAR_NOT_FOUND}, {1999, 2, VELDA_OK}, {12, 8}, 6, 4},
    {"method 1, Rat at 23:00, late Rat after universal midnight", {1, 2, "PEKIN"}, {2000, 1, 15, 0, 20},
     {9, 8, 'O'}, {2000, 1, VELDA_LUNAR_NOT_FOUND}, {1999, 2, VELDA_OK}, {12, 8}, 6, 4},
    {"method 1, Rat at 0:00, solar 23:43 after universal midnight", {1, 1, "PEKIN"}, {2000, 1, 15, 0, 20},
     {9, 8, 'O'}, {2000, 1, VELDA_LUNAR_NOT_FOUND}, {1999, 2, VELDA_OK}, {12, 8}, 6, 4},
    // Solar 23:30 of 9 March 1985 on both sides of universal midnight: the 18th of month 1 of
    // lunar 1985 (from 20 February), yi-chou.
    {"method 1, Rat at 23:00, solar 23:30 from 0:10 at 10W00", {1, 2, "PEKIN"}, {1985, 3, 10, 0, 10},
     {10, 0, 'O'}, {1985, 1, VELDA_OK}, {0, 0, 0}, {1, 18}, 2, 2},
    {"method 1, Rat at 23:00, solar 23:30 from 23:50 at 5W00", {1, 2, "PEKIN"}, {1985, 3, 9, 23, 50},
     {5, 0, 'O'}, {1985, 1, VELDA_OK}, {0, 0, 0}, {1, 18}, 2, 2},
};

class ChartTimeCases : public ::testing::Test {
protected:
    void SetUp() override { reset_process_state(); }
    void TearDown() override { reset_process_state(); }
};

TEST_F(ChartTimeCases, NatalChartsHoldTheLunarDateOfTheirMethodsMoment) {
    for (const auto& c : kNatal) {
        SCOPED_TRACE(c.what);
        reset_process_state();
        test::ScratchDir dir("chart_time_natal");
        test::write_chart_settings(c.settings);
        EXPECT_EQ(test::natal_call(c.birth, c.place, c.first.table_year, c.first.passe), c.first.code);
        if (c.first.code != VELDA_OK) {
            EXPECT_FALSE(test::has_houses(test::stored_chart()));
        }
        if (c.retry.table_year != 0) {
            EXPECT_EQ(test::natal_call(c.birth, c.place, c.retry.table_year, c.retry.passe), c.retry.code);
        }
        const BD_Chin r = test::stored_chart();
        EXPECT_TRUE(test::has_houses(r));
        EXPECT_EQ(get(r, chart::LunarMonth), c.lunar.month);
        EXPECT_EQ(get(r, chart::LunarDay), c.lunar.day);
        EXPECT_EQ(get(r, chart::natal.stem()), c.stem);
        EXPECT_EQ(get(r, chart::natal.branch()), c.branch);
        // The chart keeps the civil birth date and time.
        EXPECT_EQ(get(r, chart::Annee), c.birth.year);
        EXPECT_EQ(get(r, chart::Mois), c.birth.month);
        EXPECT_EQ(get(r, chart::Jour), c.birth.day);
        EXPECT_EQ(get(r, chart::Heure), c.birth.hour);
        EXPECT_EQ(get(r, chart::Minute), c.birth.minute);
    }
}

struct ForecastCase {
    const char* what;
    ChartSettings settings;
    Moment birth;
    Place place;
    Moment when;
    Call first;
    Call retry;
    Lunar lunar;
    int chinese_hour;  // 0: not checked
};

const ForecastCase kForecast[] = {
    // 22:38 universal of 11 January 1975 plus the Hanoi meridian (a west birth place changes
    // nothing) is 5:41 of 12 January, the first day of month 12 of lunar 1974 (the new moon
    // of 12 January), whose table the host passes on the retry.
    {"method 3, before the new year", {3, 1, "HANOI", 0}, {1900, 10, 22, 9, 29}, {0, 7, 'O'},
     {1975, 1, 11, 23, 38, -1, 0}, {1975, 1, VELDA_LUNAR_NOT_FOUND}, {1974, 2, VELDA_OK}, {12, 1}, 0},
    // 16:04 universal of 25 November plus 7 h 45 min 40 s is 23:49 of 25 November: the last
    // day of month 10 of lunar 2000 (from 27 October); Chinese hour 12 with the Rat at 0:00.
    {"method 1, the forecast's own time of day", {1, 1, "PEKIN"}, {1965, 3, 30, 8, 22, -8, 0}, kBeijing,
     {2000, 11, 26, 0, 4, -8, 0}, {2000, 1, VELDA_OK}, {0, 0, 0}, {10, 30}, 12},
    // 17:09 universal of 8 March plus the longitude is 00:54 of 9 March: month 2 of lunar 1997
    // begins that day.
    {"method 1, solar date on the next day", {1, 1, "PEKIN"}, {2019, 12, 24, 0, 5, -8, 0}, kBeijing,
     {1997, 3, 9, 1, 9, -8, 0}, {1997, 1, VELDA_OK}, {0, 0, 0}, {2, 1}, 1},
    // 4:00 universal is 11:45 at the reference meridian, 15 June: day 4 of month 5 of lunar
    // 2010 (from 12 June); solar 11:45 is Chinese hour 6 with the Rat at 0:00.
    {"method 2, the forecast's own date and hour", {2, 1, "PEKIN"}, {2000, 5, 1, 0, 5, -8, 0}, kBeijing,
     {2010, 6, 15, 12, 0, -8, 0}, {2010, 1, VELDA_OK}, {0, 0, 0}, {5, 4}, 6},
    // Lisbon at 0:20 of 15 January 2000 is solar 23:43 of the 14th: the Rat of the 8th of month
    // 12 of lunar 1999 (from 7 January), as the same solar time before universal midnight.
    {"method 1, Rat at 23:00, late Rat after universal midnight", {1, 2, "PEKIN"}, {1990, 5, 17, 12, 0},
     {9, 8, 'O'}, {2000, 1, 15, 0, 20}, {2000, 1, VELDA_LUNAR_NOT_FOUND}, {1999, 2, VELDA_OK}, {12, 8}, 1},
};

TEST_F(ChartTimeCases, ForecastsHoldTheLunarDateOfTheirOwnMoment) {
    for (const auto& c : kForecast) {
        SCOPED_TRACE(c.what);
        reset_process_state();
        test::ScratchDir dir("chart_time_forecast");
        test::write_chart_settings(c.settings);
        ASSERT_EQ(test::natal_call(c.birth, c.place, c.birth.year, 1), VELDA_OK);
        const BD_Chin natal = test::stored_chart();
        ASSERT_TRUE(test::has_houses(natal));

        EXPECT_EQ(test::forecast_call(c.birth, c.place, c.when, c.first.table_year, c.first.passe),
                  c.first.code);
        if (c.retry.table_year != 0) {
            EXPECT_EQ(test::forecast_call(c.birth, c.place, c.when, c.retry.table_year, c.retry.passe),
                      c.retry.code);
        }
        const BD_Chin r = test::stored_chart();
        using chart::forecast;
        EXPECT_EQ(get(r, forecast.lunar_month()), c.lunar.month);
        EXPECT_EQ(get(r, forecast.lunar_day()), c.lunar.day);
        if (c.chinese_hour != 0) {
            EXPECT_EQ(get(r, forecast.chinese_hour()), c.chinese_hour);
        }
        // The natal values are the natal chart's again.
        EXPECT_EQ(get(r, chart::LunarMonth), get(natal, chart::LunarMonth));
        EXPECT_EQ(get(r, chart::LunarDay), get(natal, chart::LunarDay));
        EXPECT_EQ(get(r, chart::ChineseHour), get(natal, chart::ChineseHour));
        EXPECT_EQ(get(r, chart::Heure), c.birth.hour);
        EXPECT_EQ(get(r, chart::Minute), c.birth.minute);
        EXPECT_EQ(get(r, chart::Jour), c.birth.day);
    }
}

}  // namespace
}  // namespace velda
