// Fixed-capacity length-prefixed strings of single-byte characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velda {

template <std::size_t N>
struct PStr {
    std::uint8_t len = 0;
    std::array<char, N> ch{};  // ch[0] is position 1

    static constexpr std::size_t capacity = N;

    // Copies and truncates to the capacity; positions past the text are untouched.
    void assign(std::string_view s) {
        std::size_t n = s.size() < N ? s.size() : N;
        for (std::size_t i = 0; i < n; ++i) ch[i] = s[i];
        len = static_cast<std::uint8_t>(n);
    }
    void fill(char c, std::uint8_t length) {
        ch.fill(c);
        len = length;
    }
    // Position p counts from 1.
    char at(std::size_t p) const { return ch[p - 1]; }
    std::string str() const { return std::string(ch.data(), len < N ? len : N); }
};

}  // namespace velda
