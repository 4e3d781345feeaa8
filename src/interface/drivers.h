// The three calculation drivers behind the entry points. Each returns the driver code that
// the entry point maps (0, 1 or -55) and throws IoError on an input/output failure.
#pragma once

#include <cstdint>

#include "calendar/civil_date.h"
#include "records/records.h"

namespace velda {

std::int16_t natal_driver(const CallerData& in);

// Forecast for the local clock's date and time.
std::int16_t forecast_today_driver(const CallerData& in, bool report);

std::int16_t forecast_date_driver(const CallerData& in, bool report, const CivilDateTime& when);

}  // namespace velda
