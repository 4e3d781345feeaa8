#include "construction/houses.h"
#include "construction/star_tables.h"
#include "construction/steps.h"

namespace velda {
namespace {

template <std::size_t N>
void place_moving(BD_Chin& r, const MovingStar (&stars)[N], int n) {
    if (n < 1 || n > 12) return;
    for (const auto& s : stars) PlacerEtoile(r, W(s.add + s.sense * n), s.star, 0);
}

}  // namespace

void PlacerEtoilesMois(BD_Chin& r) { place_moving(r, kMonthStars, get(r, chart::LunarMonth)); }

void PlacerEtoilesHeure(BD_Chin& r) { place_moving(r, kHourStars, get(r, chart::ChineseHour)); }

}  // namespace velda
