#include "construction/houses.h"
#include "construction/star_tables.h"
#include "construction/steps.h"

namespace velda {

static_assert([] {
    for (std::size_t i = 0; i < std::size(kHourPairBases); ++i)
        if (kHourPairBases[i].first_branch != i + 1) return false;
    return true;
}(), "row (b - 1) mod 4 of the bases serves branch b");

void PlacerEtoilesDerivees(BD_Chin& r) {
    const int s = get(r, chart::natal.stem());
    for (const auto& row : kDerivedSources) {
        if (row.stem != s) continue;
        for (std::size_t i = 0; i < row.source.size(); ++i) {
            // A source left unplaced by its own step has no house to join.
            const int h = get(r, chart::star(row.source[i]).house());
            if (h >= 1 && h <= 12) PlacerEtoile(r, h, kDerivedStars[i], 0);
        }
        break;
    }

    const int dir = direction(r);
    const int b = get(r, chart::natal.branch());
    const int t = get(r, chart::ChineseHour);
    if (dir == 0 || b < 1 || b > 12 || t < 1 || t > 12) return;
    const auto& base = kHourPairBases[(b - 1) % 4];
    const int k = t - 1;
    // The two stars move one house per hour in opposite senses.
    PlacerEtoile(r, W(base.base27 + dir * k), 27, 0);
    PlacerEtoile(r, W(base.base28 - dir * k), 28, 0);
}

}  // namespace velda
