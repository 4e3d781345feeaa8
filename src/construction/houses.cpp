#include "construction/houses.h"

namespace velda {

void PlacerEtoile(BD_Chin& r, int h, int k, std::uint8_t v) {
    if (h < 1 || h > 12 || k < 1 || k > chart::kStarCount) return;
    const auto slot = chart::house(h);
    const std::int32_t n = get(r, slot.star_count()) + 1;
    if (n < 1 || n > chart::kStarListCapacity) return;
    const auto entry = chart::star(k);
    put(r, entry.house(), static_cast<std::uint8_t>(h));
    put(r, entry.Etat(), v);
    put(r, slot.star_count(), n);
    put(r, slot.star_at(n), static_cast<std::uint8_t>(k));
}

}  // namespace velda
