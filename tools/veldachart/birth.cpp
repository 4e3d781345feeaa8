// The birth the natal options describe (the natal subcommand and each batch row): the values
// checked, the place and offset found from --tz, --offset or --zone-code.
#include <string>
#include <vector>

#include "app.h"
#include "civiltime/served_codes.h"

namespace veldachart {

namespace {

std::string angle_text(const Angle& a) {
    const char letter = a.letter == 'O' ? 'W' : a.letter;
    return std::to_string(a.degrees) + letter + (a.minutes < 10 ? "0" : "") + std::to_string(a.minutes);
}

std::string timestamp(const Birth& b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", b.year, b.month, b.day, b.hour, b.minute);
    return buf;
}

}  // namespace

Birth resolve_birth(const NatalArgs& a, std::vector<std::string>& notes) {
    Birth b;
    const auto d = parse_date(a.date);
    if (!d) throw refuse("--date", a.date, "a calendar date YYYY-MM-DD");
    const auto t = parse_time(a.time);
    if (!t) throw refuse("--time", a.time, "HH:MM, 00:00 to 23:59");
    b.year = (*d)[0];
    b.month = (*d)[1];
    b.day = (*d)[2];
    b.hour = (*t)[0];
    b.minute = (*t)[1];
    if (a.sex == "m" || a.sex == "M") b.sex = 0;
    else if (a.sex == "f" || a.sex == "F") b.sex = 1;
    else throw refuse("--sex", a.sex, "m or f");
    if (!a.name.empty()) b.name = a.name;
    if (!a.first_name.empty()) b.first_name = a.first_name;
    if (!a.person.empty()) b.person = parse_person(a.person);
    for (const auto& ans : a.answers) {
        const auto eq = ans.find('=');
        const std::string number = ans.substr(0, eq);
        std::string v = eq == std::string::npos ? "" : ans.substr(eq + 1);
        for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const int reply = v == "yes" || v == "y" ? 1 : v == "no" || v == "n" ? 2 : 0;
        const bool digits = !number.empty() && number.size() <= 2 &&
                            number.find_first_not_of("0123456789") == std::string::npos;
        const int q = digits ? std::stoi(number) : 0;
        if (q <= 0 || reply == 0) throw refuse("--answer", ans, "N=yes or N=no (y, n, in any case)");
        if (const auto it = b.answers.find(q); it != b.answers.end() && it->second != reply)
            throw Failure{kExitUsage, "--answer: question " + std::to_string(q) + " is answered both yes and no"};
        b.answers[q] = reply;
    }
    // A zone code that keeps the given offset takes --offset with it; no other pair goes.
    int code = 0;
    const ZoneCodeInfo* info = nullptr;
    if (!a.zone_code.empty()) {
        const bool digits = a.zone_code.size() <= 9 && a.zone_code.find_first_not_of("0123456789") == std::string::npos;
        info = digits && !a.zone_code.empty() ? zone_code_info(code = std::stoi(a.zone_code)) : nullptr;
        if (!info) throw refuse("--zone-code", a.zone_code, "a zone code of the library (veldachart zones)");
    }
    using velda::civil::ZoneService;
    const ZoneService service = info ? velda::civil::zone_service(code) : ZoneService::None;
    if (info && service == ZoneService::None)
        throw Failure{kExitUsage, "--zone-code: code " + a.zone_code + " (" + info->place +
                                      ") has no rule set in this library yet; give --tz or --offset instead"};
    if (info && !a.offset.empty() && service != ZoneService::KeepsOffset)
        throw Failure{kExitUsage, "--offset, --zone-code: code " + a.zone_code + " (" + info->place +
                                      ") finds the offset from its own history; --offset goes only with the codes "
                                      "that keep the given offset (" + std::string(velda::civil::kOffsetKeepingZoneCodes) + ")"};
    if (info && a.offset.empty() && service == ZoneService::KeepsOffset)
        throw Failure{kExitUsage, "--zone-code: code " + a.zone_code + " (" + info->place +
                                      ") keeps the offset it is given; add --offset"};
    const int given = !a.tz.empty() + !a.offset.empty() + !a.zone_code.empty() - (info && !a.offset.empty());
    if (given != 1)
        throw Failure{kExitUsage, std::string(given ? "--tz, --offset, --zone-code: give only one" : "--tz, --offset, --zone-code: one is needed") +
                                      " (--tz Europe/Paris, --offset +1:00 or --zone-code N)"};
    if (a.lon.empty() != a.lat.empty()) throw Failure{kExitUsage, "--lon, --lat: give both or neither"};
    if (!a.lon.empty()) {
        const auto lng = parse_longitude(a.lon);
        if (!lng) throw refuse("--lon", a.lon, "degrees, E or W, minutes: 2E20 or 73W59 (at most 180 degrees)");
        const auto lat = parse_latitude(a.lat);
        if (!lat) throw refuse("--lat", a.lat, "degrees, N or S, minutes: 48N52 (at most 90 degrees)");
        b.lng_degrees = lng->degrees;
        b.lng_minutes = lng->minutes;
        b.lng_letter = lng->letter;
        b.lat_degrees = lat->degrees;
        b.lat_minutes = lat->minutes;
        b.lat_letter = lat->letter;
    }
    std::optional<int> choose;
    if (!a.choose_offset.empty()) {
        choose = parse_utc_offset(a.choose_offset);
        if (!choose) throw refuse("--choose-offset", a.choose_offset, "+H:MM or -H:MM");
    }
    int minutes_east = 0;
    if (!a.tz.empty()) {
        const ZoneResult z = zone_offset(a.tz, b, choose);
        minutes_east = z.minutes_east;
        notes.push_back(a.tz + " " + z.abbreviation + " " + format_utc_offset(z.minutes_east) + " at " + timestamp(b) +
                        " (" + tz_database_label() + ")");
        if (a.lon.empty()) {
            const auto place = principal_place(a.tz);
            if (!place)
                throw Failure{kExitUsage, "--lon, --lat: the zone table names no place for " + a.tz + "; give --lon and --lat"};
            b.lng_degrees = place->lng.degrees;
            b.lng_minutes = place->lng.minutes;
            b.lng_letter = place->lng.letter;
            b.lat_degrees = place->lat.degrees;
            b.lat_minutes = place->lat.minutes;
            b.lat_letter = place->lat.letter;
            notes.push_back("place: " + angle_text(place->lng) + " " + angle_text(place->lat) + ", the principal place of " +
                            place->zone + " in " + place->table);
        }
    } else {
        if (!a.offset.empty()) {
            const auto o = parse_utc_offset(a.offset);
            if (!o) throw refuse("--offset", a.offset, "the clock's offset from UTC, +H:MM or -H:MM (Paris in winter +1:00)");
            minutes_east = *o;
        }
    }
    if (info) {
        if (a.lon.empty()) throw Failure{kExitUsage, "--lon, --lat: a zone code needs the place's longitude and latitude"};
        b.zone_code = code;
        notes.push_back("zone code " + a.zone_code + ": " + info->place + ", the library's civil-time history");
    }
    if (a.zone_code.empty() && a.lon.empty() && a.tz.empty())
        throw Failure{kExitUsage, "--lon, --lat: an offset needs the place's longitude and latitude"};
    // The library's convention: universal = local + offset, east negative.
    const int lib = -minutes_east;
    b.offset_hours = lib / 60;
    b.offset_minutes = lib % 60;
    return b;
}

}  // namespace veldachart
