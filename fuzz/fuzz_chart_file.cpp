// The whole forecast call on any stored chart: the bytes of "42.LYS", the caller's block, the
// year's lunar table, the forecast date and the THM.INI settings all come from the input. The
// call must neither crash, nor overflow, nor touch memory it does not own, whatever the fields
// hold. The seeds are real charts written by the natal call, with real lunar tables.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_support.h"
#include "inputs.h"
#include "state/state.h"
#include "veldalibd.h"

namespace {

void write_file(const char* name, const void* bytes, std::size_t size) {
    if (std::FILE* f = std::fopen(name, "wb")) {
        std::fwrite(bytes, 1, size, f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velda::fuzz::WorkFolder folder("chart_file");
    velda::fuzz::Inside inside(folder);
    velda::fuzz::Bytes in(data, size);
    // Every run as the first call of a freshly loaded library, so that a finding reproduces
    // from its input alone (without THM.INI the settings are then the load-time zeros).
    velda::reset_process_state();

    std::vector<std::uint8_t> chart(VELDA_CHART_RECORD_SIZE);
    in.copy(chart.data(), chart.size());
    std::vector<std::uint8_t> block(VELDA_BLOCK_MIN_SIZE);
    in.copy(block.data(), block.size());
    std::int16_t table[VELDA_LUNAR_TABLE_WORDS];
    in.table(table, VELDA_LUNAR_TABLE_WORDS);
    const std::uint16_t day = in.u16(), month = in.u16(), year = in.u16(), hour = in.u16(),
                        minute = in.u16();
    const std::uint8_t settings = in.byte();
    const auto passe = static_cast<std::int8_t>(in.byte());

    write_file("42.LYS", chart.data(), chart.size());
    if (velda::fuzz::settings_file_present(settings)) {
        const std::string ini = velda::fuzz::settings_file(settings);
        write_file("THM.INI", ini.data(), ini.size());
    } else {
        std::remove("THM.INI");
    }

    std::int32_t r = -1;
    const std::int16_t code =
        VorpaneChin_M1BPREV2_DLL(block.data(), table, 42, day, month, year, hour, minute,
                                 "ZHANG          ", "WEI            ", "E", "N", 0, passe, &r);
    if (code != r) __builtin_trap();  // the result and the stored code always agree
    return 0;
}
