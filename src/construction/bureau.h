// The bureau, star 1 and the thirteen other main stars with the empty-house markers.
#pragma once

#include <array>
#include <cstdint>

namespace velda::bureau {

struct Pair {
    std::int32_t bureau;
    std::uint8_t element;
};

// The only (Bureau, Element_Bureau) pairs a chart may hold.
inline constexpr Pair kValidPairs[] = {{2, 4}, {3, 2}, {4, 5}, {5, 3}, {6, 1}};

constexpr bool is_valid(Pair p) {
    for (const Pair& v : kValidPairs)
        if (v.bureau == p.bureau && v.element == p.element) return true;
    return false;
}

// Bureau by life house (rows) and stem (columns s = 1..5; s and s + 5 share a column).
struct BureauRow {
    std::array<int, 4> lives;  // 0 pads the shorter rows
    std::array<Pair, 5> by_stem;
    std::uint_least32_t line = 0;  // the source line of the row, named by the build when refused
};
// A row as the table writes it; a call, so that the build can name the row's own line.
constexpr BureauRow row(std::array<int, 4> lives, std::array<Pair, 5> by_stem, unsigned where = __builtin_LINE()) {
    return {lives, by_stem, where};
}
inline constexpr BureauRow kBureauTable[] = {
    row({1, 2}, {{{2, 4}, {6, 1}, {5, 3}, {3, 2}, {4, 5}}}),
    row({3, 4, 11, 12}, {{{6, 1}, {5, 3}, {3, 2}, {4, 5}, {2, 4}}}),
    row({5, 6}, {{{3, 2}, {4, 5}, {2, 4}, {6, 1}, {5, 3}}}),
    row({7, 8}, {{{5, 3}, {3, 2}, {4, 5}, {2, 4}, {6, 1}}}),
    row({9, 10}, {{{4, 5}, {2, 4}, {6, 1}, {5, 3}, {3, 2}}}),
};

// Every life house 1..12 in exactly one row, no other house, and only the bureau pairs a chart
// may hold: a house-13 row does not build. The array's name says what is wrong, the subscript is
// the source line of the row.
namespace fault_at_source_line {
inline constexpr bool house_outside_1_to_12[1] = {false};
inline constexpr bool house_in_two_rows_or_none[1] = {false};
inline constexpr bool bureau_pair_a_chart_cannot_hold[1] = {false};
}  // namespace fault_at_source_line

template <std::size_t N>
consteval bool well_formed(const BureauRow (&table)[N]) {
    namespace f = fault_at_source_line;
    int seen[13] = {};
    for (const BureauRow& r : table) {
        for (int l : r.lives) {
            if (l == 0) continue;
            if (l < 1 || l > 12) return f::house_outside_1_to_12[r.line];
            if (++seen[l] > 1) return f::house_in_two_rows_or_none[r.line];
        }
        for (const Pair& p : r.by_stem) {
            if (!is_valid(p)) return f::bureau_pair_a_chart_cannot_hold[r.line];
        }
    }
    for (int h = 1; h <= 12; ++h) {
        if (seen[h] != 1) return f::house_in_two_rows_or_none[table[N - 1].line];
    }
    return true;
}
static_assert(well_formed(kBureauTable));

// One item "h: a, b" of a placement sequence; b is 0 when the item places a single star.
struct Item {
    std::uint8_t house;
    std::uint8_t first;
    std::uint8_t second;
};
inline constexpr std::size_t kMaxItems = 13;
struct PlacementRow {
    int Z;  // house of star 1
    std::array<Item, kMaxItems> items;  // {0, 0, 0} ends a shorter row
    std::uint_least32_t line = 0;  // the source line of the row, named by the build when refused
};
// A row as the table writes it; a call, so that the build can name the row's own line.
constexpr PlacementRow placement(int Z, std::array<Item, kMaxItems> items, unsigned where = __builtin_LINE()) {
    return {Z, items, where};
}

// Main stars 2..18 and the markers 119..122, in the order they enter the star lists.
inline constexpr PlacementRow kPlacements[] = {
    placement(1, {{{3, 6, 0}, {4, 119, 0}, {5, 2, 8}, {6, 14, 0}, {7, 7, 0}, {8, 15, 17}, {9, 4, 3}, {10, 18, 16}, {11, 5, 0}, {12, 13, 0}, {2, 120, 0}}}),
    placement(2, {{{3, 121, 0}, {4, 2, 0}, {5, 14, 0}, {6, 8, 7}, {7, 17, 0}, {8, 4, 0}, {9, 15, 16}, {10, 3, 5}, {11, 18, 0}, {12, 122, 0}, {1, 13, 0}, {2, 6, 0}}}),
    placement(3, {{{3, 2, 0}, {4, 14, 0}, {5, 7, 0}, {6, 17, 0}, {7, 4, 8}, {8, 16, 0}, {9, 5, 0}, {10, 15, 0}, {11, 3, 0}, {12, 18, 0}, {1, 6, 0}, {2, 13, 0}}}),
    placement(4, {{{3, 13, 14}, {4, 7, 0}, {5, 17, 0}, {6, 4, 0}, {7, 16, 0}, {8, 8, 5}, {9, 119, 0}, {10, 120, 0}, {11, 15, 0}, {12, 3, 6}, {1, 18, 0}, {2, 2, 0}}}),
    placement(5, {{{3, 7, 0}, {4, 13, 17}, {5, 4, 0}, {6, 16, 0}, {7, 5, 0}, {8, 121, 0}, {9, 8, 0}, {10, 122, 0}, {11, 6, 0}, {12, 15, 0}, {1, 3, 2}, {2, 18, 14}}}),
    placement(6, {{{3, 18, 17}, {4, 4, 0}, {5, 13, 16}, {6, 5, 0}, {7, 119, 0}, {8, 120, 0}, {9, 121, 0}, {10, 8, 6}, {11, 122, 0}, {2, 7, 0}, {12, 2, 0}, {1, 14, 15}, {2, 3, 0}}}),
    placement(7, {{{3, 3, 4}, {4, 18, 16}, {5, 5, 0}, {6, 13, 0}, {8, 119, 0}, {9, 6, 0}, {10, 120, 0}, {11, 2, 8}, {12, 14, 0}, {1, 7, 0}, {2, 15, 17}}}),
    placement(8, {{{3, 16, 15}, {4, 3, 5}, {5, 18, 0}, {6, 121, 0}, {7, 13, 0}, {8, 6, 0}, {9, 122, 0}, {10, 2, 0}, {11, 14, 0}, {12, 8, 7}, {1, 17, 0}, {2, 4, 0}}}),
    placement(9, {{{3, 5, 0}, {4, 15, 0}, {5, 3, 0}, {6, 18, 0}, {7, 6, 0}, {8, 13, 0}, {9, 2, 0}, {10, 14, 0}, {11, 7, 0}, {12, 17, 0}, {1, 8, 4}, {2, 16, 0}}}),
    placement(10, {{{3, 119, 0}, {4, 120, 0}, {5, 15, 0}, {6, 3, 6}, {7, 18, 0}, {8, 2, 0}, {9, 14, 13}, {10, 7, 0}, {11, 17, 0}, {12, 4, 0}, {1, 16, 0}, {2, 8, 5}}}),
    placement(11, {{{3, 8, 0}, {4, 121, 0}, {5, 6, 0}, {6, 15, 0}, {7, 2, 3}, {8, 18, 14}, {9, 7, 0}, {10, 13, 17}, {11, 4, 0}, {12, 16, 0}, {1, 5, 0}, {2, 122, 0}}}),
    placement(12, {{{3, 119, 0}, {4, 8, 6}, {5, 120, 0}, {6, 2, 0}, {7, 15, 14}, {8, 3, 7}, {9, 18, 17}, {10, 4, 0}, {11, 13, 16}, {12, 5, 0}, {1, 121, 0}, {2, 122, 0}}}),
};

// Star 1's house and every item's house within 1..12, each house of star 1 in exactly one row: a
// house-13 item does not build. Named as the bureau rows are.
namespace fault_at_source_line {
inline constexpr bool star_1_house_in_two_rows_or_none[1] = {false};
}  // namespace fault_at_source_line

template <std::size_t N>
consteval bool well_formed(const PlacementRow (&table)[N]) {
    namespace f = fault_at_source_line;
    int seen[13] = {};
    for (const PlacementRow& r : table) {
        if (r.Z < 1 || r.Z > 12) return f::house_outside_1_to_12[r.line];
        if (++seen[r.Z] > 1) return f::star_1_house_in_two_rows_or_none[r.line];
        for (const Item& it : r.items) {
            if (it.house == 0 && it.first == 0 && it.second == 0) break;
            if (it.house < 1 || it.house > 12) return f::house_outside_1_to_12[r.line];
        }
    }
    for (int h = 1; h <= 12; ++h) {
        if (seen[h] != 1) return f::star_1_house_in_two_rows_or_none[table[N - 1].line];
    }
    return true;
}
static_assert(well_formed(kPlacements));
static_assert(std::size(kPlacements) == 12);

// The bureau of a life house 1..12 and a stem 1..10; {0, 0} outside those ranges.
constexpr Pair BureauDe(int life, int stem) {
    if (stem < 1 || stem > 10) return {0, 0};
    for (const BureauRow& row : kBureauTable)
        for (int l : row.lives)
            if (l != 0 && l == life) return row.by_stem[static_cast<std::size_t>((stem - 1) % 5)];
    return {0, 0};
}

// House of star 1 for a bureau 2..6 and a lunar day 1..30; 0 outside those ranges.
int MaisonEtoile1(std::int32_t bureau, std::int32_t day);

}  // namespace velda::bureau
