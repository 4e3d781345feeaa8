// PlacerMaisons: the twelve houses and every star of a natal chart.
#pragma once

#include "records/chart_record.h"

namespace velda {

void PlacerMaisons(BD_Chin& bc);

}  // namespace velda
