#include "interface/configuration.h"
#include "interface/driver_steps.h"
#include "interface/drivers.h"
#include "state/state.h"
#include "records/records.h"

namespace velda {

std::int16_t natal_driver(const CallerData& in) {
    OpenCall call = open_call(in, ReplyRead::WholeWord, StoredChart::Computed);
    if (call.no_person()) return 0;
    const std::int16_t result =
        natal_calculation(*call.rec, call.simulated, in.passe, in.lunar_table, call.process->calc, [] {
            // Read afresh for every chart built; kept when neither language file is there.
            std::int32_t& langue = state().settings.Langue;
            LectureLangue(langue);
            return langue;
        });

    // Stored whatever the result: a stopped calculation is kept as far as it went. The trace
    // of the Chinese hour goes first; the block is written only
    // once the chart is safely stored, so a failed store leaves it as it was.
    call.process->write_trace();
    store_chart(call.chart(), call.chart_file);
    call.blk.set_word(VELDA_BLK_QUESTION, static_cast<std::uint16_t>(call.birth().QQQ));
    call.blk.set_word(VELDA_BLK_REPLY, reply_code(call.birth().RRR));
    return result;
}

}  // namespace velda
