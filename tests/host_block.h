// What a host hands the entry points, built the way a host builds it: the birth-data block of
// 16-bit little-endian words and the 15-byte text arguments padded with spaces.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "veldalibd.h"

namespace velda::test {

using Block = std::array<std::uint8_t, VELDA_BLOCK_MIN_SIZE>;
using Text = std::array<char, VELDA_TEXT_SIZE>;

inline Text text(std::string_view s) {
    Text t;
    t.fill(' ');
    for (std::size_t i = 0; i < s.size() && i < t.size(); ++i) t[i] = s[i];
    return t;
}

inline void put_word(Block& b, int offset, int value) {
    b[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
    b[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The word at offset, signed.
inline int word(const Block& b, int offset) {
    return static_cast<std::int16_t>(b[static_cast<std::size_t>(offset)] |
                                     (b[static_cast<std::size_t>(offset) + 1] << 8));
}

}  // namespace velda::test
