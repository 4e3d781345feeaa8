#include "construction/attributes.h"

#include "construction/steps.h"

namespace velda {

void FixerAttributs(BD_Chin& r, int star, std::uint8_t classe, std::uint8_t element,
                    std::uint8_t polarite) {
    if (star < 1 || star > chart::kStarCount) return;
    const auto e = chart::star(star);
    put(r, e.Classe(), classe);
    put(r, e.Element(), element);
    put(r, e.Polarite(), polarite);
}

void FixerEtat(BD_Chin& r, int star, std::uint8_t value) {
    if (star < 1 || star > chart::kStarCount) return;
    put(r, chart::star(star).Etat(), value);
}

void QualifierEtoiles(BD_Chin& r) {
    using namespace attributes;
    auto house_of = [&](int star) { return static_cast<int>(get(r, chart::star(star).house())); };

    for (const AttributeGroup& g : kAttributes)
        for (std::uint8_t k : g.stars)
            if (k != 0) FixerAttributs(r, k, g.classe, g.element, g.polarite);

    for (const MainStarStates& m : kMainStates) {
        const int h = house_of(m.star);
        if (h >= 1 && h <= 12) FixerEtat(r, m.star, m.by_house[static_cast<std::size_t>(h - 1)]);
    }

    for (const PairedStates& p : kPairedStates)
        for (std::uint8_t k : p.stars) {
            const int h = house_of(k);
            if (h >= 0 && h <= 12) FixerEtat(r, k, p.by_house[static_cast<std::size_t>(h)]);
        }

    for (const SomeHousesState& s : kSomeHousesStates)
        for (std::uint8_t k : s.stars) {
            if (k == 0) continue;
            const int h = house_of(k);
            for (std::uint8_t in : s.houses)
                if (in != 0 && in == h) FixerEtat(r, k, s.value);
        }
}

}  // namespace velda
