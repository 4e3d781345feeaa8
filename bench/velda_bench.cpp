// Cost of the library's main jobs: a natal chart and a dated forecast through the entry
// points (files included), and the Julian day at the core of the lunar search.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "calendar/julian.h"
#include "civiltime/heure_bas.h"
#include "lunar_table.h"
#include "veldalibd.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
    std::vector<std::uint8_t> block = std::vector<std::uint8_t>(VELDA_BLOCK_MIN_SIZE, 0);
    std::array<std::int16_t, 73> birth_table{}, forecast_table{};
    const char* name = "ZHANG          ";
    const char* first = "WEI            ";
    char east = 'E', north = 'N';

    Fixture() {
        fs::path dir = fs::temp_directory_path() / "velda_bench";
        fs::create_directories(dir);
        fs::current_path(dir);
        std::ifstream tsv(fs::path(VELDA_DATA_DIR) / "lunar-months.tsv");
        const auto rows = velda::tools::parse_lunar_months(tsv);
        if (auto t = velda::tools::lunar_table_for(rows, 1984)) birth_table = *t;
        if (auto t = velda::tools::lunar_table_for(rows, 2024)) forecast_table = *t;
        auto word = [&](int off, int v) {
            block[static_cast<std::size_t>(off)] = static_cast<std::uint8_t>(v & 0xFF);
            block[static_cast<std::size_t>(off) + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        };
        word(VELDA_BLK_DAY, 15);
        word(VELDA_BLK_MONTH, 6);
        word(VELDA_BLK_YEAR, 1984);
        word(VELDA_BLK_OFFSET_HOURS, -8);
        word(VELDA_BLK_HOUR, 10);
        word(VELDA_BLK_MINUTE, 30);
        word(VELDA_BLK_LNG_DEGREES, 116);
        word(VELDA_BLK_LNG_MINUTES, 23);
        word(VELDA_BLK_LAT_DEGREES, 39);
    }
};

void BM_NatalChart(benchmark::State& st) {
    Fixture f;
    for (auto _ : st) {
        std::int32_t r = 0;
        auto blk = f.block;
        benchmark::DoNotOptimize(VorpaneChin_M1B_DLL(blk.data(), f.birth_table.data(), 42, f.name,
                                                     f.first, &f.east, &f.north, 1, &r));
    }
}
BENCHMARK(BM_NatalChart);

void BM_DatedForecast(benchmark::State& st) {
    Fixture f;
    std::int32_t r = 0;
    auto blk = f.block;
    VorpaneChin_M1B_DLL(blk.data(), f.birth_table.data(), 42, f.name, f.first, &f.east, &f.north, 1, &r);
    for (auto _ : st) {
        auto b2 = f.block;
        benchmark::DoNotOptimize(VorpaneChin_M1BPREV2_DLL(b2.data(), f.forecast_table.data(), 42, 15, 2,
                                                          2024, 9, 5, f.name, f.first, &f.east,
                                                          &f.north, 0, 1, &r));
    }
}
BENCHMARK(BM_DatedForecast);

void BM_JourJulien(benchmark::State& st) {
    int day = 1;
    for (auto _ : st) {
        std::int32_t cy, cm;
        velda::CorrigerAnneeMois(cy, cm, 1984, 2);
        long double jd, jd0;
        velda::JourJulien(jd, jd0, 1984, 2, cy, cm, day, 12, 12);
        benchmark::DoNotOptimize(jd);
        day = day % 28 + 1;
    }
}
BENCHMARK(BM_JourJulien);

// The zone offset of one birth, by zone code: the rule sets read their lists written as text on
// every call (code 11 has the longest list, code 1 asks nothing in 1985).
void BM_CalculHeureBas(benchmark::State& st) {
    velda::BD_Ind bi;
    bi.zone_code = static_cast<std::int32_t>(st.range(0));
    bi.Annee = static_cast<std::int32_t>(st.range(1));
    bi.Mois = 7;
    bi.Jour = 1;
    bi.Heure = 12;
    for (auto _ : st) {
        bi.zone_code = static_cast<std::int32_t>(st.range(0));
        benchmark::DoNotOptimize(velda::CalculHeureBas(bi));
    }
}
BENCHMARK(BM_CalculHeureBas)->Args({1, 1985})->Args({11, 1946})->Args({22, 1990})->Args({204, 2020});

}  // namespace

BENCHMARK_MAIN();
