#include "construction/placer_maisons.h"
#include "interface/configuration.h"
#include "interface/drivers.h"
#include "interface/pipeline.h"
#include "interface/state.h"
#include "records/records.h"

namespace velda {

namespace {

std::uint16_t reply_code(char letter) {
    return letter == 'O' ? 1 : letter == 'N' ? 2 : 0;
}

// Simulation: the host supplies the lunar values instead of having them computed.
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

}  // namespace

std::int16_t natal_driver(const CallerData& in) {
    LecturIniKos();
    state().simulation = false;
    const std::string chart_file = person_file_name(in.person, ".LYS");

    auto rec = allocate_records();
    fill_records(*rec, in);
    BD_Chin& r = rec->chart;
    BD_Ind& b = rec->birth;
    BirthBlock blk(in.block);

    // Question state: the byte of the question, the whole word of the reply.
    b.QQQ = blk.low_byte(VELDA_BLK_QUESTION);
    const std::int16_t reply = blk.word(VELDA_BLK_REPLY);
    b.RRR = reply == 1 ? 'O' : reply == 2 ? 'N' : ' ';

    if (is_simulation(r)) take_simulated_values(r, blk);

    bool ok = true;
    std::int16_t result = 0;
    if (is_no_person(r)) return 0;

    if (!state().simulation)
        result = CalculChinois(b, r, in.passe, /*natal=*/true, ok, in.lunar_table);

    if (result == 0 && ok) PlacerMaisons(r);

    // Stored whatever the result: a stopped calculation is kept as far as it went. The block
    // is written only once the chart is safely stored, so a failed store leaves it as it was.
    store_chart(r, chart_file);
    blk.set_word(VELDA_BLK_QUESTION, static_cast<std::uint16_t>(b.QQQ));
    blk.set_word(VELDA_BLK_REPLY, reply_code(b.RRR));

    return static_cast<std::int16_t>(result < 0 ? -result : result);
}

}  // namespace velda
