// The record view: the chart record field by field with the names of the public layout, the
// names a person reads beside them, and a forecast's report, through the one JSON writer.
#include <cmath>
#include <iterator>
#include <string>

#include "document.h"
#include "json_writer.h"
#include "cp1252.h"
#include "names.h"

namespace velda::chart {

namespace {

// Two lowercase digits for each byte, in stored order: 3F gives "3f". The length passed to
// raw_string must equal what the loop writes, 2 * width characters.
void hex(JsonWriter& w, const Record& r, int off, int width) {
    static const char* d = "0123456789abcdef";
    w.raw_string([&](char* to) {
        for (int i = 0; i < width; ++i) {
            const std::uint8_t b = r[static_cast<std::size_t>(off + i)];
            *to++ = d[b >> 4];
            *to++ = d[b & 15];
        }
    }, 2 * static_cast<std::size_t>(width));
}

// The 80-bit extended value of a 10-byte field (sign, 15-bit exponent, 64-bit significand with
// its integer bit), decoded by hand: the platform's long double need not be that format.
double extended(const Record& r, int off) {
    std::uint64_t significand = 0;
    // The bytes are stored lowest first, so the loop goes from the highest down. The sign and
    // exponent follow in bytes 8 and 9.
    for (int i = 7; i >= 0; --i) significand = significand << 8 | r[static_cast<std::size_t>(off + i)];
    const int top = r[static_cast<std::size_t>(off + 9)] << 8 | r[static_cast<std::size_t>(off + 8)];
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & 0x7FFF;
    double v = 0;
    // The shift drops the integer bit: an empty fraction is infinity, anything else NaN. Otherwise
    // the value is significand * 2^(exponent - 16383 - 63), so 1.0, with significand 2^63 and
    // exponent 16383, gives 2^63 * 2^-63 = 1. An exponent of 0 scales like 1, the rule for
    // denormals.
    if (exponent == 0x7FFF) v = (significand << 1) == 0 ? HUGE_VAL : NAN;
    else v = std::ldexp(static_cast<double>(significand), (exponent == 0 ? 1 : exponent) - 16383 - 63);
    return negative ? -v : v;
}

// Declared ahead because the writers call each other: fields calls field, and field calls fields
// and entries for nested blocks.
template <std::size_t N>
void fields(JsonWriter& w, const Record& r, const velda_field (&table)[N], int base);
void field(JsonWriter& w, const Record& r, const velda_field& f, int base);

// A table of `count` entries, each an object of the table's fields and its number.
void entries(JsonWriter& w, const Record& r, const velda_field* table, std::size_t n, int count, const char* index,
             int (*at)(int)) {
    w.open('[');
    // Entries are numbered from 1, and at turns the number into the entry's start in the record,
    // which becomes the base of its fields.
    for (int k = 1; k <= count; ++k) {
        w.open('{');
        for (std::size_t i = 0; i < n; ++i) {
            w.name(table[i].name);
            field(w, r, table[i], at(k));
        }
        // The number is not stored in the table's fields; it is added last, under the name the
        // caller chose.
        w.name(index).value(k).close('}');
    }
    w.close(']');
}

// Ordinary functions, so that entries can take the position rule of each table as a pointer.
int house_at(int h) { return VELDA_LYS_HOUSE(h); }
int entry_at(int h) { return VELDA_LYS_FORECAST_ENTRY(h); }
int star_at(int k) { return VELDA_LYS_STAR(k); }

// Writes exactly one JSON value, for which the caller has already written the name. Offsets in a
// table are relative to base: 0 for the whole record, the block's or entry's start when nested.
void field(JsonWriter& w, const Record& r, const velda_field& f, int base) {
    const int off = base + f.offset;
    switch (f.kind) {
        case VELDA_FIELD_I32: w.value(i32(r, off)); return;
        case VELDA_FIELD_U8: w.value(static_cast<int>(u8(r, off))); return;
        case VELDA_FIELD_CHR: w.value(cp1252_to_utf8(std::string(1, static_cast<char>(u8(r, off))))); return;
        case VELDA_FIELD_STR: {
            // The text is limited to the field's width while "length" shows the stored byte as it
            // is, so a length that is too large stays visible. "hex" covers the whole field, with
            // the length byte and whatever follows the text.
            const int len = std::min<int>(u8(r, off), f.width - 1);
            const std::string text(reinterpret_cast<const char*>(&r[static_cast<std::size_t>(off) + 1]), static_cast<std::size_t>(len));
            w.open('{').field("length", static_cast<int>(u8(r, off))).field("text", cp1252_to_utf8(text)).key("hex");
            hex(w, r, off, f.width);
            w.close('}');
            return;
        }
        case VELDA_FIELD_EXT:
            // The bytes go beside the value because a double holds 53 significant bits and the
            // field 64, so the number alone can lose the last ones.
            w.open('{').key("value").number(extended(r, off)).key("hex");
            hex(w, r, off, 10);
            w.close('}');
            return;
        case VELDA_FIELD_RAW: hex(w, r, off, f.width); return;
        // The block's own offset becomes the base of its fields.
        case VELDA_FIELD_DATE_BLOCK: fields(w, r, velda_date_block_fields, off); return;
        case VELDA_FIELD_HOUSE_SLOTS:
            entries(w, r, velda_house_slot_fields, std::size(velda_house_slot_fields), 12, "house", house_at);
            return;
        case VELDA_FIELD_FORECAST_ENTRIES:
            entries(w, r, velda_forecast_entry_fields, std::size(velda_forecast_entry_fields), 12, "house", entry_at);
            return;
        case VELDA_FIELD_STAR_ENTRIES:
            entries(w, r, velda_star_entry_fields, std::size(velda_star_entry_fields), VELDA_STAR_COUNT, "code", star_at);
            return;
    }
    // Reached for a kind without a case above; the name is already written, and null keeps the
    // JSON well formed.
    w.null();
}

template <std::size_t N>
void fields(JsonWriter& w, const Record& r, const velda_field (&table)[N], int base) {
    w.open('{');
    for (const velda_field& f : table) {
        w.name(f.name);
        field(w, r, f, base);
    }
    w.close('}');
}

// A code without an entry in the star names gives an object of code and state alone.
void star(JsonWriter& w, const PlacedStar& s) {
    w.open('{').field("code", s.code).field("state", s.state);
    if (const StarName* n = star_name(s.code)) w.field("pinyin", pinyin_marks(n->pinyin)).field("hanzi", n->hanzi);
    w.close('}');
}

void stars(JsonWriter& w, const std::vector<PlacedStar>& list) {
    w.open('[');
    for (const PlacedStar& s : list) star(w, s);
    w.close(']');
}

// Two numbers are at work: h is the slot in the record and fixes the branch, while number, read
// from that slot, counts from the life house and picks the house's name.
void house_names(JsonWriter& w, const Record& r, int h, int lang, const Report* report) {
    const int number = i32(r, VELDA_LYS_HOUSE(h) + VELDA_HS_NUMBER);
    w.open('{').field("house", h).field("animal", cp1252_to_utf8(str_field(r, VELDA_LYS_HOUSE(h) + VELDA_HS_ANIMAL, 15)));
    w.field("branch", branch_hanzi(h)).field("number", number).field("name", house_name(number, lang));
    w.field("name_hanzi", house_hanzi(number)).field("first_age", i32(r, VELDA_LYS_HOUSE(h) + VELDA_HS_FIRST_AGE));
    w.key("stars");
    stars(w, house_stars(r, h));
    // The forecast part appears only with a report. Its good and bad stars come from the report's
    // text, the moving ones from the record itself.
    if (report) {
        const ReportHouse rh = report_house(*report, h);
        std::vector<PlacedStar> moving;
        // Goes through the star entries and keeps those whose stored house is h, so a star listed
        // under another house, or under 0, is left out here.
        for (int c = 110; c <= 118; ++c)
            if (u8(r, VELDA_LYS_STAR(c) + VELDA_SE_HOUSE) == h) moving.push_back({c, u8(r, VELDA_LYS_STAR(c) + VELDA_SE_ETAT)});
        w.key("forecast").open('{').key("good");
        stars(w, rh.good);
        w.key("bad");
        stars(w, rh.bad);
        w.key("moving");
        stars(w, moving);
        w.close('}');
    }
    w.close('}');
}

// French when the fourth house holds the Cat (CHAT) where an English chart has the Rabbit.
int language_of(const Record& r) {
    // The slot starts with the animal's length byte, so + 1 and + 2 are its first two letters;
    // "CH" decides, and anything else gives English.
    return u8(r, VELDA_LYS_HOUSE(4) + 1) == 'C' && u8(r, VELDA_LYS_HOUSE(4) + 2) == 'H' ? 33 : 1;
}

// The language is read from the record and not passed in, and record_json takes it from the same
// place for the notes, so both come out in one language.
void names(JsonWriter& w, const Record& r, const Report* report) {
    const int lang = language_of(r);
    w.open('{').key("houses").open('[');
    for (int h = 1; h <= 12; ++h) house_names(w, r, h, lang, report);
    w.close(']');
    const int nb = VELDA_LYS_NATAL_BLOCK;
    const int stem = u8(r, nb + VELDA_DB_STEM), branch = u8(r, nb + VELDA_DB_BRANCH);
    w.field("life_house", static_cast<int>(u8(r, VELDA_LYS_MAISON_VIE)));
    w.field("body_house", static_cast<int>(u8(r, VELDA_LYS_MAISON_CORPS)));
    // stem_pinyin returns a C string, so one side must become a std::string before + can join
    // them.
    w.field("year", std::string(stem_pinyin(stem)) + "-" + branch_pinyin(branch));
    w.field("year_hanzi", std::string(stem_hanzi(stem)) + branch_hanzi(branch));
    w.field("chinese_hour", branch_hanzi(u8(r, VELDA_LYS_CHINESE_HOUR)));
    w.field("bureau_element", element_name(u8(r, nb + VELDA_DB_ELEMENT_BUREAU), lang));
    w.close('}');
}

}  // namespace

// Writes one object through the writer into out. "record" and "names" are present in each;
// "forecast" appears only with a report and "notes" only when a list is given, so an empty list
// gives [] and a null pointer no key.
void record_json(std::string& out, const Record& r, const Report* report, const Notes* notes,
                 bool pretty) {
    JsonWriter w(out, pretty);
    w.open('{').key("record");
    fields(w, r, velda_chart_fields, 0);
    w.key("names");
    names(w, r, report);
    if (report) {
        const ForecastHouses fh = forecast_houses(r);
        w.key("forecast").open('{').field("year_house", fh.year).field("month_house", fh.month);
        w.field("day_house", fh.day).field("hour_house", fh.hour).key("report").open('{');
        // Values are converted from the Windows code page to UTF-8; the keys are written as
        // parse_report built them, in the form "section/key".
        for (const auto& [k, v] : *report) w.name(k).value(cp1252_to_utf8(v));
        w.close('}').close('}');
    }
    if (notes) {
        w.key("notes").open('[');
        for (const Note& n : *notes) w.value(note_text(n, language_of(r)));
        w.close(']');
    }
    w.close('}');
    // Only the pretty form ends with a newline; the compact one stops at the closing brace.
    if (pretty) out += '\n';
}

}  // namespace velda::chart
