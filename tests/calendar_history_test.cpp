// The calendar routines held against independent day counts over the whole range the library
// serves, and the lunar search held against every month of the calendar data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "birth_fill.h"
#include "calculation_support.h"
#include "calendar/julian.h"
#include "day_count.h"
#include "interface/pipeline.h"
#include "state/state.h"
#include "lunar_fixture.h"
#include "lunar_table.h"
#include "records/records.h"
#include "test_support.h"

namespace velda {
namespace {

// ---- independent references ----

using test::civil_from_days;
using test::Date;
using test::days_from_civil;
using test::floor_div;

std::string text(const Date& t) {
    return std::to_string(t.y) + "-" + std::to_string(t.m) + "-" + std::to_string(t.d);
}

// The same count for a date of the Julian calendar: a leap day every fourth year, and Julian
// 5 October 1582 was Gregorian 15 October 1582, the day after Julian 4 October.
long long days_from_julian_raw(int year, int month, int day) {
    const long long y = year - (month <= 2 ? 1 : 0);
    return 365 * y + floor_div(y, 4) + (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
}
long long days_from_julian(int year, int month, int day) {
    return days_from_julian_raw(year, month, day) - days_from_julian_raw(1582, 10, 5) +
           days_from_civil(1582, 10, 15);
}

int julian_month_length(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && y % 4 == 0 ? 29 : kDays[m - 1];
}

// 1970-01-01 at 0 h.
constexpr long double kJdOfDayZero = 2440587.5L;

// Counts disagreements and keeps the first few for the failure message.
class Disagreements {
public:
    void add(const std::string& what) {
        if (++count_ <= 25) text_ += what + "\n";
    }
    int count() const { return count_; }
    const std::string& first() const { return text_; }

private:
    int count_ = 0;
    std::string text_;
};

struct Jd {
    long double jd, jd0;
};

Jd jour_julien(const Date& t, int hour, int minute) {
    std::int32_t cy = 0, cm = 0;
    CorrigerAnneeMois(cy, cm, t.y, t.m);
    Extended jd, jd0;
    JourJulien(jd, jd0, t.y, t.m, cy, cm, t.d, hour, minute);
    return {jd.to_long_double(), jd0.to_long_double()};
}

// JD0 - (day count) is one constant over a calendar, and JD - JD0 is 12 h 12 min as a fraction
// of the day, for both times every caller uses (0:00 and the lunar count's 12:12).
void check_day(Disagreements& bad, const Date& t, long long count) {
    const long double fraction = 732.0L / 1440.0L;
    const Jd at0 = jour_julien(t, 0, 0);
    const Jd at1212 = jour_julien(t, 12, 12);
    const long double origin = at0.jd0 - static_cast<long double>(count);
    if (origin != kJdOfDayZero || at0.jd != at0.jd0)
        bad.add(text(t) + " 0:00: JD " + std::to_string(static_cast<double>(at0.jd)) + " JD0 " +
                std::to_string(static_cast<double>(at0.jd0)));
    if (std::fabs(at1212.jd0 - at0.jd0) > 1e-8L || std::fabs((at1212.jd - at1212.jd0) - fraction) > 1e-8L)
        bad.add(text(t) + " 12:12: JD " + std::to_string(static_cast<double>(at1212.jd)) + " JD0 " +
                std::to_string(static_cast<double>(at1212.jd0)));
}

TEST(CalendarHistoryJulianDay, EveryGregorianDayFrom1582To2100) {
    Disagreements bad;
    const long long first = days_from_civil(1582, 10, 15), last = days_from_civil(2100, 12, 31);
    for (long long z = first; z <= last; ++z) check_day(bad, civil_from_days(z), z);
    // 78 days of 1582, then 518 years with 126 leap days.
    EXPECT_EQ(last - first + 1, 78 + 518 * 365 + 126);
    EXPECT_EQ(bad.count(), 0) << bad.first();
}

TEST(CalendarHistoryJulianDay, JulianCalendarDaysBeforeTheSwitch) {
    // Around 1500, a leap year of the Julian calendar only, and the years up to the switch,
    // including 5 to 14 October 1582, which are kept on the Julian side.
    const struct {
        Date from, to;
    } spans[] = {{{1499, 1, 1}, {1501, 12, 31}}, {{1577, 1, 1}, {1582, 10, 14}}};
    Disagreements bad;
    int days = 0;
    for (const auto& s : spans) {
        for (Date t = s.from;; ++days) {
            check_day(bad, t, days_from_julian(t.y, t.m, t.d));
            if (t == s.to) break;
            if (++t.d > julian_month_length(t.y, t.m)) {
                t.d = 1;
                if (++t.m > 12) {
                    t.m = 1;
                    ++t.y;
                }
            }
        }
        ++days;
    }
    EXPECT_EQ(days, 1096 + 2113);
    EXPECT_EQ(bad.count(), 0) << bad.first();
    // The ten dropped days are the same days as 15 to 24 October on the Gregorian side.
    EXPECT_EQ(jour_julien({1582, 10, 10}, 0, 0).jd0, jour_julien({1582, 10, 20}, 0, 0).jd0);
}

// ---- AjouterTemps against a count of minutes ----

TEST(CalendarHistoryShift, EveryDayOfLeapAndCommonYears) {
    struct Clock {
        int h, m;
    };
    // Starts include 24:00, the end-of-day value a date-time may carry.
    const Clock starts[] = {{0, 0}, {0, 1}, {0, 30}, {12, 0}, {23, 0}, {23, 30}, {23, 59}, {24, 0}};
    // Total shifts of at most one day, as every caller passes (both parts carry the sign).
    const Clock shifts[] = {{0, 0},  {1, 0},   {-1, 0},   {0, 30},  {0, -30}, {23, 59},
                            {-23, -59}, {24, 0}, {-24, 0}, {-8, 0},  {5, 45}};
    Disagreements bad;
    long long calls = 0;
    for (const int year : {1900, 2000, 2023, 2024}) {
        for (long long z = days_from_civil(year, 1, 1); z <= days_from_civil(year, 12, 31); ++z) {
            const Date day = civil_from_days(z);
            for (const Clock& s : starts) {
                for (const Clock& d : shifts) {
                    const int total = s.h * 60 + s.m + d.h * 60 + d.m;
                    const long long instant = z * 1440 + total;
                    Date want = civil_from_days(floor_div(instant, 1440));
                    Clock want_clock{static_cast<int>((instant - floor_div(instant, 1440) * 1440) / 60),
                                     static_cast<int>((instant - floor_div(instant, 1440) * 1440) % 60)};
                    if (total == 1440 || total == 2880) {
                        // A result that lands on the end of a day is written 24:00 of that
                        // day, not 0:00 of the next: the start's day for exactly 1440 minutes.
                        want = civil_from_days(z + total / 1440 - 1);
                        want_clock = {24, 0};
                    } else if (total == 0) {
                        // A total of nothing is 0:00 of the start's day (as the count says),
                        // never 24:00 of the day before, the same instant.
                        want = day;
                        want_clock = {0, 0};
                    }
                    const auto [y, m, dd, h, mi] = AjouterTemps({day.y, day.m, day.d, s.h, s.m}, d.h, d.m);
                    ++calls;
                    if (!(Date{y, m, dd} == want) || h != want_clock.h || mi != want_clock.m)
                        bad.add(text(day) + " " + std::to_string(s.h) + ":" + std::to_string(s.m) + " by " +
                                std::to_string(d.h) + "h" + std::to_string(d.m) + ": got " +
                                text({y, m, dd}) + " " + std::to_string(h) + ":" + std::to_string(mi) +
                                ", reference " + text(want) + " " + std::to_string(want_clock.h) + ":" +
                                std::to_string(want_clock.m));
                }
            }
        }
    }
    EXPECT_EQ(calls, (365 + 366 + 365 + 366) * 8 * 11);
    EXPECT_EQ(bad.count(), 0) << bad.first();
}

// ---- the lunar search against every month of the calendar data ----

using Table = std::array<std::int16_t, 73>;

using test::all_lunar_months;

class CalendarHistoryLunar : public ::testing::Test {
protected:
    test::ScratchDir dir{"CalendarHistory"};

    void SetUp() override {
        reset_process_state();
    }
    void TearDown() override { reset_process_state(); }

    struct Outcome {
        std::int16_t code;
        bool ok;
        int month, day;
    };

    // A birth at 12:00 in Beijing (116 deg 23 min E, offset -8 h): local solar 11:45, so the
    // solar date is the civil date. Zone code 0 keeps the caller's offset.
    static Outcome run(const Date& t, const Table& table, int passe) {
        auto rec = allocate_records();
        BD_Ind& bi = rec->birth;
        BD_Chin& c = rec->chart;
        test::put_moment(*rec, t.y, t.m, t.d, 12, 0);
        test::put_offset(*rec, -8, 0);
        test::put_zone(*rec, 0);
        test::put_longitude(*rec, 116, 23, 'E');
        put(c, chart::LunarMonth, std::uint8_t{99});
        put(c, chart::LunarDay, 77);
        bool ok = true;
        // Method 1 with the Rat at 0 h.
        test::OwnCalculation own(test::settings_of(1, 1, 1, 1, "PEKIN"));
        const std::int16_t code = CalculChinois(bi, c, passe, true, ok, table.data(), own.calc);
        return {code, ok, get(c, chart::LunarMonth), get(c, chart::LunarDay)};
    }
};

std::string describe(const Date& t, int table_year, int passe) {
    return text(t) + " with table " + std::to_string(table_year) + " argument " + std::to_string(passe);
}

// Every lunar year the chart years 1600..2030 can meet: each month's first and last day, and a
// leap month's 15th and 16th days, through the whole pipeline with the table a host would pass.
TEST_F(CalendarHistoryLunar, EveryMonthOfTheCalendarData) {
    const auto& rows = all_lunar_months();
    ASSERT_FALSE(rows.empty()) << "data/lunar-months.tsv not found or empty";
    std::map<int, Table> tables;
    for (int year = 1599; year <= 2031; ++year) {
        const auto t = tools::lunar_table_for(rows, year);
        ASSERT_TRUE(t.has_value()) << year;
        tables[year] = *t;
    }

    Disagreements bad;
    int checked = 0, months = 0, leap_months = 0, previous_table = 0, out_of_range = 0;
    auto expect = [&](const Date& t, int table_year, int passe, Outcome want) {
        const Outcome got = run(t, tables.at(table_year), passe);
        ++checked;
        if (got.code != want.code || got.ok != want.ok || got.month != want.month || got.day != want.day)
            bad.add(describe(t, table_year, passe) + ": code " + std::to_string(got.code) + " ok " +
                    std::to_string(got.ok) + " month " + std::to_string(got.month) + " day " +
                    std::to_string(got.day) + ", expected code " + std::to_string(want.code) + " ok " +
                    std::to_string(want.ok) + " month " + std::to_string(want.month) + " day " +
                    std::to_string(want.day));
    };

    for (const auto& r : rows) {
        if (r.lunar_year < 1599 || r.lunar_year > 2030) continue;
        ++months;
        leap_months += r.leap ? 1 : 0;
        std::vector<int> days{1, r.days};
        if (r.leap) days = {1, 15, 16, r.days};
        const long long start = days_from_civil(r.start_year, r.start_month, r.start_day);
        for (const int n : days) {
            const Date t = civil_from_days(start + n - 1);
            // From its 16th day a leap month counts as the month after the one it repeats;
            // there is no month after 12.
            const int month = r.leap && n > 15 ? std::min(r.month + 1, 12) : r.month;
            const Outcome found{0, true, month, n};
            if (t.y < 1600 || t.y > 2030) {
                // The year range is tested on the civil year of the chart: lunar 1599 is walked
                // for its days in January 1600, and its days in 1599, like those of lunar 2030
                // in 2031, are refused before any search, with nothing stored.
                expect(t, r.lunar_year, t.y == r.lunar_year ? 1 : 2, {0, false, 99, 77});
                ++out_of_range;
            } else if (t.y == r.lunar_year) {
                expect(t, r.lunar_year, 1, found);
            } else {
                // A January or February date before month 1 of its civil year: the table of
                // that year refuses it, the previous year's table finds it.
                ASSERT_EQ(t.y, r.lunar_year + 1) << text(t);
                ASSERT_LE(t.m, 2) << text(t);
                const Outcome refused = run(t, tables.at(t.y), 1);
                ++checked;
                if (refused.code != kLunarNotFound || refused.ok)
                    bad.add(describe(t, t.y, 1) + ": not refused (code " + std::to_string(refused.code) +
                            ", month " + std::to_string(refused.month) + ")");
                expect(t, r.lunar_year, 2, found);
                ++previous_table;
            }
        }
    }
    // 432 lunar years, 159 of them with a leap month.
    EXPECT_EQ(months, 432 * 12 + 159);
    EXPECT_EQ(leap_months, 159);
    EXPECT_GT(previous_table, 0);
    EXPECT_GT(out_of_range, 0);
    EXPECT_EQ(bad.count(), 0) << bad.first() << "(" << checked << " calls)";
}

}  // namespace
}  // namespace velda
