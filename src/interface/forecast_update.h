// The forecast house update: the houses of the forecast year, month, day and hour, the lunar
// months laid around the circle, and the nine moving stars.
#pragma once

#include <cstdint>

#include "records/chart_record.h"
#include "records/lunar_block.h"

namespace velda {

// Codes of the moving stars, placed anew by every forecast.
inline constexpr int kFirstMovingStar = 110;
inline constexpr int kLastMovingStar = 118;

// Start house of the forecast year by sex (rows) and natal branch (columns 1..12).
inline constexpr std::uint8_t kStartHouse[2][13] = {
    {0, 3, 7, 11, 3, 7, 11, 3, 7, 11, 3, 7, 11},  // Sexe 0
    {0, 11, 9, 7, 5, 3, 1, 11, 9, 7, 5, 3, 1},    // Sexe 1
};

// Houses of stars 115, 116 and 117 by the forecast year's stem (columns 1..10).
inline constexpr std::uint8_t kStemStarHouse[3][11] = {
    {0, 3, 4, 6, 7, 6, 7, 9, 10, 12, 1},   // 115
    {0, 4, 5, 7, 8, 7, 8, 10, 11, 1, 2},   // 116
    {0, 2, 3, 5, 6, 5, 6, 8, 9, 11, 12},   // 117
};

// House of star 118 by the forecast year's branch b, at (b - 1) mod 4: branches 1, 5, 9 give 3;
// 2, 6, 10 give 12; 3, 7, 11 give 9; 4, 8, 12 give 6.
inline constexpr std::uint8_t kBranchStar118[4] = {3, 12, 9, 6};

// Puts moving star k into the forecast entry of house h. A house outside 1..12 names no entry
// and a full entry has no room: such a placement is skipped.
void PlacerMobile(BD_Chin& bc, int h, int k);

// Writes the start house, the year, month base, month, day and hour houses, the lunar months
// of the houses and the moving stars, replacing the previous forecast's entirely (a moving
// star this forecast does not place is left in house 0, list bytes past a count are 0). When
// the forecast year's branch is not known (outside 1..12) there is no year house: the five
// houses and the month fields are written 0 and the stars that follow the branch stay
// unplaced. The forecast's lunar block is copied into `bl`, the working block of the call,
// and the months are read from there.
void PlacerEtoilesMobiles(BD_Chin& bc, BlocLunaire& bl, bool& ok);

}  // namespace velda
