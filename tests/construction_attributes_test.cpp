#include <gtest/gtest.h>

#include "construction/attributes.h"
#include "construction/houses.h"
#include "construction/steps.h"
#include "records/records.h"

namespace velda {
namespace {

BD_Chin empty_chart() {
    BD_Chin r;
    reset_chart(r);
    return r;
}

void fill_entry_bytes(BD_Chin& r, int star, std::uint8_t v) {
    const auto e = chart::star(star);
    put(r, e.Etat(), v);
    put(r, e.Classe(), v);
    put(r, e.Element(), v);
    put(r, e.Polarite(), v);
}

TEST(Attributes, EachStarHasOneTriple) {
    int seen[chart::kStarCount + 1] = {};
    for (const auto& g : attributes::kAttributes)
        for (std::uint8_t k : g.stars)
            if (k != 0) {
                ASSERT_LE(k, chart::kStarCount);
                ++seen[k];
            }
    for (int k = 1; k <= chart::kStarCount; ++k) EXPECT_LE(seen[k], 1) << "star " << k;
}

TEST(Attributes, WrittenForListedStarsOnly) {
    BD_Chin r = empty_chart();
    fill_entry_bytes(r, 10, 9);   // listed with 0 / 0 / 0: written over
    fill_entry_bytes(r, 57, 9);   // in no table: never written
    QualifierEtoiles(r);

    struct Case {
        int star, classe, element, polarite;
    };
    const Case cases[] = {
        {1, 2, 3, 0}, {8, 1, 1, 1}, {5, 2, 5, 2}, {30, 0, 1, 2}, {49, 1, 3, 0},
        {109, 0, 3, 0}, {10, 0, 0, 0}, {125, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto e = chart::star(c.star);
        EXPECT_EQ(get(r, e.Classe()), c.classe) << c.star;
        EXPECT_EQ(get(r, e.Element()), c.element) << c.star;
        EXPECT_EQ(get(r, e.Polarite()), c.polarite) << c.star;
    }
    EXPECT_EQ(get(r, chart::star(10).Etat()), 9) << "attributes do not touch the state byte";
    const auto e57 = chart::star(57);
    EXPECT_EQ(get(r, e57.Etat()), 9);
    EXPECT_EQ(get(r, e57.Classe()), 9);
    EXPECT_EQ(get(r, e57.Element()), 9);
    EXPECT_EQ(get(r, e57.Polarite()), 9);
}

struct StateCase {
    int star, house, value;
};

TEST(States, FromTheHouseOfEachStar) {
    const StateCase cases[] = {
        // main stars, each value at least once
        {1, 4, 5}, {1, 10, 5}, {1, 1, 1}, {1, 2, 1}, {1, 8, 1}, {1, 12, 1}, {1, 5, 2}, {1, 3, 3},
        {3, 6, 4}, {18, 12, 4}, {14, 10, 2},
        // paired stars
        {21, 3, 5}, {22, 12, 1}, {27, 3, 1}, {28, 11, 4}, {29, 6, 1}, {26, 1, 4},
        // some houses only
        {12, 3, 1}, {12, 5, 0}, {45, 4, 2}, {45, 5, 0}, {91, 12, 1}, {48, 7, 1}, {103, 11, 1},
        {74, 9, 1}, {60, 2, 0},
        // no table: the value stays as placed
        {57, 3, 0}, {9, 4, 0},
    };
    for (const auto& c : cases) {
        BD_Chin r = empty_chart();
        PlacerEtoile(r, c.house, c.star, 0);
        QualifierEtoiles(r);
        EXPECT_EQ(get(r, chart::star(c.star).Etat()), c.value)
            << "star " << c.star << " in house " << c.house;
    }
}

TEST(States, UnplacedStars) {
    BD_Chin r = empty_chart();
    for (int k : {1, 13, 12, 91}) put(r, chart::star(k).Etat(), 7);
    QualifierEtoiles(r);
    // Paired stars take column 0 when they were never placed.
    const int paired[][2] = {{21, 5}, {22, 5}, {25, 5}, {26, 5}, {27, 5}, {28, 5}, {29, 4}, {30, 4}};
    for (const auto& p : paired) EXPECT_EQ(get(r, chart::star(p[0]).Etat()), p[1]) << p[0];
    // Main stars and some-houses stars that were never placed keep whatever they held.
    for (int k : {1, 13, 12, 91}) EXPECT_EQ(get(r, chart::star(k).Etat()), 7) << k;
}

TEST(FixerAttributsEtat, IgnoreCodesOutsideTheStarTable) {
    BD_Chin r = empty_chart();
    const BD_Chin before = r;
    FixerAttributs(r, 0, 1, 2, 3);
    FixerAttributs(r, 126, 1, 2, 3);
    FixerEtat(r, 0, 4);
    FixerEtat(r, 126, 4);
    EXPECT_EQ(r.b, before.b);
}

}  // namespace
}  // namespace velda
