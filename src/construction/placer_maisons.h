// PlacerMaisons: the twelve houses and every star of a natal chart.
#pragma once

#include <cstdint>

#include "records/chart_record.h"

namespace velda {

// `langue` is the language code: 33 writes the French animal names, any other the English ones;
// `lgv` the longevity option (PlacerCycles).
void PlacerMaisons(BD_Chin& bc, std::int32_t langue, std::int32_t lgv);

}  // namespace velda
