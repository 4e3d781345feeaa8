// The birth the natal options describe (the natal subcommand and each batch row): the option
// texts read strictly, then the place and offset found by the chart library.
#include <string>
#include <vector>

#include "app.h"

namespace veldachart {

Birth resolve_birth(const NatalArgs& a, Notes& notes) {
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
        // The words the terminal takes, French ones too.
        const int reply = v == "yes" || v == "y" || v == "oui" || v == "o" ? 1 : v == "no" || v == "n" || v == "non" ? 2 : 0;
        const bool digits = !number.empty() && number.size() <= 2 &&
                            number.find_first_not_of("0123456789") == std::string::npos;
        const int q = digits ? std::stoi(number) : 0;
        if (q <= 0 || reply == 0) throw refuse("--answer", ans, "N=yes or N=no (y, n, oui, o, non, in any case)");
        if (const auto it = b.answers.find(q); it != b.answers.end() && it->second != reply)
            throw Failure{kExitUsage, "--answer: question " + std::to_string(q) + " is answered both yes and no"};
        b.answers[q] = reply;
    }
    PlaceRequest place;
    place.tz = a.tz;
    if (!a.zone_code.empty()) {
        const bool digits = a.zone_code.size() <= 9 && a.zone_code.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || !zone_code_info(std::stoi(a.zone_code)))
            throw refuse("--zone-code", a.zone_code, "a zone code of the library (veldachart zones)");
        place.zone_code = std::stoi(a.zone_code);
    }
    if (!a.offset.empty()) {
        place.offset_minutes_east = parse_utc_offset(a.offset);
        if (!place.offset_minutes_east)
            throw refuse("--offset", a.offset, kClockOffsetForm);
    }
    if (!a.lon.empty()) {
        place.lng = parse_longitude(a.lon);
        if (!place.lng) throw refuse("--lon", a.lon, "degrees, E or W, minutes: 2E20 or 73W59 (at most 180 degrees)");
    }
    if (!a.lat.empty()) {
        place.lat = parse_latitude(a.lat);
        if (!place.lat) throw refuse("--lat", a.lat, "degrees, N or S, minutes: 48N52 (at most 90 degrees)");
    }
    if (!a.choose_offset.empty()) {
        place.choose_offset = parse_utc_offset(a.choose_offset);
        if (!place.choose_offset) throw refuse("--choose-offset", a.choose_offset, kOffsetForm);
    }
    return resolve_place(b, place, notes);
}

}  // namespace veldachart
