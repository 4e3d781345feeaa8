#include "calendar/lunar.h"

#include <cmath>

#include "calendar/chinese_hour.h"
#include "calendar/date_move.h"
#include "calendar/julian.h"

namespace velda {

namespace lunar {
namespace {

// How many words write each block byte.
constexpr std::array<int, kLunarBlockSize> write_counts() {
    std::array<int, kLunarBlockSize> n{};
    for (const auto& f : kWordFields)
        for (int i = 0; i < f.width; ++i) ++n[static_cast<std::size_t>(f.offset + i)];
    return n;
}
constexpr bool left_alone(std::size_t at) { return at <= 3 || (at >= 13 && at <= 15) || at >= 86; }
constexpr bool fills_79_bytes_once() {
    const auto n = write_counts();
    int filled = 0;
    for (std::size_t at = 0; at < kLunarBlockSize; ++at) {
        if (n[at] > 1 || (n[at] == 1) == left_alone(at)) return false;
        filled += n[at];
    }
    return filled == 79;
}
static_assert(fills_79_bytes_once(), "the table fills 79 bytes once each, around the gaps");

// The conversion and the search must agree on where each month's period lies.
constexpr bool periods_agree() {
    constexpr int first_word[13] = {0, 6, 11, 16, 21, 26, 31, 35, 47, 51, 55, 59, 63};
    for (int k = 1; k <= 12; ++k) {
        const auto& m = kMonths[k];
        const auto w = [](int i) { return kWordFields[static_cast<std::size_t>(i)].offset; };
        if (w(first_word[k]) != m.start_day || w(first_word[k] + 1) != m.end_day ||
            w(first_word[k] + 2) != m.start_month || w(first_word[k] + 3) != m.end_month)
            return false;
    }
    const auto& leap = kMonths[kLeapMonth];
    return kWordFields[67].offset == leap.start_day && kWordFields[68].offset == leap.end_month &&
           kWordFields[69].offset == leap.start_month && kWordFields[70].offset == leap.end_day &&
           kWordFields[71].offset == LeapRepeats.off && kWordFields[72].offset == HasLeap.off &&
           kWordFields[0].offset == W0.off && kWordFields[1].offset == W1.off &&
           kWordFields[5].offset == W5.off;
}
static_assert(periods_agree());

struct Period {
    std::int32_t start_day, end_day, start_month, end_month;
};

Period period(const BlocLunaire& bl, int k) {
    const MonthFields& m = kMonths[k];
    // Month 1's start day is the block's one 32-bit period field.
    const std::int32_t start_day = k == 1 ? get4(bl.b.data() + m.start_day) : bl.b[m.start_day];
    return {start_day, bl.b[m.end_day], bl.b[m.start_month], bl.b[m.end_month]};
}

bool holds(const Period& p, std::int32_t month, std::int32_t day) {
    return Dans_Periode(month, p.start_month, day, p.start_day, p.end_month, p.end_day);
}

}  // namespace
}  // namespace lunar

void ConvLL(const std::int16_t* table, BlocLunaire& bl) {
    for (std::size_t w = 0; w < kLunarTableWords; ++w) {
        const std::int16_t v = table ? table[w] : 0;
        const lunar::WordField f = lunar::kWordFields[w];
        if (f.width == 4)
            put4(bl.b.data() + f.offset, v);
        else
            bl.b[f.offset] = static_cast<std::uint8_t>(v & 0xFF);
    }
}

bool Dans_Periode(std::int32_t month, std::int32_t start_month, std::int32_t day,
                  std::int32_t start_day, std::int32_t end_month, std::int32_t end_day) {
    if (month == start_month) return day >= start_day && (month != end_month || day <= end_day);
    if (month == end_month) return day <= end_day;
    return start_month < month && month < end_month;
}

void Calcul_JourLunaire(const CivilDate& date, std::int32_t table_year, std::int32_t start_month,
                        std::int32_t start_day, std::int32_t& lunar_day) {
    std::int32_t cy, cm;
    CorrigerAnneeMois(cy, cm, date.year, date.month);
    Extended jd1, jd0;
    JourJulien(jd1, jd0, date.year, date.month, cy, cm, date.day, 12, 12);

    auto count_from = [&](std::int32_t year) {
        CorrigerAnneeMois(cy, cm, year, start_month);
        Extended jd2;
        JourJulien(jd2, jd0, year, start_month, cy, cm, start_day, 12, 12);
        return static_cast<std::int32_t>((jd1 - jd2).truncated()) + 1;
    };
    lunar_day = count_from(table_year);
    // A period that begins in the civil year after the table year.
    if (lunar_day > 365) lunar_day = count_from(date.year);
}

void Affecter_Mois(std::int32_t n, std::uint8_t& month) {
    if (n >= 1 && n <= 12) month = static_cast<std::uint8_t>(n);
}

namespace {

constexpr std::int32_t kLongestMonth = 30;

}  // namespace

bool Trouver_Jour(BD_Ind& bi, BD_Chin& bc, std::int32_t /*table_arg*/, const BlocLunaire& bl,
                  const CivilDate& date) {
    // One date for the month search and the day count alike.
    const std::int32_t table_year = get4(bl.b.data() + lunar::W0.off);
    // The pass follows the date, whatever the caller's table argument says: a date of the
    // table's own civil year is searched in all twelve months, one of the next civil year only
    // in the months that can reach into it. No other date lies in the table.
    const bool this_year = date.year == table_year;
    if (!this_year && date.year != table_year + 1) return false;

    std::uint8_t lunar_month = get(bc, chart::LunarMonth);
    std::int32_t lunar_day = get(bc, chart::LunarDay);
    bool found = false;

    const lunar::Period leap = lunar::period(bl, lunar::kLeapMonth);
    if (bl.b[lunar::HasLeap.off] == 2 && lunar::holds(leap, date.month, date.day)) {
        Calcul_JourLunaire(date, table_year, leap.start_month, leap.start_day, lunar_day);
        const std::int32_t repeats = bl.b[lunar::LeapRepeats.off];
        // The first fifteen days count as the month repeated, the rest as the next one.
        Affecter_Mois(repeats, lunar_month);
        if (lunar_day > 15) Affecter_Mois(repeats + 1, lunar_month);
        found = true;
    } else {
        for (int k = this_year ? 1 : 3; k <= 12 && !found; ++k) {
            const lunar::Period p = lunar::period(bl, k);
            if (!lunar::holds(p, date.month, date.day)) continue;
            lunar_month = static_cast<std::uint8_t>(k);
            Calcul_JourLunaire(date, table_year, p.start_month, p.start_day, lunar_day);
            found = true;
        }
    }
    put(bc, chart::LunarMonth, lunar_month);
    put(bc, chart::LunarDay, lunar_day);

    if (found) set_date_time(bi, at(date, bi.Heure, bi.Minute));
    // A January or February date of the table's year in month 11 or 12 precedes its first month.
    const bool before_first_month = this_year && lunar_month > 10 && date.month <= 2;
    // No lunar month has a day outside 1..30: the table does not place the date in one.
    const bool no_such_day = lunar_day < 1 || lunar_day > kLongestMonth;
    return found && !before_first_month && !no_such_day;
}

}  // namespace velda
