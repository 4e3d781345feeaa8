#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "construction/bureau.h"
#include "construction/houses.h"
#include "construction/steps.h"
#include "records/records.h"

namespace velda {
namespace {

using HouseStar = std::pair<int, int>;

BD_Chin chart_with(int life, int stem, int day) {
    BD_Chin r;
    reset_chart(r);
    put(r, chart::Maison_Vie, static_cast<std::uint8_t>(life));
    put(r, chart::natal.stem(), static_cast<std::uint8_t>(stem));
    put(r, chart::LunarDay, day);
    return r;
}

std::vector<int> star_list(const BD_Chin& r, int h) {
    std::vector<int> out;
    const auto slot = chart::house(h);
    for (int n = 1; n <= get(r, slot.star_count()); ++n) out.push_back(get(r, slot.star_at(n)));
    return out;
}

int placements(const BD_Chin& r) {
    int n = 0;
    for (int h = 1; h <= 12; ++h) n += get(r, chart::house(h).star_count());
    return n;
}

TEST(Bureau, FromLifeHouseAndStem) {
    struct Case {
        int life, stem, bureau, element;
    };
    const Case cases[] = {
        {3, 1, 6, 1}, {1, 6, 2, 4}, {12, 10, 2, 4}, {11, 2, 5, 3}, {9, 3, 6, 1},
        {6, 9, 6, 1}, {8, 5, 6, 1}, {2, 4, 3, 2}, {10, 7, 2, 4}, {4, 8, 3, 2},
    };
    for (const auto& c : cases) {
        BD_Chin r = chart_with(c.life, c.stem, 1);
        PlacerBureauEtEtoilesPrincipales(r);
        EXPECT_EQ(get(r, chart::natal.Bureau()), c.bureau) << c.life << "/" << c.stem;
        EXPECT_EQ(get(r, chart::natal.Element_Bureau()), c.element) << c.life << "/" << c.stem;
    }
}

TEST(Bureau, EveryLifeHouseAndStemGivesAValidPair) {
    for (int life = 1; life <= 12; ++life)
        for (int stem = 1; stem <= 10; ++stem) {
            const bureau::Pair p = bureau::BureauDe(life, stem);
            EXPECT_TRUE(bureau::is_valid(p)) << life << "/" << stem;
            const bureau::Pair shared = bureau::BureauDe(life, stem <= 5 ? stem + 5 : stem - 5);
            EXPECT_EQ(p.bureau, shared.bureau);
        }
}

TEST(Bureau, LifeHouseOrStemOutOfRangeWritesNothing) {
    const int cases[][2] = {{0, 1}, {13, 1}, {3, 0}, {3, 11}};
    for (const auto& c : cases) {
        BD_Chin r = chart_with(c[0], c[1], 5);
        PlacerBureauEtEtoilesPrincipales(r);
        EXPECT_EQ(get(r, chart::natal.Bureau()), 0) << c[0] << "/" << c[1];
        EXPECT_EQ(get(r, chart::natal.Element_Bureau()), 0);
        EXPECT_EQ(placements(r), 0) << "no bureau, no star 1";
    }
}

// House of star 1 for days 1..30, one row per bureau; life house 1 and the stem pick the bureau.
TEST(Star1, CheckRows) {
    struct Row {
        int bureau, stem;
        int houses[30];
    };
    const Row rows[] = {
        {2, 1, {2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
        {3, 4, {5, 2, 3, 6, 3, 4, 7, 4, 5, 8, 5, 6, 9, 6, 7, 10, 7, 8, 11, 8, 9, 12, 9, 10, 1, 10, 11, 2, 11, 12}},
        {4, 5, {12, 5, 2, 3, 1, 6, 3, 4, 2, 7, 4, 5, 3, 8, 5, 6, 4, 9, 6, 7, 5, 10, 7, 8, 6, 11, 8, 9, 7, 12}},
        {5, 3, {7, 12, 5, 2, 3, 8, 1, 6, 3, 4, 9, 2, 7, 4, 5, 10, 3, 8, 5, 6, 11, 4, 9, 6, 7, 12, 5, 10, 7, 8}},
        {6, 2, {10, 7, 12, 5, 2, 3, 11, 8, 1, 6, 3, 4, 12, 9, 2, 7, 4, 5, 1, 10, 3, 8, 5, 6, 2, 11, 4, 9, 6, 7}},
    };
    for (const auto& row : rows) {
        for (int d = 1; d <= 30; ++d) {
            BD_Chin r = chart_with(1, row.stem, d);
            PlacerBureauEtEtoilesPrincipales(r);
            ASSERT_EQ(get(r, chart::natal.Bureau()), row.bureau);
            EXPECT_EQ(get(r, chart::star(1).house()), row.houses[d - 1])
                << "bureau " << row.bureau << " day " << d;
            EXPECT_EQ(bureau::MaisonEtoile1(row.bureau, d), row.houses[d - 1]);
        }
    }
}

TEST(Star1, DayOrBureauOutOfRangePlacesNoMainStar) {
    for (int day : {0, 31, -4}) {
        BD_Chin r = chart_with(3, 1, day);
        PlacerBureauEtEtoilesPrincipales(r);
        EXPECT_EQ(get(r, chart::natal.Bureau()), 6) << "the bureau is written all the same";
        EXPECT_EQ(placements(r), 0) << day;
        EXPECT_EQ(get(r, chart::star(1).house()), 0);
    }
    EXPECT_EQ(bureau::MaisonEtoile1(1, 5), 0);
    EXPECT_EQ(bureau::MaisonEtoile1(7, 5), 0);
}

// A held pair that is not one of the five (say, a bureau of 6 with the element of bureau 2)
// places nothing.
TEST(Star1, MismatchedBureauPairPlacesNothing) {
    BD_Chin r = chart_with(0, 1, 9);
    put(r, chart::natal.Bureau(), 6);
    put(r, chart::natal.Element_Bureau(), 4);
    PlacerBureauEtEtoilesPrincipales(r);
    EXPECT_EQ(placements(r), 0);
}

// The (house, star) pairs each row of the placement order must hold, from the placement rules.
std::vector<HouseStar> from_rules(int Z) {
    const int T = W(6 - Z);
    std::vector<HouseStar> out = {
        {W(Z - 1), 13}, {W(Z - 3), 18}, {W(Z - 4), 3},  {W(Z - 5), 15},  {W(Z - 8), 8},
        {T, 2},         {W(T + 1), 14}, {W(T + 2), 7},  {W(T + 3), 17},  {W(T + 4), 4},
        {W(T + 5), 16}, {W(T + 6), 5},  {W(T + 10), 6},
    };
    bool holds_main[13] = {};
    holds_main[Z] = true;
    for (const auto& p : out) holds_main[p.first] = true;
    std::vector<int> empty;
    for (int i = 0; i < 12; ++i) {
        const int h = W(3 + i);
        if (!holds_main[h]) empty.push_back(h);
    }
    std::vector<int> markers;
    switch (Z % 3) {
        case 1: markers = {119, 120}; break;
        case 2: markers = {121, 122}; break;
        default: markers = Z % 6 == 0 ? std::vector<int>{119, 120, 121, 122} : std::vector<int>{};
    }
    EXPECT_EQ(empty.size(), markers.size()) << "Z " << Z;
    for (std::size_t i = 0; i < empty.size() && i < markers.size(); ++i)
        out.push_back({empty[i], markers[i]});
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MainStars, PlacementOrderAgreesWithTheRules) {
    for (int Z = 1; Z <= 12; ++Z) {
        const auto& row = bureau::kPlacements[Z - 1];
        ASSERT_EQ(row.Z, Z);
        std::vector<HouseStar> transcribed;
        for (const auto& it : row.items) {
            if (it.house == 0) break;
            transcribed.push_back({it.house, it.first});
            if (it.second != 0) transcribed.push_back({it.house, it.second});
        }
        std::sort(transcribed.begin(), transcribed.end());
        EXPECT_EQ(transcribed, from_rules(Z)) << "Z " << Z;
    }
}

TEST(MainStars, ListsFromTheStep) {
    // Bureau 2 (life house 1, stem 1): day d puts star 1 in the house of the first check row.
    {
        BD_Chin r = chart_with(1, 1, 7);  // Z = 5
        PlacerBureauEtEtoilesPrincipales(r);
        EXPECT_EQ(star_list(r, 5), (std::vector<int>{1, 4}));
        EXPECT_EQ(placements(r), 1 + 13 + 2);
    }
    {
        BD_Chin r = chart_with(1, 1, 12);  // Z = 8
        PlacerBureauEtEtoilesPrincipales(r);
        EXPECT_EQ(star_list(r, 5), (std::vector<int>{18}));
        EXPECT_EQ(star_list(r, 8), (std::vector<int>{1, 6}));
    }
    {
        BD_Chin r = chart_with(1, 1, 8);  // Z = 6: star 7 reaches house 2 before star 2 house 12
        PlacerBureauEtEtoilesPrincipales(r);
        EXPECT_EQ(star_list(r, 2), (std::vector<int>{7, 3}));
        EXPECT_EQ(star_list(r, 12), (std::vector<int>{2}));
        EXPECT_EQ(star_list(r, 6), (std::vector<int>{1, 5}));
        EXPECT_EQ(placements(r), 1 + 13 + 4);
        EXPECT_EQ(get(r, chart::star(122).house()), 11);
    }
    for (int day : {2, 14}) {  // Z = 3 and Z = 9: thirteen placements and star 1, no marker
        BD_Chin r = chart_with(1, 1, day);
        PlacerBureauEtEtoilesPrincipales(r);
        EXPECT_EQ(placements(r), 1 + 13) << day;
        for (int marker = 119; marker <= 122; ++marker)
            EXPECT_EQ(get(r, chart::star(marker).house()), 0) << marker;
    }
}

// Stars placed before the step (the fixed stars) stay ahead in the lists.
TEST(MainStars, AppendAfterEarlierPlacements) {
    BD_Chin r = chart_with(1, 1, 20);  // Z = 12
    PlacerEtoile(r, 5, 94, 0);
    PlacerBureauEtEtoilesPrincipales(r);
    EXPECT_EQ(star_list(r, 5), (std::vector<int>{94, 120}));
    EXPECT_EQ(star_list(r, 12), (std::vector<int>{1, 5}));
}

}  // namespace
}  // namespace velda
