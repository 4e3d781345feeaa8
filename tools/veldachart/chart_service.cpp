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

// The settings files' keys as the command line writes them, read as the library reads them.
velda_settings settings_for(const SettingTexts& t, int year) {
    velda_settings v;
    velda_profile_settings(&v);
    v.heure_du_rat = std::atoi(t.rat.c_str());
    v.methode = std::atoi(t.method.c_str());
    v.lgv = std::atoi(t.longevity.c_str());
    std::memset(v.systeme, 0, sizeof v.systeme);
    std::memcpy(v.systeme, t.system.data(), std::min(t.system.size(), sizeof v.systeme - 1));
    v.langue = std::atoi(t.lang.c_str());
    v.niveau = needs_any_year_level(year) ? VELDA_LEVEL_ANY_YEAR : 1;
    return v;
}

velda_birth birth_for(const Birth& b, int question, int reply) {
    velda_birth v{};
    v.day = b.day;
    v.month = b.month;
    v.year = b.year;
    v.sex = b.sex;
    v.question = question;
    v.reply = reply;
    v.offset_hours = b.offset_hours;
    v.offset_minutes = b.offset_minutes;
    v.zone = b.zone_code;
    v.hour = b.hour;
    v.minute = b.minute;
    v.lat_degrees = b.lat_degrees;
    v.lat_minutes = b.lat_minutes;
    v.lng_degrees = b.lng_degrees;
    v.lng_minutes = b.lng_minutes;
    v.lat_letter = b.lat_letter;
    v.lng_letter = b.lng_letter;
    v.person = b.person;
    const auto name = velda::host::text15(b.name), first = velda::host::text15(b.first_name);
    std::memcpy(v.name, name.data(), sizeof v.name);
    std::memcpy(v.first_name, first.data(), sizeof v.first_name);
    return v;
}

Record record_of(const unsigned char* chart) {
    Record r;
    std::memcpy(r.data(), chart, r.size());
    return r;
}

struct Natal {
    Record record;
    std::vector<std::string> notes;
};

Natal natal(const Birth& b0, const Settings& s) {
    const Birth b = library_birth(b0);
    const velda_settings settings = settings_for(texts_of(s), b.year);
    auto result = std::make_unique<velda_natal_result>();
    Natal out;
    int question = 0, reply = 0;
    for (int round = 0; round < 8; ++round) {
        const velda_birth vb = birth_for(b, question, reply);
        auto call = [&](int table_year, int passe) -> std::int32_t {
            const auto table = velda::tools::lunar_table_for(lunar_months(), table_year);
            if (!table) return VELDA_LUNAR_NOT_FOUND;
            return velda_natal(&vb, &settings, table->data(), passe, result.get(), nullptr);
        };
        std::int32_t r = call(b.year, 1);
        if (r == VELDA_LUNAR_NOT_FOUND) {
            r = call(b.year - 1, 2);
            if (r == VELDA_OK)
                out.notes.push_back("before the lunar new year of " + std::to_string(b.year) +
                                    ": the table of lunar year " + std::to_string(b.year - 1) + " was used (Passe 2)");
        }
        if (r == VELDA_QUESTION) {
            const int q = result->question;
            const auto it = b.answers.find(q);
            if (it == b.answers.end()) throw Failure{kExitQuestion, question_refusal(q), q};
            if (question == q && reply == it->second)
                throw Failure{kExitLibrary, "the library asked question " + std::to_string(q) + " again after its answer"};
            question = q;
            reply = it->second;
            out.notes.push_back("question " + std::to_string(q) + " answered " + (reply == 1 ? "yes" : "no"));
            continue;
        }
        if (r == VELDA_LUNAR_NOT_FOUND)
            throw Failure{kExitOutOfData, "the lunar date of " + std::to_string(b.year) + "-" + std::to_string(b.month) +
                                              "-" + std::to_string(b.day) + " was not found in the calendar data"};
        if (r != VELDA_OK) throw library_failure(r, std::to_string(b.person) + ".LYS");
        out.record = record_of(result->chart);
        return out;
    }
    throw Failure{kExitLibrary, "the library kept asking questions"};
}

}  // namespace

std::mutex& compute_mutex() {
    static std::mutex m;
    return m;
}

Computed compute_natal(const Birth& b, const Settings& s) {
    Natal n = natal(b, s);
    return Computed{n.record, std::nullopt, std::move(n.notes)};
}

Computed compute_forecast(const Birth& b, const Settings& s, const ForecastRequest& f) {
    Natal n = natal(b, s);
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
