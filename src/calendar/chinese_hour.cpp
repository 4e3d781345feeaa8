#include "calendar/chinese_hour.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "calendar/date_move.h"
#include "calendar/julian.h"

namespace velda {

namespace {

// Meridians of the reference cities, seconds of time east of Greenwich.
constexpr long double kPekinMeridian = 27940.0L;  // 7 h 45 min 40 s
constexpr long double kOtherMeridian = 25408.0L;  // 7 h 3 min 28 s

// The double hours as classes of solar minutes, lower bound excluded from the hour before:
// one column per rule of the hour of the Rat.
struct HourClass {
    std::uint8_t hour;
    std::int16_t first, last;  // inclusive
};
constexpr HourClass kRatAtMidnight[] = {
    {1, 0, 120},     {2, 121, 240},   {3, 241, 360},   {4, 361, 480},
    {5, 481, 600},   {6, 601, 720},   {7, 721, 840},   {8, 841, 960},
    {9, 961, 1080},  {10, 1081, 1200}, {11, 1201, 1320}, {12, 1321, 1440},
};
constexpr HourClass kRatAtEleven[] = {
    {1, 1381, 1440}, {1, 0, 60},
    {2, 61, 180},    {3, 181, 300},   {4, 301, 420},   {5, 421, 540},
    {6, 541, 660},   {7, 661, 780},   {8, 781, 900},   {9, 901, 1020},
    {10, 1021, 1140}, {11, 1141, 1260}, {12, 1261, 1380},
};

template <std::size_t N>
std::uint8_t find_class(const HourClass (&classes)[N], std::int32_t t) {
    for (const auto& c : classes)
        if (t >= c.first && t <= c.last) return c.hour;
    return 0;
}

// Toward zero, as every conversion of the chart time; a longitude no birth has (a record filled
// by hand, a fuzzed one) saturates instead of leaving the range of the result.
std::int32_t trunc_to_int(long double x) {
    constexpr long double lo = std::numeric_limits<std::int32_t>::min();
    constexpr long double hi = std::numeric_limits<std::int32_t>::max();
    if (!(x > lo)) return std::numeric_limits<std::int32_t>::min();
    if (!(x < hi)) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(x);
}

std::string num(std::int32_t v) { return std::to_string(v); }

// The lines of the trace, each ended by CR LF.
class Trace {
public:
    explicit Trace(std::string* text) : text_(*text) {
        text_.clear();
        text_.reserve(512);
    }
    void line(const std::string& text) {
        text_.append(text);
        text_.append("\r\n");
    }

private:
    std::string& text_;
};

}  // namespace

bool uses_place_longitude(std::int32_t methode) { return methode != 3; }

long double longitude_correction(std::int32_t methode, const std::string& systeme,
                                 std::int32_t degrees, std::int32_t minutes) {
    if (!uses_place_longitude(methode)) return systeme == "PEKIN" ? kPekinMeridian : kOtherMeridian;
    // Four seconds of time per minute of arc.
    return (static_cast<long double>(degrees) * 60.0L + static_cast<long double>(minutes)) * 4.0L;
}

std::uint8_t chinese_hour_of(std::int32_t t, std::int32_t heure_du_rat) {
    return heure_du_rat == 1 ? find_class(kRatAtMidnight, t) : find_class(kRatAtEleven, t);
}

namespace {

// The traced values are whole seconds of a few digits. Those are written here digit by digit
// (a whole number of at most 15 digits needs no rounding); any other goes through the C
// runtime.
bool exact_whole(long double x, long long& whole) {
    constexpr long double kExact = 1e15L;
    if (!(x > -kExact && x < kExact)) return false;
    whole = static_cast<long long>(x);
    return static_cast<long double>(whole) == x;
}

// The digits of |v|, most significant first; their count.
std::size_t whole_digits(long long v, char (&digits)[20]) {
    const auto magnitude = static_cast<unsigned long long>(v);
    unsigned long long u = v < 0 ? 0ULL - magnitude : magnitude;
    char rev[20];
    std::size_t n = 0;
    do {
        rev[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    for (std::size_t i = 0; i < n; ++i) digits[i] = rev[n - 1 - i];
    return n;
}

std::string trace_real_printed(long double x) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14E", static_cast<double>(x));
    std::string s(buf);
    const std::size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    const char sign = s[e + 1];
    const int exponent = std::abs(std::atoi(s.c_str() + e + 2));
    char exp_digits[8];
    std::snprintf(exp_digits, sizeof exp_digits, "%04d", exponent % 10000);
    if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
    return mantissa + 'E' + sign + exp_digits;
}

}  // namespace

std::string trace_real(long double x) {
    long long whole;
    if (!exact_whole(x, whole)) return trace_real_printed(x);
    // " d.ddddddddddddddE+dddd": the sign, 15 significant digits, the exponent in four digits.
    std::string s(23, '0');
    s[0] = std::signbit(x) ? '-' : ' ';
    s[2] = '.';
    s[17] = 'E';
    s[18] = '+';
    if (whole != 0) {
        char digits[20];
        const std::size_t n = whole_digits(whole, digits);
        s[1] = digits[0];
        for (std::size_t i = 1; i < n; ++i) s[2 + i] = digits[i];
        const std::size_t exponent = n - 1;
        s[21] = static_cast<char>('0' + exponent / 10);
        s[22] = static_cast<char>('0' + exponent % 10);
    }
    return s;
}

std::string trace_real3(long double x) {
    long long whole;
    if (exact_whole(x, whole)) {
        char digits[20];
        const std::size_t n = whole_digits(whole, digits);
        std::string s;
        s.reserve(n + 5);
        if (std::signbit(x)) s += '-';
        s.append(digits, n);
        s += ".000";
        return s;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(x));
    return buf;
}

SolarTime solar_time(const BD_Ind& bi, const Settings& s) {
    SolarTime st{};
    st.rectif = longitude_correction(s.Methode, s.Systeme, bi.lng_degrees, bi.lng_minutes);

    const CivilDateTime universal =
        AjouterTemps({bi.Annee, bi.Mois, bi.Jour, bi.Heure, bi.Minute}, bi.offset_hours, bi.offset_minutes);
    CivilDate d = universal.date();
    st.universal_date = d;
    st.HGMT = universal.hour;
    st.MHGMT = universal.minute;

    long double r = static_cast<long double>(universal.hour) * 3600.0L +
                    static_cast<long double>(universal.minute) * 60.0L;
    st.r1 = r;
    // The reference meridian lies east whatever the birth's hemisphere (method 3): its time is
    // universal time plus its correction for every letter that names a hemisphere.
    const bool west = bi.Lng_Ext == 'O' || bi.Lng_Ext == 'W';
    const bool corrected = west || bi.Lng_Ext == 'E';
    if (west && uses_place_longitude(s.Methode)) r -= st.rectif;
    else if (corrected) r += st.rectif;
    // A solar time of 24:00 is the next day's midnight, a correction of zero included; only a
    // universal time that no correction applies to stays on its day.
    if (r == 86400.0L && !corrected) r = 86399.0L;

    if (r < 0) {
        r += 86400.0L;
        st.t = trunc_to_int(r / 60.0L);
        // The solar time is the evening before, under either Rat: the Rat's first hour keeps
        // its solar date, as it does when no universal midnight lies between.
        d = day_moved(d, -1);
    } else if (r >= 86400.0L) {
        r -= 86400.0L;
        st.t = trunc_to_int(r / 60.0L);
        d = day_moved(d, +1);
    } else {
        st.t = trunc_to_int(r / 60.0L);
    }
    st.r = r;
    st.date = d;
    st.HSL = trunc_to_int(r / 3600.0L);
    st.MHSL = trunc_to_int((r - static_cast<long double>(st.HSL) * 3600.0L) / 60.0L);
    st.chinese_hour = chinese_hour_of(st.t, s.HeureDuRat);
    return st;
}

int reference_meridian_day_move(const BD_Ind& bi, const Settings& s) {
    // Minutes from the civil date's midnight to the birth on the reference meridian's clock.
    const std::int32_t at_meridian = bi.Heure * 60 + bi.Minute + bi.offset_hours * 60 +
                                     bi.offset_minutes + s.HPek * 60 + s.MPek;
    if (at_meridian >= 1440) return +1;
    // 0 itself is already the civil date's midnight there.
    if (at_meridian < 0) return -1;
    return 0;
}

CivilDate lunar_search_date(const BD_Ind& bi, const CivilDate& solar_date, const Settings& s) {
    if (s.Methode != 2) return solar_date;
    const CivilDate civil{bi.Annee, bi.Mois, bi.Jour};
    const int move = reference_meridian_day_move(bi, s);
    return move == 0 ? civil : day_moved(civil, move);
}

ChartTime CalculHeureChinoise(BD_Ind& bi, std::uint8_t previous_hour, const Settings& s,
                              std::string* trace_text) {
    const SolarTime st = solar_time(bi, s);
    const std::int32_t civil_day = bi.Jour, civil_month = bi.Mois, civil_year = bi.Annee;
    ChartTime ct{};
    ct.HL = bi.Heure;
    ct.MHL = bi.Minute;
    ct.HGMT = st.HGMT;
    ct.MHGMT = st.MHGMT;
    set_date_time(bi, at(st.date, bi.Heure, bi.Minute));
    ct.HSL = st.HSL;
    ct.MHSL = st.MHSL;
    ct.chinese_hour = st.chinese_hour != 0 ? st.chinese_hour : previous_hour;
    ct.solar_date = st.date;
    if (!trace_text) return ct;

    Trace trace(trace_text);
    trace.line("********");
    trace.line("Heure du rat = " + num(s.HeureDuRat));
    trace.line("M\xE9thode      = " + num(s.Methode));
    trace.line("Niveau       = " + num(s.Niveau));
    trace.line("Syst\xE8me      = " + s.Systeme);
    if (uses_place_longitude(s.Methode)) {
        trace.line("Rectif      = " + trace_real(st.rectif));
        trace.line("Long        = " + num(bi.lng_degrees) + " " + num(bi.lng_minutes));
    }
    trace.line("H1 " + num(ct.HL) + ":" + num(ct.MHL) + " J1: " + num(civil_day) + "/" +
               num(civil_month) + "/" + num(civil_year) + " R " + trace_real3(st.rectif));
    const CivilDate& u = st.universal_date;
    const std::string offset = " D " + num(bi.offset_hours) + ":" + num(bi.offset_minutes);
    trace.line("H2 " + num(ct.HGMT) + ":" + num(ct.MHGMT) + " J2: " + num(u.day) + "/" + num(u.month) +
               "/" + num(u.year) + offset);
    trace.line("H3 " + num(ct.HGMT) + ":" + num(ct.MHGMT) + " J3: " + num(civil_day) + "/" +
               num(civil_month) + "/" + num(civil_year) + offset);
    trace.line("R1= " + trace_real(st.r1));
    trace.line(std::string("BD_Ind^.Lng_Ext = ") + bi.Lng_Ext);
    trace.line("Res1= " + trace_real(st.r) + "Rectif = " + trace_real(st.rectif) + " HSL = " + num(ct.HSL) +
               " MHSL = " + num(ct.MHSL));
    trace.line("R11= " + trace_real(st.r));
    trace.line("Tps = " + num(st.t));
    trace.line(s.HeureDuRat == 1 ? "H Rat 0 h" : "Heure du rat \xE0 23 h");
    trace.line("Heure chinoise = " + num(ct.chinese_hour));
    trace.line(num(bi.Jour) + "/" + num(bi.Mois) + "/" + num(bi.Annee) + " " + num(bi.Heure) + ":" +
               num(bi.Minute));
    return ct;
}

}  // namespace velda
