#include "civiltime/rule_set.h"

#include "civiltime/periods.h"

namespace velda::civil {

bool PlaceCondition::matches(const BD_Ind& bi) const {
    if (name.empty()) return true;
    const std::size_t len = bi.place_name.len;
    bool same = len == name.size() && len <= bi.place_name.ch.size();
    for (std::size_t i = 0; same && i < len; ++i) same = bi.place_name.ch[i] == name[i];
    return same == equal;
}

bool answered(BD_Ind& bi, int number) {
    if (bi.QQQ == number && (bi.RRR == 'O' || bi.RRR == 'N')) return true;
    bi.QQQ = number;
    bi.RRR = ' ';
    return false;
}

namespace {

// The birth's local date-time lies before the moment.
bool before_moment(const BD_Ind& bi, const Moment& m) {
    if (bi.Annee != m.year) return bi.Annee < m.year;
    if (bi.Mois != m.month) return bi.Mois < m.month;
    if (bi.Jour != m.day) return bi.Jour < m.day;
    if (bi.Heure != m.hour) return bi.Heure < m.hour;
    return bi.Minute < m.minute;
}

const Era* era_of(const RuleSet& rules, const BD_Ind& bi) {
    for (const Era& e : rules.eras) {
        if (!e.codes.matches(bi.zone_code)) continue;
        if (e.bound.open || before_moment(bi, e.bound.end)) return &e;
    }
    return nullptr;
}

struct Standard {
    std::int32_t hours;
    std::int32_t minutes;
    bool all_year = false;
};

Standard band_of(const Era& e, std::int32_t degrees) {
    for (std::size_t i = 0; i < e.band_count; ++i) {
        if (degrees < e.bands[i].below_degrees) return {e.bands[i].hours, e.bands[i].minutes, e.bands[i].all_year};
    }
    if (e.band_count == 0) return {0, 0};
    const Band& b = e.bands[e.band_count - 1];
    return {b.hours, b.minutes, b.all_year};
}

void set_period(BD_Ind& bi, const Value& v, const Standard& s, std::int32_t sm, std::int32_t sd, std::int32_t sh,
                std::int32_t em, std::int32_t ed, std::int32_t eh) {
    std::int32_t h = v.hours;
    std::int32_t m = v.minutes;
    if (v.from_standard) {
        h += s.hours;
        m += s.minutes;
    }
    if (v.setter == Value::Setter::Hours) {
        PeriodeHeures(bi, sm, sd, sh, em, ed, eh, h);
    } else {
        PeriodeDecalage(bi, sm, sd, sh, em, ed, eh, h, m);
    }
}

// The periods of a list (read at compile time) that the birth year holds; the heading's hours
// where an entry writes none, the entry's own offset where it writes one.
void apply_list(const OwnPeriods& list, int start_hour, int end_hour, const Value& v, BD_Ind& bi, const Standard& s) {
    const std::int32_t year = bi.Annee;
    for (std::size_t i = 0; i < list.count; ++i) {
        const ReadPeriod& p = list.periods[i];
        if (year < p.from || year > p.to) continue;
        Value value = v;
        if (p.has_value) value = {v.setter, false, p.value_hours, p.value_minutes};
        set_period(bi, value, s, p.start_month, p.start_day, p.start_hour == kNoHour ? start_hour : p.start_hour,
                   p.end_month, p.end_day, p.end_hour == kNoHour ? end_hour : p.end_hour);
    }
}

// One line of a table in the birth year, with the line's exceptions and the use's deviations.
void apply_line(const PeriodLine& line, const TableUse* use, BD_Ind& bi, const Standard& s, int row_hour,
                bool past_horizon) {
    const std::int32_t year = bi.Annee;
    if (!line.years.holds(year)) return;
    if (past_horizon && !line.years.continued()) return;
    if (!line.codes.matches(bi.zone_code) || !line.place.matches(bi)) return;
    if (!line.dated.empty()) {
        apply_list(line.dated_periods, line.start.hour, line.end.hour, line.value, bi, s);
        return;
    }
    Endpoint start = line.start;
    Endpoint end = line.end;
    const auto deviations = [use, year](auto&& f) {
        if (use == nullptr) return;
        for (std::size_t i = 0; i < use->deviation_count; ++i) {
            if (use->deviations[i].years.holds(year)) f(use->deviations[i]);
        }
    };
    bool line_rule = false;
    deviations([&line_rule](const Deviation& d) { line_rule = line_rule || d.line_rule; });
    if (!line_rule) {
        for (std::size_t i = 0; i < line.exception_count; ++i) {
            const Exception& x = line.exceptions[i];
            if (x.year != year || !x.codes.matches(bi.zone_code)) continue;
            if (!x.start.keeps_all()) start = x.start;
            if (!x.end.keeps_all()) end = x.end;
        }
    }
    const auto deviate = [](Endpoint& p, const Endpoint& d) {
        if (d.keeps_all()) return;
        if (d.keeps_day()) {
            p.hour = d.hour;
        } else {
            p = d;
        }
    };
    deviations([&](const Deviation& d) {
        deviate(start, d.start);
        deviate(end, d.end);
    });
    if (start.stated_by_use() || end.stated_by_use()) return;
    const auto hour_of = [row_hour](const Endpoint& p) { return p.hour == kRowHour ? row_hour : p.hour; };
    const std::int32_t sd = day_of_month(start.day, year, start.month);
    const std::int32_t ed = day_of_month(end.day, year, end.month);
    if (line.new_year_hour != kNoHour) {
        set_period(bi, line.value, s, 1, 1, line.new_year_hour, end.month, ed, hour_of(end));
        set_period(bi, line.value, s, start.month, sd, hour_of(start), 12, 31, 24);
        return;
    }
    set_period(bi, line.value, s, start.month, sd, hour_of(start), end.month, ed, hour_of(end));
}


void apply_periods(const RuleSet& rules, BD_Ind& bi, const Standard& s) {
    const bool past_horizon = bi.Annee > rules.horizon;
    for (const TableUse& use : rules.periods) {
        if (!use.years.holds(bi.Annee) || !use.codes.matches(bi.zone_code)) continue;
        for (const PeriodLine& line : use.lines) apply_line(line, &use, bi, s, kRowHour, past_horizon);
    }
    if (past_horizon) return;
    for (const CodeRow& row : rules.per_code) {
        if (!row.codes.matches(bi.zone_code)) continue;
        for (const YearsAt& f : row.family) {
            if (!f.years.holds(bi.Annee)) continue;
            for (const PeriodLine& line : rules.family) apply_line(line, nullptr, bi, s, f.hour, false);
        }
        apply_list(row.own, kNoHour, kNoHour, rules.own_value, bi, s);
        break;
    }
}

}  // namespace

std::int16_t evaluate(const RuleSet& rules, BD_Ind& bi) {
    const Era* era = era_of(rules, bi);
    if (era == nullptr) return 0;
    Standard s{0, 0};
    switch (era->kind) {
        case Era::Kind::LocalMeanTime:
            bi.offset_hours = 0;
            bi.offset_minutes = 0;
            HeureLocaleMoyenne(bi);
            return 0;
        case Era::Kind::NoChange:
            return 0;
        case Era::Kind::Question: {
            if (!answered(bi, era->question)) return 1;
            const RuleSet* branch = bi.RRR == 'O' ? era->yes : era->no;
            return branch == nullptr ? std::int16_t{0} : evaluate(*branch, bi);
        }
        case Era::Kind::Standard:
            s = {era->hours, era->minutes, era->all_year};
            break;
        case Era::Kind::ByLongitude:
            s = band_of(*era, bi.lng_degrees);
            break;
    }
    bi.offset_hours = s.hours;
    bi.offset_minutes = s.minutes;
    if (!s.all_year) apply_periods(rules, bi, s);
    return 0;
}

}  // namespace velda::civil
