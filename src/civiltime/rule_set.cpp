#include "civiltime/rule_set.h"

#include "calendar/julian.h"
#include "civiltime/canada.h"

namespace velda::civil {

Weekday day_of_week(std::int32_t year, std::int32_t month, std::int32_t day) {
    // Sakamoto's method; the year counts from March so that February's leap day comes last.
    static constexpr int kMonthShift[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 1 || month > 12) return Weekday::Sunday;
    const std::int32_t y = month < 3 ? year - 1 : year;
    const auto floor_div = [](std::int32_t a, std::int32_t b) { return a / b - ((a % b != 0) && (a < 0)); };
    std::int32_t w = y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400) + kMonthShift[month - 1] + day;
    w %= 7;
    if (w < 0) w += 7;
    return static_cast<Weekday>(w);
}

std::int32_t days_in_month(std::int32_t year, std::int32_t month) {
    switch (month) {
        case 2: return EstBissextile(year) ? 29 : 28;
        case 4: case 6: case 9: case 11: return 30;
        default: return 31;
    }
}

std::int32_t day_of_month(const DayRule& rule, std::int32_t year, std::int32_t month) {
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

bool CodeFilter::matches(std::int32_t code) const {
    if (codes.empty()) return true;
    bool listed = false;
    for (const CodeRange& r : codes) {
        if (code >= r.lo && code <= r.hi) {
            listed = true;
            break;
        }
    }
    return listed != all_but;
}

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

bool not_after(const Moment& m, const BD_Ind& bi) {
    if (m.year != bi.Annee) return m.year < bi.Annee;
    if (m.month != bi.Mois) return m.month < bi.Mois;
    if (m.day != bi.Jour) return m.day < bi.Jour;
    if (m.hour != bi.Heure) return m.hour < bi.Heure;
    return m.minute <= bi.Minute;
}

const Era* era_of(const RuleSet& rules, const BD_Ind& bi) {
    const Era* found = nullptr;
    for (const Era& e : rules.eras) {
        if (e.codes.matches(bi.zone_code) && not_after(e.start, bi)) found = &e;
    }
    return found;
}

struct Standard {
    std::int32_t hours;
    std::int32_t minutes;
};

Standard band_of(std::span<const Band> bands, std::int32_t degrees) {
    for (const Band& b : bands) {
        if (degrees < b.below_degrees) return {b.hours, b.minutes};
    }
    return bands.empty() ? Standard{0, 0} : Standard{bands.back().hours, bands.back().minutes};
}

void apply_line(const PeriodLine& line, BD_Ind& bi, const Standard& s, int summer_hour) {
    const std::int32_t year = bi.Annee;
    if (year < line.from_year || year > line.to_year) return;
    if (!line.codes.matches(bi.zone_code) || !line.place.matches(bi)) return;
    Endpoint start = line.start;
    Endpoint end = line.end;
    for (const Exception& x : line.exceptions) {
        if (x.year != year || !x.codes.matches(bi.zone_code)) continue;
        if (x.start.month != 0) start = x.start;
        if (x.end.month != 0) end = x.end;
    }
    const auto hour_of = [summer_hour](const Endpoint& p) { return p.hour == kSummerHour ? summer_hour : p.hour; };
    const std::int32_t sd = day_of_month(start.day, year, start.month);
    const std::int32_t ed = day_of_month(end.day, year, end.month);
    std::int32_t h = line.value.hours;
    std::int32_t m = line.value.minutes;
    if (line.value.from_standard) {
        h += s.hours;
        m += s.minutes;
    }
    if (line.value.setter == Value::Setter::Hours) {
        PeriodeHeures(bi, start.month, sd, hour_of(start), end.month, ed, hour_of(end), h);
    } else {
        PeriodeDecalage(bi, start.month, sd, hour_of(start), end.month, ed, hour_of(end), h, m);
    }
}

void apply_table(PeriodTable lines, BD_Ind& bi, const Standard& s, int summer_hour) {
    for (const PeriodLine& line : lines) apply_line(line, bi, s, summer_hour);
}

void apply_periods(const RuleSet& rules, BD_Ind& bi, const Standard& s) {
    if (bi.Annee > rules.horizon) return;
    for (const TableUse& use : rules.periods) {
        if (bi.Annee >= use.from_year && bi.Annee <= use.to_year) apply_table(use.lines, bi, s, kDefaultSummerHour);
    }
    for (const CodeRow& row : rules.per_code) {
        if (!row.codes.matches(bi.zone_code)) continue;
        for (const YearsAtHour& y : row.family_years) {
            if (bi.Annee >= y.from_year && bi.Annee <= y.to_year) apply_table(rules.family, bi, s, y.hour);
        }
        apply_table(row.own, bi, s, kDefaultSummerHour);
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
            s = {era->hours, era->minutes};
            break;
        case Era::Kind::ByLongitude:
            s = band_of(era->bands, bi.lng_degrees);
            break;
    }
    bi.offset_hours = s.hours;
    bi.offset_minutes = s.minutes;
    apply_periods(rules, bi, s);
    return 0;
}

}  // namespace velda::civil
