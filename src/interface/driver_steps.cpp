#include "interface/driver_steps.h"

#include "calendar/chinese_hour.h"
#include "interface/configuration.h"
#include "platform/platform.h"
#include "state/state.h"

namespace velda {

OpenCall open_call(const CallerData& in, ReplyRead reply, StoredChart chart) {
    LecturIniKos();
    state().simulation = false;
    OpenCall call{open_records(in, reply), BirthBlock(in.block), person_file_name(in.person, ".LYS")};
    BD_Chin& r = call.rec->chart;
    if (chart == StoredChart::Loaded) load_chart(r, call.chart_file);
    if (is_simulation(r)) {
        state().simulation = call.simulated = true;
        take_simulated_values(r, call.blk, state().bloc_lunaire);
    }
    return call;
}

ProcessCalculation::ProcessCalculation()
    : calc{state().settings, state().bloc_lunaire, &hour_trace} {}

void ProcessCalculation::write_trace() const {
    if (calc.hour_traced) platform::write_in_place(std::string(kChineseHourTrace), hour_trace);
}

}  // namespace velda
