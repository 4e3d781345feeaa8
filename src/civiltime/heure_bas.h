// Zone dispatch: the offset from local clock time to universal time of a birth place.
#pragma once

#include <cstdint>

#include "records/birth_record.h"

namespace velda {

// 0: the offset fields hold the offset to use. 1: a question is pending (QQQ holds its number).
std::int16_t CalculHeureBas(BD_Ind& bi);

}  // namespace velda
