// PlacerMaisons: the twelve houses and every star of a natal chart.
#pragma once

#include <cstdint>

#include "records/chart_record.h"

namespace velda {

void PlacerMaisons(BD_Chin& bc);

// The same for a language code already known: touches no file.
void ConstruireMaisons(BD_Chin& bc, std::int32_t langue);

}  // namespace velda
