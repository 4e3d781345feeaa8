// Day counts of the proleptic Gregorian calendar (H. Hinnant's days_from_civil and
// civil_from_days), written here apart from the library's date arithmetic so that the checks
// built on them stay independent of it.
#pragma once

namespace velda::test {

struct Date {
    int y, m, d;
    bool operator==(const Date&) const = default;
};

inline long long floor_div(long long a, long long n) { return a >= 0 ? a / n : -((-a + n - 1) / n); }

// Days since 1970-01-01; years are counted from March so that the leap day ends the year.
inline long long days_from_civil(int year, int month, int day) {
    const long long y = year - (month <= 2 ? 1 : 0);
    const long long era = floor_div(y, 400);
    const long long yoe = y - era * 400;                                                  // 0..399
    const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // 0..365
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                          // 0..146096
    return era * 146097 + doe - 719468;
}

inline Date civil_from_days(long long z) {
    z += 719468;
    const long long era = floor_div(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

}  // namespace velda::test
