#include "construction/placer_maisons.h"

#include <cstdint>

#include "construction/houses.h"
#include "construction/steps.h"

namespace velda {

namespace {

struct Animal {
    const char* francais;  // written when the language code is 33
    const char* autre;     // written for any other code
    std::uint8_t polarity;
    std::uint8_t element;
};

// House 1..12 from the Rat. House 4 is the Cat in both languages.
constexpr Animal kAnimals[12] = {
    {"RAT", "RAT", 2, 4},
    {"BUFFLE", "BUFFALO", 1, 3},
    {"TIGRE", "TIGER", 2, 2},
    {"CHAT", "CAT", 1, 2},
    {"DRAGON", "DRAGON", 2, 3},
    {"SERPENT", "SERPENT", 1, 1},
    {"CHEVAL", "HORSE", 2, 1},
    {"CHEVRE", "GOAT", 1, 3},
    {"SINGE", "MONKEY", 2, 5},
    {"COQ", "ROOSTER", 1, 5},
    {"CHIEN", "DOG", 2, 3},
    {"SANGLIER", "BOAR", 1, 4},
};

constexpr int kFrench = 33;

// Suite_Maisons[i], i = 1..12: the house whose house number is i.
constexpr U8 suite(int i) { return {static_cast<std::uint16_t>(chart::Suite_Maisons - 1 + i)}; }
static_assert(suite(1).off == chart::Maison_Vie.off && suite(12).off == 503);

bool in_houses(int x) { return x >= 1 && x <= 12; }

void write_animals(BD_Chin& r, std::int32_t langue) {
    for (int h = 1; h <= 12; ++h) {
        const Animal& a = kAnimals[h - 1];
        const auto slot = chart::house(h);
        put_str(r, slot.animal(), langue == kFrench ? a.francais : a.autre);
        put(r, slot.polarity(), a.polarity);
        put(r, slot.element(), a.element);
        put(r, slot.element2(), a.element);
    }
}

void number_houses(BD_Chin& r) {
    const int m = get(r, chart::LunarMonth);
    const int t = get(r, chart::ChineseHour);
    if (in_houses(m) && in_houses(t)) {
        const int life = W(m + 3 - t);
        put(r, chart::Maison_Vie, static_cast<std::uint8_t>(life));
        put(r, chart::house(life).number(), 1);
    }

    // An unset life house (0) still numbers houses 1 to 11 as 2 to 12.
    const int L = get(r, chart::Maison_Vie);
    for (int i = 1; i <= 11; ++i) {
        int h = L + i;
        if (h > 12) h -= 12;
        if (in_houses(h)) put(r, chart::house(h).number(), i + 1);
    }

    for (int i = 2; i <= 12; ++i) {
        std::uint8_t h = get(r, suite(i - 1));
        MaisonSuivante(h);
        put(r, suite(i), h);
    }

    if (in_houses(t)) put(r, chart::Maison_Corps, get(r, suite(1 + 2 * ((t - 1) % 6))));
}

void place_fixed_stars(BD_Chin& r) {
    PlacerEtoile(r, 5, 94, 0);
    PlacerEtoile(r, 11, 95, 0);
    PlacerEtoile(r, get(r, suite(6)), 96, 0);
    PlacerEtoile(r, get(r, suite(8)), 97, 0);
}

}  // namespace

void PlacerMaisons(BD_Chin& bc, std::int32_t langue, std::int32_t lgv) {
    write_animals(bc, langue);
    number_houses(bc);
    place_fixed_stars(bc);
    // The star lists keep placement order, and later steps read stars placed before them.
    PlacerBureauEtEtoilesPrincipales(bc);
    PlacerEtoilesTronc(bc);
    PlacerEtoilesBranche(bc);
    PlacerEtoilesMois(bc);
    PlacerEtoilesHeure(bc);
    PlacerEtoilesDerivees(bc);
    PlacerCycles(bc, lgv);
    QualifierEtoiles(bc);
}

}  // namespace velda
