#include "cp1252.h"

#include <cstdint>
#include <cstdio>

#include "chart.h"

namespace velda::chart {

namespace {

// Bytes 0x80 to 0x9F of the code page, one per line; 0 where it defines no character. The
// other bytes are the code points of the same number.
constexpr char32_t kHigh[32] = {
    0x20AC,  // 80 euro sign
    0,       // 81
    0x201A,  // 82 single low-9 quotation mark
    0x0192,  // 83 f with hook
    0x201E,  // 84 double low-9 quotation mark
    0x2026,  // 85 horizontal ellipsis
    0x2020,  // 86 dagger
    0x2021,  // 87 double dagger
    0x02C6,  // 88 modifier circumflex
    0x2030,  // 89 per mille sign
    0x0160,  // 8A S with caron
    0x2039,  // 8B single left-pointing angle quotation mark
    0x0152,  // 8C ligature OE
    0,       // 8D
    0x017D,  // 8E Z with caron
    0,       // 8F
    0,       // 90
    0x2018,  // 91 left single quotation mark
    0x2019,  // 92 right single quotation mark
    0x201C,  // 93 left double quotation mark
    0x201D,  // 94 right double quotation mark
    0x2022,  // 95 bullet
    0x2013,  // 96 en dash
    0x2014,  // 97 em dash
    0x02DC,  // 98 small tilde
    0x2122,  // 99 trade mark sign
    0x0161,  // 9A s with caron
    0x203A,  // 9B single right-pointing angle quotation mark
    0x0153,  // 9C ligature oe
    0,       // 9D
    0x017E,  // 9E z with caron
    0x0178,  // 9F Y with diaeresis
};

constexpr bool high_rows_distinct() {
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] != 0 && kHigh[i] < 0x100) return false;
        for (int j = i + 1; j < 32; ++j)
            if (kHigh[i] != 0 && kHigh[i] == kHigh[j]) return false;
    }
    return true;
}
static_assert(high_rows_distinct(), "each character of the table has one byte, none below U+0100");

// The byte of a code point, or -1 when the code page lacks it.
int byte_of(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (cp >= 0x100 && kHigh[i] == cp) return 0x80 + i;
    return -1;
}

// One UTF-8 character from s[i]: its code point and length, or length 0 for bytes that are
// no UTF-8 (a stray continuation, a cut sequence, an overlong form, a surrogate).
struct Decoded {
    char32_t cp;
    std::size_t length;
};
Decoded decode(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return {c, 1};
    const std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return {0, 0};
    char32_t cp = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (t & 0x3F);
    }
    constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, n};
}

std::string code_point_name(char32_t cp) {
    char b[16];
    std::snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(cp));
    return b;
}

void put_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string to_cp1252(const std::string& s, const char* option) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const Decoded d = decode(s, i);
        if (d.length == 0) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", static_cast<unsigned char>(s[i]));
            throw Error{kRefused, std::string(option) + ": the byte " + b + " is not UTF-8 text"};
        }
        if (d.cp < 0x20 || d.cp == 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", static_cast<unsigned>(d.cp));
            throw Error{kRefused, std::string(option) + ": holds the control byte " + b + ", which a chart cannot store"};
        }
        if (d.cp >= 0x80 && d.cp <= 0x9F)
            throw Error{kRefused, std::string(option) + ": holds the control character " + code_point_name(d.cp) +
                                      ", which a chart cannot store"};
        const int byte = byte_of(d.cp);
        if (byte < 0)
            throw Error{kRefused, std::string(option) + ": \"" + s.substr(i, d.length) + "\" (" + code_point_name(d.cp) +
                                      ") cannot be stored: a chart holds the Latin letters, digits and punctuation "
                                      "of Windows-1252 alone"};
        out += static_cast<char>(byte);
        i += d.length;
    }
    return out;
}

std::string cp1252_to_utf8(const std::string& s) {
    std::string out;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        const char32_t cp = c >= 0x80 && c <= 0x9F ? kHigh[c - 0x80] : c;
        put_utf8(out, cp == 0 && c != 0 ? char32_t{0xFFFD} : cp);
    }
    return out;
}

}  // namespace velda::chart
