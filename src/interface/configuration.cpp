#include "interface/configuration.h"

#include <cmath>
#include <limits>

#include "interface/state.h"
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

void LecturIniKos() {
    Settings& s = state().settings;
    const std::string path = platform::in_current_directory("THM.INI");
    if (platform::file_exists(path)) {
        auto number = [&](const char* key) {
            return ini_number(platform::profile_read(path, "CHINOIS", key, "1", kValueBuffer));
        };
        s.HeureDuRat = number("HEURE_DU_RAT");
        s.Niveau = number("NIVEAU");
        s.Lgv = number("LGV");
        s.Methode = number("METHODE");
        s.Systeme = platform::profile_read(path, "CHINOIS", "SYSTEME", "PEKIN", kValueBuffer);
    }
    s.HPek = 7;
    s.MPek = s.Systeme == "HANOI" ? 3 : 45;
}

void LectureLangue(std::int32_t& langue) {
    std::string path = platform::in_current_directory("TMP.INI");
    if (!platform::file_exists(path)) {
        path = platform::in_current_directory("CARTE.INI");
        if (!platform::file_exists(path)) return;
    }
    langue = ini_number(platform::profile_read(path, "ANALYSES", "Langue", "1", kValueBuffer));
}

}  // namespace velda
