#include "interface/configuration.h"

#include <cmath>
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

std::int32_t ini_number(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    {
        // Settings are whole numbers of a few digits: read exactly as below, without the
        // scaling.
        std::size_t j = i;
        std::int32_t whole = 0;
        while (j < t.size() && j - i < 9 && digit(t[j])) whole = whole * 10 + (t[j++] - '0');
        std::size_t k = j;
        while (k < t.size() && (t[k] == ' ' || t[k] == '\t')) ++k;
        if (j > i && k == t.size() && (j == t.size() || !digit(t[j])))
            return negative ? -whole : whole;
    }
    long double mantissa = 0;
    int scale = 0;
    bool any = false;
    for (; i < t.size() && digit(t[i]); ++i, any = true) mantissa = mantissa * 10 + (t[i] - '0');
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && digit(t[i]); ++i, any = true) {
            mantissa = mantissa * 10 + (t[i] - '0');
            --scale;
        }
    }
    if (!any) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        bool eneg = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) eneg = t[j++] == '-';
        if (j >= t.size() || !digit(t[j])) return 0;
        int e = 0;
        for (; j < t.size() && digit(t[j]); ++j)
            if (e < 10000) e = e * 10 + (t[j] - '0');
        scale += eneg ? -e : e;
        i = j;
    }
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i != t.size()) return 0;
    long double v = mantissa * std::pow(10.0L, static_cast<long double>(scale));
    v = std::trunc(negative ? -v : v);
    constexpr auto lo = static_cast<long double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto hi = static_cast<long double>(std::numeric_limits<std::int32_t>::max());
    if (!(v >= lo)) return std::numeric_limits<std::int32_t>::min();
    if (v > hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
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
