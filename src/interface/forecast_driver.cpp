#include "interface/drivers.h"

namespace velda {

// Placeholders until the forecast lands.
std::int16_t forecast_today_driver(const CallerData&, bool) { return 0; }
std::int16_t forecast_date_driver(const CallerData&, bool, ForecastDate) { return 0; }

}  // namespace velda
