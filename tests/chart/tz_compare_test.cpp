// The zone lookup against the one it replaced (the C library's, the process's TZ set to each
// zone in turn), for every zone of zone1970.tab: the same offset, or the same refusal of a
// skipped or repeated local time, at a few thousand local times from 1900 to 2100 and at each
// clock change the zone had.
#include <gtest/gtest.h>

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart.h"

namespace {

using velda::chart::Error;

long long days_from_civil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

long offset_at(long long universal) {
    const std::time_t t = static_cast<std::time_t>(universal);
    std::tm tm{};
    return localtime_r(&t, &tm) ? tm.tm_gmtoff : 0;
}

// The former lookup, under the process's TZ: the offsets in force a day before and a day after
// are the candidates; one that fits the local time is the answer, none or two a refusal.
// Returns the minutes east, or kSkipped / kRepeated.
constexpr int kSkipped = 100000, kRepeated = 100001;
int former(const cctz::civil_second& c) {
    const long long local = days_from_civil(c.year(), static_cast<unsigned>(c.month()), static_cast<unsigned>(c.day())) * 86400 +
                            c.hour() * 3600LL + c.minute() * 60LL;
    const long before = offset_at(local - 86400), after = offset_at(local + 86400);
    std::vector<long> fits;
    for (const long o : {before, after})
        if (offset_at(local - o) == o && (fits.empty() || fits[0] != o)) fits.push_back(o);
    if (fits.size() == 1) return static_cast<int>(fits[0] / 60);
    return fits.empty() ? kSkipped : kRepeated;
}

int current(const std::string& zone, const cctz::civil_second& c) {
    try {
        return velda::chart::zone_offset(zone, static_cast<int>(c.year()), c.month(), c.day(), c.hour(), c.minute(), std::nullopt)
            .minutes_east;
    } catch (const Error& e) {
        return e.message.find("was skipped") != std::string::npos ? kSkipped : kRepeated;
    }
}

std::vector<std::string> zones_of_the_table() {
    const char* dir = std::getenv("TZDIR");
    std::ifstream tab(std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/zone1970.tab");
    std::vector<std::string> out;
    std::string line;
    while (std::getline(tab, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string codes, coords, name;
        std::getline(f, codes, '\t');
        std::getline(f, coords, '\t');
        std::getline(f, name, '\t');
        out.push_back(name);
    }
    return out;
}

// Local times of the zone: a spread over 1900-2100, and around each of its clock changes the
// minutes before, within and after (skipped and repeated times among them).
std::vector<cctz::civil_second> local_times(const std::string& zone) {
    std::vector<cctz::civil_second> out;
    unsigned long long x = std::hash<std::string>{}(zone);
    for (int i = 0; i < 3000; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const long long minutes = static_cast<long long>((x >> 17) % (201ULL * 366 * 1440));
        out.push_back(cctz::civil_second(1900, 1, 1, 0, 0, 0) + minutes * 60);
    }
    cctz::time_zone tz;
    if (!cctz::load_time_zone(zone, &tz)) return out;
    const auto end = cctz::convert(cctz::civil_second(2100, 12, 31, 0, 0, 0), cctz::utc_time_zone());
    auto at = cctz::convert(cctz::civil_second(1900, 1, 1, 0, 0, 0), cctz::utc_time_zone());
    cctz::time_zone::civil_transition t;
    while (tz.next_transition(at, &t) && cctz::convert(t.to, cctz::utc_time_zone()) < end) {
        for (const long long m : {-61LL, -1LL, 0LL, 15LL, 30LL, 59LL, 61LL}) {
            out.push_back(cctz::civil_second(t.from) + m * 60);
            out.push_back(cctz::civil_second(t.to) + m * 60);
        }
        at = tz.lookup(t.from).trans;
    }
    return out;
}

TEST(ZoneLookup, GivesTheFormerOffsetsForEveryZoneOfTheTable) {
    const std::vector<std::string> zones = zones_of_the_table();
    ASSERT_GT(zones.size(), 300u);
    long long compared = 0, skipped = 0, repeated = 0;
    for (const std::string& zone : zones) {
        const std::vector<cctz::civil_second> times = local_times(zone);
        ASSERT_EQ(setenv("TZ", (":" + zone).c_str(), 1), 0);
        tzset();
        int differ = 0;
        for (const cctz::civil_second& c : times) {
            const int was = former(c), now = current(zone, c);
            if (was != now && ++differ <= 3) ADD_FAILURE() << zone << " " << c << ": former " << was << ", now " << now;
            ++compared;
            skipped += now == kSkipped;
            repeated += now == kRepeated;
        }
    }
    unsetenv("TZ");
    tzset();
    EXPECT_GT(compared, 1000000);
    // The clock changes were met: local times skipped and repeated, thousands of each.
    EXPECT_GT(skipped, 1000);
    EXPECT_GT(repeated, 1000);
}

}  // namespace
