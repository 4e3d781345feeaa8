// A complete natal chart worked out by hand, kept as a golden chart file: any change that alters
// a byte of the chart of this birth must be deliberate (regenerate the file and re-check the
// tables below by hand).
//
// The birth: a woman (Sexe 1) born 5 September 1990 at 14:35 in Beijing, longitude 116°23' E,
// latitude 39°54' N, clock offset -8 h 0 min, zone code 0 (no rule set: the offset stands).
// Settings: Rat at 0:00, method 1 (the birth longitude), LGV 1, language 1 (English names).
//
// Chart time
//   universal time 14:35 - 8:00 = 06:35 on 5 Sep 1990, R = 23700 s
//   longitude correction (116 x 60 + 23) x 4 = 27932 s, east: R = 51632 s, no day move
//   solar time 14:20 (HSL 14, MHSL 20), t = 860 min, in 841..960: Chinese hour 8 (Goat)
// Lunar date (1990 table: month 7 runs 20 Aug .. 18 Sep, leap month 5 runs 23 Jun .. 21 Jul)
//   5 Sep is outside the leap month, outside month 6 (22 Jul .. 19 Aug), inside month 7
//   lunar month 7, lunar day 5 Sep - 20 Aug + 1 = 17
// Year 1990 (geng wu): stem 7, branch 7 (Horse), element 5 (Metal), cycle of thirty 4,
//   polarity 2; polarity 2 with Sexe 1: the direction is backward
//
// PlacerMaisons, m = 7, d = 17, t = 8, s = 7, b = 7
//   life house W(7 + 3 - 8) = 2; numbers 2 -> 1, 3 -> 2, ..., 12 -> 11, 1 -> 12
//   Suite_Maisons 2 3 4 5 6 7 8 9 10 11 12 1; body house Suite[1 + 2 x (7 mod 6)] = Suite[3] = 4
//   step 7  94 -> 5, 95 -> 11, 96 -> Suite[6] = 7, 97 -> Suite[8] = 9
//   step 8  life house 2, stem 7: bureau 6 / Fire. Star 1, n = 6, d = 17: x = 1, q = 3,
//           house 3 + 2 = 5, x odd: one back, Z = 4. T = W(6 - 4) = 2:
//           13 -> 3, 18 -> 1, 3 -> 12, 15 -> 11, 8 -> 8, 2 -> 2, 14 -> 3, 7 -> 4, 17 -> 5,
//           4 -> 6, 16 -> 7, 5 -> 8, 6 -> 12; houses 9 and 10 hold no main star: 119, 120.
//           Order of the Z = 4 row: 3: 13, 14; 4: 7; 5: 17; 6: 4; 7: 16; 8: 8, 5; 9: 119;
//           10: 120; 11: 15; 12: 3, 6; 1: 18; 2: 2
//   step 9  stem 7: H0 = 9, backward. 74, 75 -> 9, 25 -> 10, 26 -> 8, 105 -> 12, 106 -> 2,
//           11 -> 5; cycle W(9 - k): 108 8, 91 7, 47 6, 9 5, 104 4, 99 3, 52 2, 98 1, 46 12,
//           10 11, 55 10; per stem: 19 2, 20 8, 66 12, 67 7, 71 7, 88 9, 109 3.
//           Row (7, Sexe 1): 3: 109, 99; 4: 104; 5: 11, 9; 6: 47; 7: 67, 91, 71;
//           8: 26, 108, 20; 9: 74, 75, 88; 10: 25, 55; 11: 10; 12: 46, 105, 66; 1: 98;
//           2: 52, 106, 19
//   step 10 branch 7: cycle from 7: 31 7, 40 8, 35 9, 38 10, 33 11, 41 12, 34 1, 39 2, 32 3,
//           42 4, 36 5, 37 6; 70 8, 43 11, 61 12, 49 1, 62 4; 45, 65 -> W(5) = 5; 53 -> 4;
//           48 -> 1; 51 -> W(-2) = 10; group of four r = 2: 44 11, 50 4, 73 9, 89 12; group
//           of three 0: 90 6; summer: 92 9, 93 5.
//           Row 7: 3: 32; 4: 50, 53, 42, 62; 5: 45, 65, 36, 93; 6: 90, 37; 7: 31; 8: 40, 70;
//           9: 73, 35, 92; 10: 51, 38; 11: 43, 44, 33; 12: 61, 89, 41; 1: 48, 49, 34; 2: 39
//   step 11 month 7: 23 11, 24 5, 12 4, 57 8, 56 8, 63 3, 64 2;
//           hour 8: 21 12, 22 4, 102 2, 103 10, 29 7, 30 5
//   step 12 stem 7: 58 with 15 (11), 59 with 3 (12), 60 with 18 (1), 54 with 14 (3);
//           branch 7: bases 2 and 4, k = 7, backward: 27 -> W(-5) = 7, 28 -> W(11) = 11
//   step 13 72 -> W(7 - 7 + 11) = 11; longevity LGV 1, bureau 6 backward from 7:
//           76 7, 77 6, 78 5, 79 4, 80 3, 81 2, 82 1, 83 12, 84 11, 85 10, 86 9, 87 8;
//           101 W(11 + 16) = 3, 100 W(5 - 16) = 1, 68 W(4 + 15) = 7, 69 W(12 - 15) = 9,
//           107 W(7 - 6 + 7) = 8; ages backward from the life house: 5 in 2, 15 in 1, 25 in
//           12, ..., 115 in 3
//   111 placements: 4 + 16 + 25 + 29 + 13 + 6 + 18.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/state.h"
#include "lunar_fixture.h"
#include "records/chart_record.h"
#include "host_block.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

constexpr std::int32_t kPerson = 905;
constexpr const char* kGoldenFile = "golden-natal-beijing-1990-09-05.LYS";

using test::Block;
using test::Text;
using test::text;

// The host's call for the birth above, in a fresh folder holding its settings; returns the
// chart file's bytes.
std::vector<std::uint8_t> natal_chart(std::int16_t& code, std::int32_t& result) {
    test::write_text("THM.INI",
                     "[CHINOIS]\r\nHEURE_DU_RAT=1\r\nNIVEAU=1\r\nLGV=1\r\nMETHODE=1\r\n"
                     "SYSTEME=PEKIN\r\n");
    test::write_text("TMP.INI", "[ANALYSES]\r\nLangue=1\r\n");
    Block block = test::block_of({.day = 5, .month = 9, .year = 1990, .sex = 1, .offset_hours = -8,
                                  .zone = 0, .hour = 14, .minute = 35, .lat_degrees = 39,
                                  .lat_minutes = 54, .lng_degrees = 116, .lng_minutes = 23});
    const auto table = test::sample_lunar_table(1990);
    const Text name = text("WANG");
    const Text first = text("LI");
    const char lng = 'E';
    const char lat = 'N';
    code = VorpaneChin_M1B_DLL(block.data(), table.data(), kPerson, name.data(), first.data(), &lng,
                               &lat, 1, &result);
    return test::read_bytes(std::to_string(kPerson) + ".LYS");
}

BD_Chin as_chart(const std::vector<std::uint8_t>& bytes) {
    BD_Chin c;
    if (bytes.size() == kChartSize) std::copy(bytes.begin(), bytes.end(), c.b.begin());
    return c;
}

// Each house's stars in placement order, derived by hand above.
struct HouseExpectation {
    int house;
    const char* animal;
    int number;
    int first_age;
    std::vector<int> stars;
};
const HouseExpectation kHouses[] = {
    {1, "RAT", 12, 15, {18, 98, 48, 49, 34, 60, 82, 100}},
    {2, "BUFFALO", 1, 5, {2, 52, 106, 19, 39, 64, 102, 81}},
    {3, "TIGER", 2, 115, {13, 14, 109, 99, 32, 63, 54, 80, 101}},
    {4, "CAT", 3, 105, {1, 7, 104, 50, 53, 42, 62, 12, 22, 79}},
    {5, "DRAGON", 4, 95, {94, 17, 11, 9, 45, 65, 36, 93, 24, 30, 78}},
    {6, "SERPENT", 5, 85, {4, 47, 90, 37, 77}},
    {7, "HORSE", 6, 75, {96, 16, 67, 91, 71, 31, 29, 27, 76, 68}},
    {8, "GOAT", 7, 65, {8, 5, 26, 108, 20, 40, 70, 57, 56, 87, 107}},
    {9, "MONKEY", 8, 55, {97, 119, 74, 75, 88, 73, 35, 92, 86, 69}},
    {10, "ROOSTER", 9, 45, {120, 25, 55, 51, 38, 103, 85}},
    {11, "DOG", 10, 35, {95, 15, 10, 43, 44, 33, 23, 58, 28, 72, 84}},
    {12, "BOAR", 11, 25, {3, 6, 46, 105, 66, 61, 89, 41, 21, 59, 83}},
};

// State values read off the state tables for the houses above; every other star keeps 0.
struct StateExpectation {
    int star, house, value;
};
const StateExpectation kStates[] = {
    {1, 4, 5},   {2, 2, 5},   {3, 12, 4},  {4, 6, 1},   {5, 8, 1},   {6, 12, 4},  {7, 4, 4},
    {8, 8, 1},   {13, 3, 4},  {14, 3, 4},  {15, 11, 4}, {16, 7, 3},  {17, 5, 4},  {18, 1, 4},
    {21, 12, 1}, {22, 4, 5},  {25, 10, 4}, {26, 8, 1},  {27, 7, 1},  {28, 11, 4}, {29, 7, 4},
    {30, 5, 4},  {12, 4, 1},  {23, 11, 1}, {24, 5, 1},  {102, 2, 1}, {32, 3, 1},  {35, 9, 1},
    {74, 9, 1},  {48, 1, 1},  {49, 1, 1},  {60, 1, 1},
};

class GoldenNatal : public ::testing::Test {
protected:
    void SetUp() override { reset_process_state(); }
    void TearDown() override { reset_process_state(); }
    test::ScratchDir dir{"golden_natal"};
    std::int16_t code = -1;
    std::int32_t result = -1;
};

TEST_F(GoldenNatal, ReproducesTheGoldenChartFile) {
    const auto produced = natal_chart(code, result);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(result, 0);
    const auto golden = test::read_bytes(test::data_file(kGoldenFile));
    ASSERT_EQ(produced.size(), golden.size());
    for (std::size_t i = 0; i < golden.size(); ++i)
        ASSERT_EQ(produced[i], golden[i]) << "first difference at chart offset " << i;
}

TEST_F(GoldenNatal, ChartTimeLunarDateAndFrameAsDerivedByHand) {
    const BD_Chin c = as_chart(natal_chart(code, result));
    ASSERT_EQ(code, 0);
    EXPECT_EQ(get(c, chart::HGMT), 6);
    EXPECT_EQ(get(c, chart::MHGMT), 35);
    EXPECT_EQ(get(c, chart::HSL), 14);
    EXPECT_EQ(get(c, chart::MHSL), 20);
    EXPECT_EQ(get(c, chart::ChineseHour), 8);
    EXPECT_EQ(get(c, chart::LunarMonth), 7);
    EXPECT_EQ(get(c, chart::LunarDay), 17);
    EXPECT_EQ(get(c, chart::natal.stem()), 7);
    EXPECT_EQ(get(c, chart::natal.branch()), 7);
    EXPECT_EQ(get(c, chart::natal.element()), 5);
    EXPECT_EQ(get(c, chart::natal.cycle30_minus1()), 3);
    EXPECT_EQ(get(c, chart::natal.polarity()), 2);
    EXPECT_EQ(get(c, chart::Sexe), 1);
    EXPECT_EQ(get(c, chart::Maison_Corps), 4);
    EXPECT_EQ(get(c, chart::natal.Bureau()), 6);
    EXPECT_EQ(get(c, chart::natal.Element_Bureau()), 1);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(c.b[static_cast<std::size_t>(491 + i)], (i % 12) + 1) << "Suite_Maisons " << i;
}

TEST_F(GoldenNatal, HouseListsAsDerivedByHand) {
    const BD_Chin c = as_chart(natal_chart(code, result));
    ASSERT_EQ(code, 0);
    std::array<int, chart::kStarCount + 1> placements{};
    for (const auto& e : kHouses) {
        SCOPED_TRACE("house " + std::to_string(e.house));
        const auto slot = chart::house(e.house);
        EXPECT_EQ(get_str(c, slot.animal()), e.animal);
        EXPECT_EQ(get(c, slot.number()), e.number);
        EXPECT_EQ(get(c, slot.first_age()), e.first_age);
        std::vector<int> listed;
        const int n = get(c, slot.star_count());
        for (int k = 1; k <= n && k <= chart::kStarListCapacity; ++k) listed.push_back(get(c, slot.star_at(k)));
        EXPECT_EQ(listed, e.stars);
        for (int s : e.stars) {
            ++placements[static_cast<std::size_t>(s)];
            EXPECT_EQ(get(c, chart::star(s).house()), e.house) << "entry of star " << s;
        }
    }
    // No star of this chart is placed twice, and none outside the lists has a house.
    for (int s = 1; s <= chart::kStarCount; ++s) {
        EXPECT_LE(placements[static_cast<std::size_t>(s)], 1) << "star " << s;
        if (placements[static_cast<std::size_t>(s)] == 0) {
            EXPECT_EQ(get(c, chart::star(s).house()), 0) << "star " << s;
        }
    }
}

TEST_F(GoldenNatal, StateValuesAsDerivedByHand) {
    const BD_Chin c = as_chart(natal_chart(code, result));
    ASSERT_EQ(code, 0);
    std::array<int, chart::kStarCount + 1> expected{};
    for (const auto& e : kStates) {
        EXPECT_EQ(get(c, chart::star(e.star).house()), e.house) << "star " << e.star;
        expected[static_cast<std::size_t>(e.star)] = e.value;
    }
    for (int s = 1; s <= chart::kStarCount; ++s)
        EXPECT_EQ(get(c, chart::star(s).Etat()), expected[static_cast<std::size_t>(s)]) << "star " << s;
}

TEST_F(GoldenNatal, AtMost113PlacementsInAll) {
    const BD_Chin c = as_chart(natal_chart(code, result));
    ASSERT_EQ(code, 0);
    int total = 0;
    for (int h = 1; h <= 12; ++h) total += get(c, chart::house(h).star_count());
    EXPECT_LE(total, 113);
    EXPECT_EQ(total, 111);  // 4 + 16 + 25 + 29 + 13 + 6 + 18, step by step
}

}  // namespace
}  // namespace velda
