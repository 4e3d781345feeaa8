// Julian day and civil date helpers shared by the chart-time and lunar computations.
#pragma once

#include <cstdint>

namespace velda {

// (year - 1, month + 12) for January and February, else (year, month).
void CorrigerAnneeMois(std::int32_t& corrected_year, std::int32_t& corrected_month,
                       std::int32_t year, std::int32_t month);

// Julian day of the instant and of 0 h that day, in x87 extended precision. The civil year,
// month and day decide the Julian/Gregorian switch; the corrected pair feeds the formula.
void JourJulien(long double& jd, long double& jd0, std::int32_t year, std::int32_t month,
                std::int32_t corrected_year, std::int32_t corrected_month, std::int32_t day,
                std::int32_t hour, std::int32_t minute);

bool EstBissextile(std::int32_t year);

// Moves a date-time by delta_hours * 60 + delta_minutes minutes, with at most one day of carry.
// A total of exactly 1440 minutes stays 24:00 of the same day.
void AjouterTemps(std::int32_t& year, std::int32_t& month, std::int32_t& day, std::int32_t& hour,
                  std::int32_t& minute, std::int32_t delta_hours, std::int32_t delta_minutes);

}  // namespace velda
