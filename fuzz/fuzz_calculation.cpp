// The natal calculation on records, without the chart file, the profile files or the report:
// the caller's block, the lunar table and any settings go through the zone rules, the Chinese
// hour, the lunar search (with the second pass of method 2) and the construction of the houses
// and stars, then into the values of the report. Nothing may crash, overflow or go out of
// bounds. The settings are those of the input and the Chinese-hour trace is kept in memory:
// the calculation reads and writes no file.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "inputs.h"
#include "interface/calculation.h"
#include "records/records.h"
#include "report/report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velda;
    static const fuzz::WorkFolder folder("calculation");
    fuzz::Inside inside(folder);
    fuzz::Bytes in(data, size);

    std::uint8_t block[VELDA_BLOCK_MIN_SIZE];
    in.copy(block, sizeof block);
    std::int16_t table[VELDA_LUNAR_TABLE_WORDS];
    in.table(table, VELDA_LUNAR_TABLE_WORDS);
    Settings s;
    s.HeureDuRat = in.i32();
    s.Niveau = in.i32();
    s.Lgv = in.i32();
    s.Methode = in.i32();
    s.Langue = in.i32();
    s.Systeme = fuzz::system_name(in.byte());
    derive_meridian(s);
    const std::uint8_t flags = in.byte();
    const auto passe = static_cast<std::int8_t>(in.byte());

    CallerData caller{block, table, 42, {}, {}, 'E', 'N', passe};
    caller.name.assign("ZHANG          ");
    caller.prenom.assign((flags & 1) ? "SIMULATION     " : "WEI            ");
    auto rec = open_records(caller, ReplyRead::WholeWord);
    BD_Chin& r = rec->chart;

    // As the natal call: simulated lunar values, or the pipeline, then the houses and stars.
    // The trace is kept in memory.
    BlocLunaire bl{};
    std::string trace;
    Calculation calc{s, bl, &trace};
    const bool simulated = is_simulation(r);
    if (simulated) take_simulated_values(r, BirthBlock(block), bl);
    natal_calculation(*rec, simulated, passe, table, calc, [&] { return s.Langue; });

    static volatile std::size_t sink;
    const ReportValues values = report_values(r);
    std::size_t chars = trace.size();
    for (int i = 0; i < 26; ++i) chars += values[i].size();
    sink = chars;
    return 0;
}
