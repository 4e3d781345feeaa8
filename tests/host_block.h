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

// A birth as a host enters it; `block_of` lays it out in the block's words.
struct HostBirth {
    int day = 0, month = 0, year = 0, sex = 0;
    int question = 0, reply = 0;
    int offset_hours = 0, offset_minutes = 0, zone = 0;
    int hour = 0, minute = 0;
    int lat_degrees = 0, lat_minutes = 0, lng_degrees = 0, lng_minutes = 0;
};

// With `patterned`, the bytes the library never touches carry a pattern, so a stray write shows.
inline Block block_of(const HostBirth& b, bool patterned = false) {
    Block blk{};
    if (patterned)
        for (std::size_t i = 0; i < blk.size(); ++i) blk[i] = static_cast<std::uint8_t>(0xA0 + i % 7);
    put_word(blk, VELDA_BLK_DAY, b.day);
    put_word(blk, VELDA_BLK_MONTH, b.month);
    put_word(blk, VELDA_BLK_YEAR, b.year);
    put_word(blk, VELDA_BLK_SEX, b.sex);
    put_word(blk, VELDA_BLK_QUESTION, b.question);
    put_word(blk, VELDA_BLK_REPLY, b.reply);
    put_word(blk, VELDA_BLK_OFFSET_HOURS, b.offset_hours);
    put_word(blk, VELDA_BLK_OFFSET_MINUTES, b.offset_minutes);
    put_word(blk, VELDA_BLK_ZONE, b.zone);
    put_word(blk, VELDA_BLK_HOUR, b.hour);
    put_word(blk, VELDA_BLK_MINUTE, b.minute);
    put_word(blk, VELDA_BLK_LAT_DEGREES, b.lat_degrees);
    put_word(blk, VELDA_BLK_LAT_MINUTES, b.lat_minutes);
    put_word(blk, VELDA_BLK_LNG_DEGREES, b.lng_degrees);
    put_word(blk, VELDA_BLK_LNG_MINUTES, b.lng_minutes);
    return blk;
}

}  // namespace velda::test
