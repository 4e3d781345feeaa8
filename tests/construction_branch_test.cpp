#include <gtest/gtest.h>

#include "construction/star_tables.h"
#include "construction/steps.h"
#include "star_test_support.h"

namespace velda {
namespace {

// The rules the placement orders follow.
constexpr int kCycle[12] = {31, 40, 35, 38, 33, 41, 34, 39, 32, 42, 36, 37};  // from house b, forward

struct Distance {
    int star;
    int offset;
};
constexpr Distance kFromBranch[] = {{70, 1}, {43, 4}, {61, 5}, {49, 6}, {62, 9}};  // W(b + offset)
constexpr Distance kMirrored[] = {{45, 12}, {65, 12}, {53, 11}, {48, 8}, {51, 5}};  // W(offset - b)

struct GroupOfFour {
    int star;
    int house[4];  // by (b - 1) mod 4
};
constexpr GroupOfFour kGroupOfFour[] = {
    {44, {5, 2, 11, 8}}, {50, {10, 7, 4, 1}}, {73, {3, 12, 9, 6}}, {89, {6, 3, 12, 9}}};

constexpr int kStar90[3] = {6, 2, 10};  // by (b - 1) mod 3
// Seasons: branches 12, 1, 2 / 3, 4, 5 / 6, 7, 8 / 9, 10, 11.
constexpr int kStar92[4] = {3, 6, 9, 12};
constexpr int kStar93[4] = {11, 2, 5, 8};

std::vector<StarPlacement> from_rules(int b) {
    std::vector<StarPlacement> out;
    auto add = [&](int h, int k) { out.push_back({static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(k)}); };
    for (int k = 0; k < 12; ++k) add(W(b + k), kCycle[k]);
    for (const auto& d : kFromBranch) add(W(b + d.offset), d.star);
    for (const auto& d : kMirrored) add(W(d.offset - b), d.star);
    for (const auto& g : kGroupOfFour) add(g.house[(b - 1) % 4], g.star);
    add(kStar90[(b - 1) % 3], 90);
    const int season = (b % 12) / 3;
    add(kStar92[season], 92);
    add(kStar93[season], 93);
    return test::sorted(out);
}

TEST(BranchStars, EveryRowHoldsTheHousesOfTheRules) {
    ASSERT_EQ(std::size(kBranchOrders), 12u);
    for (int b = 1; b <= 12; ++b) {
        SCOPED_TRACE(testing::Message() << "branch " << b);
        const BranchOrder* row = nullptr;
        for (const auto& candidate : kBranchOrders)
            if (candidate.branch == b) {
                EXPECT_EQ(row, nullptr) << "two rows";
                row = &candidate;
            }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(test::sorted(row->order), from_rules(b));
    }
}

TEST(BranchStars, PlacementsFollowTheRowOrder) {
    for (const auto& row : kBranchOrders) {
        SCOPED_TRACE(testing::Message() << "branch " << int{row.branch});
        BD_Chin r = test::chart_with({.branch = row.branch});
        PlacerEtoilesBranche(r);
        EXPECT_EQ(test::star_count(r), 29);
        for (int h = 1; h <= 12; ++h) EXPECT_EQ(test::list_of(r, h), test::in_house(row.order, h)) << "house " << h;
        for (const auto& p : row.order) EXPECT_EQ(test::house_of(r, p.star), p.house) << "star " << int{p.star};
    }
}

TEST(BranchStars, HousesOfSingleStars) {
    struct Case {
        int branch, star, house;
    };
    const Case cases[] = {
        {1, 31, 1},  {1, 37, 12}, {1, 45, 11}, {1, 65, 11}, {1, 48, 7}, {1, 92, 3}, {1, 93, 11},
        {12, 31, 12}, {12, 45, 12}, {12, 65, 12}, {12, 92, 3}, {2, 92, 3},
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with({.branch = c.branch});
        PlacerEtoilesBranche(r);
        EXPECT_EQ(test::house_of(r, c.star), c.house) << "branch " << c.branch << " star " << c.star;
    }
}

TEST(BranchStars, BranchesFourApartShareTheGroupStars) {
    BD_Chin r4 = test::chart_with({.branch = 4});
    BD_Chin r8 = test::chart_with({.branch = 8});
    PlacerEtoilesBranche(r4);
    PlacerEtoilesBranche(r8);
    for (int k : {44, 50, 73, 89}) EXPECT_EQ(test::house_of(r4, k), test::house_of(r8, k)) << "star " << k;
}

TEST(BranchStars, BranchOutOfRangePlacesNothing) {
    for (int b : {0, 13, 255}) {
        BD_Chin r = test::chart_with({.branch = b});
        const BD_Chin before = r;
        PlacerEtoilesBranche(r);
        EXPECT_EQ(r.b, before.b) << "branch " << b;
    }
}

}  // namespace
}  // namespace velda
