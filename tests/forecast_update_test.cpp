#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "construction/houses.h"
#include "interface/forecast_update.h"
#include "state/state.h"
#include "records/lunar_block.h"
#include "records/records.h"

namespace velda {
namespace {

struct Inputs {
    int sexe = 0, b0 = 1;                  // sex and natal branch
    int natal_month = 1, natal_hour = 1;   // natal lunar month and Chinese hour
    int stem = 1, branch = 1;              // forecast year's stem T and branch B
    int month = 0, day = 0, hour = 0;      // forecast lunar month, lunar day, Chinese hour
};

BD_Chin chart_for(const Inputs& in) {
    BD_Chin r;
    reset_chart(r);
    put(r, chart::Sexe, in.sexe);
    put(r, chart::natal.branch(), static_cast<std::uint8_t>(in.b0));
    put(r, chart::LunarMonth, static_cast<std::uint8_t>(in.natal_month));
    put(r, chart::ChineseHour, static_cast<std::uint8_t>(in.natal_hour));
    put(r, chart::forecast.stem(), static_cast<std::uint8_t>(in.stem));
    put(r, chart::forecast.branch(), static_cast<std::uint8_t>(in.branch));
    put(r, chart::forecast.lunar_month(), static_cast<std::uint8_t>(in.month));
    put(r, chart::forecast.lunar_day(), in.day);
    put(r, chart::forecast.chinese_hour(), static_cast<std::uint8_t>(in.hour));
    return r;
}

BD_Chin updated(const Inputs& in) {
    BD_Chin r = chart_for(in);
    bool ok = false;
    PlacerEtoilesMobiles(r, state().bloc_lunaire, ok);
    EXPECT_TRUE(ok);
    return r;
}

int result_house(const BD_Chin& r, int i) { return get(r, chart::forecast.result(i)); }
int star_house(const BD_Chin& r, int k) { return get(r, chart::star(k).house()); }

std::vector<int> moving_list(const BD_Chin& r, int h) {
    std::vector<int> codes;
    const auto e = chart::forecast_entry(h);
    for (int n = 1; n <= get(r, e.count()); ++n) codes.push_back(get(r, e.code_at(n)));
    return codes;
}

TEST(ForecastUpdate, StartHouseAndYearHouseForBothSexes) {
    struct Case {
        int sexe, b0, b, start, year;
    };
    const Case cases[] = {
        {0, 1, 3, 3, 1},   // the year's branch is the start house itself
        {0, 1, 5, 3, 3},
        {0, 2, 6, 7, 12},  // a whole turn forward less one
        {1, 1, 9, 11, 3},  // backward: 11, 10, 9
        {1, 3, 8, 7, 12},
        {1, 6, 1, 1, 1},
        {0, 12, 10, 11, 12},
    };
    for (const Case& c : cases) {
        Inputs in;
        in.sexe = c.sexe;
        in.b0 = c.b0;
        in.branch = c.b;
        const BD_Chin r = updated(in);
        EXPECT_EQ(get(r, chart::ForecastStartHouse), c.start) << c.sexe << " " << c.b0;
        EXPECT_EQ(result_house(r, 0), c.year) << c.sexe << " " << c.b0 << " " << c.b;
    }
}

// The year house is the place of B counted from S, forward for a man and backward otherwise.
TEST(ForecastUpdate, YearHouseIsTheBranchCountedFromTheStartHouse) {
    for (int sexe = 0; sexe <= 1; ++sexe)
        for (int b0 = 1; b0 <= 12; ++b0)
            for (int b = 1; b <= 12; ++b) {
                Inputs in;
                in.sexe = sexe;
                in.b0 = b0;
                in.branch = b;
                const BD_Chin r = updated(in);
                const int s = get(r, chart::ForecastStartHouse);
                const int expected = sexe == 0 ? W(b - s + 1) : W(s - b + 1);
                ASSERT_EQ(result_house(r, 0), expected) << sexe << " " << b0 << " " << b;
            }
}

TEST(ForecastUpdate, StartHouseKeptForAnUnknownSexOrNatalBranch) {
    for (const auto& [sexe, b0] : {std::pair{2, 3}, std::pair{0, 0}, std::pair{1, 13}}) {
        Inputs in;
        in.sexe = sexe;
        in.b0 = b0;
        in.branch = 4;
        BD_Chin r = chart_for(in);
        put(r, chart::ForecastStartHouse, std::uint8_t{4});
        bool ok = false;
        PlacerEtoilesMobiles(r, state().bloc_lunaire, ok);
        EXPECT_EQ(get(r, chart::ForecastStartHouse), 4) << sexe << " " << b0;
        EXPECT_EQ(result_house(r, 0), 1) << sexe << " " << b0;
    }
}

TEST(ForecastUpdate, MonthDayAndHourHousesCountFromTheYearHouse) {
    struct Case {
        int natal_month, natal_hour, month, day, hour;
        int base, month_house, day_house, hour_house;
    };
    // Sexe 0, B0 1 (S 3), B 5: year house 3.
    const Case cases[] = {
        {1, 1, 1, 1, 1, 3, 3, 3, 3},        // month 1, hour 1: the base is the year house
        {4, 6, 2, 30, 12, 5, 6, 11, 10},     // back 3, forward 5; then 1, 29 and 11 forward
        {12, 1, 12, 1, 1, 4, 3, 3, 3},       // back 11 wraps past house 1
        {3, 2, 0, 0, 0, 2, 2, 2, 2},         // lunar values not found: nothing moves
        {2, 3, 1, 1000001, 1, 4, 4, 8, 8},   // a large count goes round the circle
    };
    for (const Case& c : cases) {
        Inputs in;
        in.sexe = 0;
        in.b0 = 1;
        in.branch = 5;
        in.natal_month = c.natal_month;
        in.natal_hour = c.natal_hour;
        in.month = c.month;
        in.day = c.day;
        in.hour = c.hour;
        const BD_Chin r = updated(in);
        ASSERT_EQ(result_house(r, 0), 3);
        EXPECT_EQ(result_house(r, 1), c.base) << c.natal_month << "/" << c.natal_hour;
        EXPECT_EQ(result_house(r, 2), c.month_house) << c.natal_month << "/" << c.natal_hour;
        EXPECT_EQ(result_house(r, 3), c.day_house) << c.natal_month << "/" << c.natal_hour;
        EXPECT_EQ(result_house(r, 4), c.hour_house) << c.natal_month << "/" << c.natal_hour;
    }
}

TEST(ForecastUpdate, LunarMonthsLaidFromTheMonthBaseHouse) {
    Inputs in;
    in.sexe = 0;
    in.b0 = 1;
    in.branch = 5;        // year house 3
    in.natal_month = 1;
    in.natal_hour = 11;   // base W(3 + 10) = 1
    BD_Chin r = chart_for(in);
    std::uint8_t* bl = r.b.data() + chart::forecast.lunar_block();
    for (int k = 1; k <= 12; ++k) {
        const auto& f = lunar::kMonths[k];
        if (k == 1)
            put4(bl + f.start_day, 0x0102031F);  // the 32-bit field, read whole
        else
            bl[f.start_day] = static_cast<std::uint8_t>(k + 10);
        bl[f.start_month] = static_cast<std::uint8_t>(k);
    }
    bool ok = false;
    PlacerEtoilesMobiles(r, state().bloc_lunaire, ok);
    ASSERT_EQ(result_house(r, 1), 1);
    for (int k = 1; k <= 12; ++k) {
        const auto e = chart::forecast_entry(k);  // the base is house 1: month k lies in house k
        EXPECT_EQ(get(r, e.start_day()), k == 1 ? 0x0102031F : k + 10) << k;
        EXPECT_EQ(get(r, e.start_month()), k) << k;
    }
    EXPECT_TRUE(std::equal(state().bloc_lunaire.b.begin(), state().bloc_lunaire.b.end(), bl));
}

TEST(ForecastUpdate, MovingStarsForBranch7AndStem1) {
    Inputs in;
    in.branch = 7;
    in.stem = 1;
    const BD_Chin r = updated(in);
    const std::pair<int, int> houses[] = {{110, 7}, {111, 9}, {112, 3}, {113, 1}, {114, 1},
                                          {115, 3}, {116, 4}, {117, 2}, {118, 9}};
    for (const auto& [k, h] : houses) EXPECT_EQ(star_house(r, k), h) << k;
    EXPECT_EQ(moving_list(r, 1), (std::vector<int>{113, 114}));
    EXPECT_EQ(moving_list(r, 3), (std::vector<int>{112, 115}));
    EXPECT_EQ(moving_list(r, 9), (std::vector<int>{111, 118}));
    EXPECT_EQ(moving_list(r, 7), (std::vector<int>{110}));
    EXPECT_EQ(moving_list(r, 5), (std::vector<int>{}));
}

// Every B and T: nine stars, each listed once in the entry of its own house, never more than
// three in one house, and 115..117 in the houses of the stem table.
TEST(ForecastUpdate, EveryBranchAndStemPlacesNineStarsConsistently) {
    for (int b = 1; b <= 12; ++b)
        for (int t = 1; t <= 10; ++t) {
            Inputs in;
            in.branch = b;
            in.stem = t;
            const BD_Chin r = updated(in);
            int total = 0;
            for (int h = 1; h <= 12; ++h) {
                const std::vector<int> codes = moving_list(r, h);
                ASSERT_LE(codes.size(), 3u) << b << " " << t << " house " << h;
                for (int k : codes) ASSERT_EQ(star_house(r, k), h) << b << " " << t << " " << k;
                total += static_cast<int>(codes.size());
            }
            ASSERT_EQ(total, 9) << b << " " << t;
            ASSERT_EQ(star_house(r, 110), b);
            ASSERT_EQ(star_house(r, 116), W(star_house(r, 115) + 1)) << t;
            ASSERT_EQ(star_house(r, 117), W(star_house(r, 115) - 1)) << t;
            ASSERT_EQ(star_house(r, 118), (std::vector<int>{3, 12, 9, 6})[(b - 1) % 4]) << b;
        }
}

// A stored chart carries the previous forecast: counts, lists and houses of its stars.
TEST(ForecastUpdate, NothingOfAPreviousForecastRemains) {
    Inputs in;
    in.branch = 7;
    in.stem = 0;  // no stem: 115..117 are not placed by this forecast
    BD_Chin r = chart_for(in);
    for (int h = 1; h <= 12; ++h) {
        put(r, chart::forecast_entry(h).count(), 3);
        for (int n = 1; n <= 4; ++n) put(r, chart::forecast_entry(h).code_at(n), std::uint8_t{115});
    }
    for (int k = 110; k <= 118; ++k) put(r, chart::star(k).house(), std::uint8_t{5});
    bool ok = false;
    PlacerEtoilesMobiles(r, state().bloc_lunaire, ok);
    PlacerEtoilesMobiles(r, state().bloc_lunaire, ok);  // and a second forecast in a row
    EXPECT_EQ(moving_list(r, 1), (std::vector<int>{113, 114}));
    EXPECT_EQ(moving_list(r, 9), (std::vector<int>{111, 118}));
    EXPECT_EQ(moving_list(r, 5), (std::vector<int>{}));
    for (int k = 115; k <= 117; ++k) EXPECT_EQ(star_house(r, k), 0) << k;
    for (int h = 1; h <= 12; ++h)
        for (int n = get(r, chart::forecast_entry(h).count()) + 1; n <= 4; ++n)
            EXPECT_EQ(get(r, chart::forecast_entry(h).code_at(n)), 0) << h << " " << n;
}

// B is 0 when neither the chart nor the forecast obtained the year's branch: there is no year
// house, no star follows the branch, and nothing is written outside the forecast's fields.
TEST(ForecastUpdate, UnknownBranchPlacesNoStarOutsideTheHouses) {
    for (int b : {0, 13, 255}) {
        Inputs in;
        in.branch = b;
        in.stem = 1;
        in.month = 2;
        BD_Chin r = chart_for(in);
        for (int h = 1; h <= 12; ++h) put(r, chart::forecast_entry(h).start_day(), 9);
        const BD_Chin before = r;
        bool ok = false;
        PlacerEtoilesMobiles(r, state().bloc_lunaire, ok);
        EXPECT_TRUE(ok);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(result_house(r, i), 0) << b << " " << i;
        for (int k : {110, 111, 112, 113, 114, 118}) EXPECT_EQ(star_house(r, k), 0) << b << " " << k;
        EXPECT_EQ(star_house(r, 115), 3);
        for (int h = 1; h <= 12; ++h) EXPECT_EQ(get(r, chart::forecast_entry(h).start_day()), 0);
        int total = 0;
        for (int h = 1; h <= 12; ++h) total += get(r, chart::forecast_entry(h).count());
        EXPECT_EQ(total, 3);
        // Only the start house, the five result houses, the forecast entries and the moving
        // stars' entries may change.
        for (std::size_t i = 0; i < kChartSize; ++i) {
            const bool allowed = i == chart::ForecastStartHouse.off || (i >= 356 && i <= 360) ||
                                 (i >= 2620 && i < 3052) ||
                                 (i >= chart::star(110).base && i < chart::star(119).base);
            if (!allowed) {
                ASSERT_EQ(r.b[i], before.b[i]) << "offset " << i;
            }
        }
    }
}

TEST(ForecastUpdate, PlacerMobileSkipsHousesOutsideTheCircleAndFullEntries) {
    BD_Chin r;
    reset_chart(r);
    const BD_Chin before = r;
    PlacerMobile(r, 0, 110);
    PlacerMobile(r, 13, 110);
    EXPECT_EQ(r.b, before.b);
    for (int k = 110; k <= 114; ++k) PlacerMobile(r, 4, k);
    EXPECT_EQ(moving_list(r, 4), (std::vector<int>{110, 111, 112, 113}));
    EXPECT_EQ(star_house(r, 114), 0);
    EXPECT_EQ(r.b[chart::forecast_entry(5).base], 0);  // nothing spilt into house 5
}

}  // namespace
}  // namespace velda
