// The period test, the two period setters and local mean time: what every rule set is evaluated
// with. The rule sets call no setter themselves; the evaluation of rule_set.cpp does.
#pragma once

#include <cstdint>

#include "records/birth_record.h"

namespace velda {

// Whether the birth's local month, day and hour lie in the period of the current year. The start
// is inclusive from its hour, the end exclusive from its hour (24 runs to the end of the day);
// minutes are not looked at, and a period never wraps over New Year.
bool in_period(const BD_Ind& bi, std::int32_t start_month, std::int32_t start_day, std::int32_t start_hour,
                 std::int32_t end_month, std::int32_t end_day, std::int32_t end_hour);

// Inside the period: offset := hours h, minutes m.
void PeriodeDecalage(BD_Ind& bi, std::int32_t start_month, std::int32_t start_day, std::int32_t start_hour,
                     std::int32_t end_month, std::int32_t end_day, std::int32_t end_hour, std::int32_t hours,
                     std::int32_t minutes);

// Inside the period: offset hours := hours; the minutes keep their value.
void PeriodeHeures(BD_Ind& bi, std::int32_t start_month, std::int32_t start_day, std::int32_t start_hour,
                   std::int32_t end_month, std::int32_t end_day, std::int32_t end_hour, std::int32_t hours);

// Both offset fields := the local mean time offset of the birth's longitude, seconds dropped.
// Exactly 60 minutes of time stays 0 h 60 min.
void HeureLocaleMoyenne(BD_Ind& bi);

}  // namespace velda
