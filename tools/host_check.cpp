// A host as a user of the library would write it: it loads the library by name, finds the three
// entry points, and runs a fixed series of calls in the current (empty) folder, keeping every
// file the library writes. Run once against the native library and once against Veldalibd.dll
// under Wine, the two folders must be byte-identical.
//
//   velda_host_check <library> <lunar-months.tsv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "lunar_table.h"
#include "veldalibd.h"

namespace {

using NatalFn = decltype(&VorpaneChin_M1B_DLL);
using TodayFn = decltype(&VorpaneChin_M1BPREV_DLL);
using DateFn = decltype(&VorpaneChin_M1BPREV2_DLL);

struct Library {
    NatalFn natal = nullptr;
    TodayFn today = nullptr;
    DateFn date = nullptr;
};

void* find(void* lib, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(lib), name));
#else
    return dlsym(lib, name);
#endif
}

bool load(const char* path, Library& out) {
#if defined(_WIN32)
    void* lib = LoadLibraryA(path);
#else
    void* lib = dlopen(path, RTLD_NOW);
#endif
    if (!lib) return false;
    out.natal = reinterpret_cast<NatalFn>(find(lib, "VorpaneChin_M1B_DLL"));
    out.today = reinterpret_cast<TodayFn>(find(lib, "VorpaneChin_M1BPREV_DLL"));
    out.date = reinterpret_cast<DateFn>(find(lib, "VorpaneChin_M1BPREV2_DLL"));
    return out.natal && out.today && out.date;
}

struct Birth {
    int day, month, year, hour, minute, sex, zone, offset_h, offset_m;
    int lat_d, lat_m, lng_d, lng_m;
};

std::vector<std::uint8_t> block_of(const Birth& b) {
    std::vector<std::uint8_t> blk(VELDA_BLOCK_MIN_SIZE, 0);
    auto word = [&](int off, int v) {
        blk[static_cast<std::size_t>(off)] = static_cast<std::uint8_t>(v & 0xFF);
        blk[static_cast<std::size_t>(off) + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    word(VELDA_BLK_DAY, b.day);
    word(VELDA_BLK_MONTH, b.month);
    word(VELDA_BLK_YEAR, b.year);
    word(VELDA_BLK_SEX, b.sex);
    word(VELDA_BLK_OFFSET_HOURS, b.offset_h);
    word(VELDA_BLK_OFFSET_MINUTES, b.offset_m);
    word(VELDA_BLK_ZONE, b.zone);
    word(VELDA_BLK_HOUR, b.hour);
    word(VELDA_BLK_MINUTE, b.minute);
    word(VELDA_BLK_LAT_DEGREES, b.lat_d);
    word(VELDA_BLK_LAT_MINUTES, b.lat_m);
    word(VELDA_BLK_LNG_DEGREES, b.lng_d);
    word(VELDA_BLK_LNG_MINUTES, b.lng_m);
    return blk;
}

// Fifteen bytes, padded with spaces, as the host passes its texts.
std::string text15(const char* s) {
    std::string t(s);
    t.resize(VELDA_TEXT_SIZE, ' ');
    return t;
}

bool copy_file(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return true;
}

void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Keeps what the library left in the folder under the step's name, since the next call
// rewrites the trace files.
void keep(const std::string& step, const std::vector<const char*>& files,
          const std::vector<std::uint8_t>& blk) {
    for (const char* f : files) copy_file(f, step + "-" + f);
    write_file(step + "-block.bin", std::string(blk.begin(), blk.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velda_host_check <library> <lunar-months.tsv>\n";
        return 2;
    }
    Library lib;
    if (!load(argv[1], lib)) {
        std::cerr << "cannot load the three entry points from " << argv[1] << "\n";
        return 2;
    }
    std::ifstream tsv(argv[2]);
    const auto months = velda::tools::parse_lunar_months(tsv);
    auto table_of = [&](int year) {
        auto t = velda::tools::lunar_table_for(months, year);
        return t ? *t : std::array<std::int16_t, 73>{};
    };

    std::ofstream log("results.txt", std::ios::binary);
    int failures = 0;
    auto expect = [&](const std::string& step, std::int16_t got, std::int32_t stored,
                      std::int16_t wanted) {
        log << step << " " << got << " " << stored << "\r\n";
        if (got != stored || got != wanted) {
            std::cerr << step << ": returned " << got << ", stored " << stored << ", expected "
                      << wanted << "\n";
            ++failures;
        }
    };

    const std::string name = text15("ZHANG"), first = text15("WEI");
    const char east = 'E', west = 'O', north = 'N';

    // 1. A natal chart with no THM.INI: the settings are still those of a fresh load.
    {
        Birth b{15, 6, 1984, 10, 30, 0, 0, -8, 0, 39, 54, 116, 23};
        auto blk = block_of(b);
        auto table = table_of(1984);
        std::int32_t r = -1;
        std::int16_t c = lib.natal(blk.data(), table.data(), 42, name.data(), first.data(), &east,
                                   &north, 1, &r);
        expect("01-natal", c, r, 0);
        keep("01", {"42.LYS", "VELDABAS.OUT", "BASCHB11.out"}, blk);
    }
    // 2. The same birth under method 3 and the Rat at 23:00, French names.
    write_file("THM.INI", "[CHINOIS]\r\nHEURE_DU_RAT=0\r\nNIVEAU=1\r\nLGV=1\r\nMETHODE=3\r\nSYSTEME=PEKIN\r\n");
    write_file("TMP.INI", "[ANALYSES]\r\nLangue=33\r\n");
    {
        Birth b{15, 6, 1984, 10, 30, 0, 0, -8, 0, 39, 54, 116, 23};
        auto blk = block_of(b);
        auto table = table_of(1984);
        std::int32_t r = -1;
        std::int16_t c = lib.natal(blk.data(), table.data(), 7, name.data(), first.data(), &east,
                                   &north, 1, &r);
        expect("02-natal-method3", c, r, 0);
        keep("02", {"7.LYS", "VELDABAS.OUT", "BASCHB11.out"}, blk);
    }
    // 3. Method 1, a west longitude and a woman.
    write_file("THM.INI", "[CHINOIS]\r\nHEURE_DU_RAT=1\r\nNIVEAU=1\r\nLGV=1\r\nMETHODE=1\r\nSYSTEME=PEKIN\r\n");
    write_file("TMP.INI", "[ANALYSES]\r\nLangue=1\r\n");
    {
        Birth b{2, 1, 1991, 23, 45, 1, 0, 5, 0, 40, 43, 74, 0};
        auto blk = block_of(b);
        auto table = table_of(1990);
        std::int32_t r = -1;
        std::int16_t c = lib.natal(blk.data(), table.data(), 43, name.data(), text15("MEI").data(),
                                   &west, &north, 2, &r);
        keep("03", {"43.LYS", "VELDABAS.OUT", "BASCHB11.out"}, blk);
        log << "03-natal-west " << c << " " << r << "\r\n";
    }
    // 4. Simulation: the host supplies the lunar values.
    {
        Birth b{1, 3, 1970, 12, 0, 0, 0, -1, 0, 48, 51, 2, 20};
        auto blk = block_of(b);
        const int sim[][2] = {{VELDA_BLK_SIM_YEAR, 1970}, {VELDA_BLK_SIM_LUNAR_MONTH, 1},
                              {VELDA_BLK_SIM_LUNAR_DAY, 24}, {VELDA_BLK_SIM_CHINESE_HOUR, 7},
                              {VELDA_BLK_SIM_W1, 11}, {VELDA_BLK_SIM_W2, 7}, {VELDA_BLK_SIM_W3, 5},
                              {VELDA_BLK_SIM_W4, 24}, {VELDA_BLK_SIM_W5, 2}};
        for (const auto& s : sim) blk[static_cast<std::size_t>(s[0])] = static_cast<std::uint8_t>(s[1]);
        auto table = table_of(1970);
        std::int32_t r = -1;
        std::int16_t c = lib.natal(blk.data(), table.data(), 8, name.data(),
                                   text15("SIMULATION").data(), &east, &north, 1, &r);
        expect("04-natal-simulation", c, r, 0);
        keep("04", {"8.LYS", "VELDABAS.OUT"}, blk);
    }
    // 5. No person: nothing stored, the block untouched.
    {
        Birth b{15, 6, 1984, 10, 30, 0, 0, -8, 0, 39, 54, 116, 23};
        auto blk = block_of(b);
        const auto before = blk;
        auto table = table_of(1984);
        std::int32_t r = -1;
        std::int16_t c = lib.natal(blk.data(), table.data(), 9, text15(" ").data(), first.data(),
                                   &east, &north, 1, &r);
        expect("05-no-person", c, r, 0);
        if (blk != before || std::ifstream("9.LYS")) {
            std::cerr << "05-no-person: the block or the folder changed\n";
            ++failures;
        }
        keep("05", {"VELDABAS.OUT"}, blk);
    }
    // Natal charts on the regional clocks: summer time at its own hours, standard offsets with
    // minutes, longitude bands, war time.
    {
        const Birth regional[] = {
            {1, 7, 1950, 12, 0, 0, 1130, 0, 0, 45, 30, 73, 30},   // a code's own years, 4 h
            {15, 6, 1955, 0, 0, 1, 1163, 0, 0, 45, 30, 73, 30},   // summer time all year
            {1, 7, 1936, 12, 0, 0, 1680, 0, 0, 47, 34, 52, 43},   // 2 h 30 min in summer
            {10, 7, 1925, 0, 30, 1, 1857, 0, 0, 44, 39, 63, 35},  // own period at 0 h
            {15, 7, 1930, 6, 0, 0, 1763, 0, 0, 46, 49, 71, 13},   // own period at 0 h
            {1, 7, 1975, 12, 0, 1, 1820, 0, 0, 60, 0, 130, 0},    // the last longitude band
            {28, 10, 1971, 12, 0, 0, 2000, 0, 0, 50, 0, 90, 0},   // after the 1971 end
            {1, 7, 1943, 12, 0, 1, 3005, 0, 0, 64, 50, 147, 43},  // war time
        };
        int n = 0;
        for (const Birth& b : regional) {
            auto blk = block_of(b);
            auto table = table_of(b.year);
            std::int32_t r = -1;
            std::int16_t c = lib.natal(blk.data(), table.data(), 50, name.data(), first.data(), &west,
                                       &north, 1, &r);
            const std::string step = "30-regional-" + std::to_string(++n) + "-zone-" + std::to_string(b.zone);
            expect(step, c, r, 0);
            keep(step, {"50.LYS", "VELDABAS.OUT", "BASCHB11.out"}, blk);
        }
    }
    // 6. A forecast for a given date of chart 42, twice.
    for (int pass = 0; pass < 2; ++pass) {
        Birth b{15, 6, 1984, 10, 30, 0, 0, -8, 0, 39, 54, 116, 23};
        auto blk = block_of(b);
        auto table = table_of(2024);
        std::int32_t r = -1;
        std::int16_t c = lib.date(blk.data(), table.data(), 42, 15, 2, 2024, 9 + pass, 5,
                                  name.data(), first.data(), &east, &north, 0, 1, &r);
        const std::string step = pass ? "07" : "06";
        log << step << "-forecast " << c << " " << r << "\r\n";
        keep(step, {"42.LYS", "42.III"}, blk);
    }
    // 7. A forecast for a person without a chart: an input/output failure, nothing written.
    {
        Birth b{15, 6, 1984, 10, 30, 0, 0, -8, 0, 39, 54, 116, 23};
        auto blk = block_of(b);
        const auto before = blk;
        auto table = table_of(2024);
        std::int32_t r = -1;
        std::int16_t c = lib.date(blk.data(), table.data(), 77, 15, 2, 2024, 9, 5, name.data(),
                                  first.data(), &east, &north, 0, 1, &r);
        expect("08-forecast-no-chart", c, r, VELDA_IO_ERROR);
        if (blk != before || std::ifstream("77.LYS") || std::ifstream("77.III")) {
            std::cerr << "08-forecast-no-chart: something was written\n";
            ++failures;
        }
    }
    // 8. Natal charts on the clocks of a sample of national zone codes, questions answered as
    //    a host does: the first call asks, the second passes the answer (1 yes, 2 no).
    {
        struct ZoneBirth {
            const char* step;
            Birth birth;
            char lng;
            int question, reply;  // the answer state passed, 0 0 for a first call
            std::int16_t wanted;
        };
        const ZoneBirth zones[] = {
            {"10-code1-asks", {1, 7, 1900, 12, 0, 0, 1, 0, 0, 48, 51, 2, 20}, 'E', 0, 0, VELDA_QUESTION},
            {"11-code1-yes", {1, 7, 1900, 12, 0, 0, 1, 0, 0, 48, 51, 2, 20}, 'E', 1, 1, 0},
            {"12-code1-no", {1, 7, 1900, 12, 0, 0, 1, 0, 0, 48, 51, 2, 20}, 'E', 1, 2, 0},
            {"13-code1-1982", {28, 3, 1982, 2, 30, 1, 1, 0, 0, 48, 51, 2, 20}, 'E', 0, 0, 0},
            {"14-code2-1941", {1, 7, 1941, 12, 0, 0, 2, 0, 0, 51, 30, 0, 7}, 'O', 0, 0, 0},
            {"15-code4-1945", {1, 5, 1945, 8, 15, 1, 4, 0, 0, 52, 31, 13, 24}, 'E', 0, 0, 0},
            {"16-code5-1938-no", {1, 7, 1938, 12, 0, 0, 5, 0, 0, 40, 25, 3, 42}, 'O', 6, 2, 0},
            {"17-code6-1993", {1, 7, 1993, 12, 0, 1, 6, 0, 0, 38, 43, 9, 8}, 'O', 0, 0, 0},
            {"18-code7-1917-yes", {1, 7, 1917, 12, 0, 0, 7, 0, 0, 41, 54, 12, 29}, 'E', 3, 1, 0},
            {"19-code10-1930", {1, 7, 1930, 12, 0, 1, 10, 0, 0, 52, 22, 4, 54}, 'E', 0, 0, 0},
            {"20-code13-1916", {21, 5, 1916, 2, 30, 0, 13, 0, 0, 53, 20, 6, 15}, 'O', 0, 0, 0},
            {"21-code21-2020", {1, 7, 2020, 12, 0, 1, 21, 0, 0, 60, 10, 24, 56}, 'E', 0, 0, 0},
            {"22-code22-1980", {1, 3, 1980, 1, 30, 0, 22, 0, 0, 41, 17, 174, 46}, 'E', 0, 0, 0},
            {"23-code202-1990", {1, 3, 1990, 12, 0, 1, 202, 0, 0, 34, 56, 138, 36}, 'E', 0, 0, 0},
            {"24-code203-1894", {1, 7, 1894, 12, 0, 0, 203, 0, 0, 31, 57, 115, 51}, 'E', 0, 0, 0},
        };
        int person = 100;
        for (const ZoneBirth& z : zones) {
            auto blk = block_of(z.birth);
            blk[VELDA_BLK_QUESTION] = static_cast<std::uint8_t>(z.question);
            blk[VELDA_BLK_REPLY] = static_cast<std::uint8_t>(z.reply);
            auto table = table_of(z.birth.year);
            std::int32_t r = -1;
            const std::string lys = std::to_string(person) + ".LYS";
            std::int16_t c = lib.natal(blk.data(), table.data(), person++, name.data(), first.data(), &z.lng,
                                       &north, 1, &r);
            expect(z.step, c, r, z.wanted);
            keep(z.step, {lys.c_str(), "VELDABAS.OUT", "BASCHB11.out"}, blk);
        }
    }
    // 9. The forecast for today runs; its date changes from run to run, so only its code counts.
    {
        Birth b{15, 6, 1984, 10, 30, 0, 0, -8, 0, 39, 54, 116, 23};
        auto blk = block_of(b);
        auto table = table_of(2026);
        std::int32_t r = -1;
        std::int16_t c = lib.today(blk.data(), table.data(), 43, name.data(), first.data(), &east,
                                   &north, 0, 1, &r);
        if (c != r || (c != 0 && c != VELDA_LUNAR_NOT_FOUND)) {
            std::cerr << "09-today: returned " << c << ", stored " << r << "\n";
            ++failures;
        }
        std::remove("43.III");
        std::remove("43.LYS");
    }
    log.close();
    if (failures) std::cerr << failures << " check(s) failed\n";
    return failures ? 1 : 0;
}
