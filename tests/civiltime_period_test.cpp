#include <gtest/gtest.h>

#include "birth_fill.h"
#include "civiltime/periods.h"

namespace velda {
namespace {

BD_Ind at_local(std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute = 0) {
    BD_Ind bi;
    test::set_moment(bi, 1950, month, day, hour, minute);
    return bi;
}

struct PeriodCase {
    int sm, sd, sh, em, ed, eh;  // the period
    int m, d, h, min;            // the birth
    bool inside;
};

TEST(CivilPeriod, StartInclusiveFromItsHourEndExclusive) {
    const PeriodCase cases[] = {
        // 14 June 23 h to 1 October 24 h: the end day runs to its end.
        {6, 14, 23, 10, 1, 24, 6, 14, 22, 59, false},
        {6, 14, 23, 10, 1, 24, 6, 14, 23, 0, true},
        {6, 14, 23, 10, 1, 24, 6, 13, 23, 0, false},
        {6, 14, 23, 10, 1, 24, 8, 1, 12, 0, true},
        {6, 14, 23, 10, 1, 24, 10, 1, 23, 59, true},
        {6, 14, 23, 10, 1, 24, 10, 2, 0, 0, false},
        // 30 April 24 h to 1 October 1 h: the start day stays outside.
        {4, 30, 24, 10, 1, 1, 4, 30, 0, 0, false},
        {4, 30, 24, 10, 1, 1, 4, 30, 23, 59, false},
        {4, 30, 24, 10, 1, 1, 5, 1, 0, 0, true},
        {4, 30, 24, 10, 1, 1, 10, 1, 0, 59, true},
        {4, 30, 24, 10, 1, 1, 10, 1, 1, 0, false},
        // An end hour of 0 leaves the end day outside.
        {4, 1, 2, 9, 30, 0, 9, 29, 23, 59, true},
        {4, 1, 2, 9, 30, 0, 9, 30, 0, 0, false},
        // Start and end in one month.
        {3, 3, 2, 3, 20, 3, 3, 3, 1, 0, false},
        {3, 3, 2, 3, 20, 3, 3, 3, 2, 0, true},
        {3, 3, 2, 3, 20, 3, 3, 12, 0, 0, true},
        {3, 3, 2, 3, 20, 3, 3, 20, 2, 59, true},
        {3, 3, 2, 3, 20, 3, 3, 20, 3, 0, false},
        {3, 3, 2, 3, 20, 3, 3, 21, 0, 0, false},
        // Start and end on one day: from the start hour to the end of the day, whatever the end.
        {3, 5, 10, 3, 5, 3, 3, 5, 9, 59, false},
        {3, 5, 10, 3, 5, 3, 3, 5, 10, 0, true},
        {3, 5, 10, 3, 5, 3, 3, 5, 23, 59, true},
        {3, 5, 10, 3, 5, 3, 3, 6, 0, 0, false},
        {3, 5, 10, 3, 5, 3, 3, 4, 12, 0, false},
        // The whole year; months outside the calendar fall outside every period.
        {1, 1, 0, 12, 31, 24, 1, 1, 0, 0, true},
        {1, 1, 0, 12, 31, 24, 12, 31, 23, 59, true},
        {1, 1, 0, 12, 31, 24, 13, 1, 0, 0, false},
        {1, 1, 0, 12, 31, 24, 0, 15, 12, 0, false},
    };
    for (const auto& c : cases) {
        const BD_Ind bi = at_local(c.m, c.d, c.h, c.min);
        EXPECT_EQ(in_period(bi, c.sm, c.sd, c.sh, c.em, c.ed, c.eh), c.inside)
            << "period " << c.sd << "/" << c.sm << " " << c.sh << " h to " << c.ed << "/" << c.em << " " << c.eh
            << " h, birth " << c.d << "/" << c.m << " " << c.h << ":" << c.min;
    }
}

TEST(PeriodeHeures, SetsTheHoursAndKeepsTheMinutes) {
    BD_Ind bi = at_local(7, 1, 12);
    bi.offset_hours = 3;
    bi.offset_minutes = 31;
    PeriodeHeures(bi, 4, 30, 2, 9, 24, 2, 2);
    EXPECT_EQ(bi.offset_hours, 2);
    EXPECT_EQ(bi.offset_minutes, 31);
    PeriodeHeures(bi, 1, 1, 0, 3, 1, 0, 9);  // not in this one
    EXPECT_EQ(bi.offset_hours, 2);
    EXPECT_EQ(bi.offset_minutes, 31);
}

TEST(PeriodeDecalage, SetsHoursAndMinutesInsideOnly) {
    BD_Ind bi = at_local(2, 1, 12);
    bi.offset_hours = -9;
    bi.offset_minutes = -30;
    PeriodeDecalage(bi, 10, 1, 2, 12, 31, 24, -10, -30);  // not in this one
    EXPECT_EQ(bi.offset_hours, -9);
    EXPECT_EQ(bi.offset_minutes, -30);
    PeriodeDecalage(bi, 1, 1, 0, 3, 25, 2, -10, 0);
    EXPECT_EQ(bi.offset_hours, -10);
    EXPECT_EQ(bi.offset_minutes, 0);
}

TEST(HeureLocaleMoyenne, MinutesOfTimeFromTheLongitude) {
    struct Case {
        int degrees, minutes;
        char letter;
        int hours_expected, minutes_expected;
    };
    const Case cases[] = {
        {2, 20, 'E', 0, -9},
        {2, 21, 'E', 0, -9},    // the seconds of time are dropped
        {73, 34, 'O', 4, 54},
        {15, 0, 'E', 0, -60},   // exactly 60 minutes is not carried into the hour
        {15, 14, 'E', 0, -60},
        {15, 15, 'E', -1, -1},
        {15, 0, 'O', 0, 60},
        {15, 15, 'W', 1, 1},    // any letter but "E" is west
        {0, 0, 'E', 0, 0},
        {0, 0, 'O', 0, 0},
        {180, 0, 'E', -12, 0},
    };
    for (const auto& c : cases) {
        BD_Ind bi;
        bi.lng_degrees = c.degrees;
        bi.lng_minutes = c.minutes;
        bi.Lng_Ext = c.letter;
        bi.offset_hours = 7;
        bi.offset_minutes = 7;
        HeureLocaleMoyenne(bi);
        EXPECT_EQ(bi.offset_hours, c.hours_expected) << c.degrees << " deg " << c.minutes << "' " << c.letter;
        EXPECT_EQ(bi.offset_minutes, c.minutes_expected) << c.degrees << " deg " << c.minutes << "' " << c.letter;
    }
}

}  // namespace
}  // namespace velda
