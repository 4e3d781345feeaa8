// What every host of the library builds before a call, written once: the birth-data block of
// 16-bit little-endian words, the 15-byte text arguments padded with spaces, and the length of
// a civil month. Used by veldachart, the host check, the benchmarks and the tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "veldalibd.h"

namespace velda::host {

using Block = std::array<std::uint8_t, VELDA_BLOCK_MIN_SIZE>;
using Text = std::array<char, VELDA_TEXT_SIZE>;

// Fifteen bytes: the first fifteen of s, then spaces.
inline Text text15(std::string_view s) {
    Text t;
    t.fill(' ');
    for (std::size_t i = 0; i < s.size() && i < t.size(); ++i) t[i] = s[i];
    return t;
}

inline void put_word(std::uint8_t* block, int offset, int value) {
    block[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
    block[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void put_word(Block& b, int offset, int value) { put_word(b.data(), offset, value); }

// The word at offset, signed.
inline int word(const std::uint8_t* block, int offset) {
    return static_cast<std::int16_t>(block[static_cast<std::size_t>(offset)] |
                                     (block[static_cast<std::size_t>(offset) + 1] << 8));
}
inline int word(const Block& b, int offset) { return word(b.data(), offset); }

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

constexpr bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days of civil month m (1..12) of the Gregorian year y.
constexpr int days_in_month(int y, int m) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && is_leap_year(y)) ? 29 : kDays[m - 1];
}

}  // namespace velda::host
