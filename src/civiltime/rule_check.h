// The compile-time check of a rule set's data, in the spirit of the tz compiler: a line that
// names a month, day or hour that does not exist, a reversed range, an exception outside its
// line's years, a weekday rule outside first..fourth/last, eras out of order, or a code in two
// rows stops the build. Next to each rule set:
//
//     static_assert(well_formed(kRules));
//
// On a bad line the compiler reports an array subscript out of bounds: the array's name says
// what is wrong and the subscript is the source line of the data line.
#pragma once

#include "civiltime/rule_set.h"

namespace velda::civil {

struct Problem {
    enum class Kind : int {
        None,
        MonthOutside1To12,
        DayOutsideItsMonth,
        HourOutside0To24,
        WeekdayOrdinalOutside1To4,
        YearsReversed,
        PeriodEndsBeforeItStarts,
        ExceptionOutsideItsYears,
        ExceptionYearTwice,
        RowHourOutsideAFamilyTable,
        DeviationOutsideItsUse,
        DeviationNamesNoPeriod,
        LineAfterTheHorizon,
        ErasOutOfOrder,
        EraNotFollowed,
        BandsOutOfOrder,
        QuestionWithoutBranches,
        CodeInTwoRows,
        RowYearOutsideTheTable,
        RowYearTwice,
        RowHourMissingOrExtra,
        RowsWithoutAFamilyTable,
        EndNotStatedByTheUse,
        DayNotTheWeekdayOfItsLine,
        OffsetOutsideItsStandards,
    };
    Kind kind = Kind::None;
    std::uint_least32_t line = 0;  // source line of the faulty data line
    constexpr bool ok() const { return kind == Kind::None; }
};

namespace check {

using K = Problem::Kind;

inline constexpr std::int32_t kYearsChecked = 500;  // a continued line is checked as written

constexpr std::int32_t last_checked(const Years& y) {
    const std::int32_t to = y.written_to;
    return to - y.from > kYearsChecked ? y.from + kYearsChecked : to;
}

// A day, month and hour that exist in that year (kRowHour only where the row gives the hour).
constexpr K endpoint_fault(const Endpoint& e, std::int32_t year, bool row_hour_allowed) {
    if (e.month < 1 || e.month > 12) return K::MonthOutside1To12;
    if (e.hour == kRowHour) {
        if (!row_hour_allowed) return K::RowHourOutsideAFamilyTable;
    } else if (e.hour < 0 || e.hour > 24) {
        return K::HourOutside0To24;
    }
    switch (e.day.kind) {
        case DayRule::Kind::Fixed:
            if (e.day.n < 1 || e.day.n > days_in_month(year, e.month)) return K::DayOutsideItsMonth;
            break;
        case DayRule::Kind::Nth:
            if (e.day.n < 1 || e.day.n > 4) return K::WeekdayOrdinalOutside1To4;
            break;
        case DayRule::Kind::Last:
            break;
    }
    return K::None;
}

// In a deviation or an exception: keep, the hour only (deviations), or a whole end.
constexpr K partial_fault(const Endpoint& e, std::int32_t year, bool hour_only_allowed, bool row_hour_allowed = false) {
    if (e.keeps_all()) return K::None;
    if (e.keeps_day()) {
        if (!hour_only_allowed) return K::MonthOutside1To12;
        return e.hour < 0 || e.hour > 24 ? K::HourOutside0To24 : K::None;
    }
    return endpoint_fault(e, year, row_hour_allowed);
}

constexpr bool starts_after_end(int sm, int sd, int em, int ed) { return sm > em || (sm == em && sd > ed); }

constexpr bool ends_in_order(const Endpoint& s, const Endpoint& e, std::int32_t year) {
    return !starts_after_end(s.month, day_of_month(s.day, year, s.month), e.month, day_of_month(e.day, year, e.month));
}

// One period of a list, read: each date exists in each of its years, with its hour or the
// heading's (kNoHour: none), and it does not end before it starts.
constexpr K period_fault(const ReadPeriod& p, int start_hour, int end_hour) {
    const int sh = p.start_hour == kNoHour ? start_hour : p.start_hour;
    const int eh = p.end_hour == kNoHour ? end_hour : p.end_hour;
    const Endpoint s{p.start_month, {DayRule::Kind::Fixed, p.start_day, Weekday::Sunday}, sh};
    const Endpoint e{p.end_month, {DayRule::Kind::Fixed, p.end_day, Weekday::Sunday}, eh};
    for (std::int32_t y = p.from; y <= p.to; ++y) {
        if (K k = endpoint_fault(s, y, false); k != K::None) return k;
        if (K k = endpoint_fault(e, y, false); k != K::None) return k;
        if (!ends_in_order(s, e, y)) return K::PeriodEndsBeforeItStarts;
    }
    return K::None;
}

// The periods of a dated list, as read into its table; entries in ascending years.
constexpr K list_fault(const OwnPeriods& list, int start_hour, int end_hour) {
    for (std::size_t i = 0; i < list.count; ++i) {
        const ReadPeriod& p = list.periods[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (list.periods[j].entry < p.entry && list.periods[j].to >= p.from) return K::YearsReversed;
        }
        if (K k = period_fault(p, start_hour, end_hour); k != K::None) return k;
    }
    return K::None;
}

// A dated day that stands in for a line's weekday rule in one year (an exception, a use's
// deviation) falls on that weekday: "28 March" for "the last Sunday of March" in 1999, never 29.
constexpr bool on_weekday_of(const Endpoint& dated, const Endpoint& rule, std::int32_t year) {
    if (dated.keeps_day() || dated.stated_by_use() || dated.day.kind != DayRule::Kind::Fixed) return true;
    if (rule.keeps_day() || rule.stated_by_use() || rule.day.kind == DayRule::Kind::Fixed) return true;
    if (dated.month < 1 || dated.month > 12) return true;  // refused as a month of its own
    return day_of_week(year, dated.month, dated.day.n) == rule.day.weekday;
}

constexpr K line_fault(const PeriodLine& l, bool row_hour_allowed, std::int32_t horizon, bool stated_allowed) {
    if (l.years.from > l.years.to || l.years.from > l.years.written_to) return K::YearsReversed;
    if (l.years.written_to > horizon) return K::LineAfterTheHorizon;
    if (!l.dated.empty()) {
        if (l.exception_count != 0 || l.new_year_hour != kNoHour) return K::ExceptionOutsideItsYears;
        return list_fault(l.dated_periods, l.start.hour, l.end.hour);
    }
    if (l.new_year_hour != kNoHour && (l.new_year_hour < 0 || l.new_year_hour > 24)) return K::HourOutside0To24;
    // Over New Year the spring end comes before the autumn start.
    const auto in_order = [&l](const Endpoint& s, const Endpoint& e, std::int32_t y) {
        return l.new_year_hour == kNoHour ? ends_in_order(s, e, y) : ends_in_order(e, s, y);
    };
    const bool stated = l.start.stated_by_use() || l.end.stated_by_use();
    if (stated && !stated_allowed) return K::EndNotStatedByTheUse;
    for (std::int32_t y = l.years.from; y <= last_checked(l.years); ++y) {
        if (!l.years.holds(y)) continue;  // a gap of a year list
        if (!l.start.stated_by_use()) {
            if (K k = endpoint_fault(l.start, y, row_hour_allowed); k != K::None) return k;
        }
        if (!l.end.stated_by_use()) {
            if (K k = endpoint_fault(l.end, y, row_hour_allowed); k != K::None) return k;
        }
        if (!stated && !in_order(l.start, l.end, y)) return K::PeriodEndsBeforeItStarts;
    }
    for (std::size_t i = 0; i < l.exception_count; ++i) {
        const Exception& x = l.exceptions[i];
        if (x.year < l.years.from || x.year > l.years.written_to || !l.years.holds(x.year)) {
            return K::ExceptionOutsideItsYears;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (l.exceptions[j].year == x.year) return K::ExceptionYearTwice;
        }
        if (K k = partial_fault(x.start, x.year, false, row_hour_allowed); k != K::None) return k;
        if (K k = partial_fault(x.end, x.year, false, row_hour_allowed); k != K::None) return k;
        const Endpoint s = x.start.keeps_all() ? l.start : x.start;
        const Endpoint e = x.end.keeps_all() ? l.end : x.end;
        if (!in_order(s, e, x.year)) return K::PeriodEndsBeforeItStarts;
    }
    for (std::size_t i = 0; i < l.exception_count; ++i) {
        const Exception& x = l.exceptions[i];
        if (!on_weekday_of(x.start, l.start, x.year) || !on_weekday_of(x.end, l.end, x.year)) {
            return K::DayNotTheWeekdayOfItsLine;
        }
    }
    return K::None;
}

// The checks read the lists' tables, as the evaluation does: no list is read a second time.
constexpr bool meet(std::int32_t lo, std::int32_t hi, std::int32_t lo2, std::int32_t hi2) { return lo <= hi2 && lo2 <= hi; }

template <std::size_t N>
constexpr bool ranges_meet(std::int32_t lo, std::int32_t hi, const RangeTable<N>& t) {
    for (std::size_t i = 0; i < t.count; ++i) {
        if (meet(lo, hi, t.ranges[i][0], t.ranges[i][1])) return true;
    }
    return false;
}

template <std::size_t A, std::size_t B>
constexpr bool ranges_meet(const RangeTable<A>& a, const RangeTable<B>& b) {
    for (std::size_t i = 0; i < a.count; ++i) {
        if (ranges_meet(a.ranges[i][0], a.ranges[i][1], b)) return true;
    }
    return false;
}

template <std::size_t N>
constexpr bool lists_any(const RangeTable<N>& t) { return t.count != 0; }

// Whether a code of `listed` is not excluded by the "all but" list.
constexpr bool escapes(const CodeList& all_but, const CodeList& listed) {
    const auto& t = listed.table;
    for (std::size_t i = 0; i < t.count; ++i) {
        for (std::int32_t c = t.ranges[i][0]; c <= t.ranges[i][1]; ++c) {
            if (!all_but.table.holds(c)) return true;
        }
    }
    return false;
}

constexpr bool codes_meet(const CodeList& a, const CodeList& b) {
    using M = CodeList::Mode;
    if (a.mode == M::Listed && b.mode == M::Listed) return ranges_meet(a.table, b.table);
    if (a.mode == M::AllBut && b.mode == M::Listed) return escapes(a, b);
    if (a.mode == M::Listed && b.mode == M::AllBut) return escapes(b, a);
    return true;
}

constexpr bool table_uses_row_hours(PeriodTable t) {
    for (const PeriodLine& l : t) {
        if (l.start.hour == kRowHour || l.end.hour == kRowHour) return true;
    }
    return false;
}

constexpr bool before_moment(const Moment& a, const Moment& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    if (a.day != b.day) return a.day < b.day;
    if (a.hour != b.hour) return a.hour < b.hour;
    return a.minute < b.minute;
}

template <std::size_t N>
constexpr bool list_within(const RangeTable<N>& t, const Years& window) {
    for (std::size_t i = 0; i < t.count; ++i) {
        if (!window.holds(t.ranges[i][0]) || !window.holds(t.ranges[i][1])) return false;
    }
    return true;
}

constexpr Problem first_problem(const RuleSet& r);

constexpr Problem era_problem(const RuleSet& r) {
    for (std::size_t i = 0; i < r.eras.size(); ++i) {
        const Era& e = r.eras[i];
        const auto at = [&e](K k) { return Problem{k, e.source_line}; };
        if (!e.bound.open) {
            const Moment& m = e.bound.end;
            if (m.month < 1 || m.month > 12) return at(K::MonthOutside1To12);
            if (m.day < 1 || m.day > days_in_month(m.year, m.month)) return at(K::DayOutsideItsMonth);
            if (m.hour < 0 || m.hour > 24) return at(K::HourOutside0To24);
            bool followed = false;
            for (std::size_t j = i + 1; j < r.eras.size(); ++j) {
                const Era& later = r.eras[j];
                if (!codes_meet(e.codes, later.codes)) continue;
                followed = true;
                if (!later.bound.open && !before_moment(m, later.bound.end)) return at(K::ErasOutOfOrder);
            }
            if (!followed) return at(K::EraNotFollowed);
        } else {
            for (std::size_t j = i + 1; j < r.eras.size(); ++j) {
                if (codes_meet(e.codes, r.eras[j].codes)) return at(K::ErasOutOfOrder);
            }
        }
        if (e.kind == Era::Kind::ByLongitude) {
            if (e.band_count == 0 || e.bands[e.band_count - 1].below_degrees != kNoBound) return at(K::BandsOutOfOrder);
            for (std::size_t b = 1; b < e.band_count; ++b) {
                if (e.bands[b].below_degrees <= e.bands[b - 1].below_degrees) return at(K::BandsOutOfOrder);
            }
        }
        if (e.kind == Era::Kind::Question) {
            if (e.yes == nullptr || e.no == nullptr || e.question < 1) return at(K::QuestionWithoutBranches);
            if (Problem p = first_problem(*e.yes); !p.ok()) return p;
            if (Problem p = first_problem(*e.no); !p.ok()) return p;
        }
    }
    return {};
}

constexpr Problem use_problem(const RuleSet& r) {
    for (const TableUse& u : r.periods) {
        const auto at = [&u](K k) { return Problem{k, u.source_line}; };
        if (u.years.from > u.years.to) return at(K::YearsReversed);
        // A shared table's lines may go on past this rule set's horizon when the use stops before.
        const std::int32_t horizon = u.years.to <= r.horizon ? kLastYear : r.horizon;
        for (const PeriodLine& l : u.lines) {
            if (K k = line_fault(l, false, horizon, true); k != K::None) return {k, l.source_line};
            if (!l.start.stated_by_use() && !l.end.stated_by_use()) continue;
            const std::int32_t from = l.years.from > u.years.from ? l.years.from : u.years.from;
            const std::int32_t to = l.years.written_to < u.years.to ? l.years.written_to : u.years.to;
            for (std::int32_t y = from; y <= to && y - from <= kYearsChecked; ++y) {
                bool start_stated = !l.start.stated_by_use(), end_stated = !l.end.stated_by_use();
                for (std::size_t i = 0; i < u.deviation_count; ++i) {
                    const Deviation& d = u.deviations[i];
                    if (!d.years.holds(y)) continue;
                    start_stated = start_stated || !d.start.keeps_day();
                    end_stated = end_stated || !d.end.keeps_day();
                }
                if (!start_stated || !end_stated) return at(K::EndNotStatedByTheUse);
            }
        }
        for (std::size_t i = 0; i < u.deviation_count; ++i) {
            const Deviation& d = u.deviations[i];
            if (d.years.from > d.years.to) return at(K::YearsReversed);
            if (d.years.from < u.years.from || d.years.to > u.years.to) return at(K::DeviationOutsideItsUse);
            for (std::int32_t y = d.years.from; y <= last_checked(d.years); ++y) {
                if (K k = partial_fault(d.start, y, true); k != K::None) return at(k);
                if (K k = partial_fault(d.end, y, true); k != K::None) return at(k);
                bool named = false;
                for (const PeriodLine& l : u.lines) {
                    if (!l.years.holds(y)) continue;
                    named = true;
                    const Endpoint s = d.start.keeps_day() ? l.start : d.start;
                    const Endpoint e = d.end.keeps_day() ? l.end : d.end;
                    if (!l.dated.empty()) return at(K::DeviationNamesNoPeriod);
                    if (!s.stated_by_use() && !e.stated_by_use()) {
                        const bool ordered =
                            l.new_year_hour == kNoHour ? ends_in_order(s, e, y) : ends_in_order(e, s, y);
                        if (!ordered) return at(K::PeriodEndsBeforeItStarts);
                    }
                    if (!on_weekday_of(d.start, l.start, y) || !on_weekday_of(d.end, l.end, y)) {
                        return at(K::DayNotTheWeekdayOfItsLine);
                    }
                }
                if (!named) return at(K::DeviationNamesNoPeriod);
            }
        }
    }
    return {};
}

constexpr Problem row_problem(const RuleSet& r) {
    if (r.family.empty()) {
        for (const CodeRow& row : r.per_code) {
            for (const YearsAt& f : row.family) {
                if (lists_any(f.years.table)) return {K::RowsWithoutAFamilyTable, row.source_line};
            }
        }
    }
    const bool row_hours = table_uses_row_hours(r.family);
    for (const PeriodLine& l : r.family) {
        if (K k = line_fault(l, row_hours, r.horizon, false); k != K::None) return {k, l.source_line};
    }
    for (std::size_t i = 0; i < r.per_code.size(); ++i) {
        const CodeRow& row = r.per_code[i];
        const auto at = [&row](K k) { return Problem{k, row.source_line}; };
        for (std::size_t j = 0; j < i; ++j) {
            if (codes_meet(row.codes, r.per_code[j].codes)) return at(K::CodeInTwoRows);
        }
        for (std::size_t a = 0; a < row.family.size(); ++a) {
            const YearsAt& f = row.family[a];
            if (f.years.list.empty()) continue;
            if (!list_within(f.years.table, r.row_years)) return at(K::RowYearOutsideTheTable);
            const bool listed = lists_any(f.years.table);
            if (listed && (f.hour == kTableHours) == row_hours) return at(K::RowHourMissingOrExtra);
            if (listed && f.hour != kTableHours && (f.hour < 0 || f.hour > 24)) return at(K::HourOutside0To24);
            for (std::size_t b = 0; b < a; ++b) {
                if (ranges_meet(f.years.table, row.family[b].years.table)) return at(K::RowYearTwice);
            }
        }
        // The row's own periods: in the table's years, none in a year the row takes from the
        // family table or in a year of another entry, every date written whole.
        for (std::size_t n = 0; n < row.own.count; ++n) {
            const ReadPeriod& p = row.own.periods[n];
            if (!r.row_years.holds(p.from) || !r.row_years.holds(p.to)) return at(K::RowYearOutsideTheTable);
            for (const YearsAt& f : row.family) {
                if (ranges_meet(p.from, p.to, f.years.table)) return at(K::RowYearTwice);
            }
            for (std::size_t j = 0; j < n; ++j) {
                const ReadPeriod& q = row.own.periods[j];
                if (q.entry != p.entry && meet(p.from, p.to, q.from, q.to)) return at(K::RowYearTwice);
            }
            if (K k = period_fault(p, kNoHour, kNoHour); k != K::None) return at(k);
        }
    }
    return {};
}

// An offset written as a number, not as the standard's plus or minus, lies between two hours
// ahead of the rule set's most eastern standard offset and its most western one: summer time
// moves the clocks forward (double summer time two hours), or back to a standard. hours(2) where
// hours(-2) was meant does not build. Rule sets of local mean time only have no bound. A line or
// a use for some codes only is held to the rule set of each of its codes by the dispatch
// (offsets_fit_code); here it is skipped.
inline constexpr std::int32_t kEveryCode = -1;
constexpr Problem offset_problem(const RuleSet& r, std::int32_t code = kEveryCode) {
    const auto for_this = [code](const CodeList& c) {
        return code == kEveryCode ? c.mode == CodeList::Mode::All : c.matches(code);
    };
    bool any = false;
    int lo = 0, hi = 0;
    const auto take = [&](int minutes) {
        lo = any && lo < minutes ? lo : minutes;
        hi = any && hi > minutes ? hi : minutes;
        any = true;
    };
    for (const Era& e : r.eras) {
        if (e.kind == Era::Kind::Standard) take(e.hours * 60 + e.minutes);
        for (std::size_t i = 0; e.kind == Era::Kind::ByLongitude && i < e.band_count; ++i) {
            take(e.bands[i].hours * 60 + e.bands[i].minutes);
        }
    }
    if (!any) return {};
    const auto outside = [&](int hours, int minutes) {
        const int v = hours * 60 + minutes;
        return v < lo - 120 || v > hi;
    };
    const auto value_outside = [&](const Value& v) {
        return !v.from_standard && outside(v.hours, v.setter == Value::Setter::HoursMinutes ? v.minutes : 0);
    };
    const auto line_outside = [&](const PeriodLine& l) {
        bool bad = value_outside(l.value);
        for (std::size_t i = 0; i < l.dated_periods.count; ++i) {
            const ReadPeriod& p = l.dated_periods.periods[i];
            bad = bad || (p.has_value && outside(p.value_hours, p.value_minutes));
        }
        return bad;
    };
    for (const TableUse& u : r.periods) {
        if (!for_this(u.codes)) continue;
        for (const PeriodLine& l : u.lines) {
            if (for_this(l.codes) && line_outside(l)) return {K::OffsetOutsideItsStandards, l.source_line};
        }
    }
    for (const PeriodLine& l : r.family) {
        if (for_this(l.codes) && line_outside(l)) return {K::OffsetOutsideItsStandards, l.source_line};
    }
    return {};
}

constexpr Problem first_problem(const RuleSet& r) {
    if (Problem p = era_problem(r); !p.ok()) return p;
    if (Problem p = use_problem(r); !p.ok()) return p;
    if (Problem p = offset_problem(r); !p.ok()) return p;
    return row_problem(r);
}

}  // namespace check

// The first fault of the rule set's data, or none.
constexpr Problem first_problem(const RuleSet& r) { return check::first_problem(r); }

// The arrays whose names the compiler shows, subscripted by the source line of the bad line.
namespace fault_at_source_line {
inline constexpr bool month_outside_1_to_12[1] = {false};
inline constexpr bool day_outside_its_month[1] = {false};
inline constexpr bool hour_outside_0_to_24[1] = {false};
inline constexpr bool weekday_ordinal_outside_1_to_4[1] = {false};
inline constexpr bool years_reversed[1] = {false};
inline constexpr bool period_ends_before_it_starts[1] = {false};
inline constexpr bool exception_outside_its_years[1] = {false};
inline constexpr bool exception_year_twice[1] = {false};
inline constexpr bool row_hour_outside_a_family_table[1] = {false};
inline constexpr bool deviation_outside_its_use[1] = {false};
inline constexpr bool deviation_names_no_period[1] = {false};
inline constexpr bool line_after_the_horizon_not_marked_continued[1] = {false};
inline constexpr bool eras_out_of_order[1] = {false};
inline constexpr bool era_not_followed_by_another[1] = {false};
inline constexpr bool longitude_bands_out_of_order[1] = {false};
inline constexpr bool question_without_branches[1] = {false};
inline constexpr bool code_in_two_rows[1] = {false};
inline constexpr bool row_year_outside_the_table[1] = {false};
inline constexpr bool row_year_listed_twice[1] = {false};
inline constexpr bool row_hour_missing_or_given_for_a_table_with_hours[1] = {false};
inline constexpr bool rows_without_a_family_table[1] = {false};
inline constexpr bool end_not_stated_by_the_use[1] = {false};
inline constexpr bool dated_day_not_the_weekday_of_its_line[1] = {false};
inline constexpr bool offset_outside_the_standards_of_the_rule_set[1] = {false};
}  // namespace fault_at_source_line

consteval bool reported(const Problem& p);

consteval bool well_formed(const RuleSet& r) { return reported(first_problem(r)); }

// The offsets of the lines a zone code takes from its rule set, the lines for some codes only
// among them, against that rule set's standard offsets (see offset_problem).
consteval bool offsets_fit_code(const RuleSet& r, std::int32_t code) {
    return reported(check::offset_problem(r, code));
}

consteval bool reported(const Problem& p) {
    namespace f = fault_at_source_line;
    const std::uint_least32_t n = p.line;
    switch (p.kind) {
        case Problem::Kind::None: return true;
        case Problem::Kind::MonthOutside1To12: return f::month_outside_1_to_12[n];
        case Problem::Kind::DayOutsideItsMonth: return f::day_outside_its_month[n];
        case Problem::Kind::HourOutside0To24: return f::hour_outside_0_to_24[n];
        case Problem::Kind::WeekdayOrdinalOutside1To4: return f::weekday_ordinal_outside_1_to_4[n];
        case Problem::Kind::YearsReversed: return f::years_reversed[n];
        case Problem::Kind::PeriodEndsBeforeItStarts: return f::period_ends_before_it_starts[n];
        case Problem::Kind::ExceptionOutsideItsYears: return f::exception_outside_its_years[n];
        case Problem::Kind::ExceptionYearTwice: return f::exception_year_twice[n];
        case Problem::Kind::RowHourOutsideAFamilyTable: return f::row_hour_outside_a_family_table[n];
        case Problem::Kind::DeviationOutsideItsUse: return f::deviation_outside_its_use[n];
        case Problem::Kind::DeviationNamesNoPeriod: return f::deviation_names_no_period[n];
        case Problem::Kind::LineAfterTheHorizon: return f::line_after_the_horizon_not_marked_continued[n];
        case Problem::Kind::ErasOutOfOrder: return f::eras_out_of_order[n];
        case Problem::Kind::EraNotFollowed: return f::era_not_followed_by_another[n];
        case Problem::Kind::BandsOutOfOrder: return f::longitude_bands_out_of_order[n];
        case Problem::Kind::QuestionWithoutBranches: return f::question_without_branches[n];
        case Problem::Kind::CodeInTwoRows: return f::code_in_two_rows[n];
        case Problem::Kind::RowYearOutsideTheTable: return f::row_year_outside_the_table[n];
        case Problem::Kind::RowYearTwice: return f::row_year_listed_twice[n];
        case Problem::Kind::RowHourMissingOrExtra: return f::row_hour_missing_or_given_for_a_table_with_hours[n];
        case Problem::Kind::RowsWithoutAFamilyTable: return f::rows_without_a_family_table[n];
        case Problem::Kind::EndNotStatedByTheUse: return f::end_not_stated_by_the_use[n];
        case Problem::Kind::DayNotTheWeekdayOfItsLine: return f::dated_day_not_the_weekday_of_its_line[n];
        case Problem::Kind::OffsetOutsideItsStandards: return f::offset_outside_the_standards_of_the_rule_set[n];
    }
    return false;
}

}  // namespace velda::civil
