#include "interface/forecast_update.h"

#include <algorithm>

#include "construction/houses.h"
#include "records/lunar_block.h"

namespace velda {

namespace {

// Moves a house n places along the circle (backward for negative n); a house in 1..12 stays
// in 1..12 however large n is.
std::uint8_t moved(std::uint8_t h, std::int64_t n) {
    const std::int64_t r = ((static_cast<std::int64_t>(h) - 1 + n) % 12 + 12) % 12;
    return static_cast<std::uint8_t>(r + 1);
}

// Counts of zero or less move nothing.
std::int64_t forward_count(std::int64_t value) { return value > 1 ? value - 1 : 0; }

// The place of the year's branch b counted from the start house s, 1 for s itself: forward
// for a man, backward otherwise. 0 when b is not reached within one turn of the circle.
std::uint8_t year_house(std::uint8_t s, std::uint8_t b, std::int32_t sex) {
    std::uint8_t c = 1;
    std::uint8_t cur = s;
    for (int step = 0; step < 12 && cur != b; ++step) {
        MaisonSuivante(c);
        if (sex == 0)
            MaisonSuivante(cur);
        else
            MaisonPrecedente(cur);
    }
    return cur == b ? c : 0;
}

int month_start_day(const BlocLunaire& bl, int k) {
    const auto& f = lunar::kMonths[k];
    return k == 1 ? get4(bl.b.data() + f.start_day) : bl.b[f.start_day];
}

}  // namespace

void PlacerMobile(BD_Chin& bc, int h, int k) {
    if (h < 1 || h > 12 || k < 1 || k > chart::kStarCount) return;
    const auto entry = chart::forecast_entry(h);
    const std::int32_t n = get(bc, entry.count()) + 1;
    if (n < 1 || n > chart::kMovingStarCapacity) return;
    put(bc, chart::star(k).house(), static_cast<std::uint8_t>(h));
    put(bc, entry.count(), n);
    put(bc, entry.code_at(n), static_cast<std::uint8_t>(k));
}

void PlacerEtoilesMobiles(BD_Chin& bc, BlocLunaire& bl, bool& ok) {
    // Nothing of an earlier forecast stays: not its lists, nor the house of a star that this
    // one does not place.
    for (int h = 1; h <= 12; ++h) {
        put(bc, chart::forecast_entry(h).count(), 0);
        for (int n = 1; n <= chart::kMovingStarCapacity; ++n)
            put(bc, chart::forecast_entry(h).code_at(n), std::uint8_t{0});
    }
    for (int k = kFirstMovingStar; k <= kLastMovingStar; ++k) put(bc, chart::star(k).house(), 0);

    const std::int32_t sex = get(bc, chart::Sexe);
    const std::uint8_t b0 = get(bc, chart::natal.branch());
    if ((sex == 0 || sex == 1) && b0 >= 1 && b0 <= 12)
        put(bc, chart::ForecastStartHouse, kStartHouse[sex][b0]);

    const std::uint8_t b = get(bc, chart::forecast.branch());
    const std::uint8_t t = get(bc, chart::forecast.stem());
    const bool branch_known = b >= 1 && b <= 12;

    std::uint8_t houses[5] = {0, 0, 0, 0, 0};  // year, month base, month, day, hour
    if (branch_known) houses[0] = year_house(get(bc, chart::ForecastStartHouse), b, sex);
    if (houses[0] != 0) {
        std::uint8_t c = houses[0];
        c = moved(c, -forward_count(get(bc, chart::LunarMonth)));
        c = moved(c, forward_count(get(bc, chart::ChineseHour)));
        houses[1] = c;
        c = moved(c, forward_count(get(bc, chart::forecast.lunar_month())));
        houses[2] = c;
        c = moved(c, forward_count(get(bc, chart::forecast.lunar_day())));
        houses[3] = c;
        c = moved(c, forward_count(get(bc, chart::forecast.chinese_hour())));
        houses[4] = c;
    }
    for (int i = 0; i < 5; ++i) put(bc, chart::forecast.result(i), houses[i]);

    std::copy_n(bc.b.begin() + chart::forecast.lunar_block(), kLunarBlockSize, bl.b.begin());
    if (houses[1] != 0) {
        std::uint8_t h = houses[1];
        for (int k = 1; k <= 12; ++k) {
            put(bc, chart::forecast_entry(h).start_day(), month_start_day(bl, k));
            put(bc, chart::forecast_entry(h).start_month(), bl.b[lunar::kMonths[k].start_month]);
            MaisonSuivante(h);
        }
    } else {
        // No month base house, so no lunar month is laid: none keeps an earlier forecast's.
        for (int h = 1; h <= 12; ++h) {
            put(bc, chart::forecast_entry(h).start_day(), 0);
            put(bc, chart::forecast_entry(h).start_month(), 0);
        }
    }

    if (branch_known) {
        PlacerMobile(bc, b, 110);
        PlacerMobile(bc, W(b + 2), 111);
        PlacerMobile(bc, W(b + 8), 112);
        PlacerMobile(bc, W(8 - b), 113);
        PlacerMobile(bc, W(b + 6), 114);
    }
    if (t >= 1 && t <= 10)
        for (int i = 0; i < 3; ++i) PlacerMobile(bc, kStemStarHouse[i][t], 115 + i);
    if (branch_known) PlacerMobile(bc, kBranchStar118[(b - 1) % 4], 118);

    ok = true;
}

}  // namespace velda
