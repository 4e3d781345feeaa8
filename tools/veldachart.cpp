// veldachart: computes a natal chart (and optionally a forecast) through the library's entry
// points in a working folder and prints the twelve houses with their stars.
//
//   veldachart --date 1984-06-15 --time 10:30 --offset -8:00 --lng 116E23 --lat 39N54
//              [--sex 0|1] [--zone N] [--person 42] [--name ZHANG] [--first WEI]
//              [--forecast 2024-02-15T09:05] [--dir FOLDER] [--data FOLDER]
//              [--question N --answer yes|no]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "civiltime/served_codes.h"
#include "lunar_table.h"
#include "records/chart_record.h"
#include "veldalibd.h"

#ifndef VELDA_DATA_DIR
// A build can define this as its own data path; the plain name is only the default, and --data
// replaces it at run time.
#define VELDA_DATA_DIR "data"
#endif

namespace {

namespace fs = std::filesystem;

// The values of the command line, with the defaults that stand for options left out. Zero in zone,
// question and reply means that nothing was chosen or answered.
struct Options {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    // Both parts carry the sign of the offset: -5:30 is held as -5 and -30.
    int offset_h = 0, offset_m = 0;
    int lng_d = 0, lng_m = 0, lat_d = 0, lat_m = 0;
    // Each is handed to the library by address as a single character. West is held as O, whichever
    // of W and O was typed.
    char lng_letter = 'E', lat_letter = 'N';
    int sex = 0, zone = 0, person = 1;
    int question = 0, reply = 0;  // the answer to a question the library asked
    std::string name = "PERSON", first = "CHART";
    bool forecast = false;
    int f_year = 0, f_month = 0, f_day = 0, f_hour = 0, f_minute = 0;
    std::string dir = ".";
    std::string data = VELDA_DATA_DIR;
};

// Ends the process with status 2, so the callers need no error path: the statement after a failed
// check runs only when the check passed.
[[noreturn]] void usage(const std::string& why) {
    std::cerr << "veldachart: " << why << "\n"
              << "usage: veldachart --date YYYY-MM-DD --time HH:MM --offset [+-]H:MM\n"
              << "                  --lng DDD(E|O)MM --lat DD(N|S)MM [--sex 0|1] [--zone N]\n"
              << "                  [--person N] [--name TEXT] [--first TEXT]\n"
              << "                  [--forecast YYYY-MM-DDTHH:MM] [--dir FOLDER] [--data FOLDER]\n"
              << "                  [--question N --answer yes|no]\n"
              << "The offset turns local clock time into universal time (east is negative:\n"
              << "Beijing is -8:00). Zone 0 keeps that offset; other zone codes select the\n"
              << "civil-time history of the birth place. Zone codes served by this build:\n"
              << "  " << velda::civil::kServedZoneCodes << "\n"
              << "any other code gives zone -1 and the offset given stands.\n";
    std::exit(2);
}

// Succeeds only when all three numbers are read. Leading zeros are harmless because %d reads
// decimal: "1984-06-15" gives 1984, 6 and 15. On failure the leading fields may already be
// overwritten, which is why the caller keeps the result in a flag.
bool parse_date(const std::string& s, int& y, int& m, int& d) {
    return std::sscanf(s.c_str(), "%d-%d-%d", &y, &m, &d) == 3;
}

// The first character found in `letters` splits the text into degrees and minutes: "116E23" gives
// 116, E and 23, and "116E" gives 0 minutes. A text without a letter, or starting with one, is
// refused before any output is set; a range failure comes after all three are set.
bool parse_angle(const std::string& s, const char* letters, int& deg, char& letter, int& min) {
    std::size_t at = s.find_first_of(letters);
    if (at == std::string::npos || at == 0) return false;
    letter = s[at];
    deg = std::atoi(s.substr(0, at).c_str());
    min = at + 1 < s.size() ? std::atoi(s.substr(at + 1).c_str()) : 0;
    return deg >= 0 && deg <= 180 && min >= 0 && min < 60;
}

// Walks the arguments as pairs of option and value, so a repeated option takes its last value,
// except that --help stands alone. The four required options only record whether they parsed, and
// are judged together after the loop.
Options parse(int argc, char** argv) {
    Options o;
    bool have_date = false, have_time = false, have_lng = false, have_lat = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Tested before the check for a value, since --help may be the last argument.
        if (a == "--help" || a == "-h") usage("computes a chart through the library's entry points");
        if (i + 1 >= argc) usage("missing value after " + a);
        const std::string v = argv[++i];
        if (a == "--date") {
            have_date = parse_date(v, o.year, o.month, o.day);
        } else if (a == "--time") {
            have_time = std::sscanf(v.c_str(), "%d:%d", &o.hour, &o.minute) == 2;
        } else if (a == "--offset") {
            int h = 0, m = 0;
            // One number is enough: "-8" leaves the minutes at 0.
            if (std::sscanf(v.c_str(), "%d:%d", &h, &m) < 1) usage("bad offset " + v);
            // The sign comes from the text because the hour can lose it: "-0:30" reads as h = 0
            // and m = 30, and only the leading '-' turns the minutes into -30.
            const bool negative = !v.empty() && v[0] == '-';
            o.offset_h = h;
            o.offset_m = negative ? -std::abs(m) : std::abs(m);
        } else if (a == "--lng") {
            have_lng = parse_angle(v, "EOW", o.lng_d, o.lng_letter, o.lng_m);
            // Both W and O are accepted for west, but one letter goes on to the library.
            if (o.lng_letter == 'W') o.lng_letter = 'O';
        } else if (a == "--lat") {
            have_lat = parse_angle(v, "NS", o.lat_d, o.lat_letter, o.lat_m);
        } else if (a == "--sex") {
            o.sex = std::atoi(v.c_str());
        } else if (a == "--zone") {
            o.zone = std::atoi(v.c_str());
        } else if (a == "--person") {
            o.person = std::atoi(v.c_str());
        } else if (a == "--name") {
            o.name = v;
        } else if (a == "--first") {
            o.first = v;
        } else if (a == "--forecast") {
            // All five numbers and the literal T must match; a partial date ends the run instead
            // of dropping the forecast silently.
            o.forecast = std::sscanf(v.c_str(), "%d-%d-%dT%d:%d", &o.f_year, &o.f_month, &o.f_day,
                                     &o.f_hour, &o.f_minute) == 5;
            if (!o.forecast) usage("bad forecast date " + v);
        } else if (a == "--question") {
            o.question = std::atoi(v.c_str());
        } else if (a == "--answer") {
            // The block's reply word is 1 for yes and 2 for no; 0 stays for no answer, so any
            // other text is refused.
            if (v == "yes" || v == "O") o.reply = 1;
            else if (v == "no" || v == "N") o.reply = 2;
            else usage("the answer is yes or no");
        } else if (a == "--dir") {
            o.dir = v;
        } else if (a == "--data") {
            o.data = v;
        } else {
            usage("unknown option " + a);
        }
    }
    // A required option that was given but did not parse ends here too, with the same message as
    // one left out.
    if (!have_date || !have_time || !have_lng || !have_lat) usage("--date, --time, --lng and --lat are needed");
    return o;
}

// Stores v low byte first in two bytes, negatives in two's complement: -8 becomes F8 FF. The
// caller must keep off + 1 inside the block, as the index is not checked.
void put_word(std::vector<std::uint8_t>& blk, int off, int v) {
    blk[static_cast<std::size_t>(off)] = static_cast<std::uint8_t>(v & 0xFF);
    blk[static_cast<std::size_t>(off) + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Cuts or pads to exactly VELDA_TEXT_SIZE characters, so "ZHANG" gets ten spaces after it. The
// library receives only a pointer to the text, with no length beside it.
std::string text15(const std::string& s) {
    std::string t = s.substr(0, VELDA_TEXT_SIZE);
    t.resize(VELDA_TEXT_SIZE, ' ');
    return t;
}

// Maps a star's code to the third column of the list, skipping the header line. Rows with fewer
// than three columns are passed over and a repeated code keeps its last name. If the file cannot
// be opened the map is empty, and the houses are printed with bare codes.
std::map<int, std::string> star_names(const std::string& data) {
    std::map<int, std::string> names;
    std::ifstream in(fs::path(data) / "star-names.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string code, hanzi, pinyin;
        if (std::getline(row, code, '\t') && std::getline(row, hanzi, '\t') && std::getline(row, pinyin, '\t'))
            names[std::atoi(code.c_str())] = pinyin;
    }
    return names;
}

const char* describe(int code) {
    switch (code) {
        case VELDA_OK: return "ok";
        case VELDA_QUESTION: return "a question is pending";
        case VELDA_LUNAR_NOT_FOUND: return "the date is not in the lunar table";
        case VELDA_IO_ERROR: return "a file could not be read or written";
        default: return "unexpected code";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    std::ifstream tsv(fs::path(o.data) / "lunar-months.tsv");
    if (!tsv) {
        std::cerr << "veldachart: cannot read " << (fs::path(o.data) / "lunar-months.tsv") << "\n";
        return 2;
    }
    const auto months = velda::tools::parse_lunar_months(tsv);
    std::error_code ec;
    fs::create_directories(o.dir, ec);
    // This call overwrites ec, so it alone decides: a folder that could not be created fails here
    // as well. The chart file is later opened by its bare name, which relies on this change of
    // folder.
    fs::current_path(o.dir, ec);
    if (ec) {
        std::cerr << "veldachart: cannot work in " << o.dir << "\n";
        return 2;
    }

    // Starting from zeros gives a defined value to every byte that no put_word below sets.
    std::vector<std::uint8_t> blk(VELDA_BLOCK_MIN_SIZE, 0);
    put_word(blk, VELDA_BLK_DAY, o.day);
    put_word(blk, VELDA_BLK_MONTH, o.month);
    put_word(blk, VELDA_BLK_YEAR, o.year);
    put_word(blk, VELDA_BLK_SEX, o.sex);
    put_word(blk, VELDA_BLK_OFFSET_HOURS, o.offset_h);
    put_word(blk, VELDA_BLK_OFFSET_MINUTES, o.offset_m);
    put_word(blk, VELDA_BLK_ZONE, o.zone);
    put_word(blk, VELDA_BLK_HOUR, o.hour);
    put_word(blk, VELDA_BLK_MINUTE, o.minute);
    put_word(blk, VELDA_BLK_LAT_DEGREES, o.lat_d);
    put_word(blk, VELDA_BLK_LAT_MINUTES, o.lat_m);
    put_word(blk, VELDA_BLK_LNG_DEGREES, o.lng_d);
    put_word(blk, VELDA_BLK_LNG_MINUTES, o.lng_m);
    // A question is answered by a second run: the number printed by the first one comes back here
    // with its reply, beside the same birth data.
    put_word(blk, VELDA_BLK_QUESTION, o.question);
    put_word(blk, VELDA_BLK_REPLY, o.reply);
    const std::string name = text15(o.name), first = text15(o.first);

    // The table of the lunar year that begins in the birth's civil year; a January or February
    // birth before that year's new year needs the previous year's table, passed with Passe 2.
    auto run = [&](int table_year, int passe) {
        auto table = velda::tools::lunar_table_for(months, table_year);
        // A year the month list cannot supply gives the same code as a date the library does not
        // find, so the caller's second attempt covers both cases.
        if (!table) return static_cast<std::int32_t>(VELDA_LUNAR_NOT_FOUND);
        std::int32_t result = 0;
        // The block is shared by both attempts and the forecast, and is passed writable: the
        // number of a pending question is read back from it.
        VorpaneChin_M1B_DLL(blk.data(), table->data(), o.person, name.data(), first.data(),
                            &o.lng_letter, &o.lat_letter, passe, &result);
        return result;
    };
    std::int32_t result = run(o.year, 1);
    // A birth on 1984-01-20 precedes the new year of 2 February 1984, so the 1984 table fails and
    // the 1983 table is tried. The lunar new year falls by late February, so from March on a
    // second attempt could not help.
    if (result == VELDA_LUNAR_NOT_FOUND && o.month <= 2) result = run(o.year - 1, 2);
    std::cout << "natal chart of person " << o.person << ": " << result << " (" << describe(result) << ")\n";
    if (result == VELDA_QUESTION)
        std::cout << "question " << (blk[VELDA_BLK_QUESTION] | (blk[VELDA_BLK_QUESTION + 1] << 8))
                  << ": the civil time of the place depends on it; run again with --question "
                  << (blk[VELDA_BLK_QUESTION] | (blk[VELDA_BLK_QUESTION + 1] << 8))
                  << " --answer yes|no\n";

    // The forecast reuses the block as the natal call left it, so it runs only when that call
    // succeeded.
    if (o.forecast && result == VELDA_OK) {
        auto table = velda::tools::lunar_table_for(months, o.f_year);
        // Stands in when the month list cannot give the forecast year's table: the call is still
        // made, with 73 zero words, and its code is printed.
        std::array<std::int16_t, 73> none{};
        std::int32_t fr = 0;
        VorpaneChin_M1BPREV2_DLL(blk.data(), table ? table->data() : none.data(), o.person,
                                 static_cast<std::uint32_t>(o.f_day), static_cast<std::uint32_t>(o.f_month),
                                 static_cast<std::uint32_t>(o.f_year), static_cast<std::uint32_t>(o.f_hour),
                                 static_cast<std::uint32_t>(o.f_minute), name.data(), first.data(),
                                 &o.lng_letter, &o.lat_letter, 0, 1, &fr);
        std::cout << "forecast: " << fr << " (" << describe(fr) << "), report " << o.person << ".III\n";
    }

    std::ifstream lys(std::to_string(o.person) + ".LYS", std::ios::binary);
    velda::BD_Chin r;
    // A read that gets fewer bytes than the record holds fails, so a truncated file is refused
    // like an absent one.
    if (!lys.read(reinterpret_cast<char*>(r.b.data()), static_cast<std::streamsize>(r.b.size()))) {
        std::cerr << "veldachart: no chart file was written\n";
        return 1;
    }
    using namespace velda;
    // The int() casts make byte-sized fields print as numbers; a stream would show an 8-bit value
    // as a character.
    std::cout << "chart file " << o.person << ".LYS (" << r.b.size() << " bytes)\n"
              << "lunar date: month " << int(get(r, chart::LunarMonth)) << ", day "
              << get(r, chart::LunarDay) << ", Chinese hour " << int(get(r, chart::ChineseHour))
              << "; year stem " << int(get(r, chart::natal.stem())) << ", branch "
              << int(get(r, chart::natal.branch())) << "\n"
              << "life house " << int(get(r, chart::Maison_Vie)) << ", body house "
              << int(get(r, chart::Maison_Corps)) << "\n";
    const auto names = star_names(o.data);
    for (int h = 1; h <= 12; ++h) {
        const auto slot = chart::house(h);
        // The name is stored with its length in the first byte and its characters from the next.
        // The cap of 14 bounds the read: a stored length of 200 still takes 14 characters.
        const int len = std::min<int>(r.b[slot.animal().off], 14);
        std::string animal(reinterpret_cast<const char*>(&r.b[slot.animal().off + 1u]), static_cast<std::size_t>(len));
        std::cout << "house " << h << " " << animal << " (number " << get(r, slot.number()) << "):";
        // The stored count is capped at the list's capacity, so a damaged count cannot lead
        // star_at past the slots. Stars are numbered from 1, like the houses.
        const int n = std::min(get(r, slot.star_count()), chart::kStarListCapacity);
        for (int i = 1; i <= n; ++i) {
            const int code = get(r, slot.star_at(i));
            auto it = names.find(code);
            std::cout << " " << code;
            // The code is printed in any case; the name follows only where the list has one.
            if (it != names.end()) std::cout << "/" << it->second;
        }
        std::cout << "\n";
    }
    // The status follows the natal result alone, so a pending question also ends with 1, even when
    // a chart was printed.
    return result == VELDA_OK ? 0 : 1;
}
