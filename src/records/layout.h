// Typed field descriptors over fixed-layout byte records, and a compile-time check that a
// transcribed layout table tiles its record exactly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velda {

// A field is its offset (and for strings its capacity); the type says how it is read.
struct I32 { std::uint16_t off; };
struct U8 { std::uint16_t off; };
struct Chr { std::uint16_t off; };
// Length byte followed by cap character positions: cap + 1 bytes in all.
struct Str { std::uint16_t off; std::uint8_t cap; };

struct LayoutRow {
    std::uint16_t offset;
    std::uint16_t width;
    const char* name;
};

// True when the rows follow one another without gap or overlap and end at `size`.
template <std::size_t N>
constexpr bool tiles(const LayoutRow (&rows)[N], std::size_t size) {
    std::size_t at = 0;
    for (const auto& r : rows) {
        if (r.offset != at || r.width == 0) return false;
        at += r.width;
    }
    return at == size;
}

template <std::size_t N>
constexpr bool has_row(const LayoutRow (&rows)[N], std::size_t offset, std::size_t width) {
    for (const auto& r : rows)
        if (r.offset == offset && r.width == width) return true;
    return false;
}

constexpr std::size_t width_of(I32) { return 4; }
constexpr std::size_t width_of(U8) { return 1; }
constexpr std::size_t width_of(Chr) { return 1; }
constexpr std::size_t width_of(Str s) { return s.cap + 1u; }

}  // namespace velda
