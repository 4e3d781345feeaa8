#include "interface/driver_steps.h"

#include "interface/configuration.h"
#include "state/state.h"

namespace velda {

OpenCall open_call(const CallerData& in, ReplyRead reply, StoredChart chart) {
    LecturIniKos();
    state().simulation = false;
    OpenCall call{allocate_records(), BirthBlock(in.block), person_file_name(in.person, ".LYS")};
    fill_records(*call.rec, in);
    BD_Chin& r = call.rec->chart;
    BD_Ind& b = call.rec->birth;

    b.QQQ = call.blk.low_byte(VELDA_BLK_QUESTION);
    const int code = reply == ReplyRead::WholeWord ? call.blk.word(VELDA_BLK_REPLY)
                                                   : call.blk.low_byte(VELDA_BLK_REPLY);
    b.RRR = reply_letter(code, ' ');

    if (chart == StoredChart::Loaded) load_chart(r, call.chart_file);
    if (is_simulation(r)) take_simulated_values(r, call.blk);
    return call;
}

void take_simulated_values(BD_Chin& r, const BirthBlock& blk) {
    state().simulation = true;
    const std::uint8_t hour = blk.low_byte(VELDA_BLK_SIM_CHINESE_HOUR);
    if (hour >= 1 && hour <= 12) put(r, chart::ChineseHour, hour);
    put(r, chart::LunarDay, blk.low_byte(VELDA_BLK_SIM_LUNAR_DAY));
    const std::uint8_t month = blk.low_byte(VELDA_BLK_SIM_LUNAR_MONTH);
    if (month >= 1 && month <= 12) put(r, chart::LunarMonth, month);
    BlocLunaire& bl = state().bloc_lunaire;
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

}  // namespace velda
