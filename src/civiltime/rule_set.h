// Civil-time rule sets as data, and the one interpreter that evaluates them.
//
// A rule set is written like a zone of the tz database: lines of constexpr data that say which
// standard offset applies until which moment (eras), and which yearly periods move the offset
// (summer time). Nothing in here knows a particular place; the places are tables elsewhere.
//
// Every line stands alone and reads like the line it is copied from:
//
//   local_mean_time(before(1894, Apr, 1))
//   standard(-1, 0, until(1918))
//   line(years(1996, 2010), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2))
//       .except(1999, at(28, Mar, 1), keep, "1, 4, 5, 7, 9, 10, 11, 12")
//   use(kCommonTable, years(1980, 2010)).instead(only(1982), at(28, Mar, 3), at(26, Sep, 3))
//   row("1117, 1119, 1123, 1127-1128", at_hour(2, "1953"), at_hour(0, "-"), "-")
//
// Code lists, year lists and a code's own periods are texts read once, at compile time, into the
// tables the evaluation walks (RangeTable, OwnPeriods) and the checks below read; no text is read
// when a birth is evaluated, and a malformed text does not build. `static_assert(well_formed(kRules))` next to each rule set refuses a bad
// line (a month or day that does not exist, an hour outside 0..24, a reversed range, an exception
// outside its line's years, ...) and names the source line of the data in the error.
//
// Evaluation of a rule set for a birth:
//   1. The first era (of the zone code) that has not ended at the birth's local date-time
//      decides: local mean time (offset := 0, then HeureLocaleMoyenne, stop); no change (stop,
//      the caller's offset stands); a question (ask it, or carry on with the sub-rule-set of the
//      answer); or a standard offset, fixed or by longitude band.
//   2. The standard offset is written into both offset fields.
//   3. The period lines of the birth year are tried in order (up to the horizon year; after it
//      only lines continued past the horizon), then the lines the zone code's row takes from the
//      family table and the row's own periods; each line that matches overwrites the offset.
//   4. Result 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string_view>

#include "calendar/civil_date.h"
#include "records/birth_record.h"

namespace velda::civil {

// ---------------------------------------------------------------------------------------------
// Calendar: months by name, weekdays, day rules.

enum class Month : int { Jan = 1, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec };
inline constexpr Month Jan = Month::Jan, Feb = Month::Feb, Mar = Month::Mar, Apr = Month::Apr,
                       May = Month::May, Jun = Month::Jun, Jul = Month::Jul, Aug = Month::Aug,
                       Sep = Month::Sep, Oct = Month::Oct, Nov = Month::Nov, Dec = Month::Dec;
constexpr int number(Month m) { return static_cast<int>(m); }

enum class Weekday : int { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
inline constexpr Weekday Sunday = Weekday::Sunday, Monday = Weekday::Monday, Saturday = Weekday::Saturday;

constexpr std::int32_t days_in_month(std::int32_t year, std::int32_t month) {
    switch (month) {
        case 2: return EstBissextile(year) ? 29 : 28;
        case 4: case 6: case 9: case 11: return 30;
        default: return 31;
    }
}

// Day of the week of a Gregorian date (Sakamoto: the year counts from March).
constexpr Weekday day_of_week(std::int32_t year, std::int32_t month, std::int32_t day) {
    constexpr int kMonthShift[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 1 || month > 12) return Weekday::Sunday;
    const std::int32_t y = month < 3 ? year - 1 : year;
    const auto floor_div = [](std::int32_t a, std::int32_t b) { return a / b - ((a % b != 0) && (a < 0)); };
    std::int32_t w = y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400) + kMonthShift[month - 1] + day;
    w %= 7;
    if (w < 0) w += 7;
    return static_cast<Weekday>(w);
}

// "28", "last Sunday", "first Monday", "third Sunday" (of a month).
struct DayRule {
    enum class Kind : int { Fixed, Nth, Last };
    Kind kind = Kind::Fixed;
    int n = 0;  // the day of the month (Fixed) or the ordinal 1..4 (Nth)
    Weekday weekday = Weekday::Sunday;
};

constexpr DayRule first(Weekday w) { return {DayRule::Kind::Nth, 1, w}; }
constexpr DayRule second(Weekday w) { return {DayRule::Kind::Nth, 2, w}; }
constexpr DayRule third(Weekday w) { return {DayRule::Kind::Nth, 3, w}; }
constexpr DayRule fourth(Weekday w) { return {DayRule::Kind::Nth, 4, w}; }
constexpr DayRule last(Weekday w) { return {DayRule::Kind::Last, 0, w}; }

// The day of the month that the rule names in that year and month.
constexpr std::int32_t day_of_month(const DayRule& rule, std::int32_t year, std::int32_t month) {
    const int wanted = static_cast<int>(rule.weekday);
    switch (rule.kind) {
        case DayRule::Kind::Fixed:
            return rule.n;
        case DayRule::Kind::Nth: {
            const int first_dow = static_cast<int>(day_of_week(year, month, 1));
            return 1 + (wanted - first_dow + 7) % 7 + 7 * (rule.n - 1);
        }
        case DayRule::Kind::Last: {
            const std::int32_t end = days_in_month(year, month);
            const int end_dow = static_cast<int>(day_of_week(year, month, end));
            return end - (end_dow - wanted + 7) % 7;
        }
    }
    return rule.n;
}

// ---------------------------------------------------------------------------------------------
// Years of a line: only(1980), years(1981, 1995), years_in("1924-1939, 1946-1956") (below). A
// line that goes on past the last year the rule set knows says so: continued(years(1996, 2010))
// keeps 2010 as the year it was written to.

inline constexpr std::int32_t kFirstYear = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kLastYear = std::numeric_limits<std::int32_t>::max();
// The horizon of a rule set whose rule in force goes on in every later year.
inline constexpr std::int32_t kNoHorizon = kLastYear;

// A list of numbers and ranges written as text, read once at compile time into the table the
// evaluation looks up: no list is read again when a birth is evaluated.
template <std::size_t N>
struct RangeTable {
    std::array<std::array<std::int16_t, 2>, N> ranges{};
    std::size_t count = 0;
    constexpr bool holds(std::int32_t v) const {
        for (std::size_t i = 0; i < count; ++i) {
            if (v >= ranges[i][0] && v <= ranges[i][1]) return true;
        }
        return false;
    }
};

struct Years {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::int32_t written_to = 0;  // the last year as written; `to` is later for a continued line
    std::string_view list{};      // years with gaps ("1924-1939, 1946-1956"); empty: from..to
    RangeTable<4> table{};        // the list, read
    constexpr bool holds(std::int32_t y) const {
        return y >= from && y <= to && (list.empty() || table.holds(y));
    }
    constexpr bool continued() const { return to != written_to; }
};
constexpr Years only(std::int32_t y) { return {y, y, y}; }
constexpr Years years(std::int32_t from, std::int32_t to) { return {from, to, to}; }
constexpr Years continued(Years y) { return {y.from, kLastYear, y.written_to}; }
// Every year from y on (a table joined in y).
constexpr Years from(std::int32_t y) { return {y, kLastYear, kLastYear}; }
inline constexpr Years kEveryYear{kFirstYear, kLastYear, kLastYear};

// ---------------------------------------------------------------------------------------------
// Lists written as text, read at compile time: "1117, 1119, 1123, 1127-1128" (ascending, no
// overlap; "-" or an en dash between the bounds of a range). A year list of "-" (or an en dash
// alone) lists nothing, as a table's dash does.

namespace text {

struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    constexpr void spaces() {
        while (i < s.size() && s[i] == ' ') ++i;
    }
    constexpr bool done() {
        spaces();
        return i >= s.size();
    }
    constexpr bool digit() const { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
    constexpr bool take(std::string_view word) {
        spaces();
        if (!word.empty() && (i >= s.size() || s[i] != word.front())) return false;  // most tries end here
        if (s.substr(i, word.size()) != word) return false;
        i += word.size();
        return true;
    }
    // "-" or the UTF-8 en dash.
    constexpr bool dash() { return take("-") || take("\xE2\x80\x93"); }
    // "->" or the UTF-8 arrow.
    constexpr bool arrow() { return take("->") || take("\xE2\x86\x92"); }
    // A number of up to nine digits, or -1 when there is none.
    constexpr std::int32_t number() {
        spaces();
        if (!digit()) return -1;
        std::int32_t v = 0;
        int n = 0;
        while (digit()) {
            if (++n > 9) return -1;
            v = v * 10 + (s[i++] - '0');
        }
        return v;
    }
};

struct Range {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
};

// Reads "a, b-c, d" range by range; false when the list is malformed or out of order. `f` gets
// each range. `none_allowed` accepts a lone dash for an empty list.
template <class F>
constexpr bool for_each_range(std::string_view s, bool none_allowed, F&& f) {
    Cursor c{s};
    if (none_allowed) {
        Cursor d = c;
        if (d.dash() && d.done()) return true;
    }
    std::int64_t previous_hi = -1;
    for (;;) {
        const std::int32_t lo = c.number();
        if (lo < 0) return false;
        std::int32_t hi = lo;
        if (c.dash()) {
            hi = c.number();
            if (hi < lo) return false;
        }
        if (lo <= previous_hi) return false;  // out of order or overlapping
        previous_hi = hi;
        f(Range{lo, hi});
        if (c.done()) return true;
        if (!c.take(",")) return false;
    }
}

constexpr bool list_holds(std::string_view s, std::int32_t v) {
    bool found = false;
    for_each_range(s, true, [&](Range r) { found = found || (v >= r.lo && v <= r.hi); });
    return found;
}

// Reads the list into its table in one pass; false when the list is malformed or out of order.
template <std::size_t N>
constexpr bool read_ranges(std::string_view s, bool none_allowed, RangeTable<N>& t) {
    t = {};
    return for_each_range(s, none_allowed, [&](Range r) {
        if (t.count == N) throw "more ranges in one list than its table holds";
        if (r.lo > 32767 || r.hi > 32767) throw "a number of a list outside 16 bits";
        t.ranges[t.count++] = {static_cast<std::int16_t>(r.lo), static_cast<std::int16_t>(r.hi)};
    });
}

}  // namespace text

// The years of a line written as a list with gaps: years_in("1924-1939, 1946-1956").
consteval Years years_in(const char* s) {
    Years y{};
    if (!text::read_ranges(s, false, y.table)) throw "malformed or unordered year list";
    y.from = y.table.ranges[0][0];
    y.to = y.written_to = y.table.ranges[y.table.count - 1][1];
    y.list = s;
    return y;
}

// Zone codes a line, an era or a row is for: every code, the listed ones, or all but the listed.
struct CodeList {
    enum class Mode : int { All, Listed, AllBut };
    Mode mode = Mode::All;
    std::string_view list{};
    RangeTable<32> table{};  // the list, read

    constexpr CodeList() = default;
    consteval CodeList(const char* s) : mode(Mode::Listed), list(s) {
        if (!text::read_ranges(list, false, table)) throw "malformed or unordered code list";
    }
    constexpr bool matches(std::int32_t code) const {
        if (mode == Mode::All) return true;
        return table.holds(code) != (mode == Mode::AllBut);
    }
};
inline constexpr CodeList all_codes{};
consteval CodeList all_but(const char* s) {
    CodeList c{s};
    c.mode = CodeList::Mode::AllBut;
    return c;
}

// Years a row lists: "1946-1949, 1952-1956, 1958", or "-" for none.
struct YearList {
    std::string_view list{};
    RangeTable<12> table{};  // the list, read
    constexpr YearList() = default;
    consteval YearList(const char* s) : list(s) {
        if (!text::read_ranges(list, true, table)) throw "malformed or unordered year list";
    }
    constexpr bool holds(std::int32_t y) const { return table.holds(y); }
};

// ---------------------------------------------------------------------------------------------
// Period ends: day, month and hour (0..24), every part written. A family table whose rows give
// the hour writes kRowHour.

inline constexpr int kRowHour = -1;  // the hour the zone code's row gives
inline constexpr int kNoHour = -3;   // in a deviation: keep the line's own end
inline constexpr int kStatedByUse = -1;  // the month of an end each use of the table states

struct Endpoint {
    int month = 0;  // 0 in an exception or a deviation: the line's own day (kKeep, or the hour only)
    DayRule day{};
    int hour = kNoHour;
    constexpr bool keeps_day() const { return month == 0; }
    constexpr bool stated_by_use() const { return month == kStatedByUse; }
    constexpr bool keeps_all() const { return month == 0 && hour == kNoHour; }
};

constexpr Endpoint at(int day, Month month, int hour) {
    return {number(month), {DayRule::Kind::Fixed, day, Weekday::Sunday}, hour};
}
constexpr Endpoint at(DayRule day, Month month, int hour) { return {number(month), day, hour}; }
// The line's own day, at another hour ("the table with starts at 3 h").
constexpr Endpoint at_hour(int hour) { return {0, {}, hour}; }
inline constexpr Endpoint keep{};
// In a shared table: each use states this end ("1942 -> 31 December 24 h, start as stated per
// range"); a use that does not state it for a year of the line does not build.
inline constexpr Endpoint stated_by_use{kStatedByUse, {}, 0};

// ---------------------------------------------------------------------------------------------
// The offset inside a period: absolute, or relative to the era's standard offset; set through
// PeriodeHeures (hours only: the standard minutes stay) or PeriodeDecalage (hours and minutes).

struct Value {
    enum class Setter : int { Hours, HoursMinutes };
    Setter setter = Setter::Hours;
    bool from_standard = false;
    int hours = 0;
    int minutes = 0;
};

constexpr Value hours(int h) { return {Value::Setter::Hours, false, h, 0}; }
constexpr Value hours_minutes(int h, int m) { return {Value::Setter::HoursMinutes, false, h, m}; }
// Standard hours + dh, minutes untouched ("S - 1").
constexpr Value standard_plus_hours(int dh) { return {Value::Setter::Hours, true, dh, 0}; }
// Standard hours + dh and standard minutes + dm, both written.
constexpr Value standard_plus(int dh, int dm) { return {Value::Setter::HoursMinutes, true, dh, dm}; }

// Place-name condition on a line: the length-prefixed name compared length included.
struct PlaceCondition {
    std::string_view name{};  // empty: no condition
    bool equal = true;        // false: the line applies when the name differs
    bool matches(const BD_Ind& bi) const;
};

// ---------------------------------------------------------------------------------------------
// Period lines.

// One year of a ranged line with another start or end ("2004 ends on 24 October"), for the
// listed codes.
struct Exception {
    std::int32_t year = 0;
    Endpoint start = keep;
    Endpoint end = keep;
    CodeList codes{};
};

inline constexpr std::size_t kExceptionsPerLine = 2;

// line(years(1996, 2010), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2)) reads:
// every year from 1996 to 2010, last Sunday of March 2 h to last Sunday of October 3 h, offset
// hours -2.
// One period of a list, read: for the years from..to (an entry of several ranges gives one per
// range), its ends (an hour of kNoHour: the heading's), and its own offset where it writes one.
struct ReadPeriod {
    std::int16_t from = 0, to = 0;
    std::int8_t start_month = 0, start_day = 0, start_hour = 0;
    std::int8_t end_month = 0, end_day = 0, end_hour = 0;
    bool has_value = false;
    std::int8_t value_hours = 0, value_minutes = 0;
    std::uint8_t entry = 0;  // the entry of the list it was written in ("1947: ..."), from 0
};
inline constexpr std::size_t kPeriodsPerList = 64;

struct OwnPeriods {
    std::string_view list{};
    std::array<ReadPeriod, kPeriodsPerList> periods{};  // the list, read, in its order
    std::size_t count = 0;
    constexpr OwnPeriods() = default;
    consteval OwnPeriods(const char* s);  // below, with the reader of the text
};

struct PeriodLine {
    Years years{};
    Endpoint start{};
    Endpoint end{};
    Value value{};
    CodeList codes{};
    PlaceCondition place{};
    std::array<Exception, kExceptionsPerLine> exceptions{};
    std::size_t exception_count = 0;
    // A summer over New Year: 1 January at this hour -> `end`, and `start` -> 31 December 24 h.
    int new_year_hour = kNoHour;
    std::string_view dated{};  // a dated list (see dated()): its periods instead of start/end
    OwnPeriods dated_periods{};  // the dated list, read
    // The data line it was written on, named by the build when the line is refused. Taken with
    // __builtin_LINE(): std::source_location is missing from the clang the sanitizer and fuzz
    // builds use.
    std::uint_least32_t source_line = 0;

    // In one year of the line, another start or end (keep for the line's own).
    constexpr PeriodLine except(std::int32_t year, Endpoint s, Endpoint e, CodeList c = all_codes) const {
        PeriodLine l = *this;
        if (l.exception_count == kExceptionsPerLine) throw "too many exceptions on one line";
        l.exceptions[l.exception_count++] = {year, s, e, c};
        return l;
    }
    constexpr PeriodLine for_codes(CodeList c) const {
        PeriodLine l = *this;
        l.codes = c;
        return l;
    }
    constexpr PeriodLine place_is(std::string_view name) const {
        PeriodLine l = *this;
        l.place = {name, true};
        return l;
    }
    constexpr PeriodLine place_is_not(std::string_view name) const {
        PeriodLine l = *this;
        l.place = {name, false};
        return l;
    }
};

constexpr PeriodLine line(Years y, Endpoint start, Endpoint end, Value v,
                          unsigned where = __builtin_LINE()) {
    PeriodLine l{};
    l.years = y;
    l.start = start;
    l.end = end;
    l.value = v;
    l.source_line = where;
    return l;
}

// A summer over New Year, as a row "Year | Spring end | Autumn start" reads: 1 January at
// `new_year_hour` to the spring end, and the autumn start to 31 December 24 h.
constexpr PeriodLine over_new_year(Years y, int new_year_hour, Endpoint spring_end, Endpoint autumn_start, Value v,
                                   unsigned where = __builtin_LINE()) {
    PeriodLine l = line(y, autumn_start, spring_end, v, where);
    l.new_year_hour = new_year_hour;
    return l;
}

using PeriodTable = std::span<const PeriodLine>;

// ---------------------------------------------------------------------------------------------
// The use of a table by a rule set: in a window of years, for some codes, with the deviations of
// this use. A deviation replaces the table's start or end in its years (it does not add a line
// after the table: a later line could not narrow a period the table already matched).

struct Deviation {
    Years years{};
    Endpoint start = keep;  // keep, a whole end, or at_hour(h) for the table's day at hour h
    Endpoint end = keep;
    bool line_rule = false;  // the years follow the line's own rule, not the table's exceptions
};

inline constexpr std::size_t kDeviationsPerUse = 3;

struct TableUse {
    PeriodTable lines{};
    Years years = kEveryYear;
    CodeList codes{};
    std::array<Deviation, kDeviationsPerUse> deviations{};
    std::size_t deviation_count = 0;
    std::uint_least32_t source_line = 0;

    constexpr TableUse add(Deviation d) const {
        TableUse u = *this;
        if (u.deviation_count == kDeviationsPerUse) throw "too many deviations on one table use";
        u.deviations[u.deviation_count++] = d;
        return u;
    }
    // "inside the table 1982 starts at 3 h (28 Mar 3 h -> 26 Sep 3 h)": the year's own start
    // and end (keep for the table's).
    constexpr TableUse instead(Years y, Endpoint s, Endpoint e) const { return add({y, s, e, false}); }
    // "the table with starts at 3 h"
    constexpr TableUse start_hour(Years y, int hour) const { return add({y, at_hour(hour), keep, false}); }
    constexpr TableUse end_hour(Years y, int hour) const { return add({y, keep, at_hour(hour), false}); }
    // "no 1999 exception"
    constexpr TableUse without_exception(Years y) const { return add({y, keep, keep, true}); }
    constexpr TableUse for_codes(CodeList c) const {
        TableUse u = *this;
        u.codes = c;
        return u;
    }
};

constexpr TableUse use(PeriodTable lines, Years y = kEveryYear,
                       unsigned where = __builtin_LINE()) {
    TableUse u{};
    u.lines = lines;
    u.years = y;
    u.source_line = where;
    return u;
}

// ---------------------------------------------------------------------------------------------
// Per-code rows: the codes, the years they take the family table (at the row's hour, or at the
// table's own hours), and their own periods written as they are recorded:
//   "1938: 7 May 0 h -> 25 Sep 0 h; 1939: 6 May 0 h -> 1 Oct 0 h; 1940: 5 May 0 h -> 29 Sep 2 h;
//    29 Sep 2 h -> 31 Dec 24 h; 1953-1965: the whole year"
// A period without years belongs to the years before it; "-" lists none.

inline constexpr int kTableHours = -2;  // the family table's lines give their hours

struct YearsAt {
    YearList years{};
    int hour = kTableHours;
};
// "Base table at 2 h: 1948, 1951, 1953"
constexpr YearsAt at_hour(int hour, YearList y) { return {y, hour}; }
// "Family table in: 1946-1947, 1953"
constexpr YearsAt in_table(YearList y) { return {y, kTableHours}; }

namespace text {

// One period of a list written as text; an hour of kNoHour was not written (the list's heading
// gives it).
struct OwnPeriod {
    std::string_view list{};  // the years of the entry
    int start_month = 0, start_day = 0, start_hour = kNoHour;
    int end_month = 0, end_day = 0, end_hour = kNoHour;
    bool has_value = false;  // "at -2 h": the offset inside this period
    int value_hours = 0, value_minutes = 0;
};

constexpr int month_of(Cursor& c) {
    constexpr std::string_view kNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The name is read once, not tried twelve times: the build reads every list of the data.
    c.spaces();
    if (c.s.size() - c.i < 3) return 0;
    const std::string_view name = c.s.substr(c.i, 3);
    for (int m = 0; m < 12; ++m) {
        if (name[0] == kNames[m][0] && name[1] == kNames[m][1] && name[2] == kNames[m][2]) {
            c.i += 3;
            return m + 1;
        }
    }
    return 0;
}

// "-2", "+3", "2", or with the minus sign of typesetting.
constexpr bool signed_number(Cursor& c, int& v) {
    int sign = 1;
    if (c.take("-") || c.take("\xE2\x88\x92")) {
        sign = -1;
    } else {
        c.take("+");
    }
    const std::int32_t n = c.number();
    if (n < 0) return false;
    v = sign * n;
    return true;
}

// "7 May 0 h", or "7 May" when the heading gives the hour: false when malformed.
constexpr bool date_of(Cursor& c, int& month, int& day, int& hour) {
    day = c.number();
    if (day < 1) return false;
    month = month_of(c);
    if (month == 0) return false;
    Cursor probe = c;
    const std::int32_t h = probe.number();
    if (h >= 0 && probe.take("h")) {
        hour = h;
        c = probe;
    } else {
        hour = kNoHour;
    }
    return true;
}

// Reads a list entry by entry: "1938: 7 May 0 h -> 25 Sep 0 h; 1940: 5 May 0 h -> 29 Sep 2 h;
// 29 Sep 2 h -> 31 Dec 24 h; 1953-1965: the whole year; 1947: 6 Apr 3 h -> 11 May 3 h at -2 h,
// 11 May 3 h -> 29 Jun 3 h at -3 h". Entries are separated by ';', the periods of one entry by
// ',' (or ', then', ', and', 'and'); an entry without years belongs to the years before it. False when
// malformed; `f` gets each period.
template <class F>
constexpr bool for_each_own_period(std::string_view s, F&& f) {
    Cursor c{s};
    {
        Cursor d = c;
        if (d.dash() && d.done()) return true;
    }
    std::string_view years{};
    bool entry_start = true;
    for (;;) {
        if (entry_start) {
            Cursor probe = c;
            probe.spaces();
            const std::size_t begin = probe.i;
            std::size_t colon = begin;
            while (colon < s.size() && s[colon] != ':' && s[colon] != ';') ++colon;
            if (colon < s.size() && s[colon] == ':') {
                years = s.substr(begin, colon - begin);
                while (!years.empty() && years.back() == ' ') years.remove_suffix(1);
                if (!for_each_range(years, false, [](Range) {})) return false;
                c.i = colon + 1;
            } else if (years.empty()) {
                return false;  // the first period names its years
            }
        }
        OwnPeriod p{};
        p.list = years;
        if (c.take("the whole year")) {
            p.start_month = 1, p.start_day = 1, p.start_hour = 0;
            p.end_month = 12, p.end_day = 31, p.end_hour = 24;
        } else {
            if (!date_of(c, p.start_month, p.start_day, p.start_hour)) return false;
            if (!c.arrow()) return false;
            if (!date_of(c, p.end_month, p.end_day, p.end_hour)) return false;
        }
        if (c.take("at ")) {
            if (!signed_number(c, p.value_hours) || !c.take("h")) return false;
            Cursor probe = c;
            int m = 0;
            if (signed_number(probe, m) && probe.take("min")) {
                p.value_minutes = m;
                c = probe;
            }
            p.has_value = true;
        }
        f(p);
        if (c.done()) return true;
        if (c.take(";")) {
            entry_start = true;
        } else if (c.take(",")) {
            if (!c.take("then")) c.take("and");
            entry_start = false;
        } else if (c.take("and ")) {
            entry_start = false;
        } else {
            return false;
        }
    }
}

}  // namespace text


// One pass: the table is all the checks and the evaluation read afterwards, so a number that it
// cannot hold is refused here rather than cut.
consteval OwnPeriods::OwnPeriods(const char* s) : list(s) {
    int entry = -1;
    std::string_view entry_years{};
    RangeTable<kPeriodsPerList> ranges{};  // the entry's years, read once per entry
    const bool well_formed = text::for_each_own_period(list, [&](const text::OwnPeriod& p) {
        if (p.list.data() != entry_years.data()) {
            entry_years = p.list;
            ++entry;
            text::read_ranges(p.list, false, ranges);
        }
        const auto b = [](int v) {
            if (v < -128 || v > 127) throw "a day, hour or offset of a period outside 8 bits";
            return static_cast<std::int8_t>(v);
        };
        for (std::size_t i = 0; i < ranges.count; ++i) {
            if (count == kPeriodsPerList) throw "more periods in one list than its table holds";
            periods[count++] = {ranges.ranges[i][0], ranges.ranges[i][1],
                                b(p.start_month), b(p.start_day), b(p.start_hour),
                                b(p.end_month), b(p.end_day), b(p.end_hour),
                                p.has_value, b(p.value_hours), b(p.value_minutes),
                                static_cast<std::uint8_t>(entry)};
        }
    });
    if (!well_formed) throw "malformed own periods";
}

// A list of dated periods written as it is recorded, with the hours and the offset its
// heading gives where an entry does not write them:
//   dated("1916: 21 May -> 1 Oct; 1917: 8 Apr -> 17 Sep", 2, 2, hours(-1))
//   dated("1916: 30 Apr 24 h -> 1 Oct 1 h; 1941: the whole year", hours(-2))
consteval PeriodLine dated(const char* list, int start_hour, int end_hour, Value v,
                           unsigned where = __builtin_LINE()) {
    const OwnPeriods periods{list};
    std::int32_t lo = kLastYear, hi = kFirstYear;
    for (std::size_t i = 0; i < periods.count; ++i) {
        lo = periods.periods[i].from < lo ? periods.periods[i].from : lo;
        hi = periods.periods[i].to > hi ? periods.periods[i].to : hi;
    }
    PeriodLine l{};
    l.years = years(lo, hi);
    l.start = at_hour(start_hour);
    l.end = at_hour(end_hour);
    l.value = v;
    l.dated = periods.list;
    l.dated_periods = periods;
    l.source_line = where;
    return l;
}
consteval PeriodLine dated(const char* list, Value v, unsigned where = __builtin_LINE()) {
    return dated(list, kNoHour, kNoHour, v, where);
}

struct CodeRow {
    CodeList codes{};
    std::array<YearsAt, 2> family{};
    OwnPeriods own{};
    std::uint_least32_t source_line = 0;

    constexpr CodeRow() = default;
    // "Codes | Family table in | Own periods"
    constexpr CodeRow(CodeList c, YearsAt f, OwnPeriods o,
                      unsigned where = __builtin_LINE())
        : codes(c), family{f, YearsAt{}}, own(o), source_line(where) {}
    // "Codes | Base table at 2 h | Base table at 0 h | Own periods"
    constexpr CodeRow(CodeList c, YearsAt f1, YearsAt f2, OwnPeriods o,
                      unsigned where = __builtin_LINE())
        : codes(c), family{f1, f2}, own(o), source_line(where) {}
};

// A row as the tables write it: row("1117, 1119", at_hour(2, "1953"), at_hour(0, "-"), "-"). A
// call, not a braced row, so that the build names the row's own line under every compiler (GCC
// gives a braced row the line of its table's closing brace).
constexpr CodeRow row(CodeList c, YearsAt f, OwnPeriods o, unsigned where = __builtin_LINE()) {
    return CodeRow(c, f, o, where);
}
constexpr CodeRow row(CodeList c, YearsAt f1, YearsAt f2, OwnPeriods o, unsigned where = __builtin_LINE()) {
    return CodeRow(c, f1, f2, o, where);
}

// ---------------------------------------------------------------------------------------------
// Eras, each written with its end as it is worded: until(1900) takes in the whole of 1900,
// before(1884, Apr, 1) ends at 0 h of that day, until(1911, Jun, 8, 0, 0) takes in that minute.

struct Moment {
    std::int32_t year = kLastYear;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

struct Bound {
    Moment end{};  // the first moment no longer in the era
    bool open = true;
};

inline constexpr Bound onwards{};
constexpr Bound before(std::int32_t y, Month m = Jan, int d = 1, int h = 0, int mi = 0) {
    return {{y, number(m), d, h, mi}, false};
}
constexpr Bound until(std::int32_t y) { return {{y + 1, 1, 1, 0, 0}, false}; }
constexpr Bound until(std::int32_t y, Month m, int d) { return {{y, number(m), d, 24, 0}, false}; }
constexpr Bound until(std::int32_t y, Month m, int d, int h, int mi) { return {{y, number(m), d, h, mi + 1}, false}; }

// A standard offset by longitude: the first band whose bound the degrees lie strictly below.
struct Band {
    std::int32_t below_degrees = 0;
    int hours = 0;
    int minutes = 0;
    bool all_year = false;  // no summer time: the period lines do not apply
    // The same band kept all year ("-5 all year from 1 November 2026").
    constexpr Band year_round() const {
        Band b = *this;
        b.all_year = true;
        return b;
    }
};
inline constexpr std::int32_t kNoBound = std::numeric_limits<std::int32_t>::max();
constexpr Band below(std::int32_t degrees, int h, int m) { return {degrees, h, m}; }
constexpr Band otherwise(int h, int m) { return {kNoBound, h, m}; }
inline constexpr std::size_t kBandsPerEra = 4;

struct RuleSet;

struct Era {
    enum class Kind : int { LocalMeanTime, Standard, ByLongitude, NoChange, Question };
    Kind kind = Kind::NoChange;
    Bound bound{};
    int hours = 0;
    int minutes = 0;
    std::array<Band, kBandsPerEra> bands{};
    std::size_t band_count = 0;
    int question = 0;
    const RuleSet* yes = nullptr;
    const RuleSet* no = nullptr;
    bool all_year = false;  // a standard offset without summer time: the period lines do not apply
    CodeList codes{};
    std::uint_least32_t source_line = 0;

    // The same standard offset kept all year, summer time given up.
    constexpr Era year_round() const {
        Era e = *this;
        e.all_year = true;
        return e;
    }
    // The same era for some zone codes only.
    constexpr Era for_codes(CodeList c) const {
        Era e = *this;
        e.codes = c;
        return e;
    }
};

constexpr Era era_of_kind(Era::Kind k, Bound b, unsigned where) {
    Era e{};
    e.kind = k;
    e.bound = b;
    e.source_line = where;
    return e;
}
constexpr Era local_mean_time(Bound b, unsigned where = __builtin_LINE()) {
    return era_of_kind(Era::Kind::LocalMeanTime, b, where);
}
constexpr Era standard(int h, int m, Bound b, unsigned where = __builtin_LINE()) {
    Era e = era_of_kind(Era::Kind::Standard, b, where);
    e.hours = h;
    e.minutes = m;
    return e;
}
constexpr Era by_longitude(std::initializer_list<Band> bands, Bound b,
                           unsigned where = __builtin_LINE()) {
    Era e = era_of_kind(Era::Kind::ByLongitude, b, where);
    if (bands.size() > kBandsPerEra) throw "too many longitude bands";
    for (const Band& x : bands) e.bands[e.band_count++] = x;
    return e;
}
constexpr Era no_change(Bound b, unsigned where = __builtin_LINE()) {
    return era_of_kind(Era::Kind::NoChange, b, where);
}
// The answer "O" runs `yes`, "N" runs `no`, each as a whole rule set.
constexpr Era question(int number, const RuleSet* yes, const RuleSet* no, Bound b,
                       unsigned where = __builtin_LINE()) {
    Era e = era_of_kind(Era::Kind::Question, b, where);
    e.question = number;
    e.yes = yes;
    e.no = no;
    return e;
}

// ---------------------------------------------------------------------------------------------

struct RuleSet {
    std::span<const Era> eras{};          // in order; per code the first not yet ended decides
    std::span<const TableUse> periods{};  // tried in order, each line in order
    PeriodTable family{};                 // the lines the per-code rows take by year
    std::span<const CodeRow> per_code{};  // the first row that holds the zone code is used
    Years row_years = kEveryYear;         // the years the rows may list
    Value own_value{};                    // the offset inside the rows' own periods
    std::int32_t horizon = 0;             // the last year with summer time (0: none at all;
                                          // kNoHorizon: the rule in force goes on)
};

// Evaluates the rule set for the birth: 0, or 1 with a question pending.
std::int16_t evaluate(const RuleSet& rules, BD_Ind& bi);

// The yes/no question protocol: true when `number` is answered "O" or "N" in the record;
// otherwise the question is put (QQQ := number, reply := " ") and false is returned.
bool answered(BD_Ind& bi, int number);

}  // namespace velda::civil

#include "civiltime/rule_check.h"
