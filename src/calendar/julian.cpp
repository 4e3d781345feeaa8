#include "calendar/julian.h"

#include <limits>

// Julian days and solar times are x87 extended values (64-bit mantissa), on Linux x86 and on
// 32-bit Windows alike: the same inputs must truncate to the same whole units on both.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be x87 extended");

namespace velda {

void CorrigerAnneeMois(std::int32_t& corrected_year, std::int32_t& corrected_month,
                       std::int32_t year, std::int32_t month) {
    if (month <= 2) {
        corrected_year = year - 1;
        corrected_month = month + 12;
    } else {
        corrected_year = year;
        corrected_month = month;
    }
}

namespace {
// Truncation toward zero, as the formula's Int() does (not floor).
long double trunc_ld(long double x) {
    return static_cast<long double>(static_cast<long long>(x));
}
}  // namespace

void JourJulien(long double& jd, long double& jd0, std::int32_t year, std::int32_t month,
                std::int32_t corrected_year, std::int32_t corrected_month, std::int32_t day,
                std::int32_t hour, std::int32_t minute) {
    const long double Y = corrected_year;
    const long double M = corrected_month;
    const long double F = (static_cast<long double>(hour) + static_cast<long double>(minute) / 60.0L) / 24.0L;
    long double s = trunc_ld(365.25L * Y) + trunc_ld(30.6001L * (M + 1.0L)) + static_cast<long double>(day) + F +
                    1720994.5L;
    const bool julian = year < 1582 || (year == 1582 && month < 10) || (year == 1582 && month == 10 && day < 15);
    if (!julian) {
        const std::int32_t a = corrected_year / 100;
        s = s + 2.0L;
        s = s - static_cast<long double>(a);
        s = s + static_cast<long double>(a / 4);
    }
    jd = s;
    jd0 = jd - F;
}

}  // namespace velda
