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

}  // namespace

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
    // Whole hours alone ("+8"), or hours and two digits of minutes ("+5:30"; "+1:5" is no time).
    if (colon != std::string::npos && rest.size() - colon - 1 != 2) return std::nullopt;
    auto h = digits(colon == std::string::npos ? rest : rest.substr(0, colon), 2);
    auto m = colon == std::string::npos ? std::optional<int>(0) : digits(rest.substr(colon + 1), 2);
    if (!h || !m || *m > 59 || *h * 60 + *m > kMostOffsetMinutes) return std::nullopt;
    const int minutes = *h * 60 + *m;
    return s[0] == '-' ? -minutes : minutes;
}

std::optional<Angle> parse_longitude(const std::string& s) {
    auto a = parse_angle(s, "EWO", 180);
    if (a && a->letter == 'W') a->letter = 'O';  // the library's letter for west
    return a;
}

std::optional<Angle> parse_latitude(const std::string& s) { return parse_angle(s, "NS", 90); }

}  // namespace veldachart
