// The chart record decoded as a JSON value (render_json prints it).
#pragma once

#include <nlohmann/json.hpp>

#include "app.h"

namespace veldachart {

nlohmann::ordered_json chart_json(const Record& r, const ForecastOutcome* forecast);
// A batch row's chart: the chart file's bytes in hexadecimal (decoded with veldalibd_chart.h)
// and the names, which keeps a line a tenth of the size of the decoded record.
nlohmann::ordered_json batch_chart_json(const Record& r);

}  // namespace veldachart
