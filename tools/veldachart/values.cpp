// Option values as a person types them, checked strictly: a value is taken whole or refused.
#include <cctype>
#include <cstdio>
#include <string>

#include "app.h"

namespace veldachart {

namespace {

// Digits only, 1 to `max` of them.
std::optional<int> digits(const std::string& s, std::size_t max) {
    if (s.empty() || s.size() > max) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<Angle> parse_angle(const std::string& s, const char* letters, int max_degrees) {
    const std::size_t at = s.find_first_of(letters);
    if (at == std::string::npos || at == 0) return std::nullopt;
    auto d = digits(s.substr(0, at), 3);
    auto m = at + 1 < s.size() ? digits(s.substr(at + 1), 2) : std::optional<int>(0);
    if (!d || !m || *m > 59 || *d > max_degrees || (*d == max_degrees && *m > 0)) return std::nullopt;
    return Angle{*d, *m, s[at]};
}

// A value as the message shows it: control bytes (a NUL above all) spelt out, not printed.
// The length of the UTF-8 character at `i`, or 0 where the bytes are not one.
std::size_t utf8_length(const std::string& s, std::size_t i) {
    const auto at = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = at(i);
    if (c < 0x80) return 1;
    // The second byte's range depends on the first: no overlong forms, surrogates or values past U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    std::size_t n = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

// Control bytes, and bytes that are not UTF-8 text, as \xNN: a terminal shows them as they are.
std::string shown(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size();) {
        const auto u = static_cast<unsigned char>(value[i]);
        const std::size_t n = utf8_length(value, i);
        if (n == 0 || u < 0x20 || u == 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", u);
            out += b;
            ++i;
        } else {
            out.append(value, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace

std::string echo(const std::string& value) {
    constexpr std::size_t kShown = 48, kWhole = 64;
    if (value.size() <= kWhole) return "\"" + shown(value) + "\"";
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return "\"" + shown(value.substr(0, cut)) + "\u2026\" (" + std::to_string(value.size()) + " bytes)";
}

Failure refuse(const std::string& option, const std::string& value, const std::string& form) {
    return Failure{kExitUsage, option + ": " + echo(value) + " is not accepted; expected " + form};
}

// The chart file is named by the number as written: digits only, without a sign or leading
// zeros, so that the file named is the file written.
int parse_person(const std::string& s) {
    constexpr const char* kForm = "a person number from 0 to 2147483647, digits only, without a sign or leading zeros";
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos || (s.size() > 1 && s[0] == '0'))
        throw refuse("--person", s, kForm);
    const long long p = std::stoll(s);
    if (p > 2147483647LL) throw refuse("--person", s, kForm);
    return static_cast<int>(p);
}

std::optional<std::array<int, 3>> parse_date(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    auto y = digits(s.substr(0, 4), 4), m = digits(s.substr(5, 2), 2), d = digits(s.substr(8, 2), 2);
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > velda::host::days_in_month(*y, *m))
        return std::nullopt;
    return std::array<int, 3>{*y, *m, *d};
}

std::optional<std::array<int, 2>> parse_time(const std::string& s) {
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos) return std::nullopt;
    auto h = digits(s.substr(0, colon), 2), m = digits(s.substr(colon + 1), 2);
    if (!h || !m || s.size() - colon - 1 != 2 || *h > 23 || *m > 59) return std::nullopt;
    return std::array<int, 2>{*h, *m};
}

std::optional<int> parse_utc_offset(const std::string& s) {
    if (s.size() < 2 || (s[0] != '+' && s[0] != '-')) return std::nullopt;
    const std::string rest = s.substr(1);
    const std::size_t colon = rest.find(':');
    auto h = digits(colon == std::string::npos ? rest : rest.substr(0, colon), 2);
    auto m = colon == std::string::npos ? std::optional<int>(0) : digits(rest.substr(colon + 1), 2);
    if (!h || !m || *m > 59 || *h * 60 + *m > 15 * 60) return std::nullopt;
    const int minutes = *h * 60 + *m;
    return s[0] == '-' ? -minutes : minutes;
}

std::optional<Angle> parse_longitude(const std::string& s) {
    auto a = parse_angle(s, "EWO", 180);
    if (a && a->letter == 'W') a->letter = 'O';  // the library's letter for west
    return a;
}

std::optional<Angle> parse_latitude(const std::string& s) { return parse_angle(s, "NS", 90); }

std::string format_utc_offset(int minutes_east) {
    char buf[16];
    const int a = minutes_east < 0 ? -minutes_east : minutes_east;
    std::snprintf(buf, sizeof buf, "UTC%c%02d:%02d", minutes_east < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

std::int32_t i32(const Record& r, int off) {
    const auto at = static_cast<std::size_t>(off);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r[at]) | (static_cast<std::uint32_t>(r[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(r[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(r[at + 3]) << 24));
}

std::uint8_t u8(const Record& r, int off) { return r[static_cast<std::size_t>(off)]; }

std::string str_field(const Record& r, int off, int width) {
    const int len = std::min<int>(r[static_cast<std::size_t>(off)], width - 1);
    std::string s(reinterpret_cast<const char*>(&r[static_cast<std::size_t>(off) + 1]), static_cast<std::size_t>(len));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

}  // namespace veldachart
