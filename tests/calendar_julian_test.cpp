#include <gtest/gtest.h>

#include <array>

#include "calendar/julian.h"

namespace velda {
namespace {

struct JdCase {
    int y, m, d, h, min;
    long double jd, jd0;
};

// Julian days compared exactly: the formula's values are exact in extended precision.
template <std::size_t N>
void expect_julian_days(const JdCase (&cases)[N]) {
    for (const auto& c : cases) {
        std::int32_t cy, cm;
        CorrigerAnneeMois(cy, cm, c.y, c.m);
        Extended jd, jd0;
        JourJulien(jd, jd0, c.y, c.m, cy, cm, c.d, c.h, c.min);
        EXPECT_EQ(jd.to_long_double(), c.jd) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(jd0.to_long_double(), c.jd0) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(JourJulien, WorkedValues) {
    const JdCase cases[] = {
        {2000, 1, 1, 12, 0, 2451545.0L, 2451544.5L},
        {1582, 10, 4, 0, 0, 2299159.5L, 2299159.5L},
        {1582, 10, 15, 0, 0, 2299160.5L, 2299160.5L},
        {1900, 3, 1, 0, 0, 2415079.5L, 2415079.5L},
        {1582, 10, 10, 0, 0, 2299165.5L, 2299165.5L},
    };
    expect_julian_days(cases);
}

TEST(JourJulien, CalendarSwitchAndDayFraction) {
    // 14 October 1582 still counts on the Julian side; the fraction is (h + min / 60) / 24.
    const JdCase cases[] = {
        {1582, 10, 14, 0, 0, 2299169.5L, 2299169.5L},
        {2000, 1, 1, 18, 0, 2451545.25L, 2451544.5L},
        {2000, 2, 29, 6, 0, 2451603.75L, 2451603.5L},
    };
    expect_julian_days(cases);
}

TEST(CorrigerAnneeMois, JanuaryAndFebruaryCountInThePreviousYear) {
    struct Case {
        int y, m, cy, cm;
    };
    const Case cases[] = {{2000, 1, 1999, 13}, {2000, 2, 1999, 14}, {2000, 3, 2000, 3}, {2000, 12, 2000, 12}};
    for (const auto& c : cases) {
        std::int32_t cy = 0, cm = 0;
        CorrigerAnneeMois(cy, cm, c.y, c.m);
        EXPECT_EQ(cy, c.cy) << c.y << "-" << c.m;
        EXPECT_EQ(cm, c.cm) << c.y << "-" << c.m;
    }
}

TEST(EstBissextile, CenturiesAndMultiplesOf4000) {
    struct Case {
        int year;
        bool leap;
    };
    const Case cases[] = {{2024, true}, {2023, false}, {2000, true}, {1600, true}, {1900, false},
                          {2100, false}, {4000, false}, {8000, false}, {4004, true}};
    for (const auto& c : cases) EXPECT_EQ(EstBissextile(c.year), c.leap) << c.year;
}

struct ShiftCase {
    int y, m, d, h, min;   // before
    int dh, dmin;          // shift
    int ey, em, ed, eh, emin;  // after
};

TEST(AjouterTemps, CarriesIntoDayMonthAndYear) {
    const ShiftCase cases[] = {
        // Same day; exactly 1440 minutes stays 24:00 of that day.
        {2000, 5, 10, 23, 0, 1, 0, 2000, 5, 10, 24, 0},
        {2000, 5, 10, 12, 0, 12, 0, 2000, 5, 10, 24, 0},
        {2000, 5, 10, 10, 15, -9, -30, 2000, 5, 10, 0, 45},
        // Forward over the end of each kind of month, February by the leap rule, and the year.
        {2000, 5, 10, 23, 30, 1, 0, 2000, 5, 11, 0, 30},
        {1999, 1, 31, 23, 30, 1, 0, 1999, 2, 1, 0, 30},
        {1999, 4, 30, 23, 30, 1, 0, 1999, 5, 1, 0, 30},
        {1999, 4, 29, 23, 30, 1, 0, 1999, 4, 30, 0, 30},
        {1999, 2, 28, 23, 30, 1, 0, 1999, 3, 1, 0, 30},
        {2000, 2, 28, 23, 30, 1, 0, 2000, 2, 29, 0, 30},
        {2000, 2, 29, 23, 30, 1, 0, 2000, 3, 1, 0, 30},
        {1900, 2, 28, 23, 30, 1, 0, 1900, 3, 1, 0, 30},
        {1999, 12, 31, 23, 30, 1, 0, 2000, 1, 1, 0, 30},
        {1999, 12, 30, 23, 0, 24, 0, 1999, 12, 31, 23, 0},
        // Backward over the start of each kind of month, March by the leap rule, and the year.
        {2000, 5, 10, 0, 0, -24, 0, 2000, 5, 9, 0, 0},
        {2000, 3, 1, 0, 30, -1, 0, 2000, 2, 29, 23, 30},
        {1999, 3, 1, 0, 30, -1, 0, 1999, 2, 28, 23, 30},
        {2000, 1, 1, 0, 30, -1, 0, 1999, 12, 31, 23, 30},
        {1999, 2, 1, 0, 30, -1, 0, 1999, 1, 31, 23, 30},
        {1999, 5, 1, 0, 30, -1, 0, 1999, 4, 30, 23, 30},
        {1999, 8, 1, 0, 30, -1, 0, 1999, 7, 31, 23, 30},
        {1999, 9, 1, 0, 30, -1, 0, 1999, 8, 31, 23, 30},
        {1999, 12, 1, 0, 30, -1, 0, 1999, 11, 30, 23, 30},
        {1999, 12, 2, 0, 5, 0, -9, 1999, 12, 1, 23, 56},
        // Month and day values outside the calendar carry no further.
        {1999, 13, 31, 23, 30, 1, 0, 1999, 13, 32, 0, 30},
        {1999, 5, 0, 0, 30, -1, 0, 1999, 5, 0, 23, 30},
    };
    for (const auto& c : cases) {
        const auto [y, m, d, h, mi] = AjouterTemps({c.y, c.m, c.d, c.h, c.min}, c.dh, c.dmin);
        EXPECT_EQ((std::array<std::int32_t, 5>{y, m, d, h, mi}),
                  (std::array<std::int32_t, 5>{c.ey, c.em, c.ed, c.eh, c.emin}))
            << c.y << "-" << c.m << "-" << c.d << " " << c.h << ":" << c.min << " shifted " << c.dh << " h "
            << c.dmin << " min";
    }
}

TEST(AjouterTemps, TotalOfZeroIsMidnightOfTheSameDate) {
    const ShiftCase cases[] = {
        {2000, 1, 1, 1, 0, -1, 0, 2000, 1, 1, 0, 0},
        {2000, 3, 1, 0, 30, 0, -30, 2000, 3, 1, 0, 0},
        {1999, 12, 31, 0, 0, 0, 0, 1999, 12, 31, 0, 0},
    };
    for (const auto& c : cases) {
        const auto [y, m, d, h, mi] = AjouterTemps({c.y, c.m, c.d, c.h, c.min}, c.dh, c.dmin);
        EXPECT_EQ((std::array<std::int32_t, 5>{y, m, d, h, mi}),
                  (std::array<std::int32_t, 5>{c.ey, c.em, c.ed, c.eh, c.emin}));
    }
}

}  // namespace
}  // namespace velda
