// The chart record decoded as a JSON value (render_json prints it).
#pragma once

#include <nlohmann/json.hpp>

#include "app.h"

namespace veldachart {

nlohmann::ordered_json chart_json(const Record& r, const ForecastOutcome* forecast);

}  // namespace veldachart
