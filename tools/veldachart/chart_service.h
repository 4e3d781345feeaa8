// What the web server computes, each behind one function, so that how a chart is computed can
// change without the server noticing. Safe to call from several threads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app.h"

namespace veldachart {

struct Computed {
    Record record{};
    std::optional<ForecastOutcome> forecast;
    Notes notes;
};

// Both throw Failure as the command line's natal and forecast would refuse; a refusal of the
// forecast itself (not of its natal chart) comes as a ForecastRefusal.
struct ForecastRefusal {
    Failure failure;
};
Computed compute_natal(const Birth& b, const Settings& s);
Computed compute_forecast(const Birth& b, const Settings& s, const ForecastRequest& f);

struct ZoneCodeRow {
    const ZoneCodeInfo* info;
    std::string status;     // "rules", "keeps" (the caller's offset) or "none" (no rule set yet)
    std::string questions;  // the questions a birth there may need answered, as "1-2"; empty for none
};
const std::vector<ZoneCodeRow>& zone_code_rows();

}  // namespace veldachart
