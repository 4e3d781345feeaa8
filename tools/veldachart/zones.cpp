// Time zones of the system's tz database (through the C library's TZ support, which reads
// the one zone file asked for), the principal places of its zone table, and the library's own
// zone codes.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "app.h"
#include "civiltime/served_codes.h"

namespace veldachart {

namespace fs = std::filesystem;

namespace {

std::string tz_dir() {
    const char* d = std::getenv("TZDIR");
    return d && *d ? d : "/usr/share/zoneinfo";
}

}  // namespace

std::string tz_database_version() {
    std::ifstream f(tz_dir() + "/tzdata.zi");
    std::string line;
    if (!std::getline(f, line) || line.rfind("# version ", 0) != 0) return "";
    std::string v = line.substr(10);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.pop_back();
    const bool plain = !v.empty() && v.size() <= 32 && std::all_of(v.begin(), v.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
    return plain ? v : "";
}

std::string tz_database_label() {
    const std::string v = tz_database_version();
    return v.empty() ? "tz database" : "tz database " + v;
}

namespace {

Failure unknown_zone(const std::string& name) {
    return Failure{kExitUsage, "--tz: unknown time zone " + echo(name) +
                                   " (an IANA name such as Europe/Paris or Asia/Shanghai)"};
}

// A zone name is a relative path inside the tz database naming one of its zone files (the
// C library would take anything else for UTC, or for a rule of its own).
void check_zone(const std::string& name) {
    bool ok = !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
    for (char c : name)
        ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/_+-", c));
    if (ok) {
        std::ifstream f(tz_dir() + "/" + name, std::ios::binary);
        char magic[4] = {};
        ok = f.read(magic, 4) && std::memcmp(magic, "TZif", 4) == 0;
    }
    if (!ok) throw unknown_zone(name);
}

// The process's clock set to one zone while it lives; the previous setting comes back after.
// The setting is the process's: one clock at a time, whatever the thread.
class ZoneClock {
public:
    explicit ZoneClock(const std::string& name) : lock_(setting_) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", (":" + name).c_str(), 1);
        tzset();
    }
    ~ZoneClock() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ZoneClock(const ZoneClock&) = delete;
    ZoneClock& operator=(const ZoneClock&) = delete;

    struct At {
        long offset;  // seconds east of Greenwich
        std::string abbreviation;
    };
    static At at(long long universal) {
        const std::time_t t = static_cast<std::time_t>(universal);
        std::tm tm{};
        if (!localtime_r(&t, &tm)) return {0, "UTC"};
        return {tm.tm_gmtoff, tm.tm_zone ? tm.tm_zone : ""};
    }

private:
    static inline std::mutex setting_;
    std::lock_guard<std::mutex> lock_;
    std::optional<std::string> old_;
};

long long days_from_civil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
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
    check_zone(zone);
    ZoneClock clock(zone);
    // The local time read as if it were universal; an offset o fits it when the zone's clock
    // shows o at local - o. The offsets in force a day before and a day after are the only
    // candidates: no clock changes twice within a day.
    const long long local = days_from_civil(b.year, static_cast<unsigned>(b.month), static_cast<unsigned>(b.day)) * 86400 +
                            b.hour * 3600LL + b.minute * 60LL;
    const ZoneClock::At before = ZoneClock::at(local - 86400), after = ZoneClock::at(local + 86400);
    std::vector<ZoneClock::At> fits;
    for (const ZoneClock::At& c : {before, after}) {
        const ZoneClock::At there = ZoneClock::at(local - c.offset);
        if (there.offset == c.offset && (fits.empty() || fits[0].offset != c.offset)) fits.push_back(there);
    }
    // Whole minutes, toward zero, as the library takes them (local mean times have seconds).
    auto minutes = [](long seconds) { return static_cast<int>(seconds / 60); };
    if (fits.size() == 1) return {minutes(fits[0].offset), fits[0].abbreviation};
    const int a = minutes(before.offset), c = minutes(after.offset);
    if (choose && (*choose == a || *choose == c)) {
        const ZoneClock::At& i = *choose == a ? before : after;
        return {*choose, i.abbreviation};
    }
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", b.year, b.month, b.day, b.hour, b.minute);
    const std::string what = fits.empty() ? "was skipped by the clocks" : "happened twice";
    throw Failure{kExitUsage, "--time: " + std::string(when) + " in " + zone + " " + what +
                                  ": the offset was " + format_utc_offset(a) + " before and " +
                                  format_utc_offset(c) + " after; choose one with --choose-offset " +
                                  format_utc_offset(a).substr(3) + " or --choose-offset " +
                                  format_utc_offset(c).substr(3)};
}

std::optional<Place> principal_place(const std::string& zone) {
    check_zone(zone);
    // A link (Asia/Calcutta) names its target's row: the system's links are symbolic links.
    std::string target = zone;
    std::error_code ec;
    const fs::path dir = fs::canonical(tz_dir(), ec);
    const fs::path file = fs::canonical(fs::path(tz_dir()) / zone, ec);
    if (!ec && !dir.empty()) target = fs::relative(file, dir, ec).string();
    // The zone's own row before its link target's; zone1970.tab, then zone.tab, which still
    // has a row for each zone that became a link (Europe/Stockholm).
    for (const std::string& wanted : {zone, target}) {
        for (const char* table : {"zone1970.tab", "zone.tab"}) {
            std::ifstream tab(tz_dir() + "/" + table);
            std::string line;
            while (std::getline(tab, line)) {
                if (line.empty() || line[0] == '#') continue;
                std::istringstream f(line);
                std::string codes, coords, name, comment;
                std::getline(f, codes, '\t');
                std::getline(f, coords, '\t');
                std::getline(f, name, '\t');
                std::getline(f, comment);
                if (name != wanted) continue;
                const std::size_t split = coords.find_first_of("+-", 1);
                if (split == std::string::npos) break;
                auto lat = iso6709(coords.substr(0, split), 2, 'N', 'S');
                auto lng = iso6709(coords.substr(split), 3, 'E', 'O');
                if (!lat || !lng) break;
                return Place{name, comment, table, *lng, *lat};
            }
        }
    }
    return std::nullopt;
}

std::string format_angle(const Angle& a) {
    const char letter = a.letter == 'O' ? 'W' : a.letter;
    return std::to_string(a.degrees) + letter + (a.minutes < 10 ? "0" : "") + std::to_string(a.minutes);
}

const std::vector<Place>& zone_places() {
    static const std::vector<Place> places = [] {
        std::vector<Place> out;
        for (const char* table : {"zone1970.tab", "zone.tab"}) {
            std::ifstream tab(tz_dir() + "/" + table);
            std::string line;
            while (std::getline(tab, line)) {
                if (line.empty() || line[0] == '#') continue;
                std::istringstream f(line);
                std::string codes, coords, name, comment;
                std::getline(f, codes, '\t');
                std::getline(f, coords, '\t');
                std::getline(f, name, '\t');
                std::getline(f, comment);
                const std::size_t split = coords.find_first_of("+-", 1);
                if (split == std::string::npos) continue;
                const auto lat = iso6709(coords.substr(0, split), 2, 'N', 'S');
                const auto lng = iso6709(coords.substr(split), 3, 'E', 'O');
                bool known = false;
                for (const Place& p : out) known = known || p.zone == name;
                if (lat && lng && !known) out.push_back(Place{name, comment, table, *lng, *lat});
            }
        }
        return out;
    }();
    return places;
}

ZoneClockReading zone_clock(const std::string& zone, long long universal) {
    check_zone(zone);
    ZoneClock clock(zone);
    const std::time_t t = static_cast<std::time_t>(universal);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) throw Failure{kExitUsage, "--tz: " + zone + " gives no clock reading now"};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
            static_cast<int>(tm.tm_gmtoff / 60), tm.tm_zone ? tm.tm_zone : ""};
}

std::string system_zone() {
    // TZ when it names a zone of the database, else the zone /etc/localtime links to.
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        const std::string name = tz[0] == ':' ? tz + 1 : tz;
        try {
            check_zone(name);
            return name;
        } catch (const Failure&) {
        }
    }
    std::error_code ec;
    const fs::path link = fs::canonical("/etc/localtime", ec);
    const std::string s = link.string(), marker = "/zoneinfo/";
    const std::size_t at = s.rfind(marker);
    if (!ec && at != std::string::npos) {
        std::string name = s.substr(at + marker.size());
        if (name.rfind("posix/", 0) == 0) name = name.substr(6);
        try {
            check_zone(name);
            return name;
        } catch (const Failure&) {
        }
    }
    return "Etc/UTC";
}

namespace {

// The zone codes the library dispatches, with the place its rules name where they name one.
// Whether the library serves a code, keeps the given offset or may ask, it says itself
// (served_codes.h).
constexpr ZoneCodeInfo kZoneCodes[] = {
    {1, 1, "France"},
    {2, 2, "United Kingdom"},
    {3, 3, "the given offset; the reply is taken as yes"},
    {4, 4, "Germany"},
    {5, 5, "Spain"},
    {6, 6, "Portugal"},
    {7, 7, "Italy"},
    {8, 8, "a country of the national rules"},
    {9, 9, "Switzerland"},
    {10, 10, "Netherlands"},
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
    {201, 201, "Australia: a state or territory on ten hours, summer time"},
    {202, 202, "Australia: one of the two on nine and a half hours, summer time"},
    {203, 203, "Australia: the state on eight hours"},
    {204, 204, "Australia: a state or territory on ten hours, summer time"},
    {205, 205, "Australia: the one on ten hours without summer time after 1972"},
    {206, 206, "Australia: the one with summer time in 1916 and from 1967"},
    {207, 207, "Australia: a state or territory on ten hours, summer time"},
    {208, 208, "Australia: one of the two on nine and a half hours, none after 1944"},
    {1113, 1499, "an eastern region (standard time by longitude, 68 W)"},
    {1501, 1549, "a region, standard 7 h west; 6 h all year from November 2026"},
    {1551, 1599, "local mean time of the longitude"},
    {1601, 1649, "a region, standard 8 h west; 7 h all year from November 2026"},
    {1651, 1699, "a region, standard 3 h 30 min west"},
    {1701, 1749, "a region, standard 6 h west; 5 h all year from November 2026"},
    {1751, 1799, "a region, standard 4 h west"},
    {1801, 1809, "a region, standard 3 h 30 min west"},
    {1811, 1849, "a region, standard time by longitude (85, 102, 120 W)"},
    {1851, 1899, "a region, standard 4 h west"},
    {1901, 2399, "a region, standard time by longitude (90 W); west of it 5 h all year from November 2026"},
    {2401, 2499, "a region, standard 4 h west"},
    {2501, 2999, "a region, standard 7 h west; 6 h all year from November 2026"},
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
        "\"no rule set yet\" means the library leaves the given offset and the code cannot place a birth;\n"
        "\"keeps the given offset\" codes take --offset with them; \"may ask\" names the questions a\n"
        "birth there may need answered (--answer N=yes|no).\n\n";
    int place_width = 0;
    for (const ZoneCodeInfo& z : zone_codes()) place_width = std::max(place_width, static_cast<int>(std::strlen(z.place)));
    for (const ZoneCodeInfo& z : zone_codes()) {
        using velda::civil::ZoneService;
        const ZoneService service = velda::civil::zone_service(z.lo);
        std::string status = service == ZoneService::None          ? "no rule set yet"
                             : service == ZoneService::KeepsOffset ? "served (keeps the given offset)"
                                                                   : "served";
        std::vector<std::string> asked;
        for (int q = 1; q <= 9; ++q)
            if (velda::civil::text::list_holds(velda::civil::zone_questions(z.lo), q)) asked.push_back(std::to_string(q));
        for (std::size_t i = 0; i < asked.size(); ++i)
            status += (i == 0 ? (asked.size() == 1 ? "; may ask question " : "; may ask questions ")
                              : i + 1 == asked.size() ? " and " : ", ") + asked[i];
        const std::string codes = z.lo == z.hi ? std::to_string(z.lo) : std::to_string(z.lo) + "-" + std::to_string(z.hi);
        char line[240];
        std::snprintf(line, sizeof line, "  %-10s %-*s %s\n", codes.c_str(), place_width, z.place, status.c_str());
        out += line;
    }
    return out;
}

}  // namespace veldachart
