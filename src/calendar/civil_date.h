// The arithmetic of civil dates and date-times (the values themselves live with the platform,
// whose clock gives one): it returns a new value and keeps no state. Records keep their fields
// as they are stored; these values are for computing.
#pragma once

#include <cstdint>

#include "platform/date_time.h"

namespace velda {

// Divisible by 4, not by 4000, and not a century unless divisible by 400.
constexpr bool EstBissextile(std::int32_t year) {
    return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0);
}

// The date-time moved by delta_hours * 60 + delta_minutes minutes, with at most one day of
// carry; a total of exactly 1440 minutes stays 24:00 of the same day, one of exactly 0 is 0:00.
// Month and day values outside the calendar carry no further.
constexpr CivilDateTime AjouterTemps(CivilDateTime v, std::int32_t delta_hours, std::int32_t delta_minutes) {
    std::int32_t t = v.hour * 60 + v.minute + delta_hours * 60 + delta_minutes;
    if (t == 0) {
        v.hour = 0;
        v.minute = 0;
        return v;
    }
    if (t > 0) {
        v.hour = t / 60;
        v.minute = t - v.hour * 60;
        if (t <= 1440) return v;
        v.hour -= 24;
        ++v.day;
        switch (v.month) {
            case 1: case 3: case 5: case 7: case 8: case 10:
                if (v.day == 32) { ++v.month; v.day = 1; }
                break;
            case 4: case 6: case 9: case 11:
                if (v.day == 31) { ++v.month; v.day = 1; }
                break;
            case 2: {
                const bool leap = EstBissextile(v.year);
                if ((v.day == 29 && !leap) || (v.day == 30 && leap)) { v.month = 3; v.day = 1; }
                break;
            }
            case 12:
                if (v.day == 32) { ++v.year; v.month = 1; v.day = 1; }
                break;
            default:
                break;
        }
        return v;
    }
    t += 1440;
    v.hour = t / 60;
    v.minute = t - v.hour * 60;
    if (v.day > 1) {
        --v.day;
    } else if (v.day == 1) {
        switch (v.month) {
            case 1: --v.year; v.month = 12; v.day = 31; break;
            case 2: case 4: case 6: case 8: case 9: case 11: --v.month; v.day = 31; break;
            case 5: case 7: case 10: case 12: --v.month; v.day = 30; break;
            case 3: v.month = 2; v.day = EstBissextile(v.year) ? 29 : 28; break;
            default: break;
        }
    }
    return v;
}

// The date one day later (direction > 0) or earlier, whatever the time of day.
constexpr CivilDate day_moved(const CivilDate& d, int direction) {
    // Noon carries exactly one day either way; the clock times 0:00 and 24:00 would not.
    return AjouterTemps(at(d, 12, 0), direction > 0 ? 24 : -24, 0).date();
}

}  // namespace velda
