#include "construction/bureau.h"

#include "construction/houses.h"
#include "construction/steps.h"

namespace velda {

namespace bureau {

int MaisonEtoile1(std::int32_t n, std::int32_t d) {
    if (n < 2 || n > 6 || d < 1 || d > 30) return 0;
    int x = 0;
    while ((d + x) % n != 0) ++x;
    const int q = (d + x) / n;
    // From house 3, q - 1 houses forward, then x houses forward when x is even, else backward.
    return W(3 + (q - 1) + (x % 2 == 0 ? x : -x));
}

}  // namespace bureau

void PlacerBureauEtEtoilesPrincipales(BD_Chin& r) {
    const int life = get(r, chart::Maison_Vie);
    const bureau::Pair computed = bureau::BureauDe(life, get(r, chart::natal.stem()));
    if (computed.bureau != 0) {
        put(r, chart::natal.Bureau(), computed.bureau);
        put(r, chart::natal.Element_Bureau(), computed.element);
    }

    const bureau::Pair held{get(r, chart::natal.Bureau()), get(r, chart::natal.Element_Bureau())};
    if (!bureau::is_valid(held)) return;
    const int Z = bureau::MaisonEtoile1(held.bureau, get(r, chart::LunarDay));
    if (Z == 0) return;
    PlacerEtoile(r, Z, 1, 0);

    for (const bureau::PlacementRow& row : bureau::kPlacements) {
        if (row.Z != Z) continue;
        for (const bureau::Item& it : row.items) {
            if (it.house == 0) break;
            PlacerEtoile(r, it.house, it.first, 0);
            if (it.second != 0) PlacerEtoile(r, it.house, it.second, 0);
        }
    }
}

}  // namespace velda
