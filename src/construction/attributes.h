// Star attributes (class, element, polarity) and state values by house.
#pragma once

#include <array>
#include <cstdint>

#include "records/chart_record.h"

namespace velda {

// Bytes 9, 10 and 11 of the star's entry.
void FixerAttributs(BD_Chin& r, int star, std::uint8_t classe, std::uint8_t element,
                    std::uint8_t polarite);
// Byte 8 of the star's entry.
void FixerEtat(BD_Chin& r, int star, std::uint8_t value);

namespace attributes {

// Stars sharing one class / element / polarity triple; 0 ends a shorter list.
struct AttributeGroup {
    std::uint8_t classe, element, polarite;
    std::array<std::uint8_t, 19> stars;
};
// Every star not listed keeps 0 / 0 / 0; star 10 is written with 0 / 0 / 0 all the same.
inline constexpr AttributeGroup kAttributes[] = {
    {0, 0, 0, {10}},
    {0, 1, 0, {33, 34, 36, 37, 40, 42, 52, 55, 61, 70, 73, 81, 83, 89, 90, 99, 105, 107, 108}},
    {0, 1, 2, {29, 30}},
    {0, 2, 0, {9, 31, 45, 50, 58, 59, 60, 68, 87, 106}},
    {0, 3, 0, {11, 62, 69, 74, 82, 84, 85, 86, 92, 93, 94, 95, 96, 100, 101, 102, 103, 109}},
    {0, 4, 0, {38, 39, 41, 43, 46, 47, 51, 53, 54, 56, 76, 77, 88, 91, 97}},
    {0, 5, 0, {12, 32, 44, 78, 79, 80, 104}},
    {1, 1, 1, {8}},
    {1, 1, 2, {20, 27, 28}},
    {1, 2, 2, {13, 16}},
    {1, 3, 0, {49}},
    {1, 3, 2, {2}},
    {1, 4, 1, {7, 14, 17}},
    {1, 4, 2, {4}},
    {1, 5, 1, {25, 26}},
    {2, 1, 2, {18, 19}},
    {2, 2, 0, {35}},
    {2, 3, 0, {1}},
    {2, 3, 1, {23}},
    {2, 4, 1, {24}},
    {2, 4, 2, {15, 21}},
    {2, 5, 0, {48}},
    {2, 5, 1, {3, 6, 22}},
    {2, 5, 2, {5}},
};

// Main stars: state value by house 1..12; an unplaced main star gets none.
struct MainStarStates {
    std::uint8_t star;
    std::array<std::uint8_t, 12> by_house;
};
inline constexpr MainStarStates kMainStates[] = {
    {1, {1, 1, 3, 5, 2, 3, 3, 1, 3, 5, 2, 1}},
    {2, {3, 5, 3, 5, 2, 1, 3, 1, 3, 5, 2, 1}},
    {3, {2, 3, 2, 1, 3, 4, 2, 3, 2, 1, 3, 4}},
    {4, {2, 1, 3, 4, 2, 1, 2, 1, 3, 4, 2, 1}},
    {5, {3, 1, 3, 4, 4, 2, 3, 1, 3, 4, 4, 2}},
    {6, {3, 2, 4, 4, 1, 4, 3, 2, 4, 4, 1, 4}},
    {7, {4, 3, 1, 4, 2, 4, 4, 3, 1, 4, 2, 4}},
    {8, {2, 1, 3, 4, 2, 4, 2, 1, 3, 4, 2, 4}},
    {13, {1, 1, 4, 3, 3, 2, 2, 1, 2, 3, 3, 4}},
    {14, {3, 1, 4, 4, 4, 4, 4, 1, 2, 2, 2, 3}},
    {15, {2, 4, 3, 1, 4, 1, 4, 4, 3, 4, 4, 1}},
    {16, {2, 1, 2, 2, 3, 4, 3, 1, 3, 4, 3, 4}},
    {17, {2, 4, 2, 3, 4, 1, 2, 4, 1, 3, 4, 1}},
    {18, {4, 1, 2, 2, 2, 3, 3, 1, 4, 4, 4, 4}},
};

// Paired stars: state value by house, column 0 for a star that was not placed.
struct PairedStates {
    std::array<std::uint8_t, 2> stars;
    std::array<std::uint8_t, 13> by_house;
};
inline constexpr PairedStates kPairedStates[] = {
    {{21, 22}, {5, 1, 1, 5, 5, 1, 5, 5, 1, 5, 5, 1, 1}},
    {{25, 26}, {5, 4, 1, 5, 4, 1, 5, 4, 1, 5, 4, 1, 5}},
    {{27, 28}, {5, 4, 5, 1, 1, 1, 1, 1, 5, 5, 5, 4, 4}},
    {{29, 30}, {4, 4, 4, 5, 4, 4, 1, 4, 4, 5, 4, 4, 1}},
};

// Stars with a value in some houses only; elsewhere their value stays as placed. 0 ends a list.
struct SomeHousesState {
    std::array<std::uint8_t, 6> stars;
    std::array<std::uint8_t, 6> houses;
    std::uint8_t value;
};
inline constexpr SomeHousesState kSomeHousesStates[] = {
    {{12}, {3, 4, 10, 11}, 1},
    {{23, 24, 100, 101, 102, 103}, {2, 5, 8, 11}, 1},
    {{32, 35, 46, 47, 74}, {3, 4, 9, 10}, 1},
    {{43}, {2, 4, 8, 10}, 1},
    {{45}, {2, 4, 8, 10}, 2},
    {{48, 49}, {1, 7}, 1},
    {{54}, {1, 2, 5, 8, 11, 12}, 1},
    {{56}, {1, 3, 4, 10, 11, 12}, 1},
    {{60}, {1, 3, 4, 7, 9, 10}, 1},
    {{91}, {1, 5, 12}, 1},
};

}  // namespace attributes
}  // namespace velda
