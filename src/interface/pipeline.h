// CalculChinois: offset, settings, chart time, lunar date and the year's cycle values.
#pragma once

#include <cstdint>

#include "records/birth_record.h"
#include "records/chart_record.h"

namespace velda {

inline constexpr std::int16_t kLunarNotFound = -55;

// Returns 0 (look at ok), 1 (question pending) or -55 (lunar date not found).
std::int16_t CalculChinois(BD_Ind& bi, BD_Chin& bc, std::int32_t passe, bool natal, bool& ok,
                           const std::int16_t* lunar_table);

}  // namespace velda
