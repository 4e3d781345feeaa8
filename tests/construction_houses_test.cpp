#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "construction/houses.h"
#include "construction/placer_maisons.h"
#include "host_calls.h"
#include "state/state.h"
#include "records/records.h"
#include "test_support.h"

namespace velda {
namespace {

BD_Chin birth_chart(int month, int hour) {
    BD_Chin r;
    reset_chart(r);
    put(r, chart::LunarMonth, static_cast<std::uint8_t>(month));
    put(r, chart::ChineseHour, static_cast<std::uint8_t>(hour));
    put(r, chart::LunarDay, 1);
    put(r, chart::natal.stem(), 1);
    put(r, chart::natal.branch(), 1);
    put(r, chart::natal.polarity(), 2);
    return r;
}

int suite(const BD_Chin& r, int i) { return r.b[static_cast<std::size_t>(491 + i)]; }

std::vector<int> star_list(const BD_Chin& r, int h) {
    std::vector<int> out;
    const auto slot = chart::house(h);
    for (int n = 1; n <= get(r, slot.star_count()); ++n) out.push_back(get(r, slot.star_at(n)));
    return out;
}

class PlacerMaisonsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_process_state(); }
    void TearDown() override { reset_process_state(); }
};

// The language code at load time, before any language file was read: the English names.
constexpr std::int32_t kLoadTimeLanguage = 0;
constexpr std::int32_t kLoadTimeLgv = 0;

struct LanguageCase {
    std::int32_t langue;  // language code
    const char* house2;
    const char* house4;
    const char* house6;
    const char* house12;
};

TEST_F(PlacerMaisonsTest, WorkedExampleInBothLanguages) {
    const LanguageCase cases[] = {
        {33, "BUFFLE", "CHAT", "SERPENT", "SANGLIER"},
        {1, "BUFFALO", "CAT", "SERPENT", "BOAR"},
        {44, "BUFFALO", "CAT", "SERPENT", "BOAR"},
        {kLoadTimeLanguage, "BUFFALO", "CAT", "SERPENT", "BOAR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langue);
        BD_Chin r = birth_chart(1, 1);
        PlacerMaisons(r, c.langue, kLoadTimeLgv);

        EXPECT_EQ(get_str(r, chart::house(1).animal()), "RAT");
        EXPECT_EQ(get_str(r, chart::house(2).animal()), c.house2);
        EXPECT_EQ(get_str(r, chart::house(4).animal()), c.house4);
        EXPECT_EQ(get_str(r, chart::house(6).animal()), c.house6);
        EXPECT_EQ(get_str(r, chart::house(12).animal()), c.house12);
        // Polarity alternates from the yang Rat; both element bytes agree.
        EXPECT_EQ(get(r, chart::house(1).polarity()), 2);
        EXPECT_EQ(get(r, chart::house(12).polarity()), 1);
        EXPECT_EQ(get(r, chart::house(9).element()), 5);
        EXPECT_EQ(get(r, chart::house(9).element2()), 5);
        EXPECT_EQ(get(r, chart::house(6).element2()), 1);

        EXPECT_EQ(get(r, chart::Maison_Vie), 3);
        const int numbers[13] = {0, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        for (int h = 1; h <= 12; ++h) EXPECT_EQ(get(r, chart::house(h).number()), numbers[h]) << h;
        const int sequence[13] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2};
        for (int i = 1; i <= 12; ++i) EXPECT_EQ(suite(r, i), sequence[i]) << i;
        EXPECT_EQ(get(r, chart::Maison_Corps), 3);

        // The fixed stars are the first placements, so they head their lists.
        const int fixed[][2] = {{94, 5}, {95, 11}, {96, 8}, {97, 10}};
        for (const auto& f : fixed) {
            EXPECT_EQ(get(r, chart::star(f[0]).house()), f[1]) << f[0];
            ASSERT_FALSE(star_list(r, f[1]).empty());
            EXPECT_EQ(star_list(r, f[1]).front(), f[0]);
        }
    }
}

// The natal driver reads the language for every chart it builds; without either language file
// the last value read stays.
TEST_F(PlacerMaisonsTest, LanguageIsReadAfreshAtEveryCall) {
    test::ScratchDir dir("placer_maisons_language_again");
    test::write_host_settings();
    const auto house7_after_natal = [] {
        test::HostCall call;
        EXPECT_EQ(call.natal(), 0);
        BD_Chin r;
        load_chart(r, "42.LYS");
        return get_str(r, chart::house(7).animal());
    };
    test::write_text("TMP.INI", "[ANALYSES]\r\nLangue=33\r\n");
    EXPECT_EQ(house7_after_natal(), "CHEVAL");
    test::write_text("TMP.INI", "[ANALYSES]\r\nLangue=1\r\n");
    EXPECT_EQ(house7_after_natal(), "HORSE");
    test::write_text("CARTE.INI", "[ANALYSES]\r\nLangue=33\r\n");
    std::filesystem::remove("TMP.INI");
    EXPECT_EQ(house7_after_natal(), "CHEVAL");
    std::filesystem::remove("CARTE.INI");
    EXPECT_EQ(house7_after_natal(), "CHEVAL");
}

// The life house walks from house 3: m - 1 houses forward, then t - 1 houses backward.
TEST_F(PlacerMaisonsTest, HousesFollowTheLifeHouseForEveryMonthAndHour) {
    test::ScratchDir dir("placer_maisons_all");
    for (int m = 1; m <= 12; ++m) {
        for (int t = 1; t <= 12; ++t) {
            SCOPED_TRACE("month " + std::to_string(m) + " hour " + std::to_string(t));
            BD_Chin r = birth_chart(m, t);
            PlacerMaisons(r, kLoadTimeLanguage, kLoadTimeLgv);
            std::uint8_t life = 3;
            for (int i = 1; i < m; ++i) MaisonSuivante(life);
            for (int i = 1; i < t; ++i) MaisonPrecedente(life);
            ASSERT_EQ(get(r, chart::Maison_Vie), life);
            for (int i = 1; i <= 12; ++i)
                EXPECT_EQ(get(r, chart::house(suite(r, i)).number()), i) << "number " << i;
            EXPECT_EQ(get(r, chart::Maison_Corps), W(m + t + 1));
            // Hours t and t + 6 put the body house at the same house number.
            const auto body_number = [](const BD_Chin& c) {
                return get(c, chart::house(get(c, chart::Maison_Corps)).number());
            };
            EXPECT_EQ(body_number(r), 1 + 2 * ((t - 1) % 6));
            if (t <= 6) {
                BD_Chin later = birth_chart(m, t + 6);
                PlacerMaisons(later, kLoadTimeLanguage, kLoadTimeLgv);
                EXPECT_EQ(body_number(later), body_number(r));
            }
            EXPECT_EQ(get(r, chart::star(94).house()), 5);
            EXPECT_EQ(get(r, chart::star(95).house()), 11);
            EXPECT_EQ(get(r, chart::star(96).house()), suite(r, 6));
            EXPECT_EQ(get(r, chart::star(97).house()), suite(r, 8));
        }
    }
}

TEST_F(PlacerMaisonsTest, LifeHouseEdgesOfTheCircle) {
    test::ScratchDir dir("placer_maisons_edges");
    const int cases[][3] = {{1, 4, 12}, {12, 1, 2}, {1, 1, 3}, {7, 9, 1}};
    for (const auto& c : cases) {
        BD_Chin r = birth_chart(c[0], c[1]);
        PlacerMaisons(r, kLoadTimeLanguage, kLoadTimeLgv);
        EXPECT_EQ(get(r, chart::Maison_Vie), c[2]) << c[0] << "/" << c[1];
    }
}

TEST_F(PlacerMaisonsTest, MonthNotComputedLeavesTheLifeHouseUnset) {
    test::ScratchDir dir("placer_maisons_month0");
    BD_Chin r = birth_chart(0, 1);
    PlacerMaisons(r, kLoadTimeLanguage, kLoadTimeLgv);
    EXPECT_EQ(get(r, chart::Maison_Vie), 0);
    for (int h = 1; h <= 11; ++h) EXPECT_EQ(get(r, chart::house(h).number()), h + 1) << h;
    EXPECT_EQ(get(r, chart::house(12).number()), 0);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(suite(r, i), i - 1) << i;
    // Stars 96 and 97 follow the sequence even then; 94 and 95 do not depend on it.
    EXPECT_EQ(get(r, chart::star(96).house()), 5);
    EXPECT_EQ(get(r, chart::star(97).house()), 7);
    EXPECT_EQ(get(r, chart::star(94).house()), 5);
    EXPECT_EQ(get(r, chart::star(95).house()), 11);
}

TEST_F(PlacerMaisonsTest, HourOutOfRangeWritesNoLifeOrBodyHouse) {
    test::ScratchDir dir("placer_maisons_hour13");
    for (int t : {0, 13}) {
        BD_Chin r = birth_chart(5, t);
        put(r, chart::Maison_Corps, 9);  // whatever it held stays
        PlacerMaisons(r, kLoadTimeLanguage, kLoadTimeLgv);
        EXPECT_EQ(get(r, chart::Maison_Vie), 0) << t;
        EXPECT_EQ(get(r, chart::Maison_Corps), 9) << t;
        EXPECT_EQ(get_str(r, chart::house(3).animal()), "TIGER");
    }
}

TEST(MaisonSuivantePrecedente, MoveOneHouseAroundTheCircle) {
    for (int h = 1; h <= 12; ++h) {
        auto next = static_cast<std::uint8_t>(h);
        auto previous = static_cast<std::uint8_t>(h);
        MaisonSuivante(next);
        MaisonPrecedente(previous);
        EXPECT_EQ(next, W(h + 1)) << h;
        EXPECT_EQ(previous, W(h - 1)) << h;
    }
    std::uint8_t unset = 0;
    MaisonSuivante(unset);
    EXPECT_EQ(unset, 1);
    // Counting backward from an unset house must not land in house 12.
    unset = 0;
    MaisonPrecedente(unset);
    EXPECT_FALSE(unset >= 1 && unset <= 12) << int{unset};
}

TEST(W, ReducesAnyIntegerToAHouse) {
    const int cases[][2] = {{0, 12}, {13, 1}, {-1, 11}, {12, 12}, {1, 1}, {-12, 12}, {25, 1}, {-13, 11}};
    for (const auto& c : cases) EXPECT_EQ(W(c[0]), c[1]) << c[0];
}

TEST(Direction, FollowsPolarityOfTheYearAndSex) {
    const int cases[][3] = {{2, 0, 1}, {1, 1, 1}, {2, 1, -1}, {1, 0, -1}, {0, 0, 0}, {2, 2, 0}, {3, 1, 0}};
    for (const auto& c : cases) {
        BD_Chin r;
        reset_chart(r);
        put(r, chart::natal.polarity(), static_cast<std::uint8_t>(c[0]));
        put(r, chart::Sexe, c[1]);
        EXPECT_EQ(direction(r), c[2]) << c[0] << "/" << c[1];
    }
}

TEST(PlacerEtoile, PlacesAndListsInOrder) {
    BD_Chin r;
    reset_chart(r);
    PlacerEtoile(r, 4, 20, 3);
    PlacerEtoile(r, 4, 7, 0);
    PlacerEtoile(r, 9, 20, 0);  // placed twice: the entry keeps the last house
    EXPECT_EQ(star_list(r, 4), (std::vector<int>{20, 7}));
    EXPECT_EQ(star_list(r, 9), (std::vector<int>{20}));
    EXPECT_EQ(get(r, chart::star(20).house()), 9);
    EXPECT_EQ(get(r, chart::star(20).Etat()), 0);
    PlacerEtoile(r, 9, 21, 3);
    EXPECT_EQ(get(r, chart::star(21).Etat()), 3);
}

TEST(PlacerEtoile, NeverWritesOutsideTheHousesOrStars) {
    const int cases[][2] = {{0, 5}, {13, 5}, {-1, 5}, {255, 5}, {3, 0}, {3, 126}, {3, -2}};
    for (const auto& c : cases) {
        BD_Chin r;
        reset_chart(r);
        const BD_Chin before = r;
        PlacerEtoile(r, c[0], c[1], 0);
        EXPECT_EQ(r.b, before.b) << c[0] << "/" << c[1];
    }
}

TEST(PlacerEtoile, AFullListTakesNoMore) {
    BD_Chin r;
    reset_chart(r);
    for (int n = 0; n < chart::kStarListCapacity; ++n) PlacerEtoile(r, 12, 1 + n % 125, 0);
    const BD_Chin full = r;
    PlacerEtoile(r, 12, 50, 0);
    EXPECT_EQ(get(r, chart::house(12).star_count()), chart::kStarListCapacity);
    EXPECT_EQ(r.b, full.b);
}

}  // namespace
}  // namespace velda
