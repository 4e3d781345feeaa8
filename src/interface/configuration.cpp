#include "interface/configuration.h"

#include <limits>
#include <optional>
#include <string>

#include "state/state.h"
#include "platform/platform.h"

namespace velda {

namespace {
constexpr std::size_t kValueBuffer = 80;

bool digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

namespace {
// The whole part of the decimal number whose significant digits (no leading zero) are
// `digits` and whose value is digits * 10^scale, truncated toward zero and held to 32 bits.
std::int32_t truncated_decimal(bool negative, std::string_view digits, long long scale) {
    const long long whole_digits = static_cast<long long>(digits.size()) + scale;
    if (digits.empty() || whole_digits <= 0) return 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::uint64_t limit = negative ? kMax + 1 : kMax;
    if (whole_digits > 10) return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    std::uint64_t v = 0;
    for (long long k = 0; k < whole_digits; ++k)
        v = v * 10 + (k < static_cast<long long>(digits.size()) ? static_cast<std::uint64_t>(digits[k] - '0') : 0);
    if (v > limit) v = limit;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v)) : static_cast<std::int32_t>(v);
}
}  // namespace

std::int32_t ini_number(std::string_view t) {
    // Read exactly in decimal and truncated once, so that no platform's power function or
    // rounding of long digit runs decides a setting.
    auto blank = [&](std::size_t i) { return i < t.size() && (t[i] == ' ' || t[i] == '\t'); };
    auto digit_at = [&](std::size_t i) { return i < t.size() && digit(t[i]); };
    std::size_t i = 0;
    while (blank(i)) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::string digits;  // significant digits, leading zeros dropped
    long long scale = 0;
    bool any = false;
    for (; digit_at(i); ++i, any = true)
        if (!digits.empty() || t[i] != '0') digits += t[i];
    if (i < t.size() && t[i] == '.') {
        for (++i; digit_at(i); ++i, any = true) {
            if (!digits.empty() || t[i] != '0') digits += t[i];
            --scale;
        }
    }
    if (!any) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        bool eneg = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) eneg = t[j++] == '-';
        if (!digit_at(j)) return 0;
        long long e = 0;
        for (; digit_at(j); ++j)
            if (e < 100000) e = e * 10 + (t[j] - '0');  // beyond this any value saturates or is 0
        scale += eneg ? -e : e;
        i = j;
    }
    while (blank(i)) ++i;
    if (i != t.size()) return 0;
    return truncated_decimal(negative, digits, scale);
}

namespace {

// What one reading of THM.INI found; nothing when the file is not there.
struct ThmValues {
    std::int32_t HeureDuRat, Niveau, Lgv, Methode;
    std::string Systeme;
};

std::optional<ThmValues> read_thm() {
    // A name relative to the current folder, whatever the length of the folder's path.
    const platform::Profile thm("THM.INI");
    if (thm.kind() != platform::FileKind::regular) return std::nullopt;
    auto number = [&](const char* key) {
        return ini_number(thm.read("CHINOIS", key, "1", kValueBuffer));
    };
    ThmValues v;
    v.HeureDuRat = number("HEURE_DU_RAT");
    v.Niveau = number("NIVEAU");
    v.Lgv = number("LGV");
    v.Methode = number("METHODE");
    v.Systeme = thm.read("CHINOIS", "SYSTEME", "PEKIN", kValueBuffer);
    return v;
}

}  // namespace

void LecturIniKos() {
    Settings& s = state().settings;
    if (const std::optional<ThmValues> read = read_thm()) {
        s.HeureDuRat = read->HeureDuRat;
        s.Niveau = read->Niveau;
        s.Lgv = read->Lgv;
        s.Methode = read->Methode;
        s.Systeme = read->Systeme;
    }
    derive_meridian(s);
}

void LectureLangue(std::int32_t& langue) {
    platform::Profile file("TMP.INI");
    if (file.kind() != platform::FileKind::regular) {
        file = platform::Profile("CARTE.INI");
        if (file.kind() != platform::FileKind::regular) return;
    }
    langue = ini_number(file.read("ANALYSES", "Langue", "1", kValueBuffer));
}

}  // namespace velda
