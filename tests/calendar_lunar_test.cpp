#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "birth_fill.h"
#include "calendar/julian.h"
#include "calendar/lunar.h"
#include "state/state.h"
#include "lunar_fixture.h"
#include "records/records.h"
#include "test_support.h"

namespace velda {
namespace {

using Table = std::array<std::int16_t, 73>;

// ---- the tables built from the calendar data ----

TEST(LunarTable, WordsOfALeapYear) {
    // 1599: new year 27 Jan, leap month after month 4 from 24 May, month 12 from 16 Jan 1600.
    const Table t = test::sample_lunar_table(1599);
    const struct {
        int word, value;
    } words[] = {
        {0, 1599}, {1, 12}, {2, 6}, {3, 3}, {4, 18}, {5, 1},  // ji-hai: Pig, yin Earth
        {6, 27},  {7, 24},  {8, 1},  {9, 2},  {10, 0},        // month 1: 27 Jan .. 24 Feb
        {21, 25}, {22, 23}, {23, 4}, {24, 5},                 // month 4: 25 Apr .. 23 May
        {26, 22}, {27, 21}, {28, 6}, {29, 7},                 // month 5: 22 Jun .. 21 Jul
        {63, 16}, {64, 13}, {65, 1}, {66, 2},                 // month 12: 16 Jan .. 13 Feb
        {67, 24}, {68, 6},  {69, 5}, {70, 21},                // leap: 24 May .. 21 Jun
        {71, 4},  {72, 2},
    };
    for (const auto& w : words) EXPECT_EQ(t[static_cast<std::size_t>(w.word)], w.value) << "W" << w.word;
    for (int extra : {10, 15, 20, 25, 30, 39, 40, 41, 42, 43, 44, 45, 46})
        EXPECT_EQ(t[static_cast<std::size_t>(extra)], 0) << "W" << extra;
}

TEST(LunarTable, WordsOfAYearWithoutLeapMonth) {
    // 2030: geng-xu, Dog, yang Metal; month 12 from 25 Dec 2030 to 22 Jan 2031.
    const Table t = test::sample_lunar_table(2030);
    EXPECT_EQ(t[0], 2030);
    EXPECT_EQ(t[1], 11);
    EXPECT_EQ(t[2], 7);
    EXPECT_EQ(t[3], 5);
    EXPECT_EQ(t[4], 24);
    EXPECT_EQ(t[5], 2);
    EXPECT_EQ(t[63], 25);
    EXPECT_EQ(t[64], 22);
    EXPECT_EQ(t[65], 12);
    EXPECT_EQ(t[66], 1);
    for (int w = 67; w <= 72; ++w) EXPECT_EQ(t[static_cast<std::size_t>(w)], 0) << "W" << w;
}

TEST(LunarTable, CycleValuesFollowTheYear) {
    // 1984 began a cycle of sixty (jia-zi): stem 1, branch 1, first sound pair, yang Wood.
    std::vector<tools::LunarMonthRow> rows;
    for (int y : {1984, 1985})
        for (int m = 1; m <= 12; ++m) rows.push_back({y, m, false, y, m, 1, 30});
    const auto t = tools::lunar_table_for(rows, 1984);
    ASSERT_TRUE(t);
    EXPECT_EQ((*t)[1], 1);
    EXPECT_EQ((*t)[2], 1);
    EXPECT_EQ((*t)[3], 2);
    EXPECT_EQ((*t)[4], 1);
    EXPECT_EQ((*t)[5], 2);
}

TEST(LunarTable, YearOrItsSuccessorMissing) {
    const auto& rows = test::sample_lunar_months();
    EXPECT_FALSE(tools::lunar_table_for(rows, 1598));  // not in the sample
    EXPECT_FALSE(tools::lunar_table_for(rows, 2032));  // only its first month, no successor
    EXPECT_TRUE(tools::lunar_table_for(rows, 2031));   // 2032's first month ends its month 12
    EXPECT_FALSE(tools::lunar_table_for(rows, 1601));  // months 2 to 12 missing

    // The row after the year must be the next year's: 1991 without 1992 cannot end month 12.
    std::vector<tools::LunarMonthRow> gap;
    for (const auto& r : rows)
        if (r.lunar_year == 1991 || r.lunar_year == 2030) gap.push_back(r);
    EXPECT_FALSE(tools::lunar_table_for(gap, 1991));
}

TEST(LunarTable, MalformedLinesAreSkipped) {
    std::istringstream in(
        "lunar_year\tmonth\tleap\tstart\tdays\n"
        "# comment\n"
        "1990\t1\t0\t1990-01-27\t30\r\n"
        "1990\t13\t0\t1990-02-25\t29\n"
        "1990\t2\t0\t1990/02/25\t29\n"
        "1990\t2\t0\t1990-02-25\n"
        "1990\t2\t0\t1990-02-25\t29\textra\n"
        "1990\t2\t0\t1990-02-25\t29\n");
    const auto rows = tools::parse_lunar_months(in);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].start_day, 27);
    EXPECT_EQ(rows[1].month, 2);
    EXPECT_EQ(rows[1].days, 29);
}

// ---- the lunar block ----

TEST(ConvLL, EachWordLandsInItsField) {
    BlocLunaire bl;
    bl.b.fill(0xAA);
    Table t{};
    for (std::size_t w = 0; w < t.size(); ++w) t[w] = static_cast<std::int16_t>(0x0100 + w);
    t[0] = -2;  // 32-bit fields take the word sign-extended
    t[6] = -300;
    ConvLL(t.data(), bl);
    EXPECT_EQ(get4(bl.b.data() + 4), -2);
    EXPECT_EQ(get4(bl.b.data() + 16), -300);
    const struct {
        int word, offset;
    } bytes[] = {{1, 8}, {5, 12}, {7, 20}, {9, 22}, {10, 23}, {11, 24}, {15, 28}, {20, 33},
                 {30, 43}, {31, 44}, {34, 47}, {35, 48}, {38, 51}, {39, 52}, {46, 59}, {47, 60},
                 {62, 75}, {66, 79}, {67, 80}, {70, 83}, {71, 84}, {72, 85}};
    for (const auto& b : bytes) EXPECT_EQ(bl.b[static_cast<std::size_t>(b.offset)], b.word) << "W" << b.word;
    for (std::size_t gap : {0, 1, 2, 3, 13, 14, 15, 86, 87})
        EXPECT_EQ(bl.b[gap], 0xAA) << "offset " << gap;
}

TEST(ConvLL, MissingTableMatchesNoPeriod) {
    BlocLunaire bl;
    bl.b.fill(7);
    ConvLL(nullptr, bl);
    EXPECT_EQ(get4(bl.b.data() + 16), 0);
    EXPECT_EQ(bl.b[85], 0);
    EXPECT_EQ(bl.b[0], 7);
}

TEST(DansPeriode, ClosedPeriods) {
    const struct {
        int month, day;
        bool in;
    } cases[] = {
        // 17 December to 15 January
        {12, 17, true}, {12, 16, false}, {12, 31, true}, {1, 15, true}, {1, 16, false}, {11, 30, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dans_Periode(c.month, 12, c.day, 17, 1, 15), c.in) << c.day << "/" << c.month;
    // Within one civil month, and over three.
    EXPECT_TRUE(Dans_Periode(3, 3, 30, 1, 3, 30));
    EXPECT_FALSE(Dans_Periode(3, 3, 31, 1, 3, 30));
    EXPECT_TRUE(Dans_Periode(5, 4, 1, 28, 6, 2));
    EXPECT_FALSE(Dans_Periode(7, 4, 1, 28, 6, 2));
}

// ---- the search ----

constexpr int kFirstWord[13] = {0, 6, 11, 16, 21, 26, 31, 35, 47, 51, 55, 59, 63};

void set_month(Table& t, int k, int start_day, int start_month, int end_day, int end_month) {
    const auto w = static_cast<std::size_t>(kFirstWord[k]);
    t[w] = static_cast<std::int16_t>(start_day);
    t[w + 1] = static_cast<std::int16_t>(end_day);
    t[w + 2] = static_cast<std::int16_t>(start_month);
    t[w + 3] = static_cast<std::int16_t>(end_month);
}

void set_leap(Table& t, int start_day, int start_month, int end_day, int end_month, int repeats) {
    t[67] = static_cast<std::int16_t>(start_day);
    t[68] = static_cast<std::int16_t>(end_month);
    t[69] = static_cast<std::int16_t>(start_month);
    t[70] = static_cast<std::int16_t>(end_day);
    t[71] = static_cast<std::int16_t>(repeats);
    t[72] = 2;
}

class TrouverJour : public ::testing::Test {
protected:
    test::ScratchDir dir{"TrouverJour"};
    std::unique_ptr<CallRecords> rec = allocate_records();
    Settings settings;

    void SetUp() override {
        reset_process_state();
        settings.HeureDuRat = 1;
        settings.Methode = 1;
        settings.Systeme = "PEKIN";
        put(rec->chart, chart::LunarMonth, 99);
        put(rec->chart, chart::LunarDay, 77);
    }
    void TearDown() override { reset_process_state(); }

    // A birth at noon universal time on the Greenwich meridian unless told otherwise.
    bool find(const Table& t, int year, int month, int day, int table_arg, int hour = 12,
              int minute = 0, int lng_deg = 0, char letter = 'E') {
        BD_Ind& b = rec->birth;
        BD_Chin& c = rec->chart;
        test::put_moment(*rec, year, month, day, hour, minute);
        if (stored_longitude) {
            test::put_longitude(*rec, stored_longitude->first, stored_longitude->second, letter);
        } else {  // the minutes of longitude stay as they are
            b.lng_degrees = lng_deg;
            b.Lng_Ext = letter;
            put(c, chart::LngDegrees, lng_deg);
            put(c, chart::LngLetter, letter);
        }
        BlocLunaire bl;
        ConvLL(t.data(), bl);
        return Trouver_Jour(b, c, table_arg, bl, lunar_search_date(b, solar_time(b, settings).date, settings));
    }
    int lunar_month() const { return get(rec->chart, chart::LunarMonth); }
    int lunar_day() const { return get(rec->chart, chart::LunarDay); }

    // A longitude (degrees, minutes) far outside any real one, in the birth and the chart alike.
    std::optional<std::pair<std::int32_t, std::int32_t>> stored_longitude;
};

TEST_F(TrouverJour, MonthBoundary) {
    Table t{};
    t[0] = 2001;
    set_month(t, 1, 1, 3, 30, 3);
    set_month(t, 2, 31, 3, 29, 4);
    ASSERT_TRUE(find(t, 2001, 3, 30, 1));
    EXPECT_EQ(lunar_month(), 1);
    EXPECT_EQ(lunar_day(), 30);
    ASSERT_TRUE(find(t, 2001, 3, 31, 1));
    EXPECT_EQ(lunar_month(), 2);
    EXPECT_EQ(lunar_day(), 1);
}

TEST_F(TrouverJour, PeriodOverNewYear) {
    Table t{};
    t[0] = 2000;
    set_month(t, 12, 17, 12, 15, 1);
    ASSERT_TRUE(find(t, 2000, 12, 17, 2));
    EXPECT_EQ(lunar_day(), 1);
    ASSERT_TRUE(find(t, 2001, 1, 15, 2));
    EXPECT_EQ(lunar_month(), 12);
    EXPECT_EQ(lunar_day(), 30);
    EXPECT_FALSE(find(t, 2001, 1, 16, 2));
}

TEST_F(TrouverJour, PreviousYearTableRedoesTheCountInTheChartYear) {
    // Month 12 of lunar year 1990 runs from 16 January to 14 February 1991.
    const Table t = test::sample_lunar_table(1990);
    ASSERT_TRUE(find(t, 1991, 1, 20, 2));
    EXPECT_EQ(lunar_month(), 12);
    EXPECT_EQ(lunar_day(), 5);
}

TEST_F(TrouverJour, JanuaryDateInMonth11Or12NeedsThePreviousTable) {
    // Month 1 from 10 to 20 January, month 11 from 17 December to 15 January.
    Table t{};
    set_month(t, 1, 10, 1, 20, 1);
    set_month(t, 11, 17, 12, 15, 1);
    t[0] = 2002;  // the table of the date's own civil year: 5 January precedes its month 1
    for (int arg : {1, 2}) {
        EXPECT_FALSE(find(t, 2002, 1, 5, arg)) << arg;
        EXPECT_EQ(lunar_month(), 11);
        ASSERT_TRUE(find(t, 2002, 1, 12, arg)) << arg;
        EXPECT_EQ(lunar_month(), 1);
        EXPECT_EQ(lunar_day(), 3);
    }
    t[0] = 2001;  // the previous year's table holds both dates in its month 11
    const struct {
        int day, lunar_day;
    } cases[] = {{5, 20}, {12, 27}, {15, 30}};
    for (int arg : {1, 2}) {
        for (const auto& c : cases) {
            ASSERT_TRUE(find(t, 2002, 1, c.day, arg)) << c.day << " " << arg;
            EXPECT_EQ(lunar_month(), 11);
            EXPECT_EQ(lunar_day(), c.lunar_day);
        }
        EXPECT_FALSE(find(t, 2002, 1, 16, arg));
    }
}

// Only the table's civil year and the next one can hold a date of the table, and no lunar month
// has more than 30 days: anything else the periods seem to hold is refused.
TEST_F(TrouverJour, DatesTheTableCannotHoldAreRefused) {
    Table t{};
    t[0] = 2001;
    set_month(t, 3, 1, 3, 15, 4);  // a period of 46 days, as no lunar month is
    set_month(t, 12, 10, 1, 8, 2);
    const struct {
        int year, month, day;
        bool found;
        int lunar_month, lunar_day;
    } cases[] = {
        {2001, 3, 30, true, 3, 30},
        {2001, 3, 31, false, 3, 31},
        {2001, 4, 15, false, 3, 46},
        {2002, 1, 20, true, 12, 11},   // month 12 begins in the next civil year
        {2000, 1, 20, false, 99, 77},  // the year before the table's
        {2003, 1, 20, false, 99, 77},  // two years after
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        put(rec->chart, chart::LunarMonth, 99);
        put(rec->chart, chart::LunarDay, 77);
        EXPECT_EQ(find(t, c.year, c.month, c.day, 1), c.found);
        EXPECT_EQ(lunar_month(), c.lunar_month);
        EXPECT_EQ(lunar_day(), c.lunar_day);
    }
}

TEST_F(TrouverJour, LeapMonthSplitsAtItsFifteenthDay) {
    // 1629: the leap month repeats month 4 and begins on 23 May.
    const Table t = test::sample_lunar_table(1629);
    ASSERT_EQ(t[71], 4);
    ASSERT_EQ(t[67], 23);
    ASSERT_TRUE(find(t, 1629, 6, 6, 1));
    EXPECT_EQ(lunar_day(), 15);
    EXPECT_EQ(lunar_month(), 4);
    ASSERT_TRUE(find(t, 1629, 6, 7, 1));
    EXPECT_EQ(lunar_day(), 16);
    EXPECT_EQ(lunar_month(), 5);
}

// The search reads the block it is handed, whatever the process's own block holds, and
// leaves that block alone.
TEST_F(TrouverJour, SearchesTheBlockItIsGiven) {
    ConvLL(test::sample_lunar_table(1990).data(), state().bloc_lunaire);
    const BlocLunaire process_block = state().bloc_lunaire;
    ASSERT_TRUE(find(test::sample_lunar_table(1629), 1629, 6, 6, 1));
    EXPECT_EQ(lunar_month(), 4);
    EXPECT_EQ(lunar_day(), 15);
    EXPECT_EQ(state().bloc_lunaire.b, process_block.b);
    EXPECT_FALSE(find(test::sample_lunar_table(1629), 1990, 6, 6, 1));
}

TEST_F(TrouverJour, LeapTwelfthMonthStaysTwelve) {
    Table t{};
    t[0] = 2000;
    set_month(t, 12, 5, 12, 3, 1);
    set_leap(t, 4, 1, 2, 2, 12);
    for (int day : {4, 18, 19, 31}) {
        ASSERT_TRUE(find(t, 2001, 1, day, 2)) << day;
        EXPECT_EQ(lunar_month(), 12) << day;
        EXPECT_EQ(lunar_day(), day - 3) << day;
    }
}

TEST_F(TrouverJour, LeapWordsCountOnlyWhenW72IsTwo) {
    Table t = test::sample_lunar_table(1629);
    for (int w72 : {0, 1, 3}) {
        t[72] = static_cast<std::int16_t>(w72);
        put(rec->chart, chart::LunarMonth, 99);
        put(rec->chart, chart::LunarDay, 77);
        EXPECT_FALSE(find(t, 1629, 6, 6, 1)) << w72;  // in the leap month only
        EXPECT_EQ(lunar_month(), 99);
        EXPECT_EQ(lunar_day(), 77);
    }
}

TEST_F(TrouverJour, SolarDateOnThePreviousDayIsSearchedAndCounted) {
    // 0:10 universal time 5 degrees west: solar 23:50 of 30 March, the last day of month 1.
    Table t{};
    t[0] = 2001;
    set_month(t, 1, 1, 3, 30, 3);
    set_month(t, 2, 31, 3, 29, 4);
    const struct {
        int rat, methode, month, day;
    } cases[] = {
        // The date moves back under either Rat: 23:50 is the Rat from 23:00, of 30 March.
        {1, 1, 1, 30},
        {2, 1, 1, 30},
        {1, 0, 1, 30},  // a method without a rule of its own corrects as method 1
        // Method 2 takes the date at the reference meridian (7 h 45 east: 7:55 of 31 March),
        // not the solar date at the birth's longitude.
        {1, 2, 2, 1},
        {2, 2, 2, 1},
    };
    settings.HPek = 7;
    settings.MPek = 45;
    for (const auto& c : cases) {
        settings.HeureDuRat = c.rat;
        settings.Methode = c.methode;
        ASSERT_TRUE(find(t, 2001, 3, 31, 1, 0, 10, 5, 'O')) << c.rat << " " << c.methode;
        EXPECT_EQ(lunar_month(), c.month);
        EXPECT_EQ(lunar_day(), c.day);
    }
}

// A forecast searches with the longitude of the stored chart, which a file may fill with any
// value: the search date still moves by one day at most, toward the side of the correction,
// and nothing overflows (the sanitizer build checks the latter). The month is that of the
// moved search date (30 March: month 1; 1 April: month 2); the day is counted, as always, from
// the birth's own solar date, 31 March, which the caller's longitude leaves in place.
TEST_F(TrouverJour, AnyStoredLongitudeMovesTheSearchDateOneDayAtMost) {
    Table t{};
    t[0] = 2001;
    set_month(t, 1, 1, 3, 30, 3);
    set_month(t, 2, 31, 3, 29, 4);
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::int32_t degrees, minutes;
        char letter;
        int month, day;
    } cases[] = {
        // 31 March moves back to 30 March (month 1, day 30) or on to 1 April (month 2, day 2).
        {788791296, 907351844, 'O', 1, 30},
        {788791296, 907351844, 'E', 2, 2},
        {hi, hi, 'O', 1, 30},
        {lo, lo, 'O', 2, 2},
        {lo, 0, 'E', 1, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " " + std::to_string(c.minutes) + c.letter);
        for (int rat : {1, 2}) {
            settings.HeureDuRat = rat;
            stored_longitude = {c.degrees, c.minutes};
            ASSERT_TRUE(find(t, 2001, 3, 31, 1, 12, 0, 5, c.letter)) << rat;
            EXPECT_EQ(lunar_month(), c.month);
            EXPECT_EQ(lunar_day(), c.day);
        }
    }
}

TEST_F(TrouverJour, ChartDateStaysAndBirthDateMovesToTheSolarDate) {
    Table t{};
    t[0] = 2001;
    set_month(t, 1, 1, 3, 30, 3);
    set_month(t, 2, 31, 3, 29, 4);
    ASSERT_TRUE(find(t, 2001, 3, 30, 1, 23, 50, 5, 'E'));  // solar 0:10 of 31 March
    EXPECT_EQ(lunar_month(), 2);
    EXPECT_EQ(lunar_day(), 1);
    EXPECT_EQ(get(rec->chart, chart::Jour), 30);
    EXPECT_EQ(get(rec->chart, chart::Heure), 23);
    EXPECT_EQ(get(rec->chart, chart::Minute), 50);
    EXPECT_EQ(rec->birth.Jour, 31);
}

// Every day of a real lunar year, at noon on the meridian: the month and day are those of the
// calendar data. Its January and February dates of months 11 and 12 are searched as the
// previous year's table, as the host does for a birth of the following civil year.
TEST_F(TrouverJour, WholeYearAgreesWithTheCalendarData) {
    const Table t = test::sample_lunar_table(2031);
    std::vector<tools::LunarMonthRow> months;
    for (const auto& r : test::sample_lunar_months())
        if (r.lunar_year == 2031) months.push_back(r);
    int days_seen = 0;
    for (const auto& m : months) {
        int y = m.start_year, mo = m.start_month, d = m.start_day;
        for (int n = 1; n <= m.days; ++n) {
            const int expected = m.leap ? (n > 15 ? m.month + 1 : m.month) : m.month;
            const bool jan_feb = mo <= 2;
            const int arg = (jan_feb && m.month > 10) ? 2 : 1;
            ASSERT_TRUE(find(t, y, mo, d, arg)) << y << "-" << mo << "-" << d;
            EXPECT_EQ(lunar_month(), expected) << y << "-" << mo << "-" << d;
            EXPECT_EQ(lunar_day(), n) << y << "-" << mo << "-" << d;
            ++days_seen;
            const CivilDateTime next = AjouterTemps({y, mo, d, 12, 0}, 24, 0);
            y = next.year;
            mo = next.month;
            d = next.day;
        }
    }
    EXPECT_EQ(days_seen, 384);
}

}  // namespace
}  // namespace velda
