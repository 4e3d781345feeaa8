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

bool EstBissextile(std::int32_t year) {
    return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0);
}

void AjouterTemps(std::int32_t& year, std::int32_t& month, std::int32_t& day, std::int32_t& hour,
                  std::int32_t& minute, std::int32_t delta_hours, std::int32_t delta_minutes) {
    std::int32_t t = hour * 60 + minute + delta_hours * 60 + delta_minutes;
    if (t == 0) {
        hour = 0;
        minute = 0;
        return;
    }
    if (t > 0) {
        hour = t / 60;
        minute = t - hour * 60;
        if (t <= 1440) return;
        hour -= 24;
        ++day;
        switch (month) {
            case 1: case 3: case 5: case 7: case 8: case 10:
                if (day == 32) { ++month; day = 1; }
                break;
            case 4: case 6: case 9: case 11:
                if (day == 31) { ++month; day = 1; }
                break;
            case 2: {
                const bool leap = EstBissextile(year);
                if ((day == 29 && !leap) || (day == 30 && leap)) { month = 3; day = 1; }
                break;
            }
            case 12:
                if (day == 32) { ++year; month = 1; day = 1; }
                break;
            default:
                break;
        }
        return;
    }
    t += 1440;
    hour = t / 60;
    minute = t - hour * 60;
    if (day > 1) {
        --day;
    } else if (day == 1) {
        switch (month) {
            case 1: --year; month = 12; day = 31; break;
            case 2: case 4: case 6: case 8: case 9: case 11: --month; day = 31; break;
            case 5: case 7: case 10: case 12: --month; day = 30; break;
            case 3: month = 2; day = EstBissextile(year) ? 29 : 28; break;
            default: break;
        }
    }
}

}  // namespace velda
