#include "construction/houses.h"
#include "construction/star_tables.h"
#include "construction/steps.h"

namespace velda {
namespace {

// The house reached from h after `count` moves in `sense`; a count of zero or less moves nothing.
int moved(int h, std::int64_t count, int sense) {
    if (count <= 0) return h;
    return W(h + sense * static_cast<int>(count % 12));
}

// The house of a star placed by an earlier step, 0 when it was not placed.
int house_of(const BD_Chin& r, int star) {
    const int h = get(r, chart::star(star).house());
    return h >= 1 && h <= 12 ? h : 0;
}

void place_star72(BD_Chin& r) {
    const int s = get(r, chart::natal.stem());
    const int b = get(r, chart::natal.branch());
    // Only the sixty stem-branch pairs of the cycle of years have the same parity.
    if (s < 1 || s > 10 || b < 1 || b > 12 || (b - s) % 2 != 0) return;
    PlacerEtoile(r, W(b - s + 11), 72, 0);
}

void place_longevity_from(BD_Chin& r, int start, int sense) {
    for (int i = 0; i < 12; ++i) PlacerEtoile(r, W(start + sense * i), 76 + i, 0);
}

void place_longevity(BD_Chin& r, std::int32_t lgv) {
    if (lgv == 1) {
        const int dir = direction(r);
        if (dir == 0) return;
        const std::int32_t bureau = get(r, chart::natal.Bureau());
        const int element = get(r, chart::natal.Element_Bureau());
        for (const auto& row : kLongevityStartsByBureau) {
            if (row.bureau != bureau || row.element != element) continue;
            place_longevity_from(r, dir > 0 ? row.forward_start : row.backward_start, dir);
            return;
        }
        return;
    }
    const std::int32_t sex = get(r, chart::Sexe);
    const int s = get(r, chart::natal.stem());
    if (sex != 0 && sex != 1) return;
    for (const auto& row : kLongevityStartsByStem) {
        if (row.stem != s) continue;
        if (sex == 0)
            place_longevity_from(r, row.start0, row.sense0);
        else
            place_longevity_from(r, row.start1, row.sense1);
        return;
    }
}

void place_day_stars(BD_Chin& r) {
    const std::int64_t d = get(r, chart::LunarDay);
    const int m = get(r, chart::LunarMonth);
    const int t = get(r, chart::ChineseHour);
    if (const int h = house_of(r, 23)) PlacerEtoile(r, moved(h, d - 1, +1), 101, 0);
    if (const int h = house_of(r, 24)) PlacerEtoile(r, moved(h, d - 1, -1), 100, 0);
    if (const int h = house_of(r, 22)) PlacerEtoile(r, moved(moved(h, d - 1, +1), 1, -1), 68, 0);
    if (const int h = house_of(r, 21)) PlacerEtoile(r, moved(moved(h, d - 1, -1), 1, +1), 69, 0);
    if (const int h = house_of(r, 31)) PlacerEtoile(r, moved(moved(h, m - 1, -1), t - 1, +1), 107, 0);
}

void write_ten_year_ages(BD_Chin& r) {
    const int life = get(r, chart::Maison_Vie);
    if (life < 1 || life > 12) return;
    // Only the forward direction runs forward; an undefined one runs backward.
    const int sense = direction(r) == 1 ? +1 : -1;
    std::int32_t age = get(r, chart::natal.Bureau()) - 1;
    int h = life;
    put(r, chart::house(h).first_age(), age);
    for (int i = 0; i < 11; ++i) {
        h = W(h + sense);
        age += 10;
        put(r, chart::house(h).first_age(), age);
    }
}

}  // namespace

void PlacerCycles(BD_Chin& r, std::int32_t lgv) {
    place_star72(r);
    place_longevity(r, lgv);
    place_day_stars(r);
    write_ten_year_ages(r);
}

}  // namespace velda
