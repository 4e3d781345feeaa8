#include <gtest/gtest.h>

#include "construction/star_tables.h"
#include "construction/steps.h"
#include "state/state.h"
#include "star_test_support.h"

namespace velda {
namespace {

using test::ChartInputs;

TEST(StarDirection, PolarityAndSexRule) {
    struct Case {
        int polarity, sexe, dir;
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 1, 0},  {0, 2, 0},  // no year polarity
        {1, 0, -1}, {1, 1, 1}, {1, 2, 0},  // yin year
        {2, 0, 1}, {2, 1, -1}, {2, 2, 0},  // yang year
    };
    for (const auto& c : cases) {
        const BD_Chin r = test::chart_with({.polarity = c.polarity, .sexe = c.sexe});
        EXPECT_EQ(direction(r), c.dir) << "polarity " << c.polarity << " Sexe " << c.sexe;
    }
}

// ---- derived stars ----

TEST(DerivedStars, JoinTheirSourcesByStem) {
    struct Case {
        int stem;
        int sources[4];  // of 58, 59, 60, 54
    };
    const Case cases[] = {{1, {3, 6, 8, 18}}, {5, {24, 14, 7, 13}}, {8, {21, 18, 17, 22}}, {10, {14, 17, 6, 7}}};
    const int joined[4] = {58, 59, 60, 54};
    const int source_houses[4] = {2, 5, 8, 11};
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with({.stem = c.stem});
        for (int i = 0; i < 4; ++i) PlacerEtoile(r, source_houses[i], c.sources[i], 0);
        PlacerEtoilesDerivees(r);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(test::house_of(r, joined[i]), source_houses[i]) << "stem " << c.stem << " star " << joined[i];
            EXPECT_EQ(test::list_of(r, source_houses[i]), (std::vector<int>{c.sources[i], joined[i]}));
        }
    }
}

TEST(DerivedStars, UnplacedSourceSkipsOnlyItsStar) {
    BD_Chin r = test::chart_with({.stem = 1});
    PlacerEtoile(r, 4, 6, 0);
    PlacerEtoile(r, 9, 18, 0);  // stars 3 and 8 stay unplaced
    PlacerEtoilesDerivees(r);
    EXPECT_EQ(test::house_of(r, 58), 0);
    EXPECT_EQ(test::house_of(r, 60), 0);
    EXPECT_EQ(test::house_of(r, 59), 4);
    EXPECT_EQ(test::house_of(r, 54), 9);
    EXPECT_EQ(test::star_count(r), 4);
}

TEST(DerivedStars, StemOutOfRangeJoinsNothing) {
    for (int s : {0, 11}) {
        BD_Chin r = test::chart_with({.stem = s});
        for (int k : {1, 3, 6, 7, 8, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24}) PlacerEtoile(r, 1 + k % 12, k, 0);
        const BD_Chin before = r;
        PlacerEtoilesDerivees(r);
        EXPECT_EQ(r.b, before.b) << "stem " << s;
    }
}

TEST(DerivedStars, HourPairByBranchHourAndDirection) {
    struct Case {
        ChartInputs in;
        int house27, house28;  // 0: not placed
    };
    const Case cases[] = {
        {{.branch = 1, .polarity = 2, .sexe = 0, .hour = 1}, 3, 11},
        {{.branch = 1, .polarity = 2, .sexe = 1, .hour = 1}, 3, 11},
        {{.branch = 3, .polarity = 2, .sexe = 0, .hour = 4}, 5, 1},   // forward
        {{.branch = 3, .polarity = 1, .sexe = 1, .hour = 4}, 5, 1},   // forward
        {{.branch = 3, .polarity = 2, .sexe = 1, .hour = 4}, 11, 7},  // backward
        {{.branch = 3, .polarity = 1, .sexe = 0, .hour = 4}, 11, 7},  // backward
        {{.branch = 12, .polarity = 2, .sexe = 0, .hour = 12}, 9, 12},
        {{.branch = 6, .polarity = 1, .sexe = 0, .hour = 3}, 2, 1},
        {{.branch = 3, .polarity = 0, .sexe = 0, .hour = 4}, 0, 0},   // no direction
        {{.branch = 3, .polarity = 2, .sexe = 2, .hour = 4}, 0, 0},
        {{.branch = 0, .polarity = 2, .sexe = 0, .hour = 4}, 0, 0},
        {{.branch = 13, .polarity = 2, .sexe = 0, .hour = 4}, 0, 0},
        {{.branch = 3, .polarity = 2, .sexe = 0, .hour = 0}, 0, 0},
        {{.branch = 3, .polarity = 2, .sexe = 0, .hour = 13}, 0, 0},
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with(c.in);
        PlacerEtoilesDerivees(r);
        SCOPED_TRACE(testing::Message() << "branch " << c.in.branch << " hour " << c.in.hour << " polarity "
                                        << c.in.polarity << " Sexe " << c.in.sexe);
        EXPECT_EQ(test::house_of(r, 27), c.house27);
        EXPECT_EQ(test::house_of(r, 28), c.house28);
        EXPECT_EQ(test::star_count(r), c.house27 ? 2 : 0);
    }
}

// ---- cycles ----

class CycleStars : public testing::Test {
protected:
    std::int32_t lgv_ = 0;  // the longevity option of a host without settings files
    static void set_bureau(BD_Chin& r, int bureau, int element) {
        put(r, chart::natal.Bureau(), bureau);
        put(r, chart::natal.Element_Bureau(), static_cast<std::uint8_t>(element));
    }
    static std::vector<int> longevity_houses(const BD_Chin& r) {
        std::vector<int> out;
        for (int k = 76; k <= 87; ++k) out.push_back(test::house_of(r, k));
        return out;
    }
};

TEST_F(CycleStars, LongevityStartTablesFollowTheirRules) {
    for (const auto& row : kLongevityStartsByBureau)
        EXPECT_EQ(row.backward_start, W(row.forward_start + 4)) << "bureau " << int{row.bureau};
    for (const auto& row : kLongevityStartsByStem) {
        EXPECT_EQ(row.start1, W(row.start0 + 6)) << "stem " << int{row.stem};
        EXPECT_EQ(row.sense1, -row.sense0) << "stem " << int{row.stem};
    }
}

TEST_F(CycleStars, Star72FromStemAndBranch) {
    struct Case {
        int stem, branch, house;  // 0: not placed
    };
    const Case cases[] = {
        {1, 1, 11}, {1, 11, 9}, {3, 1, 9}, {10, 12, 1}, {9, 3, 5},
        {2, 1, 0}, {1, 12, 0}, {0, 2, 0}, {11, 1, 0}, {1, 0, 0}, {2, 14, 0},
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with({.stem = c.stem, .branch = c.branch});
        PlacerCycles(r, lgv_);
        EXPECT_EQ(test::house_of(r, 72), c.house) << "stem " << c.stem << " branch " << c.branch;
    }
}

TEST_F(CycleStars, LongevityByBureauUnderLgv1) {
    lgv_ = 1;
    struct Case {
        int bureau, element, polarity, sexe;
        std::vector<int> houses;  // of 76..87, empty when none is placed
    };
    const Case cases[] = {
        {6, 1, 2, 0, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}},
        {6, 1, 2, 1, {7, 6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8}},
        {3, 2, 1, 1, {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {2, 4, 1, 0, {1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
        {6, 2, 2, 0, {}},  // not a bureau pair
        {0, 0, 2, 0, {}},  // bureau not computed
        {6, 1, 0, 0, {}},  // no direction
        {6, 1, 2, 2, {}},
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with({.stem = 1, .polarity = c.polarity, .sexe = c.sexe});
        set_bureau(r, c.bureau, c.element);
        PlacerCycles(r, lgv_);
        const std::vector<int> none(12, 0);
        EXPECT_EQ(longevity_houses(r), c.houses.empty() ? none : c.houses)
            << "bureau " << c.bureau << "/" << c.element << " polarity " << c.polarity << " Sexe " << c.sexe;
    }
}

TEST_F(CycleStars, LongevityByStemAndSexOtherwise) {
    struct Case {
        int lgv, stem, polarity, sexe;
        std::vector<int> houses;
    };
    const Case cases[] = {
        {0, 1, 2, 0, {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {0, 1, 2, 1, {6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7}},
        {0, 8, 1, 0, {1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
        {2, 10, 1, 1, {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, 1, 0, 0, {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // the direction is not used
        {0, 1, 2, 2, {}},
        {0, 0, 1, 0, {}},
        {0, 11, 2, 0, {}},
    };
    for (const auto& c : cases) {
        lgv_ = c.lgv;
        BD_Chin r = test::chart_with({.stem = c.stem, .polarity = c.polarity, .sexe = c.sexe});
        set_bureau(r, 6, 1);  // read only under LGV 1
        PlacerCycles(r, lgv_);
        const std::vector<int> none(12, 0);
        EXPECT_EQ(longevity_houses(r), c.houses.empty() ? none : c.houses)
            << "LGV " << c.lgv << " stem " << c.stem << " Sexe " << c.sexe;
    }
}

TEST_F(CycleStars, StarsOfTheDayCountFromTheirSources) {
    struct Case {
        int day, month, hour;
        int h101, h100, h68, h69, h107;
    };
    // Sources: 23 in house 5, 24 in house 11, 22 in house 1, 21 in house 12, 31 in house 7.
    const Case cases[] = {
        {1, 1, 1, 5, 11, 12, 1, 7},
        {5, 3, 7, 9, 7, 4, 9, 11},
        {30, 12, 12, 10, 6, 5, 8, 7},
        {0, 0, 0, 5, 11, 12, 1, 7},  // counts of zero or less move nothing
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with({.month = c.month, .hour = c.hour, .day = c.day});
        PlacerEtoile(r, 5, 23, 0);
        PlacerEtoile(r, 11, 24, 0);
        PlacerEtoile(r, 1, 22, 0);
        PlacerEtoile(r, 12, 21, 0);
        PlacerEtoile(r, 7, 31, 0);
        PlacerCycles(r, lgv_);
        SCOPED_TRACE(testing::Message() << "day " << c.day << " month " << c.month << " hour " << c.hour);
        EXPECT_EQ(test::house_of(r, 101), c.h101);
        EXPECT_EQ(test::house_of(r, 100), c.h100);
        EXPECT_EQ(test::house_of(r, 68), c.h68);
        EXPECT_EQ(test::house_of(r, 69), c.h69);
        EXPECT_EQ(test::house_of(r, 107), c.h107);
    }
}

TEST_F(CycleStars, UnplacedSourcesSkipTheirDayStars) {
    BD_Chin r = test::chart_with({.month = 2, .hour = 2, .day = 3});
    PlacerEtoile(r, 4, 24, 0);  // 21, 22, 23 and 31 stay unplaced
    PlacerCycles(r, lgv_);
    EXPECT_EQ(test::house_of(r, 100), 2);
    for (int k : {101, 68, 69, 107}) EXPECT_EQ(test::house_of(r, k), 0) << "star " << k;
    EXPECT_EQ(test::star_count(r), 2);
}

TEST_F(CycleStars, PlacementsKeepTheirOrder) {
    // Star 72, the longevity star and the day star meet in house 11.
    BD_Chin r = test::chart_with({.stem = 1, .branch = 1, .polarity = 2, .sexe = 0, .day = 1});
    PlacerEtoile(r, 11, 23, 0);
    PlacerCycles(r, lgv_);
    EXPECT_EQ(test::list_of(r, 11), (std::vector<int>{23, 72, 87, 101}));
}

TEST_F(CycleStars, TenYearAges) {
    struct Case {
        int bureau, life, polarity, sexe;
        int ages[12];  // first age of houses 1..12
    };
    const Case cases[] = {
        {2, 3, 2, 0, {101, 111, 1, 11, 21, 31, 41, 51, 61, 71, 81, 91}},     // forward
        {2, 3, 1, 1, {101, 111, 1, 11, 21, 31, 41, 51, 61, 71, 81, 91}},     // forward
        {2, 3, 2, 1, {21, 11, 1, 111, 101, 91, 81, 71, 61, 51, 41, 31}},     // backward
        {2, 3, 0, 0, {21, 11, 1, 111, 101, 91, 81, 71, 61, 51, 41, 31}},     // no direction: backward
        {6, 12, 1, 2, {115, 105, 95, 85, 75, 65, 55, 45, 35, 25, 15, 5}},    // no direction: backward
        {0, 1, 2, 0, {-1, 9, 19, 29, 39, 49, 59, 69, 79, 89, 99, 109}},      // bureau not computed
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with({.polarity = c.polarity, .sexe = c.sexe});
        put(r, chart::natal.Bureau(), c.bureau);
        put(r, chart::Maison_Vie, static_cast<std::uint8_t>(c.life));
        PlacerCycles(r, lgv_);
        for (int h = 1; h <= 12; ++h)
            EXPECT_EQ(get(r, chart::house(h).first_age()), c.ages[h - 1])
                << "bureau " << c.bureau << " life " << c.life << " polarity " << c.polarity << " house " << h;
    }
}

TEST_F(CycleStars, NoLifeHouseWritesNoAge) {
    for (int life : {0, 13}) {
        BD_Chin r = test::chart_with({.polarity = 2, .sexe = 0});
        put(r, chart::natal.Bureau(), 2);
        put(r, chart::Maison_Vie, static_cast<std::uint8_t>(life));
        const BD_Chin before = r;
        PlacerCycles(r, lgv_);
        EXPECT_EQ(r.b, before.b) << "life house " << life;
    }
}

// With no direction, each routine does what it does without one.
TEST_F(CycleStars, UndefinedDirection) {
    for (int lgv : {1, 0}) {
        lgv_ = lgv;
        for (const ChartInputs base : {ChartInputs{.polarity = 0, .sexe = 0}, ChartInputs{.polarity = 2, .sexe = 2}}) {
            ChartInputs in = base;
            in.stem = 1;
            in.branch = 3;
            in.month = 1;
            in.hour = 4;
            in.day = 1;
            BD_Chin r = test::chart_with(in);
            set_bureau(r, 6, 1);
            put(r, chart::Maison_Vie, 3);
            for (int k : {3, 6, 8, 18}) PlacerEtoile(r, 1, k, 0);  // sources of the derived stars
            const int before = test::star_count(r);
            SCOPED_TRACE(testing::Message() << "LGV " << lgv << " polarity " << in.polarity << " Sexe " << in.sexe);

            PlacerEtoilesTronc(r);
            EXPECT_EQ(test::star_count(r), before);
            PlacerEtoilesBranche(r);
            EXPECT_EQ(test::star_count(r), before + 29);
            PlacerEtoilesMois(r);
            PlacerEtoilesHeure(r);
            EXPECT_EQ(test::star_count(r), before + 29 + 13);
            PlacerEtoilesDerivees(r);
            for (int k : {58, 59, 60, 54}) EXPECT_EQ(test::house_of(r, k), 1) << "star " << k;
            EXPECT_EQ(test::house_of(r, 27), 0);
            EXPECT_EQ(test::house_of(r, 28), 0);
            PlacerCycles(r, lgv_);
            EXPECT_EQ(test::house_of(r, 72), 1);
            const bool by_stem = lgv != 1 && in.sexe == 0;
            EXPECT_EQ(test::house_of(r, 76), by_stem ? 12 : 0);
            for (int k : {101, 100, 68, 69, 107}) EXPECT_NE(test::house_of(r, k), 0) << "star " << k;
            EXPECT_EQ(get(r, chart::house(3).first_age()), 5);
            EXPECT_EQ(get(r, chart::house(2).first_age()), 15);  // backward
        }
    }
}

}  // namespace
}  // namespace velda
