// Checks over the data of the regional rule sets (codes 1113 to 3009) as a whole: where the rows'
// codes and years may lie, that every row year finds its period, that weekday rules name their
// weekday, and that bad input only ever gives an offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "birth_fill.h"
#include "civiltime/dispatch.h"
#include "civiltime/regions.h"

namespace velda::civil {
namespace {

// Each region with the codes its dispatch line takes (open bounds) and the years in which its
// rows may keep summer time: from the first year of standard time to the region's last year.
struct Region {
    const RuleSet* rules;
    std::int32_t above, below;  // codes strictly between
    std::int32_t first_year, last_year;
};

const Region kRegions[] = {
    {&kCodes1113To1499, 1112, 1500, 1919, 1967}, {&kCodes1501To1549, 1500, 1550, 1906, 1947},
    {&kCodes1601To1649, 1600, 1650, 1906, 2000}, {&kCodes1651To1699, 1650, 1700, 1884, 2000},
    {&kCodes1701To1749, 1700, 1750, 1891, 2000}, {&kCodes1751To1799, 1750, 1800, 1883, 2000},
    {&kCodes1801To1809, 1800, 1810, 1884, 2000}, {&kCodes1811To1849, 1810, 1850, 1884, 2000},
    {&kCodes1851To1899, 1850, 1900, 1884, 2000}, {&kCodes1901To2399, 1900, 2400, 1888, 2000},
    {&kCodes2401To2499, 2400, 2500, 1902, 2000}, {&kCodes2501To2999, 2500, 3000, 1920, 2000},
    {&kCodes3001To3009, 3000, 3010, 1900, 1945},
};

std::string where(const Region& r, const CodeRow& row) {
    return "region " + std::to_string(r.above + 1) + ", row \"" + std::string(row.codes.list) + "\"";
}

// Every year a row names, from its family lists and its own periods.
std::vector<std::int32_t> row_years(const CodeRow& row) {
    std::vector<std::int32_t> out;
    const auto add = [&out](text::Range r) {
        for (std::int32_t y = r.lo; y <= r.hi; ++y) out.push_back(y);
    };
    for (const YearsAt& f : row.family) text::for_each_range(f.years.list, true, add);
    std::string_view previous{};
    text::for_each_own_period(row.own.list, [&](const text::OwnPeriod& p) {
        if (p.list.data() == previous.data()) return;  // a second period of the same years
        previous = p.list;
        text::for_each_range(p.list, false, add);
    });
    return out;
}

TEST(RegionalData, EveryCodeOfARowIsACodeOfItsRegionAndInOneRowOnly) {
    for (const Region& r : kRegions) {
        for (const CodeRow& row : r.rules->per_code) {
            text::for_each_range(row.codes.list, false, [&](text::Range c) {
                EXPECT_GT(c.lo, r.above) << where(r, row);
                EXPECT_LT(c.hi, r.below) << where(r, row);
            });
        }
        for (std::int32_t code = r.above + 1; code < r.below; ++code) {
            int rows = 0;
            for (const CodeRow& row : r.rules->per_code) rows += row.codes.matches(code) ? 1 : 0;
            EXPECT_LE(rows, 1) << code;
            EXPECT_EQ(dispatch_entry(code)->rules, r.rules) << code;
        }
    }
}

TEST(RegionalData, RowYearsLieInTheirRegionsYearsAndEachOnce) {
    for (const Region& r : kRegions) {
        for (const CodeRow& row : r.rules->per_code) {
            std::vector<std::int32_t> ys = row_years(row);
            for (std::size_t i = 0; i < ys.size(); ++i) {
                EXPECT_GE(ys[i], r.first_year) << where(r, row);
                EXPECT_LE(ys[i], r.last_year) << where(r, row);
                for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ys[i], ys[j]) << where(r, row);
            }
        }
    }
}

// A year a row takes from the family table has a period there: a slipped digit in a row's list
// would otherwise give that year no summer time without a word.
TEST(RegionalData, EveryFamilyYearOfARowHasItsPeriodInTheTable) {
    int years_seen = 0;
    for (const Region& r : kRegions) {
        for (const CodeRow& row : r.rules->per_code) {
            for (const YearsAt& f : row.family) {
                text::for_each_range(f.years.list, true, [&](text::Range yr) {
                    for (std::int32_t y = yr.lo; y <= yr.hi; ++y) {
                        bool found = false;
                        for (const PeriodLine& l : r.rules->family) found = found || l.years.holds(y);
                        EXPECT_TRUE(found) << where(r, row) << " " << y;
                        ++years_seen;
                    }
                });
            }
        }
    }
    EXPECT_GT(years_seen, 500);
}

// A weekday rule gives a day of its month on its weekday, in the right week, in every year its
// line holds, the years changed by exceptions and deviations included.
TEST(RegionalData, WeekdayRulesNameTheirWeekdayInEveryYearOfTheirLine) {
    int checked = 0;
    const auto check_end = [&checked](const Endpoint& e, std::int32_t y, const std::string& what) {
        if (e.keeps_day() || e.stated_by_use() || e.day.kind == DayRule::Kind::Fixed) return;
        const std::int32_t d = day_of_month(e.day, y, e.month);
        const std::int32_t end = days_in_month(y, e.month);
        ASSERT_GE(d, 1) << what << " " << y;
        ASSERT_LE(d, end) << what << " " << y;
        EXPECT_EQ(day_of_week(y, e.month, d), e.day.weekday) << what << " " << y;
        if (e.day.kind == DayRule::Kind::Last) {
            EXPECT_GT(d + 7, end) << what << " " << y;
        } else {
            EXPECT_EQ((d - 1) / 7 + 1, e.day.n) << what << " " << y;
        }
        ++checked;
    };
    const auto check_line = [&](const PeriodLine& l, const TableUse* u, const std::string& what) {
        for (std::int32_t y = l.years.from; y <= check::last_checked(l.years); ++y) {  // a rule that goes on: 500 years
            if (!l.years.holds(y)) continue;
            check_end(l.start, y, what);
            check_end(l.end, y, what);
            for (std::size_t i = 0; i < l.exception_count; ++i) {
                if (l.exceptions[i].year != y) continue;
                check_end(l.exceptions[i].start, y, what);
                check_end(l.exceptions[i].end, y, what);
            }
            for (std::size_t i = 0; u != nullptr && i < u->deviation_count; ++i) {
                if (!u->deviations[i].years.holds(y)) continue;
                check_end(u->deviations[i].start, y, what);
                check_end(u->deviations[i].end, y, what);
            }
        }
    };
    for (const Region& r : kRegions) {
        for (const TableUse& u : r.rules->periods) {
            for (const PeriodLine& l : u.lines) check_line(l, &u, "line " + std::to_string(l.source_line));
        }
        for (const PeriodLine& l : r.rules->family) check_line(l, nullptr, "family line " + std::to_string(l.source_line));
    }
    EXPECT_GT(checked, 300);
}

TEST(RegionalData, EveryRuleSetPassesItsCompileTimeCheck) {
    for (const Region& r : kRegions) EXPECT_TRUE(first_problem(*r.rules).ok()) << r.above + 1;
}

// Bad input: a month 13, a day 40, an hour 99, a longitude of 400 degrees or a negative one give
// an offset (the standard of the date, or local mean time) and read nothing outside a table.
TEST(RegionalData, BadInputGivesAnOffset) {
    struct Case {
        std::int32_t zone;
        int y, m, d, h, lng;
        int hours, minutes;
    };
    const Case cases[] = {
        {1130, 1950, 13, 1, 12, 73, 5, 0},   {1130, 1950, 13, 40, 12, 400, 5, 0},
        {1300, 1950, 0, 0, 0, -5, 4, 0},     {1163, 1955, 13, 40, 99, 73, 5, 0},
        {1520, 1943, 13, 40, 12, 400, 7, 0}, {1620, 1950, 13, 1, 12, 400, 8, 0},
        {1680, 1936, 13, 40, 12, 400, 3, 30}, {1680, 1930, 13, 40, 12, 400, 3, 31},
        {1721, 1950, 13, 40, 12, 400, 6, 0}, {1763, 1930, 13, 40, 99, 400, 4, 0},
        {1801, 1925, 13, 40, 12, 400, 3, 31}, {1820, 1950, 13, 40, 12, 400, 8, 0},
        {1820, 1950, 13, 40, 12, -400, 5, 0}, {1857, 1925, 13, 40, 12, 400, 4, 0},
        {2000, 1950, 13, 40, 12, 400, 6, 0}, {2450, 1970, 13, 40, 12, 400, 4, 0},
        {2501, 1952, 13, 40, 12, 400, 7, 0}, {3005, 1943, 13, 40, 12, 400, 9, 0},
        // Local mean time at 400 degrees west: 1,600 minutes of time.
        {1520, 1900, 13, 40, 12, 400, 26, 40},
    };
    for (const Case& c : cases) {
        BD_Ind bi = test::birth_at(c.zone, c.y, c.m, c.d, c.h, 0);
        test::set_longitude(bi, c.lng, 0, 'O');
        test::set_question(bi, 0, ' ');
        EXPECT_EQ(CalculHeureBas(bi), 0) << c.zone;
        EXPECT_EQ(bi.zone_code, c.zone);
        EXPECT_EQ(bi.offset_hours, c.hours) << c.zone << " " << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(bi.offset_minutes, c.minutes) << c.zone << " " << c.y << "-" << c.m << "-" << c.d;
    }
}

// ---- A line's years as a list with gaps ---------------------------------------------------

constexpr PeriodLine kGapLines[] = {
    line(years_in("1924-1926, 1930"), at(last(Sunday), Apr, 2), at(last(Sunday), Sep, 2), hours(4)),
};
constexpr Era kFive[] = {standard(5, 0, onwards)};
constexpr TableUse kGapUse[] = {use(kGapLines)};
constexpr RuleSet kGaps{.eras = kFive, .periods = kGapUse, .horizon = 2000};
static_assert(well_formed(kGaps));

constexpr PeriodLine kExceptionInAGap[] = {
    line(years_in("1924-1926, 1930"), at(last(Sunday), Apr, 2), at(last(Sunday), Sep, 2), hours(4))
        .except(1928, keep, at(1, Oct, 2)),
};
constexpr TableUse kExceptionInAGapUse[] = {use(kExceptionInAGap)};
// In a gap year the ends are not checked: 29 February exists only in the leap years listed.
constexpr PeriodLine kLeapDayInListedYears[] = {
    line(years_in("1924, 1928"), at(29, Feb, 2), at(1, Mar, 2), hours(4)),
};
constexpr TableUse kLeapDayUse[] = {use(kLeapDayInListedYears)};

TEST(YearsWithGaps, HeldOnlyInTheListedYearsAndCheckedThere) {
    static_assert(kGapLines[0].years.from == 1924 && kGapLines[0].years.to == 1930);
    const std::pair<int, bool> held[] = {{1923, false}, {1924, true}, {1926, true}, {1927, false},
                                         {1929, false}, {1930, true}, {1931, false}};
    for (const auto& [y, in] : held) {
        EXPECT_EQ(kGapLines[0].years.holds(y), in) << y;
        BD_Ind bi = test::birth_at(1, y, 7, 1, 12, 0);
        evaluate(kGaps, bi);
        EXPECT_EQ(bi.offset_hours, in ? 4 : 5) << y;
    }
    const RuleSet gap_exception{.eras = kFive, .periods = kExceptionInAGapUse, .horizon = 2000};
    EXPECT_EQ(first_problem(gap_exception).kind, Problem::Kind::ExceptionOutsideItsYears);
    EXPECT_EQ(first_problem(gap_exception).line, kExceptionInAGap[0].source_line);
    const RuleSet leap{.eras = kFive, .periods = kLeapDayUse, .horizon = 2000};
    EXPECT_TRUE(first_problem(leap).ok());
}

}  // namespace
}  // namespace velda::civil
