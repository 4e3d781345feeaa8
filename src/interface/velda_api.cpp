// The in-memory calls: the same calculation as the entry points, with the caller's settings and
// a lunar block of the call's own. Nothing here opens a file or touches a process-wide value,
// and nothing thrown leaves a call.
#include <cstring>
#include <string>

#include "civiltime/dispatch.h"
#include "construction/star_tables.h"
#include "interface/calculation.h"
#include "interface/result_code.h"
#include "records/bytes.h"
#include "report/report.h"
#include "velda.h"

namespace velda {
namespace {

bool fits_word(std::int32_t v) { return v >= -32768 && v <= 32767; }
bool fits_byte(std::int32_t v) { return v >= 0 && v <= 255; }

// One field of the birth value and where the block holds it.
struct BlockField {
    int offset;
    bool whole_word;  // else the low byte
    std::int32_t velda_birth::*field;
};
constexpr BlockField kBlockFields[] = {
    {VELDA_BLK_DAY, true, &velda_birth::day},
    {VELDA_BLK_MONTH, true, &velda_birth::month},
    {VELDA_BLK_YEAR, true, &velda_birth::year},
    {VELDA_BLK_SEX, false, &velda_birth::sex},
    {VELDA_BLK_QUESTION, true, &velda_birth::question},
    {VELDA_BLK_REPLY, true, &velda_birth::reply},
    {VELDA_BLK_OFFSET_HOURS, true, &velda_birth::offset_hours},
    {VELDA_BLK_OFFSET_MINUTES, true, &velda_birth::offset_minutes},
    {VELDA_BLK_ZONE, true, &velda_birth::zone},
    {VELDA_BLK_HOUR, false, &velda_birth::hour},
    {VELDA_BLK_MINUTE, false, &velda_birth::minute},
    {VELDA_BLK_SIM_YEAR, true, &velda_birth::sim_year},
    {VELDA_BLK_SIM_LUNAR_MONTH, false, &velda_birth::sim_lunar_month},
    {VELDA_BLK_SIM_LUNAR_DAY, false, &velda_birth::sim_lunar_day},
    {VELDA_BLK_SIM_CHINESE_HOUR, false, &velda_birth::sim_chinese_hour},
    {VELDA_BLK_LAT_DEGREES, false, &velda_birth::lat_degrees},
    {VELDA_BLK_LAT_MINUTES, false, &velda_birth::lat_minutes},
    {VELDA_BLK_LNG_DEGREES, false, &velda_birth::lng_degrees},
    {VELDA_BLK_LNG_MINUTES, false, &velda_birth::lng_minutes},
};
// Bytes W1 to W5 of the simulated lunar block, one word apart from VELDA_BLK_SIM_W1.
constexpr int kSimW = 5;
static_assert(VELDA_BLK_SIM_W5 == VELDA_BLK_SIM_W1 + 2 * (kSimW - 1));

// Each field of the birth value with its offset and width.
template <class Birth, class Visit>
void for_each_field(Birth& b, Visit&& visit) {
    for (const BlockField& f : kBlockFields) visit(b.*f.field, f.offset, f.whole_word);
    for (int i = 0; i < kSimW; ++i) visit(b.sim_w[i], VELDA_BLK_SIM_W1 + 2 * i, false);
}

bool to_block(const velda_birth& b, std::uint8_t* block) {
    bool fits = true;
    for_each_field(b, [&](std::int32_t v, int, bool whole_word) {
        fits = fits && (whole_word ? fits_word(v) : fits_byte(v));
    });
    if (!fits) return false;
    for_each_field(b, [&](std::int32_t v, int offset, bool) {
        put2(block + offset, static_cast<std::uint16_t>(v));
    });
    return true;
}

// The caller's settings as the calculation takes them; false when the system text has no end.
bool read_settings(const velda_settings& in, Settings& s) {
    const void* end = std::memchr(in.systeme, 0, sizeof in.systeme);
    if (!end) return false;
    s.HeureDuRat = in.heure_du_rat;
    s.Niveau = in.niveau;
    s.Lgv = in.lgv;
    s.Methode = in.methode;
    s.Systeme.assign(in.systeme, static_cast<const char*>(end));
    s.Langue = in.langue;
    derive_meridian(s);
    return true;
}

PStr<15> text15(const char (&t)[VELDA_TEXT_SIZE]) {
    PStr<15> s;
    std::memcpy(s.ch.data(), t, VELDA_TEXT_SIZE);
    s.len = VELDA_TEXT_SIZE;
    return s;
}

template <std::size_t N>
void copy_text(const std::string& text, char (&to)[N], std::size_t& length) {
    length = text.size() < N ? text.size() : N - 1;
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}

// What the entry points would chart wrongly or not at all, beyond what they refuse themselves.
std::int32_t birth_refusal(const velda_birth& birth, const std::int16_t* lunar_table,
                           bool simulated) {
    const bool sex = birth.sex == 0 || birth.sex == 1;
    const bool lng = birth.lng_letter == 'E' || birth.lng_letter == 'O' || birth.lng_letter == 'W';
    const bool lat = birth.lat_letter == 'N' || birth.lat_letter == 'S';
    if ((!lunar_table && !simulated) || !sex || !lng || !lat) return VELDA_INVALID_ARGUMENT;
    return VELDA_OK;
}

std::int32_t natal(const velda_birth& birth, const velda_settings& settings,
                   const std::int16_t* lunar_table, std::int32_t passe, velda_natal_result& out,
                   velda_traces* traces) {
    Settings s;
    std::uint8_t block[VELDA_BLOCK_MIN_SIZE] = {};
    if (!read_settings(settings, s) || !to_block(birth, block)) return VELDA_OUT_OF_RANGE;

    const CallerData in{block,           lunar_table,       birth.person,     text15(birth.name),
                        text15(birth.first_name), birth.lng_letter, birth.lat_letter, passe};
    const std::unique_ptr<CallRecords> rec = open_records(in, ReplyRead::WholeWord);
    BD_Chin& r = rec->chart;
    const BD_Ind& b = rec->birth;
    BlocLunaire bl{};
    const bool simulated = is_simulation(r);
    if (simulated) take_simulated_values(r, BirthBlock(block), bl);

    const bool no_person = is_no_person(r);
    if (!no_person) {
        if (const std::int16_t refused = natal_refusal(in)) return map_result(refused);
        if (const std::int32_t refused = birth_refusal(birth, lunar_table, simulated)) return refused;
    }
    if (traces)
        copy_text(natal_trace_text(in.lng_letter, in.lat_letter), traces->basic, traces->basic_length);
    if (no_person) return VELDA_OK;

    std::string hour_trace;
    Calculation calc{s, bl, traces ? &hour_trace : nullptr};
    const std::int16_t result = natal_calculation(*rec, simulated, passe, lunar_table, calc,
                                                  [&] { return s.Langue; });
    if (traces && calc.hour_traced) {
        if (hour_trace.size() >= sizeof traces->hour) return VELDA_INTERNAL_ERROR;
        traces->hour_written = 1;
        copy_text(hour_trace, traces->hour, traces->hour_length);
    }
    out.stored = 1;
    std::memcpy(out.chart, r.b.data(), kChartSize);
    out.question = static_cast<std::int16_t>(static_cast<std::uint16_t>(b.QQQ));
    out.reply = reply_code(b.RRR);
    return map_result(result);
}

bool fits_moment(const velda_moment& m) {
    auto u16 = [](std::int32_t v) { return v >= 0 && v <= 65535; };
    return u16(m.year) && u16(m.month) && u16(m.day) && u16(m.hour) && u16(m.minute) &&
           fits_word(m.offset_hours) && fits_word(m.offset_minutes);
}

std::int32_t forecast(const unsigned char* chart_bytes, const velda_moment& moment,
                      const velda_settings& settings, const std::int16_t* lunar_table,
                      std::int32_t passe, velda_forecast_result& out) {
    Settings s;
    if (!read_settings(settings, s) || !fits_moment(moment)) return VELDA_OUT_OF_RANGE;

    const std::unique_ptr<CallRecords> rec = allocate_records();
    BD_Chin& r = rec->chart;
    std::memcpy(r.b.data(), chart_bytes, kChartSize);
    // What the forecast reads of the birth: the moment's offset and the chart's longitude.
    BD_Ind& b = rec->birth;
    b.offset_hours = moment.offset_hours;
    b.offset_minutes = moment.offset_minutes;
    b.zone_code = get(r, chart::ZoneCode);
    b.lat_degrees = get(r, chart::LatDegrees);
    b.lat_minutes = get(r, chart::LatMinutes);
    b.lat_letter = get(r, chart::LatLetter);
    b.lng_degrees = get(r, chart::LngDegrees);
    b.lng_minutes = get(r, chart::LngMinutes);
    b.Lng_Ext = get(r, chart::LngLetter);
    b.Sexe = get(r, chart::Sexe);

    if (is_no_person(r)) return VELDA_OK;
    if (!chart_date_time_in_range(r) || !chart_record_sound(r)) return map_result(kChartOutOfRange);
    if (!lunar_table) return VELDA_INVALID_ARGUMENT;
    const CivilDateTime when{moment.year, moment.month, moment.day, moment.hour, moment.minute};
    if (!civil_moment_exists(when)) return VELDA_INVALID_ARGUMENT;

    BlocLunaire bl{};
    Calculation calc{s, bl};
    const std::int16_t result =
        forecast_calculation(*rec, when, /*keep_hours=*/true, passe, lunar_table, calc);

    const FreshReport report = fresh_report(r);
    if (report.text.size() >= sizeof out.report.text) return VELDA_INTERNAL_ERROR;
    copy_text(report.text, out.report.text, out.report.length);
    for (int i = 0; i < VELDA_REPORT_KEYS; ++i)
        out.report.values[i] = {static_cast<std::uint32_t>(report.values[i].offset),
                                static_cast<std::uint32_t>(report.values[i].length)};
    out.stored = 1;
    std::memcpy(out.chart, r.b.data(), kChartSize);
    return map_result(result);
}

// What a refused call leaves, set before anything is checked so that every refusal leaves
// it: nothing stored, no trace (the entry point writes none), the question state as given.
void leave_refused(velda_natal_result& out, velda_traces* traces, const velda_birth* birth) {
    out.question = birth ? birth->question : 0;
    out.reply = birth ? birth->reply : 0;
    out.stored = 0;
    std::memset(out.chart, 0, sizeof out.chart);
    if (!traces) return;
    traces->basic_length = 0;
    traces->basic[0] = '\0';
    traces->hour_written = 0;
    traces->hour_length = 0;
    traces->hour[0] = '\0';
}

// A refused forecast: no report, and the chart as it was passed (chart may be out.chart).
void leave_refused(velda_forecast_result& out, const unsigned char* chart) {
    out.stored = 0;
    out.report.length = 0;
    out.report.text[0] = '\0';
    std::memset(out.report.values, 0, sizeof out.report.values);
    if (chart)
        std::memmove(out.chart, chart, kChartSize);
    else
        std::memset(out.chart, 0, sizeof out.chart);
}

// Runs a call; memory running out, or anything else thrown, is VELDA_INTERNAL_ERROR.
template <class Call>
std::int32_t guarded(std::int32_t* code, Call&& call) noexcept {
    std::int32_t c;
    try {
        c = call();
    } catch (...) {
        c = VELDA_INTERNAL_ERROR;
    }
    if (code) *code = c;
    return c;
}

constexpr const char* kReportKeys[VELDA_REPORT_KEYS] = {
    "KB1", "KB2", "KB3", "KB4", "KB5", "KB6", "KB7", "KB8", "KB9", "KB10", "KB11", "KB12",
    "KM1", "KM2", "KM3", "KM4", "KM5", "KM6", "KM7", "KM8", "KM9", "KM10", "KM11", "KM12",
    "KMil", "KMob",
};

}  // namespace
}  // namespace velda

using namespace velda;

extern "C" {

VELDA_PUBLIC void velda_default_settings(velda_settings* s) {
    if (s) *s = velda_settings{};
}

VELDA_PUBLIC void velda_profile_settings(velda_settings* s) {
    if (!s) return;
    *s = velda_settings{};
    s->heure_du_rat = s->niveau = s->lgv = s->methode = 1;
    std::memcpy(s->systeme, "PEKIN", 6);
    s->langue = 1;
}

VELDA_PUBLIC int32_t velda_birth_from_block(velda_birth* birth, const void* block) {
    if (!birth || !block) return VELDA_INVALID_ARGUMENT;
    const auto* p = static_cast<const std::uint8_t*>(block);
    for_each_field(*birth, [&](std::int32_t& v, int offset, bool whole_word) {
        v = whole_word ? get2(p + offset) : p[offset];
    });
    return VELDA_OK;
}

VELDA_PUBLIC int32_t velda_birth_to_block(const velda_birth* birth, void* block) {
    if (!birth || !block) return VELDA_INVALID_ARGUMENT;
    return to_block(*birth, static_cast<std::uint8_t*>(block)) ? VELDA_OK : VELDA_OUT_OF_RANGE;
}

VELDA_PUBLIC int32_t velda_natal(const velda_birth* birth, const velda_settings* settings,
                                 const int16_t* lunar_table, int32_t passe,
                                 velda_natal_result* result, velda_traces* traces) {
    if (!result) return VELDA_INVALID_ARGUMENT;
    leave_refused(*result, traces, birth);
    return guarded(&result->code, [&] {
        if (!birth || !settings) return VELDA_INVALID_ARGUMENT;
        return natal(*birth, *settings, lunar_table, passe, *result, traces);
    });
}

VELDA_PUBLIC int32_t velda_forecast(const unsigned char* chart, const velda_moment* moment,
                                    const velda_settings* settings, const int16_t* lunar_table,
                                    int32_t passe, velda_forecast_result* result) {
    if (!result) return VELDA_INVALID_ARGUMENT;
    leave_refused(*result, chart);
    return guarded(&result->code, [&] {
        if (!chart || !moment || !settings) return VELDA_INVALID_ARGUMENT;
        return forecast(chart, *moment, *settings, lunar_table, passe, *result);
    });
}

VELDA_PUBLIC const char* velda_report_key(int i) {
    return i >= 0 && i < VELDA_REPORT_KEYS ? kReportKeys[i] : nullptr;
}

VELDA_PUBLIC const char* velda_report_section(int i) {
    if (i < 0 || i >= VELDA_REPORT_KEYS) return nullptr;
    return i < 12 ? "Bonnes" : i < 24 ? "Mauvaises" : i == 24 ? "Milieu" : "Mobiles";
}

VELDA_PUBLIC int32_t velda_zone_service(int32_t zone_code) {
    if (!civil::serves(zone_code)) return VELDA_ZONE_UNSERVED;
    return civil::keeps_offset(zone_code) ? VELDA_ZONE_KEEPS_OFFSET : VELDA_ZONE_RULES;
}

VELDA_PUBLIC int32_t velda_zone_code_range(int32_t i, int32_t* lo, int32_t* hi) {
    const auto table = civil::dispatch_table();
    if (i < 0 || static_cast<std::size_t>(i) >= table.size()) return 0;
    const civil::Dispatch& d = table[static_cast<std::size_t>(i)];
    const bool open = d.match == civil::Dispatch::Match::Open;
    if (lo) *lo = open ? d.lo + 1 : d.lo;
    if (hi) *hi = open ? d.hi - 1 : d.hi;
    return 1;
}

VELDA_PUBLIC uint32_t velda_zone_questions(int32_t zone_code) { return civil::questions(zone_code); }

VELDA_PUBLIC int32_t velda_transformed_star(int32_t stem, int32_t transformation) {
    for (const auto& row : velda::kDerivedSources) {
        if (row.stem != stem) continue;
        for (std::size_t i = 0; i < row.source.size(); ++i)
            if (velda::kDerivedStars[i] == transformation) return row.source[i];
    }
    return 0;
}

}  // extern "C"
