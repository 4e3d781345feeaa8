// The zone of the system's clock, and the table of the core's zone codes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app.h"

namespace veldachart {

namespace fs = std::filesystem;

namespace {

bool known_zone(const std::string& name) {
    try {
        zone_clock(name, 0);
        return true;
    } catch (const Failure&) {
        return false;
    }
}

}  // namespace

std::string system_zone() {
    // TZ when it names a zone of the database, else the zone /etc/localtime links to.
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        const std::string name = tz[0] == ':' ? tz + 1 : tz;
        if (known_zone(name)) return name;
        // Another zone's clock in its place would give a wrong hour without a word.
        throw Failure{kExitUsage, "TZ: " + echo(tz) + " is not a zone of the tz database (a POSIX rule is not read); "
                                  "give --tz or --offset, or set TZ to a zone name such as Europe/Paris"};
    }
    std::error_code ec;
    const fs::path link = fs::canonical("/etc/localtime", ec);
    const std::string s = link.string(), marker = "/zoneinfo/";
    const std::size_t at = s.rfind(marker);
    if (!ec && at != std::string::npos) {
        std::string name = s.substr(at + marker.size());
        if (name.rfind("posix/", 0) == 0) name = name.substr(6);
        if (known_zone(name)) return name;
    }
    return "Etc/UTC";
}

std::string render_zones() {
    std::string out =
        "Zone codes of the library (--zone-code N). A range takes every code between its bounds;\n"
        "\"no rule set yet\" means the library leaves the given offset and the code cannot place a birth;\n"
        "\"keeps the given offset\" codes take --offset with them; \"may ask\" names the questions a\n"
        "birth there may need answered (--answer N=yes|no).\n\n";
    int place_width = 0;
    for (const ZoneCodeInfo& z : zone_codes()) place_width = std::max(place_width, static_cast<int>(std::strlen(z.place)));
    for (const ZoneCodeInfo& z : zone_codes()) {
        const int service = velda_zone_service(z.lo);
        std::string status = service == VELDA_ZONE_UNSERVED       ? "no rule set yet"
                             : service == VELDA_ZONE_KEEPS_OFFSET ? "served (keeps the given offset)"
                                                                  : "served";
        std::vector<std::string> asked;
        for (int q = 1; q <= 31; ++q)
            if (velda_zone_questions(z.lo) >> q & 1u) asked.push_back(std::to_string(q));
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
