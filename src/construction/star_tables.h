// The tables of the stars placed after the main stars: stem and branch of the year, month and
// hour, derived stars, longevity cycle. Each is kept in the order and shape it is given in, so it
// can be read against its source row by row.
#pragma once

#include <array>
#include <cstdint>

#include "construction/placement_orders.h"

namespace velda {

// ---- stars of the year's stem ----

inline constexpr std::size_t kStemStarCount = 25;

struct StemOrder {
    std::uint8_t stem;
    std::uint8_t sex;
    std::array<StarPlacement, kStemStarCount> order;
};

// The placements of each consistent case, in the order they are made (the order of the star
// lists depends on it). In the row of stem 5 and Sexe 1, star 105 goes to house 9 after house 12.
inline constexpr StemOrder kStemOrders[] = {
    {1, 0, placement_order<kStemStarCount>(
        "3: 74, 75; 4: 25, 108; 5: 91; 6: 47, 109, 105; 7: 9; 8: 20, 66, 104, 106; 9: 99, 71; "
        "10: 52, 88, 67; 11: 11, 98; 12: 46; 1: 10; 2: 19, 26, 55")},
    {1, 1, placement_order<kStemStarCount>(
        "3: 74, 75; 4: 25, 55; 5: 10; 6: 46, 109, 105; 7: 98; 8: 20, 52, 66, 106; 9: 99, 71; "
        "10: 67, 104, 88; 11: 9, 11; 12: 47; 1: 91; 2: 19, 26, 108")},
    {2, 0, placement_order<kStemStarCount>(
        "3: 26, 108; 4: 74, 75; 5: 25, 66, 55; 6: 10; 7: 46, 105, 109, 71; 8: 98; "
        "9: 20, 67, 52, 106; 10: 99; 11: 104, 88; 12: 9, 11; 1: 19, 47; 2: 91")},
    {2, 1, placement_order<kStemStarCount>(
        "3: 26, 55; 4: 74, 75; 5: 25, 66, 108; 6: 91; 7: 47, 105, 109, 71; 8: 9; "
        "9: 20, 67, 104, 106; 10: 99; 11: 52, 88; 12: 11, 98; 1: 19, 46; 2: 10")},
    {3, 0, placement_order<kStemStarCount>(
        "3: 46; 4: 10; 5: 26, 55, 71; 6: 74, 75, 66; 7: 25, 108; 8: 91, 88; 9: 47, 105; "
        "10: 20, 9; 11: 104, 106; 12: 19, 99; 1: 52, 67, 109; 2: 11, 98")},
    {3, 1, placement_order<kStemStarCount>(
        "3: 47; 4: 91; 5: 26, 108, 71; 6: 74, 75, 66; 7: 25, 55; 8: 10, 88; 9: 46, 105; "
        "10: 20, 98; 11: 52, 106; 12: 19, 99; 1: 104, 67, 109; 2: 11, 9")},
    {4, 0, placement_order<kStemStarCount>(
        "3: 9, 11, 66, 71; 4: 47; 5: 91, 88; 6: 26, 108, 109; 7: 74, 75; 8: 25, 55; 9: 10; "
        "10: 46, 20, 105; 11: 98; 12: 19, 67, 52, 106; 1: 99; 2: 104")},
    {4, 1, placement_order<kStemStarCount>(
        "3: 98, 11, 66, 71; 4: 46; 5: 10, 88; 6: 26, 55, 109; 7: 74, 75; 8: 25, 108; 9: 91; "
        "10: 47, 20, 105; 11: 9; 12: 19, 67, 104, 106; 1: 99; 2: 52")},
    {5, 0, placement_order<kStemStarCount>(
        "3: 46; 4: 66, 67, 10; 5: 26, 55; 6: 74, 75, 88; 7: 25, 108, 109; 8: 20, 91; 9: 47, 105; "
        "10: 9; 11: 104, 106; 12: 99; 1: 52, 71; 2: 19, 11, 98")},
    {5, 1, placement_order<kStemStarCount>(
        "3: 47; 4: 66, 67, 91; 5: 26, 108; 6: 74, 75, 88; 7: 25, 55, 109; 8: 20, 10; 9: 46; "
        "10: 98; 11: 52, 106; 12: 99; 9: 105; 1: 104, 71; 2: 19, 11, 9")},
    {6, 0, placement_order<kStemStarCount>(
        "3: 67, 11, 9; 4: 47; 5: 91; 6: 26, 108; 7: 74, 75, 88; 8: 25, 55; 9: 20, 10, 109, 71; "
        "10: 46, 105, 66; 11: 98; 12: 52, 106; 1: 19, 99; 2: 104")},
    {6, 1, placement_order<kStemStarCount>(
        "3: 67, 11, 98; 4: 46; 5: 10; 6: 26, 55; 7: 74, 75, 88; 8: 25, 108; 9: 20, 91, 109, 71; "
        "10: 47, 105, 66; 11: 9; 12: 104, 106; 1: 19, 99; 2: 52")},
    {7, 0, placement_order<kStemStarCount>(
        "3: 109, 99; 4: 52; 5: 11, 98; 6: 46; 7: 67, 10, 71; 8: 26, 55, 20; 9: 74, 75, 88; "
        "10: 25, 108; 11: 91; 12: 47, 105, 66; 1: 9; 2: 104, 106, 19")},
    {7, 1, placement_order<kStemStarCount>(
        "3: 109, 99; 4: 104; 5: 11, 9; 6: 47; 7: 67, 91, 71; 8: 26, 108, 20; 9: 74, 75, 88; "
        "10: 25, 55; 11: 10; 12: 46, 105, 66; 1: 98; 2: 52, 106, 19")},
    {8, 0, placement_order<kStemStarCount>(
        "3: 52, 106, 19; 4: 99, 88; 5: 104, 71; 6: 67, 11, 9; 7: 47, 20, 109; 8: 91; 9: 26, 108; "
        "10: 74, 75; 11: 25, 55, 66; 12: 10; 1: 46, 105; 2: 98")},
    {8, 1, placement_order<kStemStarCount>(
        "3: 104, 106, 19; 4: 99, 88; 5: 52, 71; 6: 67, 11, 98; 7: 20, 46, 109; 8: 10; 9: 26, 55; "
        "10: 74, 75; 11: 25, 108, 66; 12: 91; 1: 47, 105; 2: 9")},
    {9, 0, placement_order<kStemStarCount>(
        "3: 47, 71, 105; 4: 19, 9; 5: 104, 106; 6: 20, 99; 7: 67, 52; 8: 11, 98; 9: 46; "
        "10: 10, 109; 11: 66, 26, 55; 12: 74, 75, 88; 1: 25, 108; 2: 91")},
    {9, 1, placement_order<kStemStarCount>(
        "3: 46, 71, 105; 4: 19, 98; 5: 52, 106; 6: 20, 99; 7: 67, 104; 8: 11, 9; 9: 47; "
        "10: 91, 109; 11: 66, 26, 108; 12: 74, 75, 88; 1: 25, 55; 2: 10")},
    {10, 0, placement_order<kStemStarCount>(
        "3: 10, 88; 4: 19, 105, 46; 5: 98; 6: 20, 67, 52, 106; 7: 66, 99; 8: 104; 9: 11, 9; "
        "10: 47; 11: 91; 12: 26, 108, 109; 1: 74, 75, 71; 2: 25, 55")},
    {10, 1, placement_order<kStemStarCount>(
        "3: 91, 88; 4: 19, 105, 47; 5: 9; 6: 20, 67, 104, 106; 7: 66, 99; 8: 52; 9: 11, 98; "
        "10: 46; 11: 10; 12: 26, 55, 109; 1: 74, 75, 71; 2: 25, 108")},
};

// ---- stars of the year's branch ----

inline constexpr std::size_t kBranchStarCount = 29;

struct BranchOrder {
    std::uint8_t branch;
    std::array<StarPlacement, kBranchStarCount> order;
};

inline constexpr BranchOrder kBranchOrders[] = {
    {1, placement_order<kBranchStarCount>(
        "3: 73, 92, 35; 4: 51, 38; 5: 43, 44, 33; 6: 61, 89, 90, 41; 7: 48, 49, 34; 8: 39; "
        "9: 32; 10: 50, 53, 42, 62; 11: 45, 65, 36, 93; 12: 37; 1: 31; 2: 40, 70")},
    {2, placement_order<kBranchStarCount>(
        "3: 51, 70, 40, 89, 92; 4: 35; 5: 38; 6: 43, 33, 48; 7: 50, 61, 41; 8: 49, 34; "
        "9: 53, 39; 10: 45, 65, 32; 11: 42, 62, 93; 12: 73, 36; 1: 37; 2: 31, 44, 90")},
    {3, placement_order<kBranchStarCount>(
        "3: 31; 4: 50, 40, 70; 5: 35, 48; 6: 38, 92; 7: 43, 33; 8: 53, 61, 41; "
        "9: 45, 65, 73, 34, 49; 10: 39, 90; 11: 32, 44; 12: 42, 62, 89; 1: 36; 2: 51, 37, 93")},
    {4, placement_order<kBranchStarCount>(
        "3: 37; 4: 31, 48; 5: 40, 70; 6: 73, 35, 90, 92; 7: 53, 38; 8: 43, 45, 44, 33, 65; "
        "9: 61, 89, 41; 10: 49, 34; 11: 39; 12: 32; 1: 50, 51, 42, 62; 2: 36, 93")},
    {5, placement_order<kBranchStarCount>(
        "3: 73, 36, 48; 4: 37; 5: 31, 44; 6: 53, 40, 70, 89, 92; 7: 45, 65, 35; 8: 38; "
        "9: 43, 33; 10: 50, 61, 41; 11: 49, 34; 12: 39, 51; 1: 32; 2: 42, 62, 93, 90")},
    {6, placement_order<kBranchStarCount>(
        "3: 42, 62, 89; 4: 36; 5: 53, 93, 37; 6: 31, 45, 65; 7: 50, 40, 70; 8: 35; 9: 38, 92; "
        "10: 43, 33, 90; 11: 51, 61, 41; 12: 73, 49, 34; 1: 39; 2: 44, 32, 48")},
    {7, placement_order<kBranchStarCount>(
        "3: 32; 4: 50, 53, 42, 62; 5: 45, 65, 36, 93; 6: 90, 37; 7: 31; 8: 40, 70; "
        "9: 73, 35, 92; 10: 51, 38; 11: 43, 44, 33; 12: 61, 89, 41; 1: 48, 49, 34; 2: 39")},
    {8, placement_order<kBranchStarCount>(
        "3: 53, 39; 4: 45, 65, 32; 5: 42, 62, 93; 6: 73, 36; 7: 37; 8: 31, 44; "
        "9: 51, 40, 70, 92, 89; 10: 35; 11: 38; 12: 43, 33, 48; 1: 50, 61, 41; 2: 49, 90, 34")},
    {9, placement_order<kBranchStarCount>(
        "3: 45, 65, 73, 49, 34; 4: 39; 5: 32, 44; 6: 42, 62, 89; 7: 36; 8: 51, 93, 37; 9: 31; "
        "10: 50, 40, 70, 90; 11: 35, 48; 12: 38, 92; 1: 43, 33; 2: 53, 61, 41")},
    {10, placement_order<kBranchStarCount>(
        "3: 61, 89, 41; 4: 49, 34; 5: 39; 6: 32, 90; 7: 50, 51, 42, 62; 8: 36, 93; 9: 37; "
        "10: 31, 48; 11: 40, 70; 12: 73, 35, 92; 1: 53, 38; 2: 43, 45, 65, 44, 33")},
    {11, placement_order<kBranchStarCount>(
        "3: 33, 43; 4: 41, 61, 50; 5: 49, 34; 6: 51, 39; 7: 32; 8: 42, 62, 93; 9: 73, 36, 48; "
        "10: 37; 11: 31, 44; 12: 53, 40, 70, 89, 92; 1: 45, 65, 35; 2: 38, 90")},
    {12, placement_order<kBranchStarCount>(
        "3: 92, 38; 4: 43, 33; 5: 51, 61, 41; 6: 73, 49, 34; 7: 39; 8: 32, 44, 48; "
        "9: 42, 62, 89; 10: 36, 90; 11: 53, 93, 37; 12: 31, 45, 65; 1: 50, 40, 70; 2: 35")},
};

// ---- stars of the month and of the hour ----

// A star that moves one house per month (or hour) n: it goes to W(add + sense × n). `at_1` is the
// house for n = 1, as the table gives it.
struct MovingStar {
    std::uint8_t star;
    std::int8_t sense;
    std::int8_t add;
    std::uint8_t at_1;
};

// In placement order.
inline constexpr MovingStar kMonthStars[] = {
    {23, +1, 4, 5},    // W(m + 4)
    {24, -1, 12, 11},  // W(12 - m)
    {12, +1, 9, 10},   // W(m + 9)
    {57, +1, 1, 2},    // W(m + 1)
    {56, +1, 1, 2},    // W(m + 1)
    {63, +1, 8, 9},    // W(m + 8)
    {64, +1, 7, 8},    // W(m + 7)
};

inline constexpr MovingStar kHourStars[] = {
    {21, +1, 4, 5},    // W(t + 4)
    {22, -1, 12, 11},  // W(12 - t)
    {102, +1, 6, 7},   // W(t + 6)
    {103, +1, 2, 3},   // W(t + 2)
    {29, +1, 11, 12},  // W(t + 11)
    {30, -1, 13, 12},  // W(13 - t)
};

// ---- stars derived from other stars and from the hour ----

// Placed in this order, each in the house where its source star stands.
inline constexpr std::uint8_t kDerivedStars[] = {58, 59, 60, 54};

struct DerivedSources {
    std::uint8_t stem;
    std::array<std::uint8_t, 4> source;  // of 58, 59, 60, 54
};

inline constexpr DerivedSources kDerivedSources[] = {
    {1, {3, 6, 8, 18}},
    {2, {1, 16, 13, 14}},
    {3, {22, 13, 15, 8}},
    {4, {13, 15, 14, 17}},
    {5, {24, 14, 7, 13}},
    {6, {16, 7, 3, 21}},
    {7, {15, 3, 18, 14}},
    {8, {21, 18, 17, 22}},
    {9, {23, 1, 16, 3}},
    {10, {14, 17, 6, 7}},
};

// Base houses of stars 27 and 28; the row of branch b is row (b - 1) mod 4 (branches b, b + 4
// and b + 8 share it).
struct HourPairBase {
    std::uint8_t first_branch;
    std::uint8_t base27;
    std::uint8_t base28;
};

inline constexpr HourPairBase kHourPairBases[] = {
    {1, 3, 11},   // branches 1, 5, 9
    {2, 4, 11},   // branches 2, 6, 10
    {3, 2, 4},    // branches 3, 7, 11
    {4, 10, 11},  // branches 4, 8, 12
};

// ---- longevity cycle ----

// Under LGV 1: start house by bureau, for each direction.
struct LongevityStartByBureau {
    std::uint8_t bureau;
    std::uint8_t element;
    std::uint8_t forward_start;
    std::uint8_t backward_start;
};

inline constexpr LongevityStartByBureau kLongevityStartsByBureau[] = {
    {2, 4, 9, 1},
    {3, 2, 12, 4},
    {4, 5, 6, 10},
    {5, 3, 9, 1},
    {6, 1, 3, 7},
};

// Under any other LGV: start house and sense by stem, for Sexe 0 and Sexe 1 (+1 forward).
struct LongevityStartByStem {
    std::uint8_t stem;
    std::uint8_t start0;
    std::int8_t sense0;
    std::uint8_t start1;
    std::int8_t sense1;
};

inline constexpr LongevityStartByStem kLongevityStartsByStem[] = {
    {1, 12, +1, 6, -1},
    {2, 7, -1, 1, +1},
    {3, 3, +1, 9, -1},
    {4, 10, -1, 4, +1},
    {5, 3, +1, 9, -1},
    {6, 10, -1, 4, +1},
    {7, 6, +1, 12, -1},
    {8, 1, -1, 7, +1},
    {9, 9, +1, 3, -1},
    {10, 4, -1, 10, +1},
};

}  // namespace velda
