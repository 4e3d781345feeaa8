// veldachart: the pieces of the command-line host, shared by its subcommands.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <velda.h>

#include "chart.h"
#include "host_support.h"

namespace veldachart {

using namespace velda::chart;

// Exit codes, documented in --help and the README.
enum Exit : int {
    kExitOk = 0,
    kExitLibrary = 1,     // the library returned a code the host does not expect
    kExitUsage = 2,       // an option or value was refused; nothing was written
    kExitQuestion = 3,    // the library asked a question that was not answered
    kExitOutOfData = 4,   // the date lies outside the lunar calendar data
    kExitNoChart = 5,     // the person has no chart file (forecast, inspect)
    kExitFolder = 6,      // the folder cannot be written, or a file operation failed
    kExitBatchRows = 7,   // batch: some rows were refused, the others were written
    kExitChartRange = 8,  // forecast: the chart file holds a birth the library cannot date (901)
    kExitInternal = 9,    // a call failed inside, e.g. for want of memory (902); nothing written
    kExitUnexpected = 10, // a failure veldachart did not foresee: a fault to report
};

// A refusal: the message is one line for standard error (the chart library's refusals are
// worded for it).
using Failure = velda::chart::Error;
inline Failure library_failure(std::int32_t r, const std::string& chart_file) { return core_failure(r, chart_file); }

// ---- birth and place ----
// Parsers of the option values; each returns nullopt for a value it refuses.
std::optional<std::array<int, 3>> parse_date(const std::string& s);
std::optional<std::array<int, 2>> parse_time(const std::string& s);
std::optional<int> parse_utc_offset(const std::string& s);  // "+1:00" -> 60 (east positive)
std::optional<Angle> parse_longitude(const std::string& s);  // "2E20", "73W59"
std::optional<Angle> parse_latitude(const std::string& s);   // "48N52"
int parse_person(const std::string& s);                       // throws the refusal

// ---- time zones ----
// The zone of the system's clock: TZ when it names a zone, else the one /etc/localtime names.
std::string system_zone();

// ---- working with the library ----
// Computes the natal chart of b in `dir` with the settings; nothing in `dir` changes on failure.
Outcome run_natal(const Birth& b, const Settings& s, const std::string& dir, bool interactive);
struct ForecastRequest {
    int person = 1;
    bool today = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int offset_hours = 0, offset_minutes = 0;
};
ForecastOutcome run_forecast(const ForecastRequest& f, const std::string& dir, bool folder_settings = false);
Record read_chart(const std::string& path);
// ---- output ----
// Every field of the chart file as JSON (the chart document is in document.h).
std::string render_json(const Record& r, const ForecastOutcome* forecast, bool pretty);
std::string render_table(int year, bool json);
std::string render_zones();

// ---- the natal options, shared by the natal subcommand and the batch rows ----
struct NatalArgs {
    std::string date, time, sex, tz, offset, zone_code, lon, lat, name, first_name, person, choose_offset;
    std::vector<std::string> answers;
};
// Where the options take the offset from, as the chart document names it.
inline std::string offset_source_of(const NatalArgs& a) {
    return !a.tz.empty() ? "time_zone" : !a.zone_code.empty() ? "zone_code" : "given";
}
// The birth the options describe, or a Failure naming the option; notes say what was derived.
Birth resolve_birth(const NatalArgs& a, Notes& notes);

// ---- batch ----
int run_batch(const std::string& csv, const std::string& out, int jobs, const Settings& s);

}  // namespace veldachart
