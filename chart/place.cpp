// A birth's clock offset and place from its request: a tz database name, a zone code of the
// core's history, or a fixed offset, and the longitude and latitude given or the zone table's.
#include <cstdlib>
#include <string>
#include <vector>

#include "chart.h"

namespace velda::chart {

namespace {

// Filled by position, so the order here must stay that of NoteStamp's members.
NoteStamp stamp_of(const Birth& b) { return {b.year, b.month, b.day, b.hour, b.minute}; }

// Copies without checking: the letter goes in as it stands, so a west longitude must already carry
// 'O' and given angles must have passed valid_angle.
void set_place(Birth& b, const Angle& lng, const Angle& lat) {
    b.lng_degrees = lng.degrees;
    b.lng_minutes = lng.minutes;
    b.lng_letter = lng.letter;
    b.lat_degrees = lat.degrees;
    b.lat_minutes = lat.minutes;
    b.lat_letter = lat.letter;
}

// A zone code that keeps the given offset takes an offset with it; no other pair goes.
const ZoneCodeInfo* checked_code(const PlaceRequest& p) {
    // Null means that no code was asked for; an unknown code throws below, so a caller need not
    // tell the two apart.
    if (!p.zone_code) return nullptr;
    const std::string code = std::to_string(*p.zone_code);
    const ZoneCodeInfo* info = zone_code_info(*p.zone_code);
    if (!info) throw refuse("--zone-code", code, "a zone code of the library (veldachart zones)");
    const int service = velda_zone_service(*p.zone_code);
    const std::string named = "code " + code + " (" + info->place + ")";
    if (service == VELDA_ZONE_UNSERVED)
        throw Error{kRefused, "--zone-code: " + named + " has no rule set in this library yet; give --tz or --offset instead"};
    // This check and the next make the pairing exact: a code that keeps its offset comes with one,
    // any other code without. resolve_place relies on it when it counts the sources.
    if (p.offset_minutes_east && service != VELDA_ZONE_KEEPS_OFFSET)
        throw Error{kRefused, "--offset, --zone-code: " + named +
                                  " finds the offset from its own history; --offset goes only with the codes that keep "
                                  "the given offset (" + offset_keeping_codes_text() + ")"};
    if (!p.offset_minutes_east && service == VELDA_ZONE_KEEPS_OFFSET)
        throw Error{kRefused, "--zone-code: " + named + " keeps the offset it is given; add --offset"};
    return info;
}

// The full number of degrees is allowed only with zero minutes: for 180, 179E59 and 180E00 pass
// and 180E01 does not.
bool valid_angle(const Angle& a, const char* letters, int max_degrees) {
    return a.letter != 0 && std::string(letters).find(a.letter) != std::string::npos && a.degrees >= 0 &&
           a.minutes >= 0 && a.minutes <= 59 && (a.degrees < max_degrees || (a.degrees == max_degrees && a.minutes == 0));
}

}  // namespace

// Works on its own copy of the birth, so a refusal leaves the caller's as it was. Notes are
// appended as facts are found, and those added before a throw stay in the list.
Birth resolve_place(Birth b, const PlaceRequest& p, Notes& notes) {
    const ZoneCodeInfo* info = checked_code(p);
    // Counts the sources of the offset, taking one off for the permitted pair: a code with its
    // offset is 0 + 1 + 1 - 1 = 1, a tz name with an offset is 2, nothing at all is 0.
    const int given = !p.tz.empty() + p.offset_minutes_east.has_value() + p.zone_code.has_value() -
                      (info && p.offset_minutes_east);
    if (given != 1)
        throw Error{kRefused, std::string(given ? "--tz, --offset, --zone-code: give only one" : "--tz, --offset, --zone-code: one is needed") +
                                  " (--tz Europe/Paris, --offset +1:00 or --zone-code N)"};
    // Must come before the block below, which reads the latitude once it has seen a longitude.
    if (p.lng.has_value() != p.lat.has_value()) throw Error{kRefused, "--lon, --lat: give both or neither"};
    if (p.lng) {
        Angle lng = *p.lng;
        if (lng.letter == 'W') lng.letter = 'O';  // the core's letter for west
        if (!valid_angle(lng, "EO", 180)) throw refuse("--lon", format_angle(lng), "degrees, E or W, minutes: 2E20 or 73W59 (at most 180 degrees)");
        if (!valid_angle(*p.lat, "NS", 90)) throw refuse("--lat", format_angle(*p.lat), "degrees, N or S, minutes: 48N52 (at most 90 degrees)");
        set_place(b, lng, *p.lat);
    }
    // The bound itself is accepted, on either side of zero.
    if (p.offset_minutes_east && std::abs(*p.offset_minutes_east) > kMostOffsetMinutes)
        throw refuse("--offset", format_utc_offset(*p.offset_minutes_east).substr(3), kClockOffsetForm);
    // Zero stays only for a zone code that uses its own history; a tz name replaces it below.
    int minutes_east = p.offset_minutes_east.value_or(0);
    if (!p.tz.empty()) {
        const ZoneResult z = zone_offset(p.tz, b.year, b.month, b.day, b.hour, b.minute, p.choose_offset);
        minutes_east = z.minutes_east;
        add_note(notes, ZoneOffsetNote{p.tz, z.abbreviation, z.minutes_east, stamp_of(b), tz_source_version(p.tz)});
        // A choice equal to the offset found adds no note, whether or not it was needed.
        if (p.choose_offset && *p.choose_offset != z.minutes_east)
            add_note(notes, UnusedChoiceNote{*p.choose_offset, z.minutes_east, stamp_of(b)});
        // A place given by the reader was stored above and wins; the zone table is asked only
        // without one.
        if (!p.lng) {
            const auto place = principal_place(p.tz);
            if (!place) throw Error{kRefused, "--lon, --lat: the zone table names no place for " + p.tz + "; give --lon and --lat"};
            set_place(b, place->lng, place->lat);
            add_note(notes, PrincipalPlaceNote{place->lng, place->lat, place->zone, place->table});
        }
    }
    if (info) {
        if (!p.lng) throw Error{kRefused, "--lon, --lat: a zone code needs the place's longitude and latitude"};
        b.zone_code = *p.zone_code;
        add_note(notes, ZoneCodeNote{*p.zone_code});
    }
    // One source is certain by now, so no code and no tz name leaves the fixed offset, which says
    // nothing about the place.
    if (!p.zone_code && !p.lng && p.tz.empty())
        throw Error{kRefused, "--lon, --lat: an offset needs the place's longitude and latitude"};
    // Done last, when the offset is settled and every refusal above has been passed.
    set_core_offset(b, minutes_east);
    return b;
}

}  // namespace velda::chart
