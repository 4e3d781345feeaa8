#include <array>
#include <optional>
#include <string>

#include "interface/driver_steps.h"
#include "interface/drivers.h"
#include "platform/platform.h"
#include "records/records.h"
#include "report/report.h"

namespace velda {

namespace {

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

std::int16_t forecast_driver(const CallerData& in, bool report,
                             const std::optional<CivilDateTime>& given) {
    OpenCall call = open_call(in, ReplyRead::LowByte, StoredChart::Loaded);
    if (call.no_person()) return 0;
    BD_Chin& r = call.chart();
    if (!chart_date_time_in_range(r) || !chart_record_sound(r)) return kChartOutOfRange;
    if (given && !civil_moment_exists(*given)) return kInvalidArgument;

    const CivilDateTime when = given ? *given : platform::local_now();
    const std::int16_t result = forecast_calculation(*call.rec, when, given.has_value(), in.passe,
                                                     in.lunar_table, call.process->calc);
    const WriteBack back = natal_write_back(r, call.birth());

    // Everything that can fail comes before the chart is stored: the report is read and
    // built first, and the block is written only once the chart is safely stored, so a
    // failure leaves the chart, the block and the report as they were. After the store only
    // the report's write remains; its outcome, as that of every report write, is ignored,
    // and a report it could not replace stays whole.
    std::optional<PreparedReport> prepared;
    if (report) prepared.emplace(prepare_report(r, person_file_name(in.person, ".III")));
    call.process->write_trace();
    store_chart(r, call.chart_file, platform::Target::examined);
    for (const auto& [offset, value] : back.words) call.blk.set_word(offset, value);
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
