// Chart time: universal time, local solar time, the day move and the Chinese double hour,
// with the text of the trace file BASCHB11.out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/civil_date.h"
#include "records/birth_record.h"
#include "state/settings.h"

namespace velda {

inline constexpr std::string_view kChineseHourTrace = "BASCHB11.out";

// Longitude correction in seconds of time. Methods 1 and 2 use the birth place's longitude,
// method 3 the reference city's meridian; any other method is taken as method 1, the key's
// default, since it names no meridian of its own.
long double longitude_correction(std::int32_t methode, const std::string& systeme,
                                 std::int32_t degrees, std::int32_t minutes);

// True when the method corrects by the birth place's longitude (1, 2, or a method without a
// rule of its own).
bool uses_place_longitude(std::int32_t methode);

// Double hour 1..12 (1 = Rat) of a solar time of t minutes; 0 when t lies in no class.
std::uint8_t chinese_hour_of(std::int32_t t, std::int32_t heure_du_rat);

// The trace's two forms of a real: " 2.79400000000000E+0004" (23 characters) and "27940.000".
std::string trace_real(long double x);
std::string trace_real3(long double x);

// The local solar time of the birth record's civil time under the settings, as
// CalculHeureChinoise computes it, without touching the record or writing the trace.
struct SolarTime {
    CivilDate universal_date;  // after the offset
    std::int32_t HGMT, MHGMT;
    long double rectif;
    long double r1;  // universal time of day, seconds
    long double r;   // solar time of day, seconds, after the day move
    std::int32_t t;  // r in whole minutes
    CivilDate date;  // of the solar time
    std::int32_t HSL, MHSL;
    std::uint8_t chinese_hour;  // 0 when t lies in no class
};
SolarTime solar_time(const BD_Ind& bi, const Settings& s);

// Day move of method 2: +1 when the universal time of the civil date, seen on the reference
// meridian's clock (HPek, MPek), has reached the next day, -1 when it is still before the civil
// date's midnight there, else 0.
int reference_meridian_day_move(const BD_Ind& bi, const Settings& s);

// The date a chart's lunar month and day are taken from: the solar date under methods 1 and 3
// (and any other method, taken as 1), the civil date at the reference meridian under method 2.
// bi holds the civil date and the zone rules' offset; solar_date is its solar time's date.
CivilDate lunar_search_date(const BD_Ind& bi, const CivilDate& solar_date, const Settings& s);

// What the chart keeps of its time.
struct ChartTime {
    std::int32_t HL, MHL;        // civil hour and minute, as read
    std::int32_t HGMT, MHGMT;    // universal time, 0..24 and 0..59
    std::int32_t HSL, MHSL;      // local solar time
    std::uint8_t chinese_hour;   // 1..12, or previous_hour when the solar time lies in no class
    CivilDate solar_date;        // the date of the solar time
};

// The chart time of bi's civil time under the settings. Moves bi's Annee, Mois, Jour to the
// solar date (Correct_Annee and Correct_Mois follow). When trace is given, it receives the
// whole text of BASCHB11.out; building it is the larger part of the work, so a caller that
// keeps no trace passes none.
ChartTime CalculHeureChinoise(BD_Ind& bi, std::uint8_t previous_hour, const Settings& s,
                              std::string* trace = nullptr);

}  // namespace velda
