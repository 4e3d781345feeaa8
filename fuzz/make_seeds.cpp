// Writes the seed corpora of the fuzz targets: real charts made by the natal call for a range
// of births and settings, with the real lunar tables of data/lunar-months.tsv.
//
//   velda_fuzz_seeds OUT_FOLDER     -> OUT_FOLDER/{chart_file,calculation,profile}/seed-*
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host_support.h"
#include "inputs.h"
#include "lunar_table.h"
#include "records/chart_record.h"
#include "veldalibd.h"

namespace {

namespace fs = std::filesystem;

struct Birth {
    int year, month, day, hour, minute, offset_h, offset_m;
    int lng_d, lng_m;
    char lng;
    int lat_d, lat_m;
    char lat;
    int sex, zone;
};

// Ordinary births, births near midnight at the reference meridian (both ways), a January
// birth before the new year, the ends of the accepted years, both hemispheres.
constexpr Birth kBirths[] = {
    {1984, 6, 15, 10, 30, -8, 0, 116, 23, 'E', 39, 54, 'N', 0, 0},
    {1984, 6, 15, 0, 10, -8, 0, 116, 23, 'E', 39, 54, 'N', 1, 0},
    {1990, 1, 20, 23, 50, -8, 0, 121, 28, 'E', 31, 13, 'N', 0, 0},
    {1950, 3, 3, 20, 0, 0, 0, 2, 20, 'E', 48, 51, 'N', 1, 0},
    {2001, 12, 31, 23, 59, 5, 0, 74, 0, 'O', 40, 43, 'N', 1, 0},
    {1900, 7, 7, 6, 6, -1, 0, 13, 24, 'E', 52, 31, 'N', 0, 0},
    {2029, 5, 5, 18, 45, -9, 0, 139, 41, 'E', 35, 41, 'N', 0, 0},
    {1966, 2, 10, 1, 0, -7, 0, 105, 50, 'E', 21, 1, 'N', 1, 0},
    {1935, 10, 1, 14, 20, 3, 0, 58, 20, 'O', 34, 36, 'S', 0, 0},
    {1999, 8, 11, 11, 11, -2, -30, 30, 31, 'E', 59, 56, 'N', 1, 0},
    {1610, 5, 5, 12, 0, -8, 0, 116, 23, 'E', 39, 54, 'N', 0, 0},
    {1975, 4, 4, 23, 30, -1, 0, 2, 20, 'E', 48, 51, 'N', 0, 1},
};

struct Forecast {
    int year, month, day, hour, minute;
};
constexpr Forecast kForecasts[] = {{2024, 2, 15, 9, 5}, {2024, 11, 30, 23, 40}, {2025, 1, 28, 0, 5}};

using velda::host::put_word;

velda::host::Block block_of(const Birth& b) {
    return velda::host::block_of({.day = b.day, .month = b.month, .year = b.year, .sex = b.sex,
                                  .offset_hours = b.offset_h, .offset_minutes = b.offset_m, .zone = b.zone,
                                  .hour = b.hour, .minute = b.minute, .lat_degrees = b.lat_d,
                                  .lat_minutes = b.lat_m, .lng_degrees = b.lng_d, .lng_minutes = b.lng_m});
}

void append(std::vector<std::uint8_t>& out, const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
void append16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void append32(std::vector<std::uint8_t>& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
}

void write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

void write_text(const fs::path& p, const std::string& text) {
    write(p, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velda_fuzz_seeds OUT_FOLDER\n";
        return 2;
    }
    const fs::path out = fs::absolute(argv[1]);
    for (const char* d : {"chart_file", "calculation", "profile", "memory"}) fs::create_directories(out / d);
    std::ifstream tsv(fs::path(VELDA_DATA_DIR) / "lunar-months.tsv");
    const auto rows = velda::tools::parse_lunar_months(tsv);
    if (rows.empty()) {
        std::cerr << "velda_fuzz_seeds: no calendar data\n";
        return 1;
    }

    const fs::path work = fs::temp_directory_path() / ("velda_fuzz_seeds_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::current_path(work);
    write_text("TMP.INI", "[ANALYSES]\r\nLangue=33\r\n");

    int charts = 0, calculations = 0;
    std::size_t f = 0;
    for (const Birth& b : kBirths) {
        for (std::uint8_t settings : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3},
                                      std::uint8_t{2 | 4}, std::uint8_t{3 | 16}, std::uint8_t{1 | 8}}) {
            write_text("THM.INI", velda::fuzz::settings_file(settings));
            velda::host::Block blk = block_of(b);
            int passe = 1;
            auto table = velda::tools::lunar_table_for(rows, b.year);
            std::array<std::int16_t, 73> none{};
            std::int32_t r = -1;
            const char* name = "ZHANG          ";
            const char* first = "WEI            ";
            auto natal = [&](const std::array<std::int16_t, 73>& t, int p) {
                auto in = blk;
                VorpaneChin_M1B_DLL(in.data(), t.data(), 42, name, first, &b.lng, &b.lat, p, &r);
            };
            natal(table ? *table : none, passe);
            if (r == VELDA_LUNAR_NOT_FOUND && b.month <= 2) {
                if (auto prev = velda::tools::lunar_table_for(rows, b.year - 1)) {
                    table = prev;
                    passe = 2;
                    natal(*table, passe);
                }
            }
            std::ifstream lys("42.LYS", std::ios::binary);
            std::vector<std::uint8_t> chart(VELDA_CHART_RECORD_SIZE);
            if (!lys.read(reinterpret_cast<char*>(chart.data()), static_cast<std::streamsize>(chart.size()))) {
                std::cerr << "velda_fuzz_seeds: the natal call wrote no chart (" << r << ")\n";
                return 1;
            }

            // The calculation: the same birth and settings as numbers.
            std::vector<std::uint8_t> calc;
            append(calc, blk.data(), blk.size());
            const auto& t = table ? *table : none;
            for (std::int16_t w : t) append16(calc, w);
            append32(calc, (settings & 4) ? 2 : 1);
            append32(calc, (settings & 8) ? 913 : 1);
            append32(calc, 1);
            append32(calc, settings & 3);
            append32(calc, (calculations % 2) ? 1 : 33);
            calc.push_back((settings & 16) ? 1 : 0);
            calc.push_back(0);
            calc.push_back(static_cast<std::uint8_t>(passe));
            if (calc.size() != velda::fuzz::kCalculationInputSize) return 1;
            write(out / "calculation" / ("seed-" + std::to_string(calculations++)), calc);

            // The forecast of that chart for a date of a year the table list holds.
            const Forecast& fc = kForecasts[f++ % std::size(kForecasts)];
            auto ftable = velda::tools::lunar_table_for(rows, fc.month <= 1 ? fc.year - 1 : fc.year);
            std::vector<std::uint8_t> seed;
            append(seed, chart.data(), chart.size());
            append(seed, blk.data(), blk.size());
            for (std::int16_t w : (ftable ? *ftable : none)) append16(seed, w);
            for (int v : {fc.day, fc.month, fc.year, fc.hour, fc.minute}) append16(seed, v);
            seed.push_back(settings);
            seed.push_back(fc.month <= 1 ? 2 : 1);
            if (seed.size() != velda::fuzz::kChartFileInputSize) return 1;
            write(out / "chart_file" / ("seed-" + std::to_string(charts)), seed);

            // The in-memory calls: the same birth, texts, settings and moment, and the chart.
            std::vector<std::uint8_t> mem;
            append(mem, blk.data(), blk.size());
            for (std::int16_t w : t) append16(mem, w);
            for (std::int16_t w : (ftable ? *ftable : none)) append16(mem, w);
            append(mem, reinterpret_cast<const std::uint8_t*>(name), 15);
            append(mem, reinterpret_cast<const std::uint8_t*>(first), 15);
            mem.push_back(static_cast<std::uint8_t>(b.lng));
            mem.push_back(static_cast<std::uint8_t>(b.lat));
            mem.push_back(settings);
            mem.push_back(33);
            mem.push_back(static_cast<std::uint8_t>(passe));
            for (int v : {fc.day, fc.month, fc.year, fc.hour, fc.minute}) append16(mem, v);
            append(mem, chart.data(), chart.size());
            if (mem.size() != velda::fuzz::kMemoryInputSize) return 1;
            write(out / "memory" / ("seed-" + std::to_string(charts++)), mem);
        }
    }

    // Stored charts whose date and time fields hold what no natal call writes, under method 2
    // so that the second pass is reached: the forecast must refuse them without any overflow.
    {
        std::ifstream first(out / "chart_file" / "seed-1", std::ios::binary);
        std::vector<std::uint8_t> base((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
        constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
        const struct {
            velda::I32 field;
            std::int32_t value;
        } extremes[] = {
            {velda::chart::Heure, hi},  {velda::chart::Heure, lo},  {velda::chart::Heure, 256},
            {velda::chart::Minute, hi}, {velda::chart::Minute, lo}, {velda::chart::Minute, -1},
            {velda::chart::Annee, hi},  {velda::chart::Mois, lo},   {velda::chart::Jour, hi},
        };
        for (const auto& e : extremes) {
            std::vector<std::uint8_t> seed = base;
            if (seed.size() != velda::fuzz::kChartFileInputSize) return 1;
            for (int i = 0; i < 4; ++i)
                seed[e.field.off + static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>((static_cast<std::uint32_t>(e.value) >> (8 * i)) & 0xFF);
            write(out / "chart_file" / ("seed-" + std::to_string(charts++)), seed);
        }
        // A stored longitude far outside any caller's, with the Rat at 23:00 so that the
        // minute of the solar time before midnight is looked at.
        std::vector<std::uint8_t> seed = base;
        for (int i = 0; i < 4; ++i)
            seed[velda::chart::LngDegrees.off + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>((static_cast<std::uint32_t>(lo) >> (8 * i)) & 0xFF);
        seed[velda::fuzz::kChartFileInputSize - 2] |= 4;
        write(out / "chart_file" / ("seed-" + std::to_string(charts++)), seed);
    }

    // A simulation: the host's own lunar values in the block.
    {
        velda::host::Block blk = block_of(kBirths[0]);
        put_word(blk, VELDA_BLK_SIM_YEAR, 1984);
        put_word(blk, VELDA_BLK_SIM_LUNAR_MONTH, 5);
        put_word(blk, VELDA_BLK_SIM_LUNAR_DAY, 17);
        put_word(blk, VELDA_BLK_SIM_CHINESE_HOUR, 6);
        put_word(blk, VELDA_BLK_SIM_W1, 1);
        put_word(blk, VELDA_BLK_SIM_W2, 1);
        put_word(blk, VELDA_BLK_SIM_W3, 2);
        put_word(blk, VELDA_BLK_SIM_W4, 1);
        put_word(blk, VELDA_BLK_SIM_W5, 2);
        std::vector<std::uint8_t> calc;
        append(calc, blk.data(), blk.size());
        for (int i = 0; i < VELDA_LUNAR_TABLE_WORDS; ++i) append16(calc, 0);
        for (std::int32_t v : {1, 1, 1, 1, 33}) append32(calc, v);
        calc.push_back(0);
        calc.push_back(1);
        calc.push_back(1);
        write(out / "calculation" / ("seed-" + std::to_string(calculations++)), calc);
    }

    // Profiles: a host's real files and the shapes the reader must take.
    int profiles = 0;
    for (const char* f2 : {"THM.INI", "TMP.INI"}) {
        std::ifstream in(fs::path(VELDA_PROFILE_SAMPLES) / f2, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        write_text(out / "profile" / ("seed-" + std::to_string(profiles++)), text);
    }
    for (const char* text : {"[CHINOIS]\nMETHODE = \"2\"\n; comment\n[Bonnes]\nKB3=1\n",
                             "[chinois]\r\nmethode=3\r[CHINOIS]\r\nMETHODE=1",
                             "KB1=2\n[ Bonnes ]\n\n\nKB3\n[Mauvaises]\nKM1=0/BC/0/BN/\n", ""})
        write_text(out / "profile" / ("seed-" + std::to_string(profiles++)), text);

    fs::current_path(out);
    fs::remove_all(work);
    std::cout << "seeds: " << charts << " charts, " << calculations << " calculations, " << profiles
              << " profiles in " << out.string() << "\n";
    return 0;
}
