// Julian day and civil date helpers shared by the chart-time and lunar computations.
#pragma once

#include <cstdint>

#include "calendar/civil_date.h"
#include "calendar/extended.h"

namespace velda {

// (year - 1, month + 12) for January and February, else (year, month).
void CorrigerAnneeMois(std::int32_t& corrected_year, std::int32_t& corrected_month,
                       std::int32_t year, std::int32_t month);

// Julian day of the instant and of 0 h that day, in x87 extended precision on every platform.
// The civil year, month and day decide the Julian/Gregorian switch; the corrected pair feeds
// the formula.
void JourJulien(Extended& jd, Extended& jd0, std::int32_t year, std::int32_t month,
                std::int32_t corrected_year, std::int32_t corrected_month, std::int32_t day,
                std::int32_t hour, std::int32_t minute);

}  // namespace velda
