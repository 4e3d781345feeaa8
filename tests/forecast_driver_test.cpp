// The two forecast drivers as a host calls them: a stored natal chart, the forecast run, the
// natal values restored and handed back, the stored chart and the report beside it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fstream>

#include "construction/houses.h"
#include "interface/drivers.h"
#include "state/state.h"
#include "lunar_table.h"
#include "platform/platform.h"
#include "records/records.h"
#include "host_block.h"
#include "host_calls.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

namespace fs = std::filesystem;
using test::Block;
using test::lunar_table_of;
using test::LunarTable;
using test::put_word;
using test::Text;
using test::text;
using test::word;

// A natal chart as the natal call stored it: born 17 May 1970 at 21:00, one hour east of
// Greenwich; a Tiger year of stem 7, lunar month 4, lunar day 12, Chinese hour 11.
BD_Chin natal_chart(std::string_view name = "DUPONT", std::string_view prenom = "JEAN") {
    BD_Chin r;
    reset_chart(r);
    for (int p = 1; p <= 14; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        set_str_char(r, chart::Nom, p, i < name.size() ? name[i] : ' ');
        set_str_char(r, chart::Prenom, p, i < prenom.size() ? prenom[i] : ' ');
    }
    put(r, chart::Annee, 1970);
    put(r, chart::Mois, 5);
    put(r, chart::Jour, 17);
    put(r, chart::Heure, 21);
    put(r, chart::Minute, 0);
    put(r, chart::OffsetHours, -1);
    put(r, chart::OffsetMinutes, 0);
    put(r, chart::ZoneCode, 5);
    put(r, chart::Sexe, 0);
    put(r, chart::HGMT, 20);
    put(r, chart::MHGMT, 0);
    put(r, chart::HSL, 20);
    put(r, chart::MHSL, 35);
    put(r, chart::LunarMonth, std::uint8_t{4});
    put(r, chart::LunarDay, 12);
    put(r, chart::ChineseHour, std::uint8_t{11});
    using chart::natal;
    put(r, natal.stem(), std::uint8_t{7});
    put(r, natal.branch(), std::uint8_t{3});
    put(r, natal.element(), std::uint8_t{5});
    put(r, natal.cycle30_minus1(), std::uint8_t{6});
    put(r, natal.polarity(), std::uint8_t{2});
    put(r, natal.Bureau(), 4);
    put(r, natal.Element_Bureau(), std::uint8_t{3});
    for (int h = 1; h <= 12; ++h) put(r, chart::house(h).number(), W(h - 5));
    PlacerEtoile(r, 5, 1, 3);
    PlacerEtoile(r, 5, 94, 0);
    PlacerEtoile(r, 11, 95, 0);
    PlacerEtoile(r, 2, 55, 1);
    return r;
}

// The host's block for that person; bytes the library never touches carry a pattern.
Block forecast_block() {
    return test::block_of({.day = 17, .month = 5, .year = 1970, .sex = 0,
                           .question = 260,  // comes back as its low byte, 4
                           .reply = 7,       // no reply: comes back as 0
                           .offset_hours = -1, .zone = 5, .hour = 21, .minute = 0,
                           .lat_degrees = 48, .lat_minutes = 51, .lng_degrees = 2, .lng_minutes = 21},
                          /*patterned=*/true);
}

// The settings a host normally keeps in THM.INI.
void write_settings() {
    test::write_text("THM.INI",
                     "[CHINOIS]\r\nHEURE_DU_RAT=1\r\nNIVEAU=1\r\nLGV=1\r\nMETHODE=1\r\n"
                     "SYSTEME=PEKIN\r\n");
}

// The host's call for that person: the forecast with the lunar table of 2024 unless told.
struct ForecastCall : test::HostCall {
    LunarTable table = lunar_table_of(2024);

    ForecastCall() {
        block = forecast_block();
        name = text("DUPONT");
        prenom = text("JEAN");
    }
    std::int16_t on(int day, int month, int year, int hour, int minute) {
        return forecast(table, day, month, year, hour, minute);
    }
    std::int16_t today() {
        return VorpaneChin_M1BPREV_DLL(block.data(), table.data(), person, name.data(),
                                       prenom.data(), &lng, &lat, 0, 1, &result);
    }
};

BD_Chin stored(const std::string& file = "42.LYS") {
    const auto bytes = test::read_bytes(file);
    EXPECT_EQ(bytes.size(), std::size_t{VELDA_CHART_RECORD_SIZE});
    BD_Chin r;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kChartSize), r.b.begin());
    return r;
}

class ForecastDriver : public ::testing::Test {
protected:
    void SetUp() override { reset_process_state(); }
    void TearDown() override { platform::set_clock_for_testing(std::nullopt); }
};

TEST_F(ForecastDriver, GivenDateKeepsTheNatalChartAndAddsTheForecast) {
    test::ScratchDir dir("forecast_given_date");
    const BD_Chin before = natal_chart();
    store_chart(before, "42.LYS");
    ForecastCall call;
    EXPECT_EQ(call.on(14, 2, 2024, 9, 5), 0);
    EXPECT_EQ(call.result, 0);

    const BD_Chin r = stored();
    using chart::forecast;
    using chart::natal;
    EXPECT_EQ(get(r, forecast.year()), 2024);
    EXPECT_EQ(get(r, forecast.month()), 2);
    EXPECT_EQ(get(r, forecast.day()), 14);
    EXPECT_EQ(get(r, forecast.hour()), 9);
    EXPECT_EQ(get(r, forecast.minute()), 5);
    // The chart's own date is still the birth date, and the natal block now carries it.
    EXPECT_EQ(get(r, chart::Annee), 1970);
    EXPECT_EQ(get(r, chart::Mois), 5);
    EXPECT_EQ(get(r, chart::Jour), 17);
    EXPECT_EQ(get(r, natal.year()), 1970);
    EXPECT_EQ(get(r, natal.month()), 5);
    EXPECT_EQ(get(r, natal.day()), 17);
    EXPECT_EQ(get(r, natal.hour()), 0);
    EXPECT_EQ(get(r, natal.minute()), 0);
    EXPECT_EQ(get(r, natal.lunar_month()), 4);
    EXPECT_EQ(get(r, natal.lunar_day()), 12);
    EXPECT_EQ(get(r, natal.chinese_hour()), 11);
    EXPECT_EQ(get(r, chart::LunarMonth), 4);
    EXPECT_EQ(get(r, chart::LunarDay), 12);
    EXPECT_EQ(get(r, chart::ChineseHour), 11);
    EXPECT_EQ(get(r, chart::HGMT), 20);
    EXPECT_EQ(get(r, chart::MHSL), 35);
    EXPECT_EQ(get(r, chart::ZoneCode), 5);

    // Houses and stars of the natal chart are not recomputed: outside the forecast's fields,
    // the offsets and the settings, the file is byte for byte the natal one.
    for (std::size_t i = 0; i < kChartSize; ++i) {
        const bool forecast_field = (i >= 128 && i < 136) || (i >= 180 && i < 212) ||
                                    (i >= 316 && i < 492) || (i >= 2620 && i < 3052) ||
                                    (i >= chart::star(110).base && i < chart::star(119).base) ||
                                    i == chart::ForecastStartHouse.off || i == 170 ||
                                    (i >= 172 && i < 177);
        if (!forecast_field) {
            ASSERT_EQ(r.b[i], before.b[i]) << "offset " << i;
        }
    }
    EXPECT_EQ(get(r, chart::star(1).house()), 5);

    // The host gets its own question state and the natal values back.
    Block expected = forecast_block();
    put_word(expected, VELDA_BLK_QUESTION, 4);
    put_word(expected, VELDA_BLK_REPLY, 0);
    put_word(expected, VELDA_BLK_OFFSET_HOURS, -1);
    put_word(expected, VELDA_BLK_OFFSET_MINUTES, 0);
    const std::pair<int, int> natal_values[] = {
        {VELDA_BLK_SIM_YEAR, 1970}, {VELDA_BLK_SIM_LUNAR_MONTH, 4}, {VELDA_BLK_SIM_LUNAR_DAY, 12},
        {VELDA_BLK_SIM_CHINESE_HOUR, 11}, {VELDA_BLK_SIM_W1, 3}, {VELDA_BLK_SIM_W2, 7},
        {VELDA_BLK_SIM_W3, 5}, {VELDA_BLK_SIM_W4, 6}, {VELDA_BLK_SIM_W5, 2},
    };
    for (const auto& [offset, v] : natal_values) put_word(expected, offset, v);
    EXPECT_EQ(call.block, expected);

    // The report beside the chart, from the restored natal values and the forecast date.
    const std::string report = (dir.path() / "42.III").string();
    ASSERT_TRUE(fs::is_regular_file(report));
    EXPECT_NE(platform::profile_read(report, "Mobiles", "KMob", "", 1024).find("/14/ 2/2024/   9H  5/"),
              std::string::npos);
    EXPECT_NE(platform::profile_read(report, "Milieu", "KMil", "", 1024)
                  .find("/17/ 5/1970/ 21H  0 LEG (20H  0 GMT)/ 54/DUPONT         JEAN          /"),
              std::string::npos);
}

// 14 February 2024 is day 5 of lunar month 1 of the Dragon year of stem 1 (Jia Chen), which
// began on 10 February.
TEST_F(ForecastDriver, February2024ThroughTheWholeCalculation) {
    test::ScratchDir dir("forecast_february_2024");
    write_settings();
    store_chart(natal_chart(), "42.LYS");
    ForecastCall call;
    EXPECT_EQ(call.on(14, 2, 2024, 9, 5), 0);
    EXPECT_EQ(call.result, 0);
    const BD_Chin r = stored();
    using chart::forecast;
    EXPECT_EQ(get(r, forecast.year()), 2024);
    EXPECT_EQ(get(r, forecast.month()), 2);
    EXPECT_EQ(get(r, forecast.day()), 14);
    EXPECT_EQ(get(r, forecast.lunar_month()), 1);
    EXPECT_EQ(get(r, forecast.lunar_day()), 5);
    const int hour = get(r, forecast.chinese_hour());
    EXPECT_EQ(hour, 5);  // 09:05 one hour east of Greenwich, 2 degrees east: a Dragon hour
    EXPECT_EQ(get(r, forecast.stem()), 1);
    EXPECT_EQ(get(r, forecast.branch()), 5);
    EXPECT_EQ(get(r, chart::Annee), 1970);
    EXPECT_EQ(get(r, chart::Mois), 5);
    EXPECT_EQ(get(r, chart::Jour), 17);
    EXPECT_EQ(get(r, chart::natal.branch()), 3);
    EXPECT_EQ(get(r, chart::natal.stem()), 7);

    // A man of a Tiger year counts from house 11: the Dragon is the 7th house forward. With
    // natal month 4 and hour 11 the months start from W(7 - 3 + 10) = 2.
    EXPECT_EQ(get(r, chart::ForecastStartHouse), 11);
    const int houses[5] = {7, 2, 2, 6, W(6 + hour - 1)};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(get(r, forecast.result(i)), houses[i]) << i;
    // Lunar month 1 begins on 10 February, month 2 on 10 March, month 3 on 9 April.
    EXPECT_EQ(get(r, chart::forecast_entry(2).start_day()), 10);
    EXPECT_EQ(get(r, chart::forecast_entry(2).start_month()), 2);
    EXPECT_EQ(get(r, chart::forecast_entry(3).start_day()), 10);
    EXPECT_EQ(get(r, chart::forecast_entry(3).start_month()), 3);
    EXPECT_EQ(get(r, chart::forecast_entry(4).start_day()), 9);
    EXPECT_EQ(get(r, chart::forecast_entry(4).start_month()), 4);
    const std::pair<int, int> moving[] = {{110, 5}, {111, 7}, {112, 1}, {113, 3}, {114, 11},
                                          {115, 3}, {116, 4}, {117, 2}, {118, 3}};
    for (const auto& [k, h] : moving) EXPECT_EQ(get(r, chart::star(k).house()), h) << k;
    EXPECT_NE(platform::profile_read((dir.path() / "42.III").string(), "Mobiles", "KMob", "", 1024)
                  .find("/14/ 2/2024/   9H  5/7/2/6/"),
              std::string::npos);
}

// A forecast keeps the caller's offset whatever the zone rules of the chart's place give for
// the forecast date. 08:55 one hour east of Greenwich, 2 degrees 21 minutes east, is solar
// 8:04, a Dragon hour; two hours east it is 7:04, a Rabbit hour, as the summer rules of the
// chart's zone (code 5) would make it.
TEST_F(ForecastDriver, TheCallersOffsetHoldsOnTheForecastDate) {
    struct Case {
        const char* what;
        int day, month;
        std::int16_t offset_hours;
        int chinese_hour;
    };
    const Case cases[] = {
        {"winter, the rules' own offset", 14, 2, -1, 5},
        {"summer, one hour from the rules' offset", 15, 7, -1, 5},
        {"summer, the rules' own offset", 15, 7, -2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir("forecast_callers_offset");
        write_settings();
        store_chart(natal_chart(), "42.LYS");
        ForecastCall call;
        put_word(call.block, VELDA_BLK_OFFSET_HOURS, static_cast<std::uint16_t>(c.offset_hours));
        ASSERT_EQ(call.on(c.day, c.month, 2024, 8, 55), 0);
        const BD_Chin r = stored();
        EXPECT_EQ(get(r, chart::forecast.chinese_hour()), c.chinese_hour);
        EXPECT_EQ(get(r, chart::OffsetHours), c.offset_hours);
        EXPECT_EQ(static_cast<std::int16_t>(word(call.block, VELDA_BLK_OFFSET_HOURS)), c.offset_hours);
    }
}

// A forecast year outside 1600..2030, or a date that the host's lunar table does not hold:
// no lunar value, yet the update runs and both files are written; the houses of month, day
// and hour stay on the month base house.
TEST_F(ForecastDriver, ForecastWithoutLunarValues) {
    struct Case {
        int year, month, table_year;
        std::int16_t code;
    };
    const Case cases[] = {
        {1599, 6, 2024, 0},
        {2031, 6, 2024, 0},
        {2024, 1, 2024, VELDA_LUNAR_NOT_FOUND},  // January 2024 still lies in lunar year 2023
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        test::ScratchDir dir("forecast_no_lunar_values");
        write_settings();
        store_chart(natal_chart(), "42.LYS");
        ForecastCall call;
        call.table = lunar_table_of(c.table_year);
        EXPECT_EQ(call.on(1, c.month, c.year, 12, 0), c.code);
        EXPECT_EQ(call.result, c.code);
        const BD_Chin r = stored();
        using chart::forecast;
        EXPECT_EQ(get(r, forecast.year()), c.year);
        EXPECT_EQ(get(r, forecast.month()), c.month);
        EXPECT_EQ(get(r, forecast.lunar_month()), 0);
        EXPECT_EQ(get(r, forecast.lunar_day()), 0);
        EXPECT_EQ(get(r, forecast.chinese_hour()), 0);
        const int base = get(r, forecast.result(1));
        EXPECT_NE(base, 0);
        for (int i = 2; i <= 4; ++i) EXPECT_EQ(get(r, forecast.result(i)), base) << i;
        EXPECT_EQ(get(r, chart::natal.lunar_month()), 4);
        EXPECT_EQ(word(call.block, VELDA_BLK_SIM_LUNAR_MONTH), 4);
        EXPECT_TRUE(fs::is_regular_file(dir.path() / "42.III"));
    }
}

// Nine moving stars, each listed once, in the entry of its own house.
void expect_moving_stars_consistent(const BD_Chin& r) {
    int total = 0;
    for (int h = 1; h <= 12; ++h) {
        const auto e = chart::forecast_entry(h);
        const int n = get(r, e.count());
        ASSERT_LE(n, 3) << "house " << h;
        for (int i = 1; i <= n; ++i) EXPECT_EQ(get(r, chart::star(get(r, e.code_at(i))).house()), h);
        total += n;
    }
    EXPECT_EQ(total, 9);
}

// Two forecasts in a row store exactly what the second alone would: nothing of the first is
// left in the forecast block, the forecast house entries, the moving stars or the report.
TEST_F(ForecastDriver, TwoForecastsInARowLeaveNothingOfTheFirst) {
    std::vector<std::uint8_t> alone_chart, alone_report;
    {
        test::ScratchDir dir("forecast_second_alone");
        store_chart(natal_chart(), "42.LYS");
        ForecastCall call;
        call.table = lunar_table_of(2025);
        EXPECT_EQ(call.on(1, 7, 2025, 18, 30), 0);
        alone_chart = test::read_bytes("42.LYS");
        alone_report = test::read_bytes("42.III");
    }
    test::ScratchDir dir("forecast_two_in_a_row");
    store_chart(natal_chart(), "42.LYS");
    ForecastCall first;
    EXPECT_EQ(first.on(14, 2, 2024, 9, 5), 0);
    const BD_Chin after_first = stored();
    expect_moving_stars_consistent(after_first);
    ForecastCall second;
    second.table = lunar_table_of(2025);
    EXPECT_EQ(second.on(1, 7, 2025, 18, 30), 0);
    const BD_Chin after_second = stored();
    EXPECT_EQ(get(after_second, chart::forecast.year()), 2025);
    EXPECT_EQ(get(after_second, chart::forecast.month()), 7);
    EXPECT_EQ(get(after_second, chart::forecast.day()), 1);
    EXPECT_EQ(get(after_second, chart::forecast.hour()), 18);
    EXPECT_EQ(get(after_second, chart::forecast.minute()), 30);
    expect_moving_stars_consistent(after_second);
    EXPECT_EQ(test::read_bytes("42.LYS"), alone_chart);
    EXPECT_EQ(test::read_bytes("42.III"), alone_report);
}

// The host supplies the natal lunar values of a chart stored in simulation mode: they are the
// ones the forecast keeps, uses and hands back, whatever the file held (4, 12 and 11).
TEST_F(ForecastDriver, SimulationChartForecastWithTheSimulatedValues) {
    struct Case {
        int month, day, hour;              // block words 136, 138, 140
        int kept_month, kept_day, kept_hour;
    };
    const Case cases[] = {
        {7, 3, 5, 7, 3, 5},
        {0, 200, 13, 4, 200, 11},  // month and hour out of range keep the file's values
        {12, 1, 0, 12, 1, 11},     // hour 0 keeps the file's hour
        {1, 0, 12, 1, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.hour);
        test::ScratchDir dir("forecast_simulation");
        store_chart(natal_chart("DUPONT", "SIMULATION"), "42.LYS");
        ForecastCall call;
        call.prenom = text("SIMULATION");
        put_word(call.block, VELDA_BLK_SIM_LUNAR_MONTH, c.month);
        put_word(call.block, VELDA_BLK_SIM_LUNAR_DAY, c.day);
        put_word(call.block, VELDA_BLK_SIM_CHINESE_HOUR, c.hour);
        EXPECT_EQ(call.on(14, 2, 2024, 9, 5), 0);
        EXPECT_TRUE(state().simulation);

        const BD_Chin r = stored();
        EXPECT_EQ(get(r, chart::LunarMonth), c.kept_month);
        EXPECT_EQ(get(r, chart::LunarDay), c.kept_day);
        EXPECT_EQ(get(r, chart::ChineseHour), c.kept_hour);
        EXPECT_EQ(get(r, chart::natal.lunar_month()), c.kept_month);
        EXPECT_EQ(get(r, chart::natal.lunar_day()), c.kept_day);
        EXPECT_EQ(get(r, chart::natal.chinese_hour()), c.kept_hour);
        EXPECT_EQ(word(call.block, VELDA_BLK_SIM_LUNAR_MONTH), c.kept_month);
        EXPECT_EQ(word(call.block, VELDA_BLK_SIM_LUNAR_DAY), c.kept_day);
        EXPECT_EQ(word(call.block, VELDA_BLK_SIM_CHINESE_HOUR), c.kept_hour);
        // The month base house counts from the year house with the simulated month and hour.
        const int year_house = get(r, chart::forecast.result(0));
        ASSERT_NE(year_house, 0);
        EXPECT_EQ(get(r, chart::forecast.result(1)),
                  W(year_house - (c.kept_month - 1) + (c.kept_hour - 1)));
    }
}

// A chart stored in simulation mode holds no year branch; with a forecast year outside
// 1600..2030 the forecast obtains none either. The update places no star that follows the
// branch and no house outside the circle; chart and report are still written.
TEST_F(ForecastDriver, SimulationChartWithoutBranchAndYearOutOfRange) {
    test::ScratchDir dir("forecast_no_branch");
    BD_Chin natal = natal_chart("DUPONT", "SIMULATION");
    for (std::uint16_t off = 209; off <= 219; ++off) natal.b[off] = 0;
    store_chart(natal, "42.LYS");
    ForecastCall call;
    put_word(call.block, VELDA_BLK_SIM_LUNAR_MONTH, 4);
    put_word(call.block, VELDA_BLK_SIM_LUNAR_DAY, 12);
    put_word(call.block, VELDA_BLK_SIM_CHINESE_HOUR, 11);
    EXPECT_EQ(call.on(1, 1, 2031, 12, 0), 0);
    const BD_Chin r = stored();
    EXPECT_EQ(get(r, chart::forecast.year()), 2031);
    EXPECT_EQ(get(r, chart::forecast.branch()), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(get(r, chart::forecast.result(i)), 0) << i;
    for (int k = 110; k <= 118; ++k) EXPECT_EQ(get(r, chart::star(k).house()), 0) << k;
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(get(r, chart::forecast_entry(h).count()), 0) << h;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "42.III"));
}

TEST_F(ForecastDriver, TodayReadsTheLocalClock) {
    std::vector<std::uint8_t> given_chart;
    Block given_block;
    {
        test::ScratchDir dir("forecast_today_given");
        store_chart(natal_chart(), "42.LYS");
        ForecastCall call;
        call.on(14, 2, 2024, 9, 5);
        given_chart = test::read_bytes("42.LYS");
        given_block = call.block;
    }
    test::ScratchDir dir("forecast_today");
    store_chart(natal_chart(), "42.LYS");
    platform::set_clock_for_testing(platform::LocalDateTime{2024, 2, 14, 9, 5});
    ForecastCall call;
    EXPECT_EQ(call.today(), 0);
    EXPECT_EQ(get(stored(), chart::forecast.day()), 14);
    EXPECT_EQ(test::read_bytes("42.LYS"), given_chart);
    EXPECT_EQ(call.block, given_block);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "42.III"));
}

// The loaded chart decides whether the call concerns a person, not the caller's name.
TEST_F(ForecastDriver, StoredNameBeginningWithSpaceDoesNothing) {
    struct Case {
        const char* stored_name;
        const char* caller_name;
        bool runs;
    };
    const Case cases[] = {{" DUPONT", "DUPONT", false}, {"DUPONT", " DUPONT", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored_name);
        test::ScratchDir dir("forecast_no_person");
        store_chart(natal_chart(c.stored_name), "42.LYS");
        const auto before_chart = test::read_bytes("42.LYS");
        ForecastCall call;
        call.name = text(c.caller_name);
        const Block before = call.block;
        if (c.runs) {
            EXPECT_EQ(call.on(14, 2, 2024, 9, 5), 0);
            EXPECT_NE(call.block, before);
            EXPECT_EQ(get(stored(), chart::forecast.year()), 2024);
            EXPECT_TRUE(test::exists("42.III"));
        } else {
            EXPECT_EQ(call.on(14, 2, 2024, 9, 5), 0);
            EXPECT_EQ(call.result, 0);
            EXPECT_EQ(call.block, before);
            EXPECT_EQ(test::read_bytes("42.LYS"), before_chart);
            EXPECT_FALSE(test::exists("42.III"));
        }
    }
}

TEST_F(ForecastDriver, NoChartFileThrowsAndWritesNothing) {
    test::ScratchDir dir("forecast_no_chart");
    ForecastCall call;
    const Block before = call.block;
    CallerData in{call.block.data(), call.table.data(), 42, {}, {}, 'E', 'N', 1};
    in.name.assign(std::string_view(call.name.data(), 15));
    in.prenom.assign(std::string_view(call.prenom.data(), 15));
    EXPECT_THROW(forecast_date_driver(in, true, CivilDateTime{2024, 2, 14, 9, 5}), IoError);
    EXPECT_THROW(forecast_today_driver(in, true), IoError);
    EXPECT_EQ(call.on(14, 2, 2024, 9, 5), VELDA_IO_ERROR);
    EXPECT_EQ(call.today(), VELDA_IO_ERROR);
    EXPECT_EQ(call.result, VELDA_IO_ERROR);
    EXPECT_EQ(call.block, before);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The new chart file cannot take the old one's place (its rename fails): the old chart
// stands, the host's block is as it passed it, and no report is written.
TEST_F(ForecastDriver, FailedStoreLeavesBlockChartAndReportAlone) {
    test::ScratchDir dir("forecast_store_fails");
    store_chart(natal_chart(), "42.LYS");
    const auto before_chart = test::read_bytes("42.LYS");
    ForecastCall call;
    const Block before = call.block;
    {
        // The chart's is the call's first rename.
        test::FailingFileOperation fail(platform::FileOp::rename, 0);
        EXPECT_EQ(call.on(14, 2, 2024, 9, 5), VELDA_IO_ERROR);
    }
    EXPECT_EQ(call.result, VELDA_IO_ERROR);
    EXPECT_TRUE(test::temporary_files().empty());
    EXPECT_EQ(call.block, before);
    EXPECT_EQ(test::read_bytes("42.LYS"), before_chart);
    EXPECT_FALSE(test::exists("42.III"));
}

// A forecast hands the host's reply back by the low byte of its word, where the natal call
// takes only a whole word of 1 or 2 (257 is no reply there, a yes here).
TEST_F(ForecastDriver, ReplyIsReadByTheLowByteOfItsWord) {
    const struct {
        int reply, back;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {257, 1}, {258, 2}, {513, 1}, {3, 0}, {256, 0}, {-255, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        test::ScratchDir dir("forecast_reply");
        store_chart(natal_chart(), "42.LYS");
        ForecastCall call;
        put_word(call.block, VELDA_BLK_REPLY, c.reply);
        EXPECT_EQ(call.on(14, 2, 2024, 9, 5), 0);
        EXPECT_EQ(word(call.block, VELDA_BLK_REPLY), c.back);
    }
}

}  // namespace
}  // namespace velda
