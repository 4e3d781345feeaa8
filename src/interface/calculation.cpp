#include "interface/calculation.h"

#include <array>
#include <cstring>

#include "calendar/date_move.h"
#include "interface/forecast_update.h"

namespace velda {

std::string natal_trace_text(char lng_letter, char lat_letter) {
    return std::string("Longitude Est/Ouest = ") + lng_letter + " Latitude Nord/Sud = " + lat_letter +
           "\r\n";
}

std::unique_ptr<CallRecords> open_records(const CallerData& in, ReplyRead reply) {
    std::unique_ptr<CallRecords> rec = allocate_records();
    fill_records(*rec, in);
    const BirthBlock blk(in.block);
    BD_Ind& b = rec->birth;
    b.QQQ = blk.low_byte(VELDA_BLK_QUESTION);
    const int code = reply == ReplyRead::WholeWord ? blk.word(VELDA_BLK_REPLY)
                                                   : blk.low_byte(VELDA_BLK_REPLY);
    b.RRR = reply_letter(code, ' ');
    return rec;
}

void take_simulated_values(BD_Chin& r, const BirthBlock& blk, BlocLunaire& bl) {
    const std::uint8_t hour = blk.low_byte(VELDA_BLK_SIM_CHINESE_HOUR);
    if (hour >= 1 && hour <= 12) put(r, chart::ChineseHour, hour);
    put(r, chart::LunarDay, blk.low_byte(VELDA_BLK_SIM_LUNAR_DAY));
    const std::uint8_t month = blk.low_byte(VELDA_BLK_SIM_LUNAR_MONTH);
    if (month >= 1 && month <= 12) put(r, chart::LunarMonth, month);
    put4(bl.b.data() + lunar::W0.off, blk.word(VELDA_BLK_SIM_YEAR));
    bl.b[lunar::W1.off] = blk.low_byte(VELDA_BLK_SIM_W1);
    bl.b[lunar::W2.off] = blk.low_byte(VELDA_BLK_SIM_W2);
    bl.b[lunar::W3.off] = blk.low_byte(VELDA_BLK_SIM_W3);
    bl.b[lunar::W4.off] = blk.low_byte(VELDA_BLK_SIM_W4);
    bl.b[lunar::W5.off] = blk.low_byte(VELDA_BLK_SIM_W5);
}

bool chart_date_time_in_range(const BD_Chin& r) {
    auto word = [](std::int32_t v) { return v >= -32768 && v <= 32767; };
    auto byte = [](std::int32_t v) { return v >= 0 && v <= 255; };
    return word(get(r, chart::Annee)) && word(get(r, chart::Mois)) && word(get(r, chart::Jour)) &&
           byte(get(r, chart::Heure)) && byte(get(r, chart::Minute));
}

bool civil_moment_exists(const CivilDateTime& t) {
    constexpr std::int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.month < 1 || t.month > 12 || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59)
        return false;
    const std::int32_t days = kDays[t.month - 1] + (t.month == 2 && EstBissextile(t.year));
    return t.day >= 1 && t.day <= days;
}

bool civil_birth_exists(const BirthBlock& blk) {
    return civil_moment_exists({blk.word(VELDA_BLK_YEAR), blk.word(VELDA_BLK_MONTH),
                                blk.word(VELDA_BLK_DAY), blk.low_byte(VELDA_BLK_HOUR),
                                blk.low_byte(VELDA_BLK_MINUTE)});
}

namespace {
bool line_break_in(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }
}  // namespace

bool breaks_report_line(const PStr<15>& text) {
    return line_break_in(std::string_view(text.ch.data(), text.len));
}

bool chart_record_sound(const BD_Chin& r) {
    const auto text_fits = [&](Str f) { return r.b[f.off] <= f.cap; };
    return text_fits(chart::Nom) && text_fits(chart::Prenom) &&
           civil_moment_exists({get(r, chart::Annee), get(r, chart::Mois), get(r, chart::Jour),
                                get(r, chart::Heure), get(r, chart::Minute)}) &&
           !line_break_in(get_str(r, chart::Nom)) && !line_break_in(get_str(r, chart::Prenom));
}

namespace {

// The ranges of the simulated values a chart can hold; the element and the cycle of thirty
// are taken only when in range, as the pipeline takes them.
struct SimulatedRange {
    int offset, lo, hi;
};
constexpr SimulatedRange kSimulatedRanges[] = {
    {VELDA_BLK_SIM_CHINESE_HOUR, 1, 12},
    {VELDA_BLK_SIM_LUNAR_MONTH, 1, 12},
    {VELDA_BLK_SIM_LUNAR_DAY, 1, 30},
    {VELDA_BLK_SIM_W1, 1, 12},  // branch
    {VELDA_BLK_SIM_W2, 1, 10},  // stem
    {VELDA_BLK_SIM_W5, 1, 2},   // polarity
};

bool simulated_values_possible(const BirthBlock& blk) {
    for (const SimulatedRange& r : kSimulatedRanges) {
        const int v = blk.low_byte(r.offset);
        if (v < r.lo || v > r.hi) return false;
    }
    return true;
}

}  // namespace

std::int16_t natal_refusal(const CallerData& in) {
    if (in.name.ch[0] == ' ') return 0;
    if (breaks_report_line(in.name) || breaks_report_line(in.prenom)) return kChartOutOfRange;
    const BirthBlock blk(in.block);
    if (!civil_birth_exists(blk)) return kInvalidArgument;
    if (starts_simulation(in.prenom) && !simulated_values_possible(blk)) return kInvalidArgument;
    return 0;
}

namespace {

// The hours of a natal run, which the dated forecast keeps through the forecast.
struct ChartHours {
    std::int32_t HGMT, MHGMT, HSL, MHSL;
};

ChartHours save_hours(const BD_Chin& r) {
    return {get(r, chart::HGMT), get(r, chart::MHGMT), get(r, chart::HSL), get(r, chart::MHSL)};
}

void restore_hours(BD_Chin& r, const ChartHours& h) {
    put(r, chart::HGMT, h.HGMT);
    put(r, chart::MHGMT, h.MHGMT);
    put(r, chart::HSL, h.HSL);
    put(r, chart::MHSL, h.MHSL);
}

// Runs the pipeline on the forecast date and keeps its values in the forecast date block,
// leaving the natal values of the chart as they were.
std::int16_t forecast_run(BD_Chin& r, BD_Ind& b, const CivilDateTime& when, std::int32_t passe,
                          const std::int16_t* lunar_table, Calculation& calc, bool& ok) {
    std::array<std::uint8_t, kDateBlockSize> natal_block;
    std::memcpy(natal_block.data(), r.b.data() + chart::kNatalBlock, kDateBlockSize);
    const std::int32_t lunar_day = get(r, chart::LunarDay);
    const std::uint8_t lunar_month = get(r, chart::LunarMonth),
                       chinese_hour = get(r, chart::ChineseHour);
    const std::int32_t zone = b.zone_code;

    // A forecast is for its own moment: nothing of the run may read the time of birth.
    const DateMove chart_at(r, when);
    const DateMove birth_at(b, when);
    const CivilDateTime& birth = chart_at.saved();
    b.zone_code = -1;  // no zone rules: the caller's offset stays in force

    const std::int16_t result = CalculChinois(b, r, passe, /*natal=*/false, ok, lunar_table, calc);

    std::memcpy(r.b.data() + chart::kForecastBlock, r.b.data() + chart::kNatalBlock, kDateBlockSize);
    std::memcpy(r.b.data() + chart::kNatalBlock, natal_block.data(), kDateBlockSize);

    using chart::forecast;
    put(r, forecast.year(), when.year);
    put(r, forecast.month(), when.month);
    put(r, forecast.day(), when.day);
    put(r, forecast.hour(), when.hour);
    put(r, forecast.minute(), when.minute);
    put(r, forecast.lunar_month(), ok ? get(r, chart::LunarMonth) : std::uint8_t{0});
    put(r, forecast.lunar_day(), ok ? get(r, chart::LunarDay) : 0);
    put(r, forecast.chinese_hour(), ok ? get(r, chart::ChineseHour) : std::uint8_t{0});

    using chart::natal;
    put(r, natal.day(), birth.day);
    put(r, natal.month(), birth.month);
    put(r, natal.year(), birth.year);
    put(r, natal.chinese_hour(), chinese_hour);
    put(r, natal.lunar_day(), lunar_day);
    put(r, natal.lunar_month(), lunar_month);

    put(r, chart::ChineseHour, chinese_hour);
    put(r, chart::LunarDay, lunar_day);
    put(r, chart::LunarMonth, lunar_month);
    b.zone_code = zone;
    return result;
}

}  // namespace

std::int16_t forecast_calculation(CallRecords& rec, const CivilDateTime& when, bool keep_hours,
                                  std::int32_t passe, const std::int16_t* lunar_table,
                                  Calculation& calc) {
    BD_Chin& r = rec.chart;
    bool ok = true;
    const ChartHours hours = save_hours(r);
    const std::int16_t result = forecast_run(r, rec.birth, when, passe, lunar_table, calc, ok);
    if (keep_hours) restore_hours(r, hours);
    bool update_ok = false;
    PlacerEtoilesMobiles(r, calc.bloc_lunaire, update_ok);
    return result;
}

}  // namespace velda
