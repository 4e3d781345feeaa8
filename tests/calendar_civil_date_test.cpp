#include <gtest/gtest.h>

#include <stdexcept>

#include "calendar/date_move.h"
#include "day_count.h"
#include "records/records.h"

namespace velda {
namespace {

// The arithmetic is usable at compile time: the carries at the ends of a day, a month and a
// year, checked by the compiler.
static_assert(AjouterTemps({2000, 5, 10, 23, 0}, 1, 0) == CivilDateTime{2000, 5, 10, 24, 0});
static_assert(AjouterTemps({2000, 5, 10, 23, 30}, 1, 0) == CivilDateTime{2000, 5, 11, 0, 30});
static_assert(AjouterTemps({2000, 5, 10, 0, 0}, -24, 0) == CivilDateTime{2000, 5, 9, 0, 0});
static_assert(AjouterTemps({2000, 3, 1, 0, 30}, -1, 0) == CivilDateTime{2000, 2, 29, 23, 30});
static_assert(AjouterTemps({2000, 1, 1, 0, 30}, -1, 0) == CivilDateTime{1999, 12, 31, 23, 30});
static_assert(AjouterTemps({1999, 12, 31, 23, 30}, 1, 0) == CivilDateTime{2000, 1, 1, 0, 30});
static_assert(AjouterTemps({2000, 3, 1, 0, 30}, 0, -30) == CivilDateTime{2000, 3, 1, 0, 0});
static_assert(day_moved({1900, 2, 28}, +1) == CivilDate{1900, 3, 1});
static_assert(day_moved({2000, 3, 1}, -1) == CivilDate{2000, 2, 29});
static_assert(!EstBissextile(4000) && EstBissextile(2000) && !EstBissextile(2100) && EstBissextile(2024));

using test::days_from_civil;  // counted independently of the library's carries

TEST(CivilDate, DayMovesFollowTheDayCountFrom1600To2030) {
    CivilDate d{1600, 1, 1};
    const long long first = days_from_civil(1600, 1, 1);
    long long n = 0;
    for (; d.year <= 2030; ++n) {
        const CivilDate next = day_moved(d, +1);
        ASSERT_EQ(days_from_civil(next.year, next.month, next.day), first + n + 1)
            << d.year << "-" << d.month << "-" << d.day;
        ASSERT_EQ(day_moved(next, -1), d) << next.year << "-" << next.month << "-" << next.day;
        d = next;
    }
    EXPECT_EQ(n, days_from_civil(2031, 1, 1) - first);
}

BD_Ind birth_at(const CivilDateTime& t) {
    BD_Ind bi;
    set_date_time(bi, t);
    return bi;
}

TEST(DateMove, BirthRecordGetsItsDateTimeAndCorrectedPairBack) {
    BD_Ind bi = birth_at({2000, 3, 1, 0, 10});
    ASSERT_EQ(bi.Correct_Annee, 2000);
    ASSERT_EQ(bi.Correct_Mois, 3);
    {
        const DateMove kept(bi);
        // A step that moves the date itself, and leaves the corrected pair of its own date.
        bi.Jour = 29;
        bi.Mois = 2;
        CorrigerAnneeMois(bi.Correct_Annee, bi.Correct_Mois, bi.Annee, bi.Mois);
        EXPECT_EQ(kept.saved(), (CivilDateTime{2000, 3, 1, 0, 10}));
    }
    EXPECT_EQ(date_time_of(bi), (CivilDateTime{2000, 3, 1, 0, 10}));
    EXPECT_EQ(bi.Correct_Annee, 2000);
    EXPECT_EQ(bi.Correct_Mois, 3);
}

TEST(DateMove, BirthRecordTakesTheStepsDateTimeAndComesBackWhenTheStepThrows) {
    BD_Ind bi = birth_at({1999, 12, 31, 23, 50});
    try {
        const DateMove at(bi, {2024, 2, 14, 9, 5});
        EXPECT_EQ(date_time_of(bi), (CivilDateTime{2024, 2, 14, 9, 5}));
        EXPECT_EQ(bi.Correct_Annee, 2023);
        EXPECT_EQ(bi.Correct_Mois, 14);
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(date_time_of(bi), (CivilDateTime{1999, 12, 31, 23, 50}));
    EXPECT_EQ(bi.Correct_Annee, 1999);
    EXPECT_EQ(bi.Correct_Mois, 12);
}

// The chart's five date-time fields are the only bytes the move touches, and they come back
// byte for byte, whatever else the step wrote.
TEST(DateMove, ChartRecordFieldsComeBackByteForByte) {
    auto rec = allocate_records();
    BD_Chin& c = rec->chart;
    for (std::size_t i = 0; i < c.b.size(); ++i) c.b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const BD_Chin before = c;
    {
        const DateMove at(c, {2024, 2, 14, 9, 5});
        EXPECT_EQ(date_time_of(c), (CivilDateTime{2024, 2, 14, 9, 5}));
        EXPECT_EQ(at.saved(), date_time_of(before));
        BD_Chin expected = before;
        put(expected, chart::Annee, 2024);
        put(expected, chart::Mois, 2);
        put(expected, chart::Jour, 14);
        put(expected, chart::Heure, 9);
        put(expected, chart::Minute, 5);
        EXPECT_EQ(c.b, expected.b);
        put(c, chart::Jour, 15);  // the step moves it further
    }
    EXPECT_EQ(c.b, before.b);
}

}  // namespace
}  // namespace velda
