// The chart record read field by field, the checks of a stored record, a report's values, and
// the words shared by the library's messages.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "chart.h"

namespace velda::chart {

namespace {

// The length of the UTF-8 character at `i`, or 0 where the bytes are not one.
std::size_t utf8_length(const std::string& s, std::size_t i) {
    // Reads past the end as 0, which is no continuation byte, so a character cut off by the end of
    // the string fails the tests below without a bounds check of its own.
    const auto at = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = at(i);
    // NUL and the other control bytes count as valid characters here; shown picks them out itself.
    if (c < 0x80) return 1;
    // The second byte's range depends on the first: no overlong forms, surrogates or values past U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    std::size_t n = 0;
    // C0 and C1 could only begin overlong forms and 80 to BF only continue a character, so none of
    // them starts one.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    // Only the second byte has a narrowed range; the third and fourth need just the continuation
    // bits 10xxxxxx. A two-byte character skips the loop.
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

// A value as the message shows it: control bytes (a NUL above all) and bytes that are not UTF-8
// text spelt out as \xNN, not printed.
std::string shown(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size();) {
        const auto u = static_cast<unsigned char>(value[i]);
        const std::size_t n = utf8_length(value, i);
        // A bad byte is escaped alone and reading resumes at the next one, so valid text after it
        // still shows. The bytes 41 00 C3 give A\x00\xC3.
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

// Strips '\r' so that lines ending in CR LF read like the others. A blank string returns early, as
// there is no last character to cut at.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") + 1 - a);
}

}  // namespace

std::string echo(const std::string& value) {
    // Up to 64 bytes are shown whole; longer values are cut to at most 48, so a value of 65 bytes
    // shows 48 and "(65 bytes)". Both limits count bytes before escaping, and an escaped byte
    // takes four characters.
    constexpr std::size_t kShown = 48, kWhole = 64;
    if (value.size() <= kWhole) return "\"" + shown(value) + "\"";
    // The loop below steps back from a continuation byte: a two-byte character at 47 and 48 moves
    // the cut to 47.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return "\"" + shown(value.substr(0, cut)) + "\u2026\" (" + std::to_string(value.size()) + " bytes)";
}

// Returns the error for the caller to throw. The option and ": " must open the message, because
// field_of reads the field's name from there.
Error refuse(const std::string& option, const std::string& value, const std::string& form) {
    return Error{kRefused, option + ": " + echo(value) + " is not accepted; expected " + form};
}

// field is computed from the member message, as message_ has been moved from by then; message must
// therefore be declared before field in the class.
Error::Error(int code_, std::string message_, int question_)
    : code(code_), message(std::move(message_)), question(question_), field(field_of(message)) {}

// Turns the options that open a message into field names: "--zone-code: ..." gives "zone_code" and
// "--lon, --lat: ..." gives "lon, lat". A message that does not begin with "--", or has no ": ",
// gives an empty string.
std::string field_of(const std::string& message) {
    const std::size_t colon = message.find(": ");
    if (message.rfind("--", 0) != 0 || colon == std::string::npos) return "";
    std::string out;
    for (char c : message.substr(0, colon)) {
        if (c == '-') {
            // Hyphens at the start of a word are dropped and one inside a word becomes an
            // underscore; a run of them gives a single underscore.
            if (!out.empty() && out.back() != ' ' && out.back() != '_') out += '_';
        } else {
            out += c;
        }
    }
    return out;
}

// Rewrites the birth's option names in a message as the forecast's: "--date: ..." becomes
// "--forecast-date: ...". Options outside the table stay as they are.
std::string forecast_words(const std::string& message) {
    static const std::pair<std::string_view, std::string_view> kOptions[] = {
        {"--choose-offset", "--forecast-choose-offset"}, {"--offset", "--forecast-offset"},
        {"--today", "--forecast-date"},  {"--date", "--forecast-date"},
        {"--time", "--forecast-time"},   {"--tz", "--forecast-tz"}};
    // The hyphen counts as part of a word, so "--time" does not match the start of a longer option
    // such as "--time-x". The cast is needed because isalnum is undefined for negative values,
    // which bytes of UTF-8 text can be as char.
    auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    std::string out;
    for (std::size_t i = 0; i < message.size();) {
        bool done = false;
        if (message.compare(i, 2, "--") == 0 && (i == 0 || !word_char(message[i - 1]))) {
            for (const auto& [from, to] : kOptions) {
                const std::size_t end = i + from.size();
                // compare stops at the end of the message, so an option longer than what is left
                // fails here and message[end] is not read.
                if (message.compare(i, from.size(), from) == 0 && (end == message.size() || !word_char(message[end]))) {
                    out += to;
                    // Continues after the whole option, so the replacement is not searched again.
                    i = end;
                    done = true;
                    break;
                }
            }
        }
        if (!done) out += message[i++];
    }
    return out;
}

// Puts a little-endian number together byte by byte, whatever the host's byte order or alignment:
// E8 07 00 00 is 2024 and FF FF FF FF is -1. The unsigned casts keep a high top byte from
// overflowing int in the shift.
std::int32_t i32(const Record& r, int off) {
    const auto at = static_cast<std::size_t>(off);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r[at]) | (static_cast<std::uint32_t>(r[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(r[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(r[at + 3]) << 24));
}

std::uint8_t u8(const Record& r, int off) { return r[static_cast<std::size_t>(off)]; }

// The field is a length byte followed by up to width - 1 characters. The length is capped, so a
// stored 200 in a field of 15 reads 14 bytes and stays inside it. Trailing spaces and NULs go; the
// bytes are not converted to UTF-8 here.
std::string str_field(const Record& r, int off, int width) {
    const int len = std::min<int>(r[static_cast<std::size_t>(off)], width - 1);
    std::string s(reinterpret_cast<const char*>(&r[static_cast<std::size_t>(off) + 1]), static_cast<std::size_t>(len));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

namespace {

// Every chart is of a birth: a record without a real date and time (a file of zeros) is none.
std::optional<std::string> birth_fault(const Record& r) {
    const int y = i32(r, VELDA_LYS_ANNEE), m = i32(r, VELDA_LYS_MOIS), d = i32(r, VELDA_LYS_JOUR);
    const int h = i32(r, VELDA_LYS_HEURE), mi = i32(r, VELDA_LYS_MINUTE);
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month's range is tested before kDays is indexed, so m - 1 stays within 0 to 11. February
    // 29 passes in 2000 but not in 1900.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > (m == 2 && leap ? 29 : kDays[m - 1]))
        return "the birth date is " + std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + " (no such day)";
    if (h < 0 || h > 23 || mi < 0 || mi > 59)
        return "the birth time is " + std::to_string(h) + ":" + std::to_string(mi) + " (00:00 to 23:59)";
    return std::nullopt;
}

}  // namespace

// Returns the first fault in a fixed order, or nothing when the record passes; later faults are
// not reported.
std::optional<std::string> layout_fault(const Record& r) {
    struct Text {
        int offset;
        const char* what;
    };
    const Text texts[] = {{VELDA_LYS_NOM, "the name"}, {VELDA_LYS_PRENOM, "the first name"}, {VELDA_LYS_HSYST, "the system"}};
    for (const Text& t : texts)
        if (u8(r, t.offset) > 14) return std::string(t.what) + " has a length of " + std::to_string(u8(r, t.offset)) + " (at most 14)";
    if (const int sex = i32(r, VELDA_LYS_SEXE); sex != 0 && sex != 1) return "the sex is " + std::to_string(sex) + " (0 or 1)";
    if (auto why = birth_fault(r)) return why;
    // 0 is accepted here as well as the houses 1 to 12.
    for (const int at : {VELDA_LYS_MAISON_VIE, VELDA_LYS_MAISON_CORPS})
        if (u8(r, at) > 12) return "the life or body house is " + std::to_string(u8(r, at)) + " (0 to 12)";
    for (int h = 1; h <= 12; ++h) {
        const int base = VELDA_LYS_HOUSE(h);
        const std::string house = "house " + std::to_string(h);
        if (u8(r, base + VELDA_HS_ANIMAL) > 14) return house + ": the animal's length is over 14";
        const int number = i32(r, base + VELDA_HS_NUMBER), count = i32(r, base + VELDA_HS_STAR_COUNT);
        if (number < 0 || number > 12) return house + ": number " + std::to_string(number) + " (0 to 12)";
        // Must precede the loop over the star list, whose reads it keeps within the slot's
        // capacity.
        if (count < 0 || count > VELDA_HS_STAR_CAPACITY)
            return house + ": " + std::to_string(count) + " stars (0 to " + std::to_string(VELDA_HS_STAR_CAPACITY) + ")";
        // Only the first count codes are checked; what lies after them in the list is ignored. A
        // code of 0 within the count is a fault.
        for (int i = 0; i < count; ++i)
            if (const int code = u8(r, base + VELDA_HS_STAR_LIST + i); code < 1 || code > VELDA_STAR_COUNT)
                return house + ": star code " + std::to_string(code) + " (1 to " + std::to_string(VELDA_STAR_COUNT) + ")";
    }
    return std::nullopt;
}

// Flattens INI-like text into "section/key" entries: "[A]" followed by "x = 1=2" gives "A/x" with
// the value "1=2", since the first '=' divides the line.
Report parse_report(const std::string& text) {
    Report out;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        line = trim(line);
        // The size test keeps front and back off an empty line. "[]" leaves the section empty, and
        // the lines after it are skipped until the next named one.
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (section.empty() || eq == std::string::npos) continue;
        const std::string key = section + "/" + trim(line.substr(0, eq));
        // The first value of a repeated key is kept, even when its section is opened again later.
        if (!out.count(key)) out[key] = trim(line.substr(eq + 1));
    }
    return out;
}

// Writes west as 'W' whether it was stored as 'O' or 'W', and pads the minutes: 2, 'O', 5 gives
// "2W05".
std::string format_angle(const Angle& a) {
    const char letter = a.letter == 'O' ? 'W' : a.letter;
    return std::to_string(a.degrees) + letter + (a.minutes < 10 ? "0" : "") + std::to_string(a.minutes);
}

// The sign is taken off first, since division and remainder of a negative number would both be
// negative: -210 gives "UTC-03:30". Callers cut off the prefix with substr(3), so it must stay
// three characters long.
std::string format_utc_offset(int minutes_east) {
    char buf[16];
    const int a = minutes_east < 0 ? -minutes_east : minutes_east;
    std::snprintf(buf, sizeof buf, "UTC%c%02d:%02d", minutes_east < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

// Only a stored 1 means from midnight; any other value reads as the rule from 23:00.
RatRuleNote rat_rule_note(const Record& r) { return RatRuleNote{i32(r, VELDA_LYS_HEURE_DU_RAT) == 1}; }

}  // namespace velda::chart
