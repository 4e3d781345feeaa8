// A host as a user of the library would write it: it loads the library by name, finds the three
// entry points, and runs a fixed series of calls in the current (empty) folder, keeping every
// file the library writes. Run once against the native library and once against Veldalibd.dll
// under Wine, the two folders must be byte-identical.
//
//   velda_host_check <library> <lunar-months.tsv>
#include <array>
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

#include "host_support.h"
#include "lunar_table.h"
#include "veldalibd.h"

namespace {

using NatalFn = decltype(&VorpaneChin_M1B_DLL);
using TodayFn = decltype(&VorpaneChin_M1BPREV_DLL);
using DateFn = decltype(&VorpaneChin_M1BPREV2_DLL);

// The pointer types come from the header's own declarations through decltype, so a changed
// signature there reaches the calls below at compile time. The header cannot vouch for the binary
// that is loaded, though: the two must agree.
struct Library {
    NatalFn natal = nullptr;
    TodayFn today = nullptr;
    DateFn date = nullptr;
};

// Looks the name up exactly as spelled and gives null when it is absent, so the library has to
// export its entry points undecorated. GetProcAddress returns a function pointer, hence the extra
// cast that brings both platforms to void*.
void* find(void* lib, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(lib), name));
#else
    return dlsym(lib, name);
#endif
}

// Opens the library and fills the three pointers. The handle is not kept or closed, so the library
// stays loaded and the pointers stay valid until the process ends.
bool load(const char* path, Library& out) {
#if defined(_WIN32)
    void* lib = LoadLibraryA(path);
#else
    // RTLD_NOW resolves the library's undefined symbols at once, so a missing dependency makes the
    // load fail here and not halfway through the series of calls.
    void* lib = dlopen(path, RTLD_NOW);
#endif
    if (!lib) return false;
    out.natal = reinterpret_cast<NatalFn>(find(lib, "VorpaneChin_M1B_DLL"));
    out.today = reinterpret_cast<TodayFn>(find(lib, "VorpaneChin_M1BPREV_DLL"));
    out.date = reinterpret_cast<DateFn>(find(lib, "VorpaneChin_M1BPREV2_DLL"));
    // One missing entry point fails the whole load, but the pointers that were found are already
    // set; the caller must not use the structure after a false return.
    return out.natal && out.today && out.date;
}

using velda::host::block_of;
using velda::host::HostBirth;
using velda::host::text15;

// The source is opened first, so a missing file returns false without creating a target. An empty
// source still leaves an empty target, because the target is opened before anything is copied.
// Binary mode on both sides keeps line endings as the library wrote them.
bool copy_file(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return true;
}

// Replaces the file whole and without newline translation, so the \r\n in the settings texts
// reaches the disk as two bytes on either platform.
void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Keeps what the library left in the folder under the step's name, since the next call
// rewrites the trace files.
void keep(const std::string& step, const std::vector<const char*>& files,
          const std::vector<std::uint8_t>& blk) {
    // Step "01" with 42.LYS gives 01-42.LYS. A missing file is skipped silently and shows up as a
    // missing copy when the folders are compared. Working files are not cleared between steps, so
    // a listed file that the call did not rewrite would be copied as an earlier step left it.
    for (const char* f : files) copy_file(f, step + "-" + f);
    // The block is taken after the call, so whatever the library wrote back into it becomes part
    // of the comparison.
    write_file(step + "-block.bin", std::string(blk.begin(), blk.end()));
}

// What the steps share: the library, the calendar, the log and the failures.
struct Run {
    Library lib;
    std::vector<velda::tools::LunarMonthRow> months;
    std::ofstream log;
    int failures = 0;

    // Returns a fresh copy for each call, so a step passes its own writable table. A year the
    // calendar does not hold gives a table of 73 zeros.
    std::array<std::int16_t, 73> table_of(int year) const {
        auto t = velda::tools::lunar_table_for(months, year);
        return t ? *t : std::array<std::int16_t, 73>{};
    }
    // Passes when the returned code, the stored code and the wanted one all agree. Callers start
    // the stored value at -1, so a library that returns 0 without storing it fails the check. The
    // log line is written before the test, so a failing step still appears in results.txt.
    void expect(const std::string& step, std::int16_t got, std::int32_t stored, std::int16_t wanted) {
        log << step << " " << got << " " << stored << "\r\n";
        if (got != stored || got != wanted) {
            std::cerr << step << ": returned " << got << ", stored " << stored << ", expected " << wanted << "\n";
            ++failures;
        }
    }
    // Counts a failure without adding a line to results.txt; the message goes to the error stream.
    void fail(const std::string& what) {
        std::cerr << what << "\n";
        ++failures;
    }
};

const velda::host::Text kName = text15("ZHANG"), kFirst = text15("WEI");
// Coordinates are given as plain degrees and minutes, and these letters carry the side; west is
// 'O', not 'W'. They are variables because the entry points take their addresses.
const char kEast = 'E', kWest = 'O', kNorth = 'N';
// Born in Beijing on 15 June 1984 at 10:30, clock eight hours ahead.
constexpr HostBirth kBeijing{.day = 15, .month = 6, .year = 1984, .offset_hours = -8, .hour = 10, .minute = 30,
                             .lat_degrees = 39, .lat_minutes = 54, .lng_degrees = 116, .lng_minutes = 23};

// A birth in the order the tables below are written: date, time, sex, zone code, offset,
// latitude, longitude.
constexpr HostBirth birth(int day, int month, int year, int hour, int minute, int sex, int zone,
                          int offset_hours, int offset_minutes, int lat_degrees, int lat_minutes,
                          int lng_degrees, int lng_minutes) {
    // Thirteen integers in a row give the compiler nothing to check, so a swapped pair goes
    // unnoticed. Members not named here, such as question and reply, keep their defaults.
    return {.day = day, .month = month, .year = year, .sex = sex,
            .offset_hours = offset_hours, .offset_minutes = offset_minutes, .zone = zone,
            .hour = hour, .minute = minute, .lat_degrees = lat_degrees, .lat_minutes = lat_minutes,
            .lng_degrees = lng_degrees, .lng_minutes = lng_minutes};
}

// The plain function pointer means a step's lambda cannot capture anything; what passes from one
// step to the next goes through Run or through files in the folder.
struct Step {
    const char* what;
    void (*run)(Run&);
};

// The series of calls, in order; each keeps the files it is about.
constexpr Step kSteps[] = {
    {"a natal chart with no THM.INI: the settings are still those of a fresh load",
     [](Run& r) {
         // This step has to come before the first write of THM.INI, two lines into the next one.
         // The chart it leaves, 42.LYS, is the one the later forecasts work on.
         auto blk = block_of(kBeijing);
         auto table = r.table_of(1984);
         std::int32_t res = -1;
         const auto c = r.lib.natal(blk.data(), table.data(), 42, kName.data(), kFirst.data(), &kEast, &kNorth, 1, &res);
         r.expect("01-natal", c, res, 0);
         keep("01", {"42.LYS", "VELDABAS.OUT", "BASCHB11.out"}, std::vector<std::uint8_t>(blk.begin(), blk.end()));
     }},
    {"the same birth under method 3 and the Rat at 23:00, French names",
     [](Run& r) {
         // The settings are files in the folder, so they remain in place for later steps until
         // another step overwrites them.
         write_file("THM.INI", "[CHINOIS]\r\nHEURE_DU_RAT=0\r\nNIVEAU=1\r\nLGV=1\r\nMETHODE=3\r\nSYSTEME=PEKIN\r\n");
         write_file("TMP.INI", "[ANALYSES]\r\nLangue=33\r\n");
         auto blk = block_of(kBeijing);
         auto table = r.table_of(1984);
         std::int32_t res = -1;
         const auto c = r.lib.natal(blk.data(), table.data(), 7, kName.data(), kFirst.data(), &kEast, &kNorth, 1, &res);
         r.expect("02-natal-method3", c, res, 0);
         keep("02", {"7.LYS", "VELDABAS.OUT", "BASCHB11.out"}, std::vector<std::uint8_t>(blk.begin(), blk.end()));
     }},
    {"method 1, a west longitude and a woman",
     [](Run& r) {
         // These are the last settings written, so the steps from here to the end run with
         // METHODE=1, HEURE_DU_RAT=1 and Langue=1. Moving this step would change the results of
         // those after it.
         write_file("THM.INI", "[CHINOIS]\r\nHEURE_DU_RAT=1\r\nNIVEAU=1\r\nLGV=1\r\nMETHODE=1\r\nSYSTEME=PEKIN\r\n");
         write_file("TMP.INI", "[ANALYSES]\r\nLangue=1\r\n");
         // The offset is what is added to clock time to reach universal time, so it is positive in
         // the west: 23:45 plus 5 hours is 04:45 on 3 January. Beijing's -8 turns 10:30 into
         // 02:30.
         auto blk = block_of({.day = 2, .month = 1, .year = 1991, .sex = 1, .offset_hours = 5, .hour = 23, .minute = 45,
                              .lat_degrees = 40, .lat_minutes = 43, .lng_degrees = 74, .lng_minutes = 0});
         // 2 January 1991 falls before the lunar new year of February 1991, so the birth belongs
         // to the lunar year that began in 1990 and needs that year's table.
         auto table = r.table_of(1990);
         std::int32_t res = -1;
         const auto c = r.lib.natal(blk.data(), table.data(), 43, kName.data(), text15("MEI").data(), &kWest, &kNorth, 2, &res);
         keep("03", {"43.LYS", "VELDABAS.OUT", "BASCHB11.out"}, std::vector<std::uint8_t>(blk.begin(), blk.end()));
         // No code is demanded here: the values go to the log, and a difference shows when the two
         // results.txt files are compared.
         r.log << "03-natal-west " << c << " " << res << "\r\n";
     }},
    {"simulation: the host supplies the lunar values",
     [](Run& r) {
         auto blk = block_of({.day = 1, .month = 3, .year = 1970, .offset_hours = -1, .hour = 12, .minute = 0,
                              .lat_degrees = 48, .lat_minutes = 51, .lng_degrees = 2, .lng_minutes = 20});
         // Each pair is an index into the block and the value to put there; the entry at
         // VELDA_BLK_SIM_LUNAR_DAY, for instance, becomes 24.
         const int sim[][2] = {{VELDA_BLK_SIM_YEAR, 1970}, {VELDA_BLK_SIM_LUNAR_MONTH, 1},
                               {VELDA_BLK_SIM_LUNAR_DAY, 24}, {VELDA_BLK_SIM_CHINESE_HOUR, 7},
                               {VELDA_BLK_SIM_W1, 11}, {VELDA_BLK_SIM_W2, 7}, {VELDA_BLK_SIM_W3, 5},
                               {VELDA_BLK_SIM_W4, 24}, {VELDA_BLK_SIM_W5, 2}};
         for (const auto& s : sim) blk[static_cast<std::size_t>(s[0])] = static_cast<std::uint8_t>(s[1]);
         auto table = r.table_of(1970);
         std::int32_t res = -1;
         const auto c = r.lib.natal(blk.data(), table.data(), 8, kName.data(), text15("SIMULATION").data(), &kEast, &kNorth, 1, &res);
         r.expect("04-natal-simulation", c, res, 0);
         keep("04", {"8.LYS", "VELDABAS.OUT"}, std::vector<std::uint8_t>(blk.begin(), blk.end()));
     }},
    {"no person: nothing stored, the block untouched",
     [](Run& r) {
         auto blk = block_of(kBeijing);
         const auto before = blk;
         auto table = r.table_of(1984);
         std::int32_t res = -1;
         const auto c = r.lib.natal(blk.data(), table.data(), 9, text15(" ").data(), kFirst.data(), &kEast, &kNorth, 1, &res);
         r.expect("05-no-person", c, res, 0);
         // No other step uses number 9, so in a folder that started empty a 9.LYS could only come
         // from this call. The expected code is still 0: a blank name is not reported as an error.
         if (blk != before || std::ifstream("9.LYS")) r.fail("05-no-person: the block or the folder changed");
         keep("05", {"VELDABAS.OUT"}, std::vector<std::uint8_t>(blk.begin(), blk.end()));
     }},
    {"natal charts on the regional clocks: summer time at its own hours, standard offsets with "
     "minutes, longitude bands, war time",
     [](Run& r) {
         // The offsets are zero in all these rows, which leaves the clock to the zone code. The
         // dates run from June to October, well after the lunar new year, so the birth year also
         // picks the right table.
         constexpr HostBirth regional[] = {
             birth(1, 7, 1950, 12, 0, 0, 1130, 0, 0, 45, 30, 73, 30),   // a code's own years, 4 h
             birth(15, 6, 1955, 0, 0, 1, 1163, 0, 0, 45, 30, 73, 30),   // summer time all year
             birth(1, 7, 1936, 12, 0, 0, 1680, 0, 0, 47, 34, 52, 43),   // 2 h 30 min in summer
             birth(10, 7, 1925, 0, 30, 1, 1857, 0, 0, 44, 39, 63, 35),  // own period at 0 h
             birth(15, 7, 1930, 6, 0, 0, 1763, 0, 0, 46, 49, 71, 13),   // own period at 0 h
             birth(1, 7, 1975, 12, 0, 1, 1820, 0, 0, 60, 0, 130, 0),    // the last longitude band
             birth(28, 10, 1971, 12, 0, 0, 2000, 0, 0, 50, 0, 90, 0),   // after the 1971 end
             birth(1, 7, 1943, 12, 0, 1, 3005, 0, 0, 64, 50, 147, 43),  // war time
         };
         int n = 0;
         for (const HostBirth& b : regional) {
             auto blk = block_of(b);
             auto table = r.table_of(b.year);
             std::int32_t res = -1;
             // Number 50 is reused for each row, so 50.LYS must be copied by keep before the next
             // turn of the loop.
             const auto c = r.lib.natal(blk.data(), table.data(), 50, kName.data(), kFirst.data(), &kWest, &kNorth, 1, &res);
             // The first row gives "30-regional-1-zone-1130". The prefix does not give the running
             // order; the position in kSteps does.
             const std::string step = "30-regional-" + std::to_string(++n) + "-zone-" + std::to_string(b.zone);
             r.expect(step, c, res, 0);
             keep(step, {"50.LYS", "VELDABAS.OUT", "BASCHB11.out"}, std::vector<std::uint8_t>(blk.begin(), blk.end()));
         }
     }},
    {"a forecast for a given date of chart 42, twice",
     [](Run& r) {
         // The second pass finds the files the first one left, while the block is rebuilt, so
         // block changes do not carry over. The passes differ in one argument, 9 and then 10. 15
         // February 2024 lies after that year's lunar new year on 10 February, hence the 2024
         // table.
         for (int pass = 0; pass < 2; ++pass) {
             auto blk = block_of(kBeijing);
             auto table = r.table_of(2024);
             std::int32_t res = -1;
             const auto c = r.lib.date(blk.data(), table.data(), 42, 15, 2, 2024, static_cast<std::uint32_t>(9 + pass), 5,
                                       kName.data(), kFirst.data(), &kEast, &kNorth, 0, 1, &res);
             const std::string step = pass ? "07" : "06";
             r.log << step << "-forecast " << c << " " << res << "\r\n";
             keep(step, {"42.LYS", "42.III"}, std::vector<std::uint8_t>(blk.begin(), blk.end()));
         }
     }},
    {"a forecast for a person without a chart: an input/output failure, nothing written",
     [](Run& r) {
         auto blk = block_of(kBeijing);
         const auto before = blk;
         auto table = r.table_of(2024);
         std::int32_t res = -1;
         const auto c = r.lib.date(blk.data(), table.data(), 77, 15, 2, 2024, 9, 5, kName.data(), kFirst.data(), &kEast,
                                   &kNorth, 0, 1, &res);
         r.expect("08-forecast-no-chart", c, res, VELDA_IO_ERROR);
         // Number 77 has no chart from any step. Besides the error code, the call must leave the
         // block as it was and create neither file.
         if (blk != before || std::ifstream("77.LYS") || std::ifstream("77.III"))
             r.fail("08-forecast-no-chart: something was written");
     }},
    {"natal charts on the clocks of a sample of national zone codes, questions answered as a host "
     "does: the first call asks, the second passes the answer (1 yes, 2 no)",
     [](Run& r) {
         // The first three rows are one birth in three answer states: 0 0 must return
         // VELDA_QUESTION, while 1 1 and 1 2 answer question 1 with yes and no and must return 0.
         struct ZoneBirth {
             const char* step;
             HostBirth birth;
             char lng;
             int question, reply;  // the answer state passed, 0 0 for a first call
             std::int16_t wanted;
         };
         constexpr ZoneBirth zones[] = {
             {"10-code1-asks", birth(1, 7, 1900, 12, 0, 0, 1, 0, 0, 48, 51, 2, 20), 'E', 0, 0, VELDA_QUESTION},
             {"11-code1-yes", birth(1, 7, 1900, 12, 0, 0, 1, 0, 0, 48, 51, 2, 20), 'E', 1, 1, 0},
             {"12-code1-no", birth(1, 7, 1900, 12, 0, 0, 1, 0, 0, 48, 51, 2, 20), 'E', 1, 2, 0},
             {"13-code1-1982", birth(28, 3, 1982, 2, 30, 1, 1, 0, 0, 48, 51, 2, 20), 'E', 0, 0, 0},
             {"14-code2-1941", birth(1, 7, 1941, 12, 0, 0, 2, 0, 0, 51, 30, 0, 7), 'O', 0, 0, 0},
             {"15-code4-1945", birth(1, 5, 1945, 8, 15, 1, 4, 0, 0, 52, 31, 13, 24), 'E', 0, 0, 0},
             {"16-code5-1938-no", birth(1, 7, 1938, 12, 0, 0, 5, 0, 0, 40, 25, 3, 42), 'O', 6, 2, 0},
             {"17-code6-1993", birth(1, 7, 1993, 12, 0, 1, 6, 0, 0, 38, 43, 9, 8), 'O', 0, 0, 0},
             {"18-code7-1917-yes", birth(1, 7, 1917, 12, 0, 0, 7, 0, 0, 41, 54, 12, 29), 'E', 3, 1, 0},
             {"19-code10-1930", birth(1, 7, 1930, 12, 0, 1, 10, 0, 0, 52, 22, 4, 54), 'E', 0, 0, 0},
             {"20-code13-1916", birth(21, 5, 1916, 2, 30, 0, 13, 0, 0, 53, 20, 6, 15), 'O', 0, 0, 0},
             {"21-code21-2020", birth(1, 7, 2020, 12, 0, 1, 21, 0, 0, 60, 10, 24, 56), 'E', 0, 0, 0},
             {"22-code22-1980", birth(1, 3, 1980, 1, 30, 0, 22, 0, 0, 41, 17, 174, 46), 'E', 0, 0, 0},
             {"23-code202-1990", birth(1, 3, 1990, 12, 0, 1, 202, 0, 0, 34, 56, 138, 36), 'E', 0, 0, 0},
             {"24-code203-1894", birth(1, 7, 1894, 12, 0, 0, 203, 0, 0, 31, 57, 115, 51), 'E', 0, 0, 0},
         };
         int person = 100;
         for (const ZoneBirth& z : zones) {
             HostBirth b = z.birth;
             b.question = z.question;
             b.reply = z.reply;
             auto blk = block_of(b);
             auto table = r.table_of(b.year);
             std::int32_t res = -1;
             // The name is built before the call because person++ in the argument list moves the
             // number on; the first row uses 100 and the fifteenth 114.
             const std::string lys = std::to_string(person) + ".LYS";
             const auto c = r.lib.natal(blk.data(), table.data(), person++, kName.data(), kFirst.data(), &z.lng, &kNorth, 1, &res);
             r.expect(z.step, c, res, z.wanted);
             keep(z.step, {lys.c_str(), "VELDABAS.OUT", "BASCHB11.out"}, std::vector<std::uint8_t>(blk.begin(), blk.end()));
         }
     }},
    {"the forecast for today runs; its date changes from run to run, so only its code counts",
     [](Run& r) {
         auto blk = block_of(kBeijing);
         // The table is fixed while the date comes from the clock, so both 0 and
         // VELDA_LUNAR_NOT_FOUND are accepted below, provided the returned and stored codes agree.
         auto table = r.table_of(2026);
         std::int32_t res = -1;
         const auto c = r.lib.today(blk.data(), table.data(), 43, kName.data(), kFirst.data(), &kEast, &kNorth, 0, 1, &res);
         if (c != res || (c != 0 && c != VELDA_LUNAR_NOT_FOUND))
             r.fail("09-today: returned " + std::to_string(c) + ", stored " + std::to_string(res));
         // Its files carry the clock's time, which the two runs need not share.
         std::remove("43.III");
         // Step 03 made chart 43, and its copy is already kept as 03-43.LYS, so removing the
         // working file loses nothing from the comparison.
         std::remove("43.LYS");
         std::remove("BASCHB11.out");
     }},
};

}  // namespace

// Exits with 2 when the arguments are wrong or the library cannot be loaded, 1 when a check
// failed, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velda_host_check <library> <lunar-months.tsv>\n";
        return 2;
    }
    Run run;
    if (!load(argv[1], run.lib)) {
        std::cerr << "cannot load the three entry points from " << argv[1] << "\n";
        return 2;
    }
    std::ifstream tsv(argv[2]);
    run.months = velda::tools::parse_lunar_months(tsv);
    // The log is one of the compared files, so it is opened in binary mode and writes its own
    // \r\n.
    run.log.open("results.txt", std::ios::binary);
    // A failed check is counted and the series goes on, so one run reports all its failures and
    // still leaves the later steps' files.
    for (const Step& step : kSteps) step.run(run);
    run.log.close();
    if (run.failures) std::cerr << run.failures << " check(s) failed\n";
    return run.failures ? 1 : 0;
}
