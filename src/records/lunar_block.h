// The lunar block BlocLunaire: the 88-byte working form of the caller's lunar table, kept
// process-wide and stored in the chart record's date blocks.
#pragma once

#include <array>
#include <cstdint>

#include "records/layout.h"

namespace velda {

inline constexpr std::size_t kLunarBlockSize = 88;
inline constexpr std::size_t kLunarTableWords = 73;

struct BlocLunaire {
    std::array<std::uint8_t, kLunarBlockSize> b{};
};

namespace lunar {
inline constexpr I32 W0{4};  // table year
inline constexpr U8 W1{8};   // cycle of twelve (branch)
inline constexpr U8 W2{9};   // cycle of ten (stem)
inline constexpr U8 W3{10};  // element
inline constexpr U8 W4{11};  // cycle of thirty
inline constexpr U8 W5{12};  // polarity
inline constexpr U8 LeapRepeats{84};  // W71
inline constexpr U8 HasLeap{85};      // W72: 2 when the year has a leap month

// Offsets of one month's period fields. Month 1's start day is a 32-bit field, every other
// field a byte.
struct MonthFields {
    std::uint16_t start_day, end_day, start_month, end_month;
};
// Months 1..12 at index 1..12, the leap month at index 13 (its words come in another order).
inline constexpr MonthFields kMonths[14] = {
    {0, 0, 0, 0},
    {16, 20, 21, 22}, {24, 25, 26, 27}, {29, 30, 31, 32}, {34, 35, 36, 37},
    {39, 40, 41, 42}, {44, 45, 46, 47}, {48, 49, 50, 51}, {60, 61, 62, 63},
    {64, 65, 66, 67}, {68, 69, 70, 71}, {72, 73, 74, 75}, {76, 77, 78, 79},
    {80, 83, 82, 81},
};
inline constexpr int kLeapMonth = 13;
}  // namespace lunar

}  // namespace velda
