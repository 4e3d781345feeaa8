#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "calendar/date_move.h"
#include "interface/configuration.h"
#include "interface/driver_steps.h"
#include "interface/drivers.h"
#include "interface/forecast_update.h"
#include "interface/pipeline.h"
#include "state/state.h"
#include "platform/platform.h"
#include "records/records.h"
#include "report/report.h"

namespace velda {

namespace {

// The hours of a natal run, which the given-date driver keeps through the forecast.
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


std::uint16_t low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }


// Block words handed back to the host, in offset order.
struct WriteBack {
    std::array<std::pair<int, std::uint16_t>, 13> words;
};

// The natal values a host may keep and pass back in a later simulation call, and its own
// question state.
WriteBack natal_write_back(const BD_Chin& r, const BD_Ind& b) {
    return {{{
        {VELDA_BLK_QUESTION, low16(b.QQQ)},
        {VELDA_BLK_REPLY, reply_code(b.RRR)},
        {VELDA_BLK_OFFSET_HOURS, low16(get(r, chart::OffsetHours))},
        {VELDA_BLK_OFFSET_MINUTES, low16(get(r, chart::OffsetMinutes))},
        {VELDA_BLK_SIM_YEAR, low16(get(r, chart::Annee))},
        {VELDA_BLK_SIM_LUNAR_MONTH, get(r, chart::LunarMonth)},
        {VELDA_BLK_SIM_LUNAR_DAY, low16(get(r, chart::LunarDay))},
        {VELDA_BLK_SIM_CHINESE_HOUR, get(r, chart::ChineseHour)},
        {VELDA_BLK_SIM_W1, get(r, chart::natal.branch())},
        {VELDA_BLK_SIM_W2, get(r, chart::natal.stem())},
        {VELDA_BLK_SIM_W3, get(r, chart::natal.element())},
        {VELDA_BLK_SIM_W4, get(r, chart::natal.cycle30_minus1())},
        {VELDA_BLK_SIM_W5, get(r, chart::natal.polarity())},
    }}};
}

// Runs the pipeline on the forecast date and keeps its values in the forecast date block,
// leaving the natal values of the chart as they were.
std::int16_t forecast_run(BD_Chin& r, BD_Ind& b, const CallerData& in, const CivilDateTime& when,
                          bool& ok) {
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

    const std::int16_t result = CalculChinois(b, r, in.passe, /*natal=*/false, ok, in.lunar_table);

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

std::int16_t forecast_driver(const CallerData& in, bool report,
                             const std::optional<CivilDateTime>& given) {
    const SettingsReadOnce settings_read_once;
    platform::TextFilesOnce traces;
    OpenCall call = open_call(in, ReplyRead::LowByte, StoredChart::Loaded);
    BD_Chin& r = call.rec->chart;
    BD_Ind& b = call.rec->birth;
    BirthBlock& blk = call.blk;
    const std::string& chart_file = call.chart_file;

    bool ok = true;
    if (is_no_person(r)) return 0;
    if (!chart_date_time_in_range(r)) return kChartOutOfRange;

    const CivilDateTime when = given ? *given : platform::local_now();
    const ChartHours hours = save_hours(r);
    const std::int16_t result = forecast_run(r, b, in, when, ok);
    if (given) restore_hours(r, hours);

    const WriteBack back = natal_write_back(r, b);

    bool update_ok = false;
    PlacerEtoilesMobiles(r, update_ok);
    if (given) restore_hours(r, hours);

    // Everything that can fail comes before the chart is stored: the report is read and
    // built first, and the block is written only once the chart is safely stored, so a
    // failure leaves the chart, the block and the report as they were. After the store only
    // the report's write remains; its outcome, as that of every report write, is ignored,
    // and a report it could not replace stays whole.
    std::optional<PreparedReport> prepared;
    if (report) prepared.emplace(prepare_report(r, person_file_name(in.person, ".III")));
    traces.write();
    store_chart(r, chart_file, platform::Target::examined);
    for (const auto& [offset, value] : back.words) blk.set_word(offset, value);
    if (prepared) (void)prepared->write();
    return result;
}

}  // namespace

std::int16_t forecast_today_driver(const CallerData& in, bool report) {
    return forecast_driver(in, report, std::nullopt);
}

std::int16_t forecast_date_driver(const CallerData& in, bool report, const CivilDateTime& when) {
    return forecast_driver(in, report, when);
}

}  // namespace velda
