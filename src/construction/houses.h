// The circle of twelve houses and the one operation that puts a star into a house.
#pragma once

#include <cstdint>

#include "records/chart_record.h"

namespace velda {

// The house an integer reduces to: ((x - 1) mod 12) + 1 with a non-negative remainder.
constexpr int W(int x) {
    int r = (x - 1) % 12;
    if (r < 0) r += 12;
    return r + 1;
}

// Add 1; 13 becomes 1 (so 12 becomes 1 and 0 becomes 1).
inline void MaisonSuivante(std::uint8_t& h) {
    h = static_cast<std::uint8_t>(h + 1);
    if (h == 13) h = 1;
}
// Subtract 1; 0 becomes 12 (so 1 becomes 12). An unset house 0 is not turned into house 12:
// it wraps to 255, which names no house, so a star counted from it is never placed.
inline void MaisonPrecedente(std::uint8_t& h) {
    h = static_cast<std::uint8_t>(h - 1);
    if (h == 0) h = 12;
}

// Direction of the placements that follow the year's polarity and the sex: +1 forward
// (yang year and a man, yin year and a woman), -1 backward (the other two), 0 undefined.
inline int direction(const BD_Chin& r) {
    const std::uint8_t polarity = get(r, chart::natal.polarity());
    const std::int32_t sex = get(r, chart::Sexe);
    if ((polarity == 2 && sex == 0) || (polarity == 1 && sex == 1)) return 1;
    if ((polarity == 2 && sex == 1) || (polarity == 1 && sex == 0)) return -1;
    return 0;
}

// Places star k in house h with state value v. A house outside 1..12 or a star outside 1..125
// names no slot or entry, and a full list has no room: such a placement is skipped.
void PlacerEtoile(BD_Chin& r, int h, int k, std::uint8_t v);

}  // namespace velda
