// The chart file decoded field by field with the names of the public layout, plus the names a
// person reads; and the lunar table of a year word by word.
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "calendar/extended.h"
#include "chart_json.h"
#include "names.h"

namespace veldachart {

namespace {

using json = nlohmann::ordered_json;

std::string hex(const Record& r, int off, int width) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < width; ++i) {
        const std::uint8_t b = r[static_cast<std::size_t>(off + i)];
        s += d[b >> 4];
        s += d[b & 15];
    }
    return s;
}

template <std::size_t N>
json decode(const Record& r, const velda_field (&fields)[N], int base);

// A 10-byte x87 real (significand, then sign and exponent, little-endian) read by hand, so that
// every platform decodes it alike whatever its long double.
double extended_value(const Record& r, int off) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = significand << 8 | r[static_cast<std::size_t>(off + i)];
    const unsigned top = r[static_cast<std::size_t>(off + 8)] | r[static_cast<std::size_t>(off + 9)] << 8;
    const bool negative = (top & 0x8000u) != 0;
    const auto exponent = static_cast<std::uint16_t>(top & 0x7FFFu);
    if (exponent == 0x7FFF) {
        if ((significand << 1) != 0) return std::numeric_limits<double>::quiet_NaN();
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return velda::Extended::from_bits(negative, exponent, significand).to_double();
}

json decode_field(const Record& r, const velda_field& f, int base) {
    const int off = base + f.offset;
    switch (f.kind) {
        case VELDA_FIELD_I32: return i32(r, off);
        case VELDA_FIELD_U8: return u8(r, off);
        case VELDA_FIELD_CHR: return latin1_to_utf8(std::string(1, static_cast<char>(u8(r, off))));
        case VELDA_FIELD_STR: {
            const int len = std::min<int>(u8(r, off), f.width - 1);
            const std::string text(reinterpret_cast<const char*>(&r[static_cast<std::size_t>(off) + 1]), static_cast<std::size_t>(len));
            return json{{"length", u8(r, off)}, {"text", latin1_to_utf8(text)}, {"hex", hex(r, off, f.width)}};
        }
        case VELDA_FIELD_EXT: {
            return json{{"value", extended_value(r, off)}, {"hex", hex(r, off, 10)}};
        }
        case VELDA_FIELD_RAW: return hex(r, off, f.width);
        case VELDA_FIELD_DATE_BLOCK: return decode(r, velda_date_block_fields, off);
        case VELDA_FIELD_HOUSE_SLOTS: {
            json a = json::array();
            for (int h = 1; h <= 12; ++h) {
                json o = decode(r, velda_house_slot_fields, VELDA_LYS_HOUSE(h));
                o["house"] = h;
                a.push_back(o);
            }
            return a;
        }
        case VELDA_FIELD_FORECAST_ENTRIES: {
            json a = json::array();
            for (int h = 1; h <= 12; ++h) {
                json o = decode(r, velda_forecast_entry_fields, VELDA_LYS_FORECAST_ENTRY(h));
                o["house"] = h;
                a.push_back(o);
            }
            return a;
        }
        case VELDA_FIELD_STAR_ENTRIES: {
            json a = json::array();
            for (int k = 1; k <= VELDA_STAR_COUNT; ++k) {
                json o = decode(r, velda_star_entry_fields, VELDA_LYS_STAR(k));
                o["code"] = k;
                a.push_back(o);
            }
            return a;
        }
    }
    return nullptr;
}

template <std::size_t N>
json decode(const Record& r, const velda_field (&fields)[N], int base) {
    json o = json::object();
    for (const velda_field& f : fields) o[f.name] = decode_field(r, f, base);
    return o;
}

json star_json(const PlacedStar& s) {
    json o{{"code", s.code}, {"state", s.state}};
    if (const StarName* n = star_name(s.code)) {
        o["pinyin"] = pinyin_marks(n->pinyin);
        o["hanzi"] = n->hanzi;
    }
    return o;
}

}  // namespace

json names_json(const Record& r, const ForecastOutcome* f) {
    const int lang = u8(r, VELDA_LYS_HOUSE(4) + 1) == 'C' && u8(r, VELDA_LYS_HOUSE(4) + 2) == 'H' ? 33 : 1;
    json houses = json::array();
    for (int h = 1; h <= 12; ++h) {
        const int number = i32(r, VELDA_LYS_HOUSE(h) + VELDA_HS_NUMBER);
        json o{{"house", h},
               {"animal", latin1_to_utf8(str_field(r, VELDA_LYS_HOUSE(h) + VELDA_HS_ANIMAL, 15))},
               {"branch", branch_hanzi(h)},
               {"number", number},
               {"name", house_name(number, lang)},
               {"name_hanzi", house_hanzi(number)},
               {"first_age", i32(r, VELDA_LYS_HOUSE(h) + VELDA_HS_FIRST_AGE)}};
        json stars = json::array();
        for (const auto& s : house_stars(r, h)) stars.push_back(star_json(s));
        o["stars"] = stars;
        if (f) {
            const ReportHouse rh = report_house(f->report, h);
            json good = json::array(), bad = json::array(), moving = json::array();
            for (const auto& s : rh.good) good.push_back(star_json(s));
            for (const auto& s : rh.bad) bad.push_back(star_json(s));
            for (int c = 110; c <= 118; ++c)
                if (u8(r, VELDA_LYS_STAR(c) + VELDA_SE_HOUSE) == h)
                    moving.push_back(star_json({c, u8(r, VELDA_LYS_STAR(c) + VELDA_SE_ETAT)}));
            o["forecast"] = {{"good", good}, {"bad", bad}, {"moving", moving}};
        }
        houses.push_back(o);
    }
    const int nb = VELDA_LYS_NATAL_BLOCK;
    const int stem = u8(r, nb + VELDA_DB_STEM), branch = u8(r, nb + VELDA_DB_BRANCH);
    json out = {{"houses", houses},
                    {"life_house", u8(r, VELDA_LYS_MAISON_VIE)},
                    {"body_house", u8(r, VELDA_LYS_MAISON_CORPS)},
                    {"year", std::string(stem_pinyin(stem)) + "-" + branch_pinyin(branch)},
                    {"year_hanzi", std::string(stem_hanzi(stem)) + branch_hanzi(branch)},
                    {"chinese_hour", branch_hanzi(u8(r, VELDA_LYS_CHINESE_HOUR))},
                    {"bureau_element", element_name(u8(r, nb + VELDA_DB_ELEMENT_BUREAU), lang)}};
    return out;
}

json chart_json(const Record& r, const ForecastOutcome* f) {
    json out;
    out["record"] = decode(r, velda_chart_fields, 0);
    out["names"] = names_json(r, f);
    if (f) {
        const ForecastHouses fh = forecast_houses(r);
        json report = json::object();
        for (const auto& [k, v] : f->report) report[k] = latin1_to_utf8(v);
        out["forecast"] = {{"year_house", fh.year}, {"month_house", fh.month}, {"day_house", fh.day},
                           {"hour_house", fh.hour}, {"report", report}};
    }
    return out;
}

std::string render_json(const Record& r, const ForecastOutcome* f, bool pretty) {
    const json out = chart_json(r, f);
    return pretty ? out.dump(2) + "\n" : out.dump();
}

namespace {

// What word n of a year's lunar table holds.
std::string word_meaning(int n) {
    static const char* head[6] = {"table year: civil year in which month 1 begins",
                                  "position in the cycle of twelve (branch), 1..12",
                                  "position in the cycle of ten (stem), 1..10",
                                  "element of the year, 1 Fire 2 Wood 3 Earth 4 Water 5 Metal",
                                  "position in the cycle of thirty, 1..30",
                                  "polarity, 1 yin 2 yang"};
    if (n < 6) return head[n];
    static const char* part[4] = {"start day", "end day", "start month", "end month"};
    struct Span {
        int first, month;
    };
    static constexpr Span kSpans[] = {{6, 1}, {11, 2}, {16, 3}, {21, 4}, {26, 5}, {31, 6}, {35, 7},
                                      {47, 8}, {51, 9}, {55, 10}, {59, 11}, {63, 12}};
    for (const Span& s : kSpans)
        if (n >= s.first && n < s.first + 4) return "month " + std::to_string(s.month) + ": " + part[n - s.first];
    if (n == 10 || n == 15 || n == 20 || n == 25 || n == 30)
        return "month " + std::to_string((n - 5) / 5) + ": extra byte (carried, never read)";
    if (n >= 39 && n <= 46)
        return n == 46 ? "leap month: extra byte (carried, never read)"
                       : "month " + std::to_string(n - 33) + ": extra byte (carried, never read)";
    static const char* leap[4] = {"leap month: start day", "leap month: end month", "leap month: start month",
                                  "leap month: end day"};
    if (n >= 67 && n <= 70) return leap[n - 67];
    if (n == 71) return "number of the month the leap month repeats";
    if (n == 72) return "2 when the year has a leap month";
    return "";
}

}  // namespace

std::string render_table(int year, bool as_json) {
    auto t = velda::tools::lunar_table_for(lunar_months(), year);
    if (!t)
        throw Failure{kExitOutOfData, "table: the calendar data hold no complete lunar year " + std::to_string(year) +
                                          " (1599 to 2100)"};
    if (as_json) {
        json a = json::array();
        for (int n = 0; n < VELDA_LUNAR_TABLE_WORDS; ++n)
            a.push_back({{"word", n}, {"value", (*t)[static_cast<std::size_t>(n)]}, {"meaning", word_meaning(n)}});
        return json{{"year", year}, {"words", a}}.dump(2) + "\n";
    }
    std::string out = "Lunar table of lunar year " + std::to_string(year) + " (73 signed 16-bit words):\n";
    for (int n = 0; n < VELDA_LUNAR_TABLE_WORDS; ++n) {
        char line[160];
        std::snprintf(line, sizeof line, "  W%-2d %6d  %s\n", n, (*t)[static_cast<std::size_t>(n)], word_meaning(n).c_str());
        out += line;
    }
    return out;
}

}  // namespace veldachart
