// Shared pieces of the regional civil-time checks: a calendar of our own (so that the expected
// weekday dates do not come from the library), one call of the dispatcher, and a tally that
// reports the mismatches of a whole table in one failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "birth_fill.h"
#include "civiltime/dispatch.h"

namespace velda::regional {

struct Offset {
    int hours = 0;
    int minutes = 0;
    bool operator==(const Offset&) const = default;
};

// The caller's offset: a value no rule set produces, so an untouched offset shows.
inline constexpr Offset kCallerOffset{99, 99};

inline bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

inline int month_days(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// 0 Sunday .. 6 Saturday, Gregorian.
inline int weekday(int y, int m, int d) {
    static constexpr int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

inline int last_sunday(int y, int m) {
    int d = month_days(y, m);
    while (weekday(y, m, d) != 0) --d;
    return d;
}

inline int day_of_year(int y, int m, int d) {
    int n = d;
    for (int k = 1; k < m; ++k) n += month_days(y, k);
    return n;
}

struct Instant {
    int year, month, day, hour, minute;
};

inline Instant from_day_of_year(int y, int n, int hour, int minute) {
    int m = 1;
    while (n > month_days(y, m)) {
        n -= month_days(y, m);
        ++m;
    }
    return {y, m, n, hour, minute};
}

struct Result {
    std::int16_t code;
    std::int32_t zone;
    Offset offset;
};

inline Result evaluate(std::int32_t zone, int degrees, int arc_minutes, char letter, const Instant& t) {
    BD_Ind bi = test::birth_at(zone, t.year, t.month, t.day, t.hour, t.minute);
    test::set_offset(bi, kCallerOffset.hours, kCallerOffset.minutes);
    test::set_question(bi, 0, ' ');
    test::set_longitude(bi, degrees, arc_minutes, letter);
    const std::int16_t code = CalculHeureBas(bi);
    return {code, bi.zone_code, {bi.offset_hours, bi.offset_minutes}};
}

inline std::string show(const Instant& t) {
    std::ostringstream s;
    s << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << (t.minute < 10 ? "0" : "")
      << t.minute;
    return s.str();
}

// Counts the cases of one table and keeps the first mismatches for a single report.
class Tally {
public:
    void check(std::int32_t zone, int degrees, int arc_minutes, char letter, const Instant& t, Offset expected,
               const std::string& what, std::int32_t expected_zone) {
        ++cases_;
        const Result r = evaluate(zone, degrees, arc_minutes, letter, t);
        if (r.code == 0 && r.zone == expected_zone && r.offset == expected) return;
        ++misses_;
        if (shown_.size() < 25) {
            std::ostringstream s;
            s << "code " << zone << " at " << degrees << "°" << arc_minutes << "' " << letter << ", " << show(t) << " ("
              << what << "): expected " << expected.hours << " h " << expected.minutes << " min, zone "
              << expected_zone << "; got " << r.offset.hours << " h " << r.offset.minutes << " min, zone " << r.zone
              << ", result " << r.code;
            shown_.push_back(s.str());
        }
    }
    void check(std::int32_t zone, int degrees, const Instant& t, Offset expected, const std::string& what) {
        check(zone, degrees, 0, 'O', t, expected, what, zone);
    }
    int cases() const { return cases_; }
    void report(const char* table) const {
        std::ostringstream s;
        for (const std::string& line : shown_) s << "\n  " << line;
        EXPECT_EQ(misses_, 0) << table << ": " << misses_ << " of " << cases_ << " cases differ" << s.str();
        std::cout << "[ cases    ] " << table << ": " << cases_ << '\n';
    }

private:
    int cases_ = 0;
    int misses_ = 0;
    std::vector<std::string> shown_;
};

}  // namespace velda::regional
