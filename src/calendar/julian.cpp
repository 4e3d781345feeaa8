#include "calendar/julian.h"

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
using X = Extended;

// The formula's constants, each rounded once to 64 bits as its decimal literal is.
constexpr X kDaysPerYear = X::whole(36525) / X::whole(100);
constexpr X kDaysPerMonth = X::whole(306001) / X::whole(10000);
constexpr X kEpoch = X::whole(3441989) / X::whole(2);

// Truncation toward zero, as the formula's Int() does (not floor).
constexpr X trunc_x(const X& x) { return X::whole(x.truncated()); }
}  // namespace

void JourJulien(Extended& jd, Extended& jd0, std::int32_t year, std::int32_t month,
                std::int32_t corrected_year, std::int32_t corrected_month, std::int32_t day,
                std::int32_t hour, std::int32_t minute) {
    // Operation by operation in the x87 order: the lunar day truncates a difference of these.
    const X Y = X::whole(corrected_year);
    const X M = X::whole(corrected_month);
    const X F = (X::whole(hour) + X::whole(minute) / X::whole(60)) / X::whole(24);
    X s = trunc_x(kDaysPerYear * Y) + trunc_x(kDaysPerMonth * (M + X::whole(1))) + X::whole(day) + F + kEpoch;
    const bool julian = year < 1582 || (year == 1582 && month < 10) || (year == 1582 && month == 10 && day < 15);
    if (!julian) {
        const std::int32_t a = corrected_year / 100;
        s = s + X::whole(2);
        s = s - X::whole(a);
        s = s + X::whole(a / 4);
    }
    jd = s;
    jd0 = jd - F;
}

}  // namespace velda
