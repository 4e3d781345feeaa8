// Any bytes as a stored chart file: a forecast reads it as a chart of the known layout and must
// neither crash nor write outside the record, whatever the fields hold.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "veldalibd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> chart(VELDA_CHART_RECORD_SIZE, 0);
    std::memcpy(chart.data(), data, size < chart.size() ? size : chart.size());
    chart[5] = 'Z';  // a person, so that the forecast runs
    if (std::FILE* f = std::fopen("42.LYS", "wb")) {
        std::fwrite(chart.data(), 1, chart.size(), f);
        std::fclose(f);
    }
    std::vector<std::uint8_t> block(VELDA_BLOCK_MIN_SIZE, 0);
    std::int16_t table[VELDA_LUNAR_TABLE_WORDS] = {};
    if (size > VELDA_CHART_RECORD_SIZE)
        std::memcpy(block.data(), data + VELDA_CHART_RECORD_SIZE,
                    size - VELDA_CHART_RECORD_SIZE < block.size() ? size - VELDA_CHART_RECORD_SIZE : block.size());
    std::int32_t r = 0;
    VorpaneChin_M1BPREV2_DLL(block.data(), table, 42, 15, 2, 2024, 9, 5, "ZHANG          ",
                             "WEI            ", "E", "N", 0, 1, &r);
    return 0;
}
