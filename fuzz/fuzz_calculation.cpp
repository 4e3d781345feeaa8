// The natal calculation on records, without the chart file, the profile files or the report:
// the caller's block, the lunar table and any settings go through the zone rules, the Chinese
// hour, the lunar search (with the second pass of method 2) and the construction of the houses
// and stars, then into the values of the report. Nothing may crash, overflow or go out of
// bounds. The working folder holds no profile file, so the settings stay those of the input;
// the Chinese-hour trace is held back and dropped, so no file is written.
#include <cstdint>
#include <string>

#include "construction/placer_maisons.h"
#include "fuzz_support.h"
#include "inputs.h"
#include "interface/driver_steps.h"
#include "interface/pipeline.h"
#include "platform/platform.h"
#include "records/records.h"
#include "report/report.h"
#include "state/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velda;
    static const fuzz::WorkFolder folder("calculation");
    fuzz::Inside inside(folder);
    fuzz::Bytes in(data, size);
    reset_process_state();  // a finding reproduces from its input alone

    std::uint8_t block[VELDA_BLOCK_MIN_SIZE];
    in.copy(block, sizeof block);
    std::int16_t table[VELDA_LUNAR_TABLE_WORDS];
    in.table(table, VELDA_LUNAR_TABLE_WORDS);
    Settings& s = state().settings;
    s.HeureDuRat = in.i32();
    s.Niveau = in.i32();
    s.Lgv = in.i32();
    s.Methode = in.i32();
    const std::int32_t langue = in.i32();
    s.Systeme = fuzz::system_name(in.byte());
    const std::uint8_t flags = in.byte();
    const auto passe = static_cast<std::int8_t>(in.byte());

    CallerData caller{block, table, 42, {}, {}, 'E', 'N', passe};
    caller.name.assign("ZHANG          ");
    caller.prenom.assign((flags & 1) ? "SIMULATION     " : "WEI            ");
    auto rec = allocate_records();
    fill_records(*rec, caller);
    BD_Chin& r = rec->chart;
    BD_Ind& b = rec->birth;
    const BirthBlock blk(block);
    b.QQQ = blk.low_byte(VELDA_BLK_QUESTION);
    const std::int16_t reply = blk.word(VELDA_BLK_REPLY);
    b.RRR = reply == 1 ? 'O' : reply == 2 ? 'N' : ' ';

    // As the natal call: simulated lunar values, or the pipeline, then the houses and stars.
    // The trace is kept in memory and never written.
    const platform::TextFilesOnce traces;
    bool ok = true;
    std::int16_t result = 0;
    if (is_simulation(r))
        take_simulated_values(r, blk);
    else
        result = CalculChinois(b, r, passe, /*natal=*/true, ok, table);
    if (result == 0 && ok) PlacerMaisons(r, langue);

    static volatile std::size_t sink;
    const ReportValues values = report_values(r);
    std::size_t chars = 0;
    for (int i = 0; i < 26; ++i) chars += values[i].size();
    sink = chars;
    return 0;
}
