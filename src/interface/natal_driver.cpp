#include "construction/placer_maisons.h"
#include "interface/configuration.h"
#include "interface/driver_steps.h"
#include "interface/drivers.h"
#include "interface/pipeline.h"
#include "state/state.h"
#include "platform/platform.h"
#include "records/records.h"

namespace velda {

std::int16_t natal_driver(const CallerData& in) {
    const SettingsReadOnce settings_read_once;
    platform::TextFilesOnce traces;
    OpenCall call = open_call(in, ReplyRead::WholeWord, StoredChart::Computed);
    BD_Chin& r = call.rec->chart;
    BD_Ind& b = call.rec->birth;
    BirthBlock& blk = call.blk;
    const std::string& chart_file = call.chart_file;

    bool ok = true;
    std::int16_t result = 0;
    if (is_no_person(r)) return 0;

    if (!state().simulation)
        result = CalculChinois(b, r, in.passe, /*natal=*/true, ok, in.lunar_table);

    if (result == 0 && ok) {
        // Read afresh for every chart built; kept when neither language file is there.
        std::int32_t& langue = state().settings.Langue;
        LectureLangue(langue);
        PlacerMaisons(r, langue);
    }

    // Stored whatever the result: a stopped calculation is kept as far as it went. The trace
    // of the Chinese hour goes first, with the last of its runs; the block is written only
    // once the chart is safely stored, so a failed store leaves it as it was.
    traces.write();
    store_chart(r, chart_file);
    blk.set_word(VELDA_BLK_QUESTION, static_cast<std::uint16_t>(b.QQQ));
    blk.set_word(VELDA_BLK_REPLY, reply_code(b.RRR));

    return static_cast<std::int16_t>(result < 0 ? -result : result);
}

}  // namespace velda
