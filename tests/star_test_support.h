// Helpers for the star placement tests: a reset chart with the year, date and sex fields set, and
// the placements read back from the star lists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <vector>

#include "construction/houses.h"
#include "construction/placement_orders.h"
#include "records/records.h"

namespace velda::test {

struct ChartInputs {
    int stem = 0;
    int branch = 0;
    int polarity = 0;
    int sexe = 0;
    int month = 0;
    int hour = 0;
    int day = 0;
};

inline BD_Chin chart_with(const ChartInputs& in) {
    BD_Chin r;
    reset_chart(r);
    put(r, chart::natal.stem(), static_cast<std::uint8_t>(in.stem));
    put(r, chart::natal.branch(), static_cast<std::uint8_t>(in.branch));
    put(r, chart::natal.polarity(), static_cast<std::uint8_t>(in.polarity));
    put(r, chart::Sexe, in.sexe);
    put(r, chart::LunarMonth, static_cast<std::uint8_t>(in.month));
    put(r, chart::ChineseHour, static_cast<std::uint8_t>(in.hour));
    put(r, chart::LunarDay, in.day);
    return r;
}

// The polarity a consistent year of stem s carries.
inline int polarity_of_stem(int s) { return s % 2 == 1 ? 2 : 1; }

// The codes in the list of house h, in list order.
inline std::vector<int> list_of(const BD_Chin& r, int h) {
    std::vector<int> out;
    const auto slot = chart::house(h);
    const int n = get(r, slot.star_count());
    for (int i = 1; i <= n && i <= chart::kStarListCapacity; ++i) out.push_back(get(r, slot.star_at(i)));
    return out;
}

// Every (house, star) of the star lists, house by house.
inline std::vector<StarPlacement> placements_of(const BD_Chin& r) {
    std::vector<StarPlacement> out;
    for (int h = 1; h <= 12; ++h)
        for (int k : list_of(r, h)) out.push_back({static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(k)});
    return out;
}

inline int star_count(const BD_Chin& r) {
    int n = 0;
    for (int h = 1; h <= 12; ++h) n += get(r, chart::house(h).star_count());
    return n;
}

inline int house_of(const BD_Chin& r, int k) { return get(r, chart::star(k).house()); }

template <typename Range>
std::vector<StarPlacement> sorted(const Range& placements) {
    std::vector<StarPlacement> v(std::begin(placements), std::end(placements));
    std::sort(v.begin(), v.end(), [](StarPlacement a, StarPlacement b) {
        return a.house != b.house ? a.house < b.house : a.star < b.star;
    });
    return v;
}

// The placements of `order` that fall in house h, in order.
template <typename Range>
std::vector<int> in_house(const Range& order, int h) {
    std::vector<int> out;
    for (const StarPlacement& p : order)
        if (p.house == h) out.push_back(p.star);
    return out;
}

}  // namespace velda::test

namespace velda {
inline std::ostream& operator<<(std::ostream& os, const StarPlacement& p) {
    return os << int{p.house} << ":" << int{p.star};
}
}  // namespace velda
