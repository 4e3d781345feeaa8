// Civil-time rule sets as data, and the one interpreter that evaluates them.
//
// A rule set is written like a zone of the tz database: lines of constexpr data that say which
// standard offset applies from which moment (eras), and which yearly periods move the offset
// (summer time). Nothing in here knows a particular place; the places are tables elsewhere.
//
// Evaluation of a rule set for a birth:
//   1. The era of the birth's local date-time decides: local mean time (offset := 0, then
//      HeureLocaleMoyenne, stop); no change (stop, the caller's offset stands); a question
//      (ask it, or carry on with the sub-rule-set of the answer); or a standard offset, fixed or
//      by longitude band.
//   2. The standard offset is written into both offset fields.
//   3. Up to the horizon year, the period lines of the birth year are tried in order, then the
//      lines the zone code's row takes from the family table and its own lines; each line that
//      matches overwrites the offset.
//   4. Result 0.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "records/birth_record.h"

namespace velda::civil {

// ---------------------------------------------------------------------------------------------
// Day rules: "28 March", "last Sunday of March", "first Monday of May", "third Sunday of March".

enum class Weekday : int { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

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

inline constexpr Weekday kSunday = Weekday::Sunday;
inline constexpr Weekday kMonday = Weekday::Monday;

// Day of the week of a Gregorian date.
Weekday day_of_week(std::int32_t year, std::int32_t month, std::int32_t day);
std::int32_t days_in_month(std::int32_t year, std::int32_t month);
// The day of the month that the rule names in that year and month.
std::int32_t day_of_month(const DayRule& rule, std::int32_t year, std::int32_t month);

// ---------------------------------------------------------------------------------------------
// Period ends: month, day rule and hour (0..24). Family tables leave the hour to the code's row.

inline constexpr int kSummerHour = -1;  // the hour the zone code's row gives (2 by default)
inline constexpr int kDefaultSummerHour = 2;

struct Endpoint {
    int month = 0;  // 0: none (in an exception, keep the line's own end)
    DayRule day{};
    int hour = 0;
};

constexpr Endpoint at(int day, int month, int hour = kSummerHour) {
    return {month, {DayRule::Kind::Fixed, day, Weekday::Sunday}, hour};
}
constexpr Endpoint at(DayRule day, int month, int hour = kSummerHour) { return {month, day, hour}; }
inline constexpr Endpoint kKeep{};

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

// ---------------------------------------------------------------------------------------------
// Zone-code filters: a list of inclusive ranges; empty means every code.

struct CodeRange {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
};

struct CodeFilter {
    std::span<const CodeRange> codes{};
    bool all_but = false;  // every code except the listed ones
    bool matches(std::int32_t code) const;
};

// Place-name condition on a line: the length-prefixed name compared length included.
struct PlaceCondition {
    std::string_view name{};  // empty: no condition
    bool equal = true;        // false: the line applies when the name differs
    bool matches(const BD_Ind& bi) const;
};

// ---------------------------------------------------------------------------------------------
// Period lines.

inline constexpr std::int32_t kFirstYear = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kLastYear = std::numeric_limits<std::int32_t>::max();

// One year of a ranged line with another start or end ("2004 ends on 24 October").
struct Exception {
    std::int32_t year = 0;
    Endpoint start = kKeep;
    Endpoint end = kKeep;
    CodeFilter codes{};
};

// {1996, 2010, at(last(kSunday), 3, 2), at(last(kSunday), 10, 3), hours(-2)} reads: every year
// from 1996 to 2010, last Sunday of March 2 h to last Sunday of October 3 h, offset hours -2.
struct PeriodLine {
    std::int32_t from_year = 0;
    std::int32_t to_year = 0;
    Endpoint start{};
    Endpoint end{};
    Value value{};
    CodeFilter codes{};
    std::span<const Exception> exceptions{};
    PlaceCondition place{};
};

using PeriodTable = std::span<const PeriodLine>;

// A table of lines that a rule set applies in a window of years (a shared table joined late).
struct TableUse {
    PeriodTable lines{};
    std::int32_t from_year = kFirstYear;
    std::int32_t to_year = kLastYear;
};

// Years in which a zone code takes the family table, and the summer hour it takes it at.
struct YearsAtHour {
    std::int32_t from_year = 0;
    std::int32_t to_year = 0;
    int hour = kDefaultSummerHour;
};

// One row of a per-code table: the codes, the family-table years, the codes' own lines.
struct CodeRow {
    CodeFilter codes{};
    std::span<const YearsAtHour> family_years{};
    PeriodTable own{};
};

// ---------------------------------------------------------------------------------------------
// Eras.

struct Moment {
    std::int32_t year = kFirstYear;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

inline constexpr Moment kAlways{};
constexpr Moment from(std::int32_t year, int month = 1, int day = 1, int hour = 0, int minute = 0) {
    return {year, month, day, hour, minute};
}

// A standard offset by longitude: the first band whose bound the degrees lie strictly below.
struct Band {
    std::int32_t below_degrees = 0;
    int hours = 0;
    int minutes = 0;
};
inline constexpr std::int32_t kNoBound = std::numeric_limits<std::int32_t>::max();

struct RuleSet;

struct Era {
    enum class Kind : int { LocalMeanTime, Standard, ByLongitude, NoChange, Question };
    Moment start{};
    Kind kind = Kind::NoChange;
    int hours = 0;
    int minutes = 0;
    std::span<const Band> bands{};
    int question = 0;
    const RuleSet* yes = nullptr;
    const RuleSet* no = nullptr;
    CodeFilter codes{};

    // The same era for some zone codes only.
    constexpr Era only(CodeFilter f) const {
        Era e = *this;
        e.codes = f;
        return e;
    }
};

constexpr Era local_mean_time(Moment start) { return {start, Era::Kind::LocalMeanTime}; }
constexpr Era standard(Moment start, int h, int m = 0) { return {start, Era::Kind::Standard, h, m}; }
constexpr Era by_longitude(Moment start, std::span<const Band> bands) {
    return {start, Era::Kind::ByLongitude, 0, 0, bands};
}
constexpr Era no_change(Moment start) { return {start, Era::Kind::NoChange}; }
constexpr Era question(Moment start, int number, const RuleSet* yes, const RuleSet* no) {
    return {start, Era::Kind::Question, 0, 0, {}, number, yes, no};
}

// ---------------------------------------------------------------------------------------------

struct RuleSet {
    std::span<const Era> eras{};           // in order of their start; the last that began decides
    std::span<const TableUse> periods{};   // tried in order, each line in order
    PeriodTable family{};                  // the lines the per-code rows take by year
    std::span<const CodeRow> per_code{};   // the first row that holds the zone code is used
    std::int32_t horizon = 0;              // the last year with summer time (0: none at all)
};

// Evaluates the rule set for the birth: 0, or 1 with a question pending.
std::int16_t evaluate(const RuleSet& rules, BD_Ind& bi);

// The yes/no question protocol: true when `number` is answered "O" or "N" in the record;
// otherwise the question is put (QQQ := number, reply := " ") and false is returned.
bool answered(BD_Ind& bi, int number);

}  // namespace velda::civil
