// The forecast report "<person>.III": a profile file of the good and bad stars of each house.
#pragma once

#include <string>

#include "records/chart_record.h"

namespace velda {

void EcrirePrevisions(const BD_Chin& bc, const std::string& path);

}  // namespace velda
