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

#include "host_support.h"
#include "lunar_table.h"
#include "veldalibd_chart.h"

namespace veldachart {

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

// A refusal of the host: the message is one line for standard error.
struct Failure {
    int code;
    std::string message;
    int question = 0;  // the library's pending question, with kExitQuestion
};
// A value as a message shows it: in quotes, cut with its length when it is long.
std::string echo(const std::string& value);
// The refusal of an option's value, naming the form expected.
Failure refuse(const std::string& option, const std::string& value, const std::string& form);

// The library's questions in plain words: what is asked, and what each answer means.
struct QuestionText {
    int number;
    const char* ask;
    const char* yes;
    const char* no;
};
const QuestionText* question_text(int q);  // nullptr for a number the host does not know

// ---- compiled data ----
std::span<const velda::tools::LunarMonthRow> lunar_months();
struct StarName {
    int code;
    const char* hanzi;
    const char* pinyin;  // tone numbers: "Tian1fu3"
    const char* group;
};
const StarName* star_name(int code);
// First and last birth years the lunar data serve.
inline constexpr int kFirstYear = 1600;
inline constexpr int kLastYear = 2100;

// ---- the chart file ----
using Record = std::array<std::uint8_t, VELDA_CHART_RECORD_SIZE>;
std::int32_t i32(const Record& r, int off);
std::uint8_t u8(const Record& r, int off);
std::string str_field(const Record& r, int off, int width);  // the text within its length

// ---- settings ----
// The options given; the program's defaults stand for the rest (the Rat from 23:00, method 1,
// longevity 1, PEKIN, English), whatever an earlier call did. `folder`: the working folder's
// own THM.INI and TMP.INI (or CARTE.INI) as they stand, instead.
struct Settings {
    std::optional<int> method, rat, longevity, lang;  // rat: 0 or 23; lang: 1 or 33
    std::optional<std::string> system;
    bool folder = false;
};

// ---- birth and place ----
struct Birth {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int sex = 0;  // 0 man, 1 woman
    int offset_hours = 0, offset_minutes = 0;  // library convention: universal = local + offset
    int zone_code = 0;
    int lng_degrees = 0, lng_minutes = 0, lat_degrees = 0, lat_minutes = 0;
    char lng_letter = 'E', lat_letter = 'N';
    std::string name = "PERSON", first_name = "CHART";
    int person = 1;
    std::map<int, int> answers;  // question -> 1 yes, 2 no
};

// Parsers of the option values; each returns nullopt for a value it refuses.
std::optional<std::array<int, 3>> parse_date(const std::string& s);
std::optional<std::array<int, 2>> parse_time(const std::string& s);
std::optional<int> parse_utc_offset(const std::string& s);  // "+1:00" -> 60 (east positive)
struct Angle {
    int degrees, minutes;
    char letter;
};
std::optional<Angle> parse_longitude(const std::string& s);  // "2E20", "73W59"
std::optional<Angle> parse_latitude(const std::string& s);   // "48N52"
std::string format_utc_offset(int minutes_east);              // "UTC+01:00"
int parse_person(const std::string& s);                       // throws the refusal

// ---- time zones and places ----
struct ZoneResult {
    int minutes_east = 0;  // local = universal + minutes_east
    std::string abbreviation;
};
// The offset of `zone` at a local date-time; refuses a skipped or repeated local time unless
// `choose` names one of the two offsets.
ZoneResult zone_offset(const std::string& zone, const Birth& b, std::optional<int> choose);
// The version the tz database's zone files name ("2026f", from the "# version" line of their
// tzdata.zi), or "" when they name none.
std::string tz_database_version();
// "tz database 2026f", or "tz database" when the version is not named.
std::string tz_database_label();
struct Place {
    std::string zone, comment, table;  // table: the zone table that names it
    Angle lng, lat;
};
std::optional<Place> principal_place(const std::string& zone);
std::string system_zone();
// Every place of the zone tables (zone1970.tab, then the zones only zone.tab names).
const std::vector<Place>& zone_places();
std::string format_angle(const Angle& a);  // "2E20", "73W59"
// The clock of `zone` at a universal instant.
struct ZoneClockReading {
    int year, month, day, hour, minute;
    int minutes_east;
    std::string abbreviation;
};
ZoneClockReading zone_clock(const std::string& zone, long long universal);

// ---- zone codes of the library ----
struct ZoneCodeInfo {
    int lo, hi;  // a single code has lo == hi
    const char* place;
};
std::span<const ZoneCodeInfo> zone_codes();
const ZoneCodeInfo* zone_code_info(int code);

// ---- working with the library ----
struct Outcome {
    Record record{};
    std::vector<std::string> notes;  // what the host did that the user should know
    int passe = 1;
    int table_year = 0;
};
// Computes the natal chart of b in `dir` with the settings; nothing in `dir` changes on failure.
Outcome run_natal(const Birth& b, const Settings& s, const std::string& dir, bool interactive);
// The same chart in memory, with the settings' defaults for what they leave out: no file, and
// any number of threads at once. A question the birth's answers leave open is refused.
Outcome natal_in_memory(const Birth& b, const Settings& s);
struct ForecastRequest {
    int person = 1;
    bool today = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int offset_hours = 0, offset_minutes = 0;
};
struct ForecastOutcome {
    Record record{};
    std::map<std::string, std::string> report;  // key -> value of <person>.III
    std::vector<std::string> notes;
};
ForecastOutcome run_forecast(const ForecastRequest& f, const std::string& dir, bool folder_settings = false);
Record read_chart(const std::string& path);
// The hour-of-the-Rat rule a chart was computed with, for the outputs that do not show it.
std::string rat_rule_note(const Record& r);

// The texts of the THM.INI and TMP.INI keys of a call: the options given and the program's
// defaults, or those a chart was computed with (which its forecasts keep).
struct SettingTexts {
    std::string rat, method, longevity, system, lang;
};
SettingTexts texts_of(const Settings& s);
SettingTexts texts_of(const Record& chart);
bool needs_any_year_level(int year);  // a year that needs the level taking every year
// The settings a call in memory passes the library: those the settings files would hold.
velda_settings settings_for(const SettingTexts& t, int year);

// The pieces of a call that every way of calling the library shares.
Birth library_birth(const Birth& b);  // the texts in Windows-1252 and the year checked, or a Failure
void check_year(int year, const char* what);
std::string to_cp1252(const std::string& s, const char* option);
std::string question_refusal(int q);
Failure library_failure(std::int32_t r, const std::string& chart_file);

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
// The birth the options describe, or a Failure naming the option; notes say what was derived.
Birth resolve_birth(const NatalArgs& a, std::vector<std::string>& notes);

// ---- batch ----
int run_batch(const std::string& csv, const std::string& out, int jobs, const Settings& s);

}  // namespace veldachart
