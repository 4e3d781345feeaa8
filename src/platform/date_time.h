// Civil dates and date-times as plain values, the lowest layer's: the platform's clock gives one,
// and the calendar computes with them (calendar/civil_date.h).
#pragma once

#include <cstdint>

namespace velda {

struct CivilDate {
    std::int32_t year = 0;
    std::int32_t month = 0;  // 1..12
    std::int32_t day = 0;    // 1..31
    friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

// An hour of 24 with minute 0 is the end of the date's day, not 0:00 of the next.
struct CivilDateTime {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;

    constexpr CivilDate date() const { return {year, month, day}; }
    friend constexpr bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

constexpr CivilDateTime at(const CivilDate& d, std::int32_t hour, std::int32_t minute) {
    return {d.year, d.month, d.day, hour, minute};
}

}  // namespace velda
