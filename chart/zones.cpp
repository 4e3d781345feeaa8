// Time zones of the tz database through CCTZ: one zone object per name, loaded once and shared
// by every thread, read from the system's TZif files (the rule of their footer for the years
// past the last transition included) or from data the host gives. No process-wide setting is
// changed. The principal places come from the zone tables.
#include <cctz/civil_time.h>
#include <cctz/time_zone.h>
#include <cctz/zone_info_source.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "chart.h"

namespace velda::chart {

namespace fs = std::filesystem;

namespace {

std::string tz_dir() {
    const char* d = std::getenv("TZDIR");
    return d && *d ? d : "/usr/share/zoneinfo";
}

// TZif data given by the host, by zone name, taken when a zone is first loaded.
struct GivenZones {
    std::mutex lock;
    std::map<std::string, std::string> data;
};
GivenZones& given_zones() {
    static GivenZones g;
    return g;
}

class MemorySource : public cctz::ZoneInfoSource {
public:
    explicit MemorySource(std::string data) : data_(std::move(data)) {}
    std::size_t Read(void* ptr, std::size_t size) override {
        const std::size_t n = std::min(size, data_.size() - at_);
        std::memcpy(ptr, data_.data() + at_, n);
        at_ += n;
        return n;
    }
    int Skip(std::size_t offset) override {
        if (offset > data_.size() - at_) return -1;
        at_ += offset;
        return 0;
    }

private:
    std::string data_;
    std::size_t at_ = 0;
};

Error unknown_zone(const std::string& name) {
    return Error{kRefused, "--tz: unknown time zone " + echo(name) + " (an IANA name such as Europe/Paris or Asia/Shanghai)"};
}

// A zone name is a relative path inside the tz database: nothing that reaches outside it.
bool plain_name(const std::string& name) {
    bool ok = !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
    for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/_+-", c));
    return ok;
}

// CCTZ loads a zone once for the process and finds it again under a lock of its own; each
// thread keeps the zones it used, so that a lookup takes no lock once a thread has its zone.
cctz::time_zone load_zone(const std::string& name) {
    thread_local std::map<std::string, cctz::time_zone, std::less<>> used;
    if (const auto it = used.find(name); it != used.end()) return it->second;
    cctz::time_zone tz;
    if (!plain_name(name) || !cctz::load_time_zone(name, &tz)) throw unknown_zone(name);
    if (used.size() < 1024) used.emplace(name, tz);
    return tz;
}

// "+4852" / "+485200" (latitude) or "+00220" / "+0022000" (longitude) as degrees and minutes.
std::optional<Angle> iso6709(const std::string& s, int degree_digits, char plus, char minus) {
    const auto n = static_cast<std::size_t>(degree_digits);
    if (s.size() != 1 + n + 2 && s.size() != 1 + n + 4) return std::nullopt;
    if (s.find_first_not_of("0123456789", 1) != std::string::npos) return std::nullopt;
    int d = std::stoi(s.substr(1, n)), m = std::stoi(s.substr(1 + n, 2));
    const int sec = s.size() > 3 + n ? std::stoi(s.substr(3 + n, 2)) : 0;
    if (sec >= 30 && ++m == 60) {
        m = 0;
        ++d;
    }
    return Angle{d, m, s[0] == '-' ? minus : plus};
}

// Whole minutes, toward zero, as the core takes them (local mean times have seconds).
int minutes_of(int seconds) { return seconds / 60; }

}  // namespace

std::string tz_database_version() {
    std::ifstream f(tz_dir() + "/tzdata.zi");
    std::string line;
    if (!std::getline(f, line) || line.rfind("# version ", 0) != 0) return "";
    std::string v = line.substr(10);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\r' || v.back() == '\t')) v.pop_back();
    bool plain = !v.empty() && v.size() <= 32;
    for (char c : v)
        plain = plain && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-');
    return plain ? v : "";
}

std::string tz_database_label() {
    const std::string v = tz_database_version();
    return v.empty() ? "tz database" : "tz database " + v;
}

std::string tz_source_version(const std::string& zone) {
    GivenZones& g = given_zones();
    {
        std::lock_guard<std::mutex> hold(g.lock);
        if (g.data.count(zone)) return "";
    }
    return tz_database_version();
}

bool add_zone_data(const std::string& name, std::string tzif) {
    if (!plain_name(name) || tzif.size() < 44 || tzif.compare(0, 4, "TZif") != 0) return false;
    GivenZones& g = given_zones();
    std::lock_guard<std::mutex> hold(g.lock);
    g.data[name] = std::move(tzif);
    return true;
}

ZoneResult zone_offset(const std::string& zone, int year, int month, int day, int hour, int minute,
                       std::optional<int> choose) {
    const cctz::time_zone tz = load_zone(zone);
    const cctz::time_zone::civil_lookup at = tz.lookup(cctz::civil_second(year, month, day, hour, minute, 0));
    if (at.kind == cctz::time_zone::civil_lookup::UNIQUE) {
        const auto z = tz.lookup(at.pre);
        return {minutes_of(z.offset), z.abbr};
    }
    const auto before = tz.lookup(at.trans - std::chrono::seconds(1)), after = tz.lookup(at.trans);
    const int a = minutes_of(before.offset), c = minutes_of(after.offset);
    if (choose && (*choose == a || *choose == c)) return {*choose, *choose == a ? before.abbr : after.abbr};
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", year, month, day, hour, minute);
    const std::string what = at.kind == cctz::time_zone::civil_lookup::SKIPPED ? "was skipped by the clocks" : "happened twice";
    throw Error{kRefused, "--time: " + std::string(when) + " in " + zone + " " + what + ": the offset was " +
                              format_utc_offset(a) + " before and " + format_utc_offset(c) +
                              " after; choose one with --choose-offset " + format_utc_offset(a).substr(3) +
                              " or --choose-offset " + format_utc_offset(c).substr(3)};
}

ZoneClockReading zone_clock(const std::string& zone, long long universal) {
    const cctz::time_zone tz = load_zone(zone);
    const auto tp = std::chrono::time_point_cast<cctz::seconds>(std::chrono::system_clock::from_time_t(0)) +
                    cctz::seconds(universal);
    const auto z = tz.lookup(tp);
    return {static_cast<int>(z.cs.year()), z.cs.month(), z.cs.day(), z.cs.hour(), z.cs.minute(), minutes_of(z.offset), z.abbr};
}

const std::vector<Place>& zone_places() {
    static const std::vector<Place> places = [] {
        std::vector<Place> out;
        std::map<std::string, bool> known;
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
                if (lat && lng && !known[name]) {
                    known[name] = true;
                    out.push_back(Place{name, comment, table, *lng, *lat});
                }
            }
        }
        return out;
    }();
    return places;
}

namespace {

std::optional<Place> place_in_tables(const std::string& zone) {
    // A link (Asia/Calcutta) names its target's row: the system's links are symbolic links.
    std::string target = zone;
    std::error_code ec;
    const fs::path dir = fs::canonical(tz_dir(), ec);
    const fs::path file = fs::canonical(fs::path(tz_dir()) / zone, ec);
    if (!ec && !dir.empty()) target = fs::relative(file, dir, ec).string();
    // The zone's own row before its link target's; zone.tab still has a row for each zone that
    // became a link (Europe/Stockholm).
    for (const std::string& wanted : {zone, target})
        for (const Place& p : zone_places())
            if (p.zone == wanted) return p;
    return std::nullopt;
}

}  // namespace

std::optional<Place> principal_place(const std::string& zone) {
    load_zone(zone);
    // Each thread keeps the places it found: finding a link's target asks the file system.
    thread_local std::map<std::string, std::optional<Place>, std::less<>> found;
    if (const auto it = found.find(zone); it != found.end()) return it->second;
    std::optional<Place> p = place_in_tables(zone);
    if (found.size() < 1024) found.emplace(zone, p);
    return p;
}

}  // namespace velda::chart

namespace cctz_extension {

namespace {

std::unique_ptr<cctz::ZoneInfoSource> given_or_system(
    const std::string& name, const std::function<std::unique_ptr<cctz::ZoneInfoSource>(const std::string&)>& fallback) {
    velda::chart::GivenZones& g = velda::chart::given_zones();
    {
        std::lock_guard<std::mutex> hold(g.lock);
        if (const auto it = g.data.find(name); it != g.data.end())
            return std::make_unique<velda::chart::MemorySource>(it->second);
    }
    return fallback(name);
}

}  // namespace

// Seen by CCTZ through the dynamic symbol table, in place of its own.
__attribute__((visibility("default"))) ZoneInfoSourceFactory zone_info_source_factory = given_or_system;

}  // namespace cctz_extension
