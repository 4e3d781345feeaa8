// The forecast house update: the houses of the forecast year, month, day and hour, the lunar
// months laid around the circle, and the nine moving stars.
#pragma once

#include "records/chart_record.h"

namespace velda {

void PlacerEtoilesMobiles(BD_Chin& bc, bool& ok);

}  // namespace velda
