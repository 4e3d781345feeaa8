// The charts in memory through velda.h: no file, no folder, no value shared between calls, so
// that any number of requests compute at once. The host's side is the command line's: the
// settings asked for over the profile defaults, the library's questions answered from the
// request, and the previous lunar year's table with Passe 2 before the lunar new year.
#include "chart_service.h"

#include <velda.h>

#include "civiltime/served_codes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace veldachart {

namespace {

Record record_of(const unsigned char* chart) {
    Record r;
    std::memcpy(r.data(), chart, r.size());
    return r;
}

}  // namespace

std::mutex& compute_mutex() {
    static std::mutex m;
    return m;
}

Computed compute_natal(const Birth& b, const Settings& s) {
    Outcome n = natal_in_memory(b, s);
    return Computed{n.record, std::nullopt, std::move(n.notes)};
}

Computed compute_forecast(const Birth& b, const Settings& s, const ForecastRequest& f) {
    Outcome n = natal_in_memory(b, s);
    Computed out{n.record, std::nullopt, std::move(n.notes)};
    try {
        check_year(f.year, f.today ? "--today" : "--date");
        const velda_settings settings = settings_for(texts_of(n.record), f.year);
        const velda_moment moment{f.year, f.month, f.day, f.hour, f.minute, f.offset_hours, f.offset_minutes};
        auto result = std::make_unique<velda_forecast_result>();
        auto call = [&](int table_year, int passe) -> std::int32_t {
            const auto table = velda::tools::lunar_table_for(lunar_months(), table_year);
            if (!table) return VELDA_LUNAR_NOT_FOUND;
            return velda_forecast(n.record.data(), &moment, &settings, table->data(), passe, result.get());
        };
        std::int32_t r = call(f.year, 1);
        ForecastOutcome o;
        if (r == VELDA_LUNAR_NOT_FOUND) {
            r = call(f.year - 1, 2);
            if (r == VELDA_OK)
                o.notes.push_back("before the lunar new year of " + std::to_string(f.year) + ": the table of lunar year " +
                                  std::to_string(f.year - 1) + " was used (Passe 2)");
        }
        if (r == VELDA_LUNAR_NOT_FOUND)
            throw Failure{kExitOutOfData, "the lunar date of the forecast was not found in the calendar data"};
        if (r != VELDA_OK) throw library_failure(r, std::to_string(b.person) + ".LYS");
        o.record = record_of(result->chart);
        const velda_report& rep = result->report;
        for (int i = 0; i < VELDA_REPORT_KEYS; ++i) {
            const auto& v = rep.values[i];
            if (v.offset + v.length > rep.length) continue;
            o.report[std::string(velda_report_section(i)) + "/" + velda_report_key(i)] = std::string(rep.text + v.offset, v.length);
        }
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
            using velda::civil::ZoneService;
            const ZoneService service = velda::civil::zone_service(z.lo);
            out.push_back({&z, service == ZoneService::None ? "none" : service == ZoneService::KeepsOffset ? "keeps" : "rules",
                           std::string(velda::civil::zone_questions(z.lo))});
        }
        return out;
    }();
    return rows;
}

}  // namespace veldachart
