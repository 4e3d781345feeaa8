// Time zones of the system's tz database (through Howard Hinnant's tz library), the principal
// places of its zone table, and the library's own zone codes.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <date/tz.h>

#include "app.h"

namespace veldachart {

namespace fs = std::filesystem;

namespace {

const date::time_zone* find_zone(const std::string& name) {
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        throw Failure{kExitUsage, "--tz: unknown time zone \"" + name +
                                      "\" (an IANA name such as Europe/Paris or Asia/Shanghai)"};
    }
}

// "+4852" / "+485200" (latitude) or "+00220" / "+0022000" (longitude) as degrees and minutes.
std::optional<Angle> iso6709(const std::string& s, int degree_digits, char plus, char minus) {
    if (s.size() != static_cast<std::size_t>(1 + degree_digits + 2) &&
        s.size() != static_cast<std::size_t>(1 + degree_digits + 4))
        return std::nullopt;
    int d = 0, m = 0, sec = 0;
    try {
        d = std::stoi(s.substr(1, static_cast<std::size_t>(degree_digits)));
        m = std::stoi(s.substr(static_cast<std::size_t>(1 + degree_digits), 2));
        if (s.size() > static_cast<std::size_t>(3 + degree_digits))
            sec = std::stoi(s.substr(static_cast<std::size_t>(3 + degree_digits), 2));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (sec >= 30 && ++m == 60) {
        m = 0;
        ++d;
    }
    return Angle{d, m, s[0] == '-' ? minus : plus};
}

}  // namespace

ZoneResult zone_offset(const std::string& zone, const Birth& b, std::optional<int> choose) {
    const date::time_zone* tz = find_zone(zone);
    using namespace std::chrono;
    const date::local_seconds lt =
        date::local_days{date::year{b.year} / b.month / b.day} + hours{b.hour} + minutes{b.minute};
    const date::local_info info = tz->get_info(lt);
    auto as_minutes = [](const date::sys_info& i) { return static_cast<int>(duration_cast<minutes>(i.offset).count()); };
    if (info.result == date::local_info::unique) return {as_minutes(info.first), info.first.abbrev};
    const int a = as_minutes(info.first), c = as_minutes(info.second);
    if (choose && (*choose == a || *choose == c)) {
        const date::sys_info& i = *choose == a ? info.first : info.second;
        return {*choose, i.abbrev};
    }
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", b.year, b.month, b.day, b.hour, b.minute);
    const std::string what = info.result == date::local_info::nonexistent
                                 ? "was skipped by the clocks"
                                 : "happened twice";
    throw Failure{kExitUsage, "--time: " + std::string(when) + " in " + zone + " " + what +
                                  ": the offset was " + format_utc_offset(a) + " before and " +
                                  format_utc_offset(c) + " after; choose one with --choose-offset " +
                                  format_utc_offset(a).substr(3) + " or --choose-offset " +
                                  format_utc_offset(c).substr(3)};
}

std::optional<Place> principal_place(const std::string& zone) {
    const date::time_zone* tz = find_zone(zone);
    // A link (Asia/Calcutta) names its target's row: the system's links are symbolic links.
    std::string target = std::string(tz->name());
    std::error_code ec;
    const fs::path dir = fs::canonical("/usr/share/zoneinfo", ec);
    const fs::path file = fs::canonical(fs::path("/usr/share/zoneinfo") / zone, ec);
    if (!ec && !dir.empty()) target = fs::relative(file, dir, ec).string();
    const std::string names[] = {zone, target};
    std::ifstream tab("/usr/share/zoneinfo/zone1970.tab");
    std::string line;
    while (std::getline(tab, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string codes, coords, name, comment;
        std::getline(f, codes, '\t');
        std::getline(f, coords, '\t');
        std::getline(f, name, '\t');
        std::getline(f, comment);
        if (name != names[0] && name != names[1]) continue;
        const std::size_t split = coords.find_first_of("+-", 1);
        if (split == std::string::npos) return std::nullopt;
        auto lat = iso6709(coords.substr(0, split), 2, 'N', 'S');
        auto lng = iso6709(coords.substr(split), 3, 'E', 'O');
        if (!lat || !lng) return std::nullopt;
        return Place{name, comment, *lng, *lat};
    }
    return std::nullopt;
}

std::string system_zone() {
    try {
        return std::string(date::current_zone()->name());
    } catch (const std::exception&) {
        return "Etc/UTC";
    }
}

namespace {

// The zone codes the library dispatches, with the place its rules name where they name one.
// Whether a code is served today is asked of the library (zone_code_status).
constexpr ZoneCodeInfo kZoneCodes[] = {
    {1, 1, "France"},
    {2, 2, "United Kingdom"},
    {3, 3, "the given offset; the reply is taken as yes"},
    {4, 4, "Germany"},
    {5, 5, "Spain"},
    {6, 6, "Portugal"},
    {7, 7, "Italy"},
    {8, 8, "a country of the national rules"},
    {9, 9, "a country of the national rules"},
    {10, 10, "a country of the national rules"},
    {11, 11, "a country of the national rules"},
    {12, 12, "a country of the national rules (the summer times of Germany)"},
    {13, 13, "Ireland"},
    {14, 14, "the given offset, unchanged"},
    {15, 15, "a country of the national rules"},
    {16, 16, "a country of the national rules"},
    {19, 19, "the given offset; the reply is taken as yes"},
    {21, 21, "Finland"},
    {22, 22, "New Zealand"},
    {23, 23, "a country of the national rules"},
    {24, 24, "a country of the national rules"},
    {25, 25, "a country of the national rules"},
    {26, 26, "a country of the national rules"},
    {201, 208, "eight states of one federation"},
    {1113, 1499, "one eastern region (standard time by longitude, 68 W)"},
    {1501, 1549, "a region, standard 7 h west"},
    {1551, 1599, "local mean time of the longitude"},
    {1601, 1649, "a region, standard 8 h west"},
    {1651, 1699, "a region, standard 3 h 30 min west"},
    {1701, 1749, "a region, standard 6 h west"},
    {1751, 1799, "a region, standard 4 h west"},
    {1801, 1809, "a region, standard 3 h 30 min west"},
    {1811, 1849, "a region, standard time by longitude"},
    {1851, 1899, "a region, standard 4 h west"},
    {1901, 2399, "a region, standard time by longitude (90 W)"},
    {2401, 2499, "a region, standard 4 h west"},
    {2501, 2999, "a region, standard 7 h west"},
    {3001, 3009, "a region, standard 9 h west"},
};

}  // namespace

std::span<const ZoneCodeInfo> zone_codes() { return kZoneCodes; }

const ZoneCodeInfo* zone_code_info(int code) {
    for (const ZoneCodeInfo& z : kZoneCodes)
        if (code >= z.lo && code <= z.hi) return &z;
    return nullptr;
}

}  // namespace veldachart

namespace veldachart {

std::string render_zones() {
    std::string out =
        "Zone codes of the library (--zone-code N). A range takes every code between its bounds;\n"
        "\"no rule set yet\" means the library leaves the given offset and the code cannot place a birth.\n\n";
    for (const ZoneCodeInfo& z : zone_codes()) {
        const std::string status = zone_code_status(z.lo);
        const std::string codes = z.lo == z.hi ? std::to_string(z.lo) : std::to_string(z.lo) + "-" + std::to_string(z.hi);
        char line[200];
        std::snprintf(line, sizeof line, "  %-10s %-58s %s\n", codes.c_str(), z.place,
                      status == "none" ? "no rule set yet" : status == "keeps" ? "served (keeps the given offset)" : "served");
        out += line;
    }
    return out;
}

}  // namespace veldachart
