#include <gtest/gtest.h>

#include "construction/star_tables.h"
#include "construction/steps.h"
#include "star_test_support.h"

namespace velda {
namespace {

using test::ChartInputs;

// The rules the placement orders follow: a base house by stem, fixed distances from it, a cycle
// of eleven stars by direction, and seven per-stem houses.
constexpr int kBaseHouse[10] = {3, 4, 6, 7, 6, 7, 9, 10, 12, 1};

struct Distance {
    int star;
    int offset;
};
constexpr Distance kFromBase[] = {{74, 0}, {75, 0}, {25, 1}, {26, -1}, {105, 3}, {106, 5}, {11, 8}};

constexpr int kCycle[11] = {108, 91, 47, 9, 104, 99, 52, 98, 46, 10, 55};

struct PerStem {
    int star;
    int house[10];
};
constexpr PerStem kPerStem[] = {
    {19, {2, 1, 12, 12, 2, 1, 2, 3, 4, 4}},     {20, {8, 9, 10, 10, 8, 9, 8, 7, 6, 6}},
    {66, {8, 5, 6, 3, 4, 10, 12, 11, 11, 7}},   {67, {10, 9, 1, 12, 4, 3, 7, 6, 7, 6}},
    {71, {9, 7, 5, 3, 1, 9, 7, 5, 3, 1}},       {88, {10, 11, 8, 5, 6, 7, 9, 4, 12, 3}},
    {109, {6, 7, 1, 6, 7, 9, 3, 7, 10, 12}},
};

std::vector<StarPlacement> from_rules(int s, int sexe) {
    const int h0 = kBaseHouse[s - 1];
    const int dir = (s % 2 == 1) == (sexe == 0) ? 1 : -1;
    std::vector<StarPlacement> out;
    auto add = [&](int h, int k) { out.push_back({static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(k)}); };
    for (const auto& d : kFromBase) add(W(h0 + d.offset), d.star);
    for (int k = 1; k <= 11; ++k) add(W(h0 + dir * k), kCycle[k - 1]);
    for (const auto& p : kPerStem) add(p.house[s - 1], p.star);
    return test::sorted(out);
}

const StemOrder* row_of(int s, int sexe) {
    const StemOrder* found = nullptr;
    for (const auto& row : kStemOrders) {
        if (row.stem != s || row.sex != sexe) continue;
        EXPECT_EQ(found, nullptr) << "two rows for stem " << s << " Sexe " << sexe;
        found = &row;
    }
    return found;
}

TEST(StemStars, EveryRowHoldsTheHousesOfTheRules) {
    ASSERT_EQ(std::size(kStemOrders), 20u);
    for (int s = 1; s <= 10; ++s) {
        for (int sexe = 0; sexe <= 1; ++sexe) {
            SCOPED_TRACE(testing::Message() << "stem " << s << " Sexe " << sexe);
            const StemOrder* row = row_of(s, sexe);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(test::sorted(row->order), from_rules(s, sexe));
        }
    }
}

TEST(StemStars, PlacementsFollowTheRowOrder) {
    for (const auto& row : kStemOrders) {
        SCOPED_TRACE(testing::Message() << "stem " << int{row.stem} << " Sexe " << int{row.sex});
        BD_Chin r = test::chart_with({.stem = row.stem, .polarity = test::polarity_of_stem(row.stem),
                                      .sexe = row.sex});
        PlacerEtoilesTronc(r);
        EXPECT_EQ(test::star_count(r), 25);
        for (int h = 1; h <= 12; ++h) EXPECT_EQ(test::list_of(r, h), test::in_house(row.order, h)) << "house " << h;
        for (const auto& p : row.order) EXPECT_EQ(test::house_of(r, p.star), p.house) << "star " << int{p.star};
    }
}

TEST(StemStars, HousesOfSingleStars) {
    struct Case {
        int stem, sexe, star, house;
    };
    const Case cases[] = {
        {1, 0, 74, 3}, {1, 0, 75, 3}, {1, 0, 25, 4}, {1, 0, 26, 2}, {1, 0, 108, 4}, {1, 0, 55, 2},
        {1, 1, 108, 2}, {1, 1, 55, 4}, {1, 0, 99, 9}, {1, 1, 99, 9},
        {10, 0, 74, 1}, {10, 0, 26, 12}, {10, 0, 11, 9}, {5, 1, 105, 9},
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with({.stem = c.stem, .polarity = test::polarity_of_stem(c.stem), .sexe = c.sexe});
        PlacerEtoilesTronc(r);
        EXPECT_EQ(test::house_of(r, c.star), c.house) << "stem " << c.stem << " Sexe " << c.sexe << " star " << c.star;
    }
}

TEST(StemStars, StarsJoinTheListsAfterEarlierOnes) {
    BD_Chin r = test::chart_with({.stem = 5, .polarity = 2, .sexe = 1});
    PlacerEtoile(r, 9, 94, 0);
    PlacerEtoilesTronc(r);
    // House 9 gets 46 in its turn and 105 last, after the houses up to 12.
    EXPECT_EQ(test::list_of(r, 9), (std::vector<int>{94, 46, 105}));
}

TEST(StemStars, InconsistentYearOrSexPlacesNothing) {
    const ChartInputs cases[] = {
        {.stem = 1, .polarity = 1, .sexe = 0},   // odd stem, yin year
        {.stem = 2, .polarity = 2, .sexe = 1},   // even stem, yang year
        {.stem = 1, .polarity = 0, .sexe = 0},   // year polarity not computed
        {.stem = 0, .polarity = 1, .sexe = 0},
        {.stem = 11, .polarity = 2, .sexe = 0},
        {.stem = 3, .polarity = 2, .sexe = 2},
        {.stem = 4, .polarity = 1, .sexe = -1},
    };
    for (const auto& c : cases) {
        BD_Chin r = test::chart_with(c);
        const BD_Chin before = r;
        PlacerEtoilesTronc(r);
        EXPECT_EQ(r.b, before.b) << "stem " << c.stem << " polarity " << c.polarity << " Sexe " << c.sexe;
    }
}

}  // namespace
}  // namespace velda
