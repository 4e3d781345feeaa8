// A placement order written as the list it is read from: "3: 74, 75; 4: 25" stands for
// PlacerEtoile(3, 74), PlacerEtoile(3, 75), PlacerEtoile(4, 25). The text is read at compile
// time, so a row that is malformed, names no house or star, or has the wrong length does not
// build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velda {

struct StarPlacement {
    std::uint8_t house;
    std::uint8_t star;
    friend constexpr bool operator==(const StarPlacement&, const StarPlacement&) = default;
};

template <std::size_t N>
consteval std::array<StarPlacement, N> placement_order(std::string_view text) {
    std::array<StarPlacement, N> out{};
    std::size_t n = 0;
    std::size_t i = 0;
    auto skip_spaces = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    auto number = [&] {
        skip_spaces();
        if (i >= text.size() || text[i] < '0' || text[i] > '9') throw "a number is expected";
        int v = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
        skip_spaces();
        return v;
    };
    for (;;) {
        const int h = number();
        if (h < 1 || h > 12) throw "a house is 1..12";
        if (i >= text.size() || text[i] != ':') throw "':' is expected after the house";
        ++i;
        for (;;) {
            const int k = number();
            if (k < 1 || k > 125) throw "a star is 1..125";
            if (n == N) throw "the row has too many placements";
            out[n++] = {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(k)};
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (i == text.size()) break;
        if (text[i] != ';') throw "';' is expected between houses";
        ++i;
    }
    if (n != N) throw "the row has too few placements";
    return out;
}

}  // namespace velda
