// The chart library's own C++ side: what a request holds, how it becomes a chart through the
// in-memory calls of velda.h, and the chart a view is drawn from. The C surface (velda_chart.h)
// and the command line are built on it. Built on the public velda.h alone.
//
// A refusal is thrown as an Error inside the library; the C surface turns it into a value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <velda.h>

#include "lunar_table.h"
#include "notes.h"
#include "veldalibd_chart.h"

namespace velda::chart {

// What went wrong, as the command line's exit codes number it (velda_chart.h's statuses).
enum Status : int {
    kOk = 0,
    kUnexpectedResult = 1,  // the core returned a code the library does not expect
    kRefused = 2,           // a value of the request was refused; nothing was computed
    kQuestion = 3,          // the core asked a question that the request does not answer
    kOutOfData = 4,         // the date lies outside the lunar calendar data
    kNotAChart = 5,         // a stored record that is not a chart
    kFiles = 6,             // a file could not be read or written (the command line's files)
    kChartRange = 8,        // the stored chart holds a birth the core cannot date (901)
    kInternal = 9,          // a call failed inside, e.g. for want of memory (902)
};

// A refusal: the message is one line in the command line's words, which begin with the
// option that holds the value ("--tz: ..."); `field` names the request's field.
struct Error {
    int code = kInternal;
    std::string message;
    int question = 0;  // the pending question, with kQuestion
    std::string field;  // the request field(s) the message names, e.g. "zone_code, offset"; may be empty

    Error() = default;
    Error(int code, std::string message, int question = 0);
};
// The request field a message names: its leading options ("--zone-code, --offset: ...") in the
// request's spelling ("zone_code, offset"); empty when it names none.
std::string field_of(const std::string& message);
// A forecast's message in the forecast's own field names: the forecast command's options
// ("--date", "--choose-offset", "--today") become "--forecast-date", "--forecast-choose-offset",
// so that a request holding both a birth and a forecast says which of the two is wrong.
std::string forecast_words(const std::string& message);

// A value as a message shows it: in quotes, cut with its length when it is long.
std::string echo(const std::string& value);
// The refusal of a value, naming the form expected.
Error refuse(const std::string& option, const std::string& value, const std::string& form);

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
// The year's lunar table, built once for the process; nullptr outside the data.
const std::int16_t* lunar_table(int year);

// ---- the chart record ----
using Record = std::array<std::uint8_t, VELDA_CHART_RECORD_SIZE>;
std::int32_t i32(const Record& r, int off);
std::uint8_t u8(const Record& r, int off);
std::string str_field(const Record& r, int off, int width);  // the text within its length
// Why a stored record cannot be a chart of this layout, or nothing when it can.
std::optional<std::string> layout_fault(const Record& r);
// A forecast's report: "Bonnes/KB1" -> the value as written.
using Report = std::map<std::string, std::string>;
// The values of a report file's text ([Bonnes] KB1=..., ...); what it lacks stays out.
Report parse_report(const std::string& text);

// ---- settings ----
// The settings asked for; the command line's defaults stand for the rest (the Rat from 23:00,
// method 1, longevity 1, PEKIN, English). `folder`: the command line's working folder's own
// settings files, which only its file path can take.
struct Settings {
    std::optional<int> method, rat, longevity, lang;  // rat: 0 or 23; lang: 1 or 33
    std::optional<std::string> system;
    bool folder = false;
};
// The texts of the THM.INI and TMP.INI keys of a call: the settings asked for with the
// defaults, or those a chart was computed with (which its forecasts keep).
struct SettingTexts {
    std::string rat, method, longevity, system, lang;
};
SettingTexts texts_of(const Settings& s);
SettingTexts texts_of(const Record& chart);
bool needs_any_year_level(int year);  // a year that needs the level taking every year
velda_settings settings_for(const SettingTexts& t, int year);
// The hour-of-the-Rat rule a chart was computed with, for the outputs that do not show it.
RatRuleNote rat_rule_note(const Record& r);

// ---- the birth and its place ----
std::string format_angle(const Angle& a);     // "2E20", "73W59"
// The clock offsets taken, and how they are written, for the refusals of every host.
inline constexpr int kMostOffsetMinutes = 15 * 60;
inline constexpr const char* kOffsetForm = "+H:MM or -H:MM (or whole hours, +H), from -15:00 to +15:00";
inline constexpr const char* kClockOffsetForm =
    "the clock's offset from UTC, +H:MM or -H:MM (or whole hours, +H), from -15:00 to +15:00 (Paris in winter +1:00)";
std::string format_utc_offset(int minutes_east);  // "UTC+01:00"

// Sets a clock's offset in the core's convention (universal = local + offset, so east is
// negative) from minutes east of universal time.
template <class Clock>
void set_core_offset(Clock& c, int minutes_east) {
    c.offset_hours = -minutes_east / 60;
    c.offset_minutes = -minutes_east % 60;
}

struct Birth {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int sex = 0;  // 0 man, 1 woman
    int offset_hours = 0, offset_minutes = 0;  // the core's convention: universal = local + offset
    int zone_code = 0;
    int lng_degrees = 0, lng_minutes = 0, lat_degrees = 0, lat_minutes = 0;
    char lng_letter = 'E', lat_letter = 'N';
    std::string name = "PERSON", first_name = "CHART";
    int person = 1;
    std::map<int, int> answers;  // question -> 1 yes, 2 no
};

// The birth as the in-memory calls take it, with the question and its reply; the file path lays
// it out in the block through velda_birth_to_block.
velda_birth core_birth(const Birth& b, int question, int reply);

// Where a birth's clock offset comes from: one of a tz database name, a zone code of the core's
// history (with an offset for the codes that keep the given one), or a fixed offset.
struct PlaceRequest {
    std::string tz;
    std::optional<int> zone_code;
    std::optional<int> offset_minutes_east;
    std::optional<int> choose_offset;     // for a skipped or repeated local time
    std::optional<Angle> lng, lat;        // given, or the zone table's place of tz
};
// The birth with its offset, zone code and place filled from `place`; `notes` say what was
// derived. `b` holds the date, time, person and answers.
Birth resolve_place(Birth b, const PlaceRequest& place, Notes& notes);

// ---- time zones (thread-safe; no process-wide setting) ----
struct ZoneResult {
    int minutes_east = 0;  // local = universal + minutes_east
    std::string abbreviation;
};
// The offset of `zone` at a local date-time; refuses a skipped or repeated local time unless
// `choose` names one of the two offsets.
ZoneResult zone_offset(const std::string& zone, int year, int month, int day, int hour, int minute,
                       std::optional<int> choose);
struct Place {
    std::string zone, comment, table;  // table: the zone table that names it
    Angle lng, lat;
};
std::optional<Place> principal_place(const std::string& zone);
// The version the system's tz database names in its own zone files ("2026f", from the "# version"
// line of their tzdata.zi), or "" when they name none.
std::string tz_database_version();
// "tz database 2026f", or "tz database" when the version is not named.
std::string tz_database_label();
// The version of the database the offset of `zone` comes from: the system's, or for zone data
// the host gave, "" (its version is the host's).
std::string tz_source_version(const std::string& zone);
// Every place of the zone tables (zone1970.tab, then the zones only zone.tab names).
const std::vector<Place>& zone_places();
// The clock of `zone` at a universal instant (seconds since 1970).
struct ZoneClockReading {
    int year, month, day, hour, minute;
    int minutes_east;
    std::string abbreviation;
};
ZoneClockReading zone_clock(const std::string& zone, long long universal);
// Zone data a host gives instead of the system's files (a TZif file's bytes), for a name not
// yet looked up. Returns false for data that is not a TZif file.
bool add_zone_data(const std::string& name, std::string tzif);

// ---- zone codes of the core ----
struct ZoneCodeInfo {
    int lo, hi;  // a single code has lo == hi
    const char* place;
    const char* place_fr;
};
std::span<const ZoneCodeInfo> zone_codes();
const ZoneCodeInfo* zone_code_info(int code);
// The questions a birth with the code may be put, as "1-2"; empty when it asks none.
std::string zone_questions_text(int code);
// The codes that keep the given offset, as "3, 14, 19".
std::string offset_keeping_codes_text();

// ---- computing ----
// The library's questions in plain words: what is asked, and what each answer means.
struct QuestionText {
    int number;
    const char* ask;
    const char* yes;
    const char* no;
};
const QuestionText* question_text(int q);  // nullptr for a number the library does not know
std::string question_refusal(int q);
Error core_failure(std::int32_t r, const std::string& chart_file);
void check_year(int year, const char* what);
// Refuses a forecast moment before the birth's (its ages would be negative), the two compared
// in universal time, whatever their clocks. `what` names the option.
struct ForecastMoment;
void check_forecast_date(const Record& natal, const ForecastMoment& f, const char* what);
// The birth as the core stores it (texts in Windows-1252, the year checked), or an Error.
Birth library_birth(const Birth& b);

struct Outcome {
    Record record{};
    Notes notes;  // what the library did that the user should know
    int passe = 1;
    int table_year = 0;
};
// One natal calculation of a birth with a question and its reply, a year's table and a
// passe: the result code, the question asked, and when done the chart.
struct NatalStep {
    std::int32_t code = -1;
    int question = 0;
};
using NatalCall = std::function<NatalStep(const Birth& b, int question, int reply, int table_year, int passe,
                                          Record& chart)>;
// Asks a question the birth's answers leave open: 1 yes, 2 no; none given refuses it.
using AskQuestion = std::function<int(int question)>;
// The question protocol and the retry with the previous lunar year's table (Passe 2) before
// the lunar new year, around any way of making one natal calculation.
Outcome natal_rounds(const Birth& b, const AskQuestion& ask, const NatalCall& call);
// The natal chart in memory: no file, any number of threads at once.
Outcome natal_in_memory(const Birth& b, const Settings& s);

struct ForecastMoment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int offset_hours = 0, offset_minutes = 0;  // the core's convention
    bool today = false;                        // for the messages: "--today" rather than "--date"
};
struct ForecastOutcome {
    Record record{};
    Report report;
    Notes notes;
};
// The forecast of a natal chart record in memory, with the settings it was computed with.
ForecastOutcome forecast_in_memory(const Record& natal, const ForecastMoment& f, const std::string& chart_file);

// The chart a view is drawn from: the record, a forecast's report, and what the request said
// that the record does not keep.
struct Chart {
    Record record{};
    std::optional<Report> report;  // a forecast's
    Notes notes;
    std::string offset_source;  // "given", "zone_code", "time_zone"; empty: as the record says
    std::string time_zone;
};

}  // namespace velda::chart
