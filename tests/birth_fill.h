// Birth records as the checks of the zone rules and of the pipeline fill them: the moment and
// the zone code over a default record, with the longitude, the caller's offset and the
// question state set only where a check names them, so that what a check leaves alone keeps
// the record's default.
#pragma once

#include <cstdint>

#include "records/records.h"

namespace velda::test {

inline void set_moment(BD_Ind& bi, int year, int month, int day, int hour, int minute) {
    bi.Annee = year;
    bi.Mois = month;
    bi.Jour = day;
    bi.Heure = hour;
    bi.Minute = minute;
}

// A default record but for the zone code and the civil moment.
inline BD_Ind birth_at(std::int32_t zone, int year, int month, int day, int hour, int minute) {
    BD_Ind bi;
    bi.zone_code = zone;
    set_moment(bi, year, month, day, hour, minute);
    return bi;
}

inline void set_longitude(BD_Ind& bi, int degrees, int minutes, char letter) {
    bi.lng_degrees = degrees;
    bi.lng_minutes = minutes;
    bi.Lng_Ext = letter;
}

inline void set_offset(BD_Ind& bi, int hours, int minutes) {
    bi.offset_hours = hours;
    bi.offset_minutes = minutes;
}

inline void set_question(BD_Ind& bi, int question, char reply) {
    bi.QQQ = question;
    bi.RRR = reply;
}

// The caller's offset: a value no rule set gives, so that an untouched offset shows.
inline constexpr int kCallerHours = 7, kCallerMinutes = 7;

// A case of the rule sets: what it does not name is noon of 1 July 1950 at 2 deg 20 min E,
// code 1, nothing asked.
struct ZoneBirth {
    std::int32_t zone = 1;
    int y = 1950, m = 7, d = 1, h = 12, min = 0;
    int lng_deg = 2, lng_min = 20;
    char letter = 'E';
    const char* place = "";
    int question = 0;  // the answer state the caller passes
    char reply = ' ';
};

inline BD_Ind record_of(const ZoneBirth& b) {
    BD_Ind bi = birth_at(b.zone, b.y, b.m, b.d, b.h, b.min);
    set_longitude(bi, b.lng_deg, b.lng_min, b.letter);
    bi.place_name.assign(b.place);
    set_offset(bi, kCallerHours, kCallerMinutes);
    set_question(bi, b.question, b.reply);
    return bi;
}

// The same moment, offset, zone code and longitude in both records, as the fill step leaves
// them for the pipeline.
inline void put_moment(CallRecords& rec, int year, int month, int day, int hour, int minute) {
    set_moment(rec.birth, year, month, day, hour, minute);
    put(rec.chart, chart::Annee, year);
    put(rec.chart, chart::Mois, month);
    put(rec.chart, chart::Jour, day);
    put(rec.chart, chart::Heure, hour);
    put(rec.chart, chart::Minute, minute);
}

inline void put_offset(CallRecords& rec, int hours, int minutes) {
    set_offset(rec.birth, hours, minutes);
    put(rec.chart, chart::OffsetHours, hours);
    put(rec.chart, chart::OffsetMinutes, minutes);
}

inline void put_zone(CallRecords& rec, std::int32_t zone) {
    rec.birth.zone_code = zone;
    put(rec.chart, chart::ZoneCode, zone);
}

inline void put_longitude(CallRecords& rec, int degrees, int minutes, char letter) {
    set_longitude(rec.birth, degrees, minutes, letter);
    put(rec.chart, chart::LngDegrees, degrees);
    put(rec.chart, chart::LngMinutes, minutes);
    put(rec.chart, chart::LngLetter, letter);
}

}  // namespace velda::test
