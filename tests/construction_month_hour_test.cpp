#include <gtest/gtest.h>

#include "construction/star_tables.h"
#include "construction/steps.h"
#include "star_test_support.h"

namespace velda {
namespace {

// The column for month (or hour) 1 is the house rule at n = 1.
TEST(MonthHourStars, FirstColumnFollowsTheHouseRule) {
    for (const auto& s : kMonthStars) EXPECT_EQ(W(s.add + s.sense), s.at_1) << "month star " << int{s.star};
    for (const auto& s : kHourStars) EXPECT_EQ(W(s.add + s.sense), s.at_1) << "hour star " << int{s.star};
}

struct Expected {
    int star, house;
};

TEST(MonthHourStars, MonthStarHouses) {
    struct Case {
        int month;
        std::vector<Expected> stars;
    };
    const Case cases[] = {
        {1, {{23, 5}, {24, 11}, {12, 10}, {57, 2}, {56, 2}, {63, 9}, {64, 8}}},
        {7, {{23, 11}, {24, 5}, {12, 4}, {57, 8}, {56, 8}, {63, 3}, {64, 2}}},
        {12, {{23, 4}, {24, 12}, {12, 9}, {57, 1}, {56, 1}, {63, 8}, {64, 7}}},
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with({.month = c.month});
        PlacerEtoilesMois(r);
        EXPECT_EQ(test::star_count(r), 7);
        for (const auto& e : c.stars) EXPECT_EQ(test::house_of(r, e.star), e.house) << "month " << c.month << " star " << e.star;
        // 57 and 56 share a house, 57 first.
        EXPECT_EQ(test::list_of(r, test::house_of(r, 57)), (std::vector<int>{57, 56})) << "month " << c.month;
    }
}

TEST(MonthHourStars, HourStarHouses) {
    struct Case {
        int hour;
        std::vector<Expected> stars;
    };
    const Case cases[] = {
        {1, {{21, 5}, {22, 11}, {102, 7}, {103, 3}, {29, 12}, {30, 12}}},
        {7, {{21, 11}, {22, 5}, {102, 1}, {103, 9}, {29, 6}, {30, 6}}},
        {12, {{21, 4}, {22, 12}, {102, 6}, {103, 2}, {29, 11}, {30, 1}}},
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with({.hour = c.hour});
        PlacerEtoilesHeure(r);
        EXPECT_EQ(test::star_count(r), 6);
        for (const auto& e : c.stars) EXPECT_EQ(test::house_of(r, e.star), e.house) << "hour " << c.hour << " star " << e.star;
    }
}

TEST(MonthHourStars, ListsKeepPlacementOrder) {
    BD_Chin r = test::chart_with({.month = 12, .hour = 1});
    PlacerEtoilesMois(r);
    PlacerEtoilesHeure(r);
    EXPECT_EQ(test::list_of(r, 12), (std::vector<int>{24, 29, 30}));
    EXPECT_EQ(test::list_of(r, 11), (std::vector<int>{22}));
}

TEST(MonthHourStars, OutOfRangePlacesNothing) {
    for (int v : {0, 13, 255}) {
        BD_Chin r = test::chart_with({.month = v, .hour = v});
        const BD_Chin before = r;
        PlacerEtoilesMois(r);
        PlacerEtoilesHeure(r);
        EXPECT_EQ(r.b, before.b) << "month and hour " << v;
    }
    // Each routine reads only its own input.
    BD_Chin r = test::chart_with({.month = 3, .hour = 0});
    PlacerEtoilesMois(r);
    PlacerEtoilesHeure(r);
    EXPECT_EQ(test::star_count(r), 7);
}

}  // namespace
}  // namespace velda
