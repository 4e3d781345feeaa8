// The charts in memory through velda.h: no file, no folder, no value shared between calls, so
// that any number of requests compute at once. The host's side is the command line's: the
// settings asked for over the profile defaults, the library's questions answered from the
// request, and the previous lunar year's table with Passe 2 before the lunar new year.
#include "chart_service.h"

#include <velda.h>


#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace veldachart {

Computed compute_natal(const Birth& b, const Settings& s) {
    Outcome n = natal_in_memory(b, s);
    return Computed{n.record, std::nullopt, std::move(n.notes)};
}

Computed compute_forecast(const Birth& b, const Settings& s, const ForecastRequest& f) {
    Outcome n = natal_in_memory(b, s);
    Computed out{n.record, std::nullopt, std::move(n.notes)};
    try {
        const ForecastMoment moment{f.year, f.month, f.day, f.hour, f.minute, f.offset_hours, f.offset_minutes, f.today};
        ForecastOutcome o = forecast_in_memory(n.record, moment, std::to_string(b.person) + ".LYS");
        out.record = o.record;
        out.notes.insert(out.notes.end(), o.notes.begin(), o.notes.end());
        out.forecast = std::move(o);
    } catch (const Failure& e) {
        throw ForecastRefusal{e};
    }
    return out;
}

const std::vector<ZoneCodeRow>& zone_code_rows() {
    static const std::vector<ZoneCodeRow> rows = [] {
        std::vector<ZoneCodeRow> out;
        for (const ZoneCodeInfo& z : zone_codes()) {
            const int service = velda_zone_service(z.lo);
            out.push_back({&z, service == VELDA_ZONE_UNSERVED ? "none" : service == VELDA_ZONE_KEEPS_OFFSET ? "keeps" : "rules",
                           zone_questions_text(z.lo)});
        }
        return out;
    }();
    return rows;
}

}  // namespace veldachart
