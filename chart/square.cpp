// The traditional square of twelve houses around a centre, in box characters or ASCII, laid
// out for the terminal's width.
#include <cstdio>
#include <sstream>

#include "document.h"
#include "names.h"

namespace velda::chart {

// Counts terminal columns by decoding the UTF-8 itself, so that padding and wrapping go by what is
// seen and not by bytes. Characters in the CJK and fullwidth ranges tested below take two columns,
// the others one: "é" is two bytes and one column, "禄" three bytes and two columns. pad, flow and
// wrap all measure with it, so a change here moves the borders of the square.
int display_width(const std::string& s) {
    int w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = c;
        int len = 1;
        // The lead byte gives the length, tested from the longest down because 0xF0 also passes
        // the tests for 0xE0 and 0xC0. The mask keeps the payload bits and the loop below adds six
        // from each following byte: E7 A6 84 starts as 7, becomes 0x1E6, then 0x7984, which lies
        // in the first wide range.
        if (c >= 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        // The second condition keeps a character cut short from being read past the end of the
        // string; i may then step beyond the size, which ends the outer loop.
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(len);
        w += (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) ? 2 : 1;
    }
    return w;
}

namespace {

// The letters Windows-1252 holds beyond Latin-1 (a name may hold them), or NULL.
const char* windows_letter(std::uint32_t cp) {
    // The code points are scattered, so they are matched one by one, where the Latin-1 table in
    // ascii_text can be indexed. A null result sends the character on to ascii_text's remaining
    // cases, which drop it unless it is a no-break space.
    static constexpr struct {
        std::uint32_t cp;
        const char* ascii;
    } kLetters[] = {{0x152, "OE"}, {0x153, "oe"}, {0x160, "S"}, {0x161, "s"}, {0x178, "Y"},
                    {0x17D, "Z"},  {0x17E, "z"},  {0x192, "f"}};
    for (const auto& l : kLetters)
        if (l.cp == cp) return l.ascii;
    return nullptr;
}

}  // namespace

// Rewrites UTF-8 as ASCII in one pass: ASCII bytes are copied, accented letters are replaced
// through the tables, a no-break space becomes a space, and the rest, hanzi above all, goes
// together with the space it would leave behind. A letter can grow ("œ" becomes "oe"), so text has
// to be measured after this call and not before.
std::string ascii_text(const std::string& s) {
    // Latin-1 letters by code point from U+00C0, then a few signs; anything else is dropped.
    static const char* const kLetters[64] = {
        "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // C0
        "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",  // D0
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // E0
        "d", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "th", "y"};  // F0
    std::string out;
    bool dropped = false;  // a character was just dropped: its space goes with it
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            // After a drop, a space already written is taken back when a space or closing
            // punctuation follows: "Life 命宫: " gives "Life:", and "Transformations 化 after" keeps
            // a single space between its words.
            if (dropped && !out.empty() && out.back() == ' ' && (c == ' ' || c == ',' || c == ':' || c == ')')) out.pop_back();
            // A drop at the very start leaves nothing to join, so the space after it is skipped
            // too: "身 body" gives "body".
            if (!(dropped && out.empty() && c == ' ')) out += s[i];
            ++i;
            dropped = false;
            continue;
        }
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        std::uint32_t cp = len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        for (std::size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        i += len;
        // The table starts at U+00C0: "é" is U+00E9, index 41, the tenth entry of the third row,
        // "e". This range test keeps the index within the 64 entries.
        if (cp >= 0xC0 && cp <= 0xFF) {
            out += kLetters[cp - 0xC0];
            dropped = false;
        } else if (const char* letter = windows_letter(cp)) {
            out += letter;
            dropped = false;
        } else if (cp == 0xA0) {
            out += ' ';
            dropped = false;
        } else {
            dropped = true;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

namespace {

// Text already as wide as `width` or wider comes back whole, so callers must wrap before they pad,
// or the border to its right is pushed out.
std::string pad(const std::string& s, int width) {
    const int w = display_width(s);
    return w >= width ? s : s + std::string(static_cast<std::size_t>(width - w), ' ');
}

// Items laid into lines of `width` columns, two spaces apart; `lead` starts the first line and
// indents the others. An item too wide for a line of its own after the lead is broken at a
// space and goes on two columns further in, so that its rest does not read as another item, and
// the next item takes a line of its own; a piece with no space to break it at is set without the
// indent, so that no line leaves its box.
void flow(std::vector<std::string>& lines, const std::vector<std::string>& items, int width, const std::string& lead = "") {
    // Measured in columns, since the lead "· " is three bytes but two columns; the blank indent
    // built from it then lines up under the first item.
    const int indent = display_width(lead);
    const std::string blank(static_cast<std::size_t>(indent), ' ');
    const std::string further = blank + "  ";
    // Trace with width 12, lead "+ " and items "aa" and "bbbb cccc dddd": the second does not fit
    // after "+ aa" (4 + 2 + 14), so that line is closed. Its head "bbbb cccc" goes behind two
    // spaces, 11 columns, and "dddd" follows behind four. An item after it starts a new line,
    // because `broken` is set.
    std::string line = lead;
    bool broken = false;  // the line holds the rest of a broken item
    for (const auto& it : items) {
        const int used = display_width(line);
        // used > indent tells whether the line holds anything beyond its lead; without it, a first
        // item too wide for the line would push out a bare lead before itself.
        if (used > indent && (broken || used + 2 + display_width(it) > width)) {
            lines.push_back(line);
            line = blank;
        }
        broken = false;
        if (display_width(line) > indent) line += "  ";
        std::string rest = it;
        while (display_width(line) + display_width(rest) > width) {
            std::size_t at = std::string::npos;
            // Walks the spaces from the left and keeps the last one whose head still fits. A space
            // at position 0 ends the search, as a break there would leave an empty head.
            for (std::size_t p = rest.find(' '); p != std::string::npos && p > 0; p = rest.find(' ', p + 1)) {
                if (display_width(line) + display_width(rest.substr(0, p)) > width) break;
                at = p;
            }
            // Without a usable space `rest` cannot get shorter, and the loop would not end.
            if (at == std::string::npos) break;
            lines.push_back(line + rest.substr(0, at));
            line = further;
            rest = rest.substr(at + 1);
            broken = true;
        }
        if ((line == blank || line == further) && display_width(line) + display_width(rest) > width) line.clear();
        line += rest;
    }
    // With no items the lead alone is still written as a line, so a caller that wants nothing for
    // an empty group has to test for it first, as house_lines does for its forecast groups.
    if (display_width(line) > indent || items.empty()) lines.push_back(line);
}

// A sentence wrapped at word boundaries; a word longer than the line is cut.
void wrap(std::vector<std::string>& lines, const std::string& text, int width) {
    // Runs of whitespace in the text collapse to one space. The first line starts at the edge and
    // the later ones behind two spaces, so a line equal to those two spaces counts as empty in the
    // tests below.
    std::string line, word;
    std::istringstream in(text);
    bool any = false;
    while (in >> word) {
        // The limit is width - 2 because the word may land behind the two-space indent. With width
        // 55, a word of 60 columns is cut after at most 53 and the rest goes round again.
        while (display_width(word) > width - 2) {
            // Cut at a byte that starts a character.
            std::size_t cut = 0;
            // Steps over continuation bytes to the start of the next character and keeps the last
            // cut that fits; a two-column hanzi that would overstep the limit is left for the next
            // line.
            while (cut < word.size()) {
                std::size_t next = cut + 1;
                while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
                if (display_width(word.substr(0, next)) > width - 2) break;
                cut = next;
            }
            if (!line.empty() && line != "  ") lines.push_back(line);
            lines.push_back((line.empty() ? "" : "  ") + word.substr(0, cut));
            line = "  ";
            word = word.substr(cut);
        }
        if (!line.empty() && line != "  " && display_width(line) + 1 + display_width(word) > width) {
            lines.push_back(line);
            line = "  ";
        }
        if (!line.empty() && line != "  ") line += " ";
        line += word;
        any = true;
    }
    // `any` stays false for text without words, and its empty line is kept: forecast_lines relies
    // on this for the blank line above its heading.
    if ((!line.empty() && line != "  ") || !any) lines.push_back(line);
}

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// Chosen once in document_square and handed down, so that the houses share one notation and one
// width. `full` adds the hanzi after the pinyin, which take more columns than the narrow square
// has to spare.
struct Layout {
    bool ascii, full;
    int cell;  // columns inside the borders of a house
};

// A star with its series' mark where another series shares its name, its state value, and the
// transformations it takes.
std::string star_text(const DocStar& s, const Layout& k) {
    std::string t;
    // `ascii` is tested first and wins over `full`, so an ASCII square of full width still carries
    // no hanzi. The series mark stands in parentheses here and after a dot in the other two forms.
    if (k.ascii) t = s.ascii + (s.series_mark.empty() ? "" : "(" + s.series_mark_ascii + ")");
    else if (k.full) t = s.pinyin + " " + s.hanzi + (s.series_mark.empty() ? "" : "·" + s.series_mark);
    else t = s.pinyin + (s.series_mark.empty() ? "" : "·" + s.series_mark);
    if (!empty_house_marker(s)) t += " " + std::to_string(s.state);
    // Each transformation with its own state value: "禄1"; "Hua4lu4" as "[Lu4]1", as the hanzi
    // drop the 化.
    for (const DocTransformation& x : s.transformed_by) {
        const StarName* n = star_name(x.code);
        std::string p = n ? n->pinyin : "";
        // rfind from position 0 is a prefix test, and size() > 4 guards p[4]. The arithmetic
        // expects a lower-case ASCII letter there.
        if (p.rfind("Hua4", 0) == 0 && p.size() > 4) p = std::string(1, static_cast<char>(p[4] - 'a' + 'A')) + p.substr(5);
        t += (k.ascii ? " [" + p + "]" : " " + transformation_hanzi(x.code)) + std::to_string(x.state);
    }
    return t;
}

// Builds a house from the top: animal and name, marks and ages, then the stars. Without a forecast
// the stars form one run; with one, the forecast's marks come first and the stars are sorted into
// groups behind leads. document_square prints each string as one row of the cell.
std::vector<std::string> house_lines(const ChartDocument& d, const DocHouse& h, const Layout& k) {
    const bool fr = d.lang == 33;
    // Two columns go to the spaces that document_square sets on either side of the text.
    const int width = k.cell - 2;
    std::vector<std::string> lines;
    const std::string animal = h.animal + " " + (k.ascii ? std::string(stem_pinyin(h.stem)) + "-" + branch_pinyin(h.house)
                                                         : std::string(stem_hanzi(h.stem)) + branch_hanzi(h.house));
    // Converted here and not left to document_square's later pass, since folding can widen a
    // letter and the widths below must be those of the final text.
    const std::string name = k.ascii ? ascii_text(h.name) : h.name + " " + h.name_hanzi;
    // The full square aligns the house names after the animals where the name leaves room.
    const std::string header = pad(animal + " ", 12) + name;
    // "Rat 甲子" is 8 columns, 9 with its space, and is padded to 12, so the name starts in the
    // thirteenth column. A longer animal keeps the one space added to it. A header that does not
    // fit goes through flow, which may set the two parts on separate lines.
    if (k.full && display_width(header) <= width) lines.push_back(header);
    else flow(lines, {animal, name}, width);
    std::vector<std::string> marks;
    if (h.life) marks.push_back(fr ? "[VIE]" : "[LIFE]");
    if (h.body) marks.push_back(k.ascii ? (fr ? "[CORPS]" : "[BODY]") : (fr ? "[CORPS 身]" : "[BODY 身]"));
    marks.push_back((fr ? (k.ascii ? "ages " : "âges ") : "ages ") + std::to_string(h.first_age) + "-" + std::to_string(h.last_age));
    flow(lines, marks, width);
    if (!d.forecast) {
        std::vector<std::string> items;
        for (const DocStar* s : view_stars(h)) items.push_back(star_text(*s, k));
        flow(lines, items, width);
        return lines;
    }
    if (!h.forecast_marks.empty()) {
        std::vector<std::string> at;
        // The year's house is counted from the start house: the 小限, not the house of the year's branch.
        const std::string year = std::string(k.ascii ? "xiaoxian " : "小限 ") + (fr ? (k.ascii ? "annee" : "année") : "year");
        // English prints the mark as it is stored; in French a mark other than year, month or day
        // is written as "heure".
        for (const auto& m : h.forecast_marks)
            at.push_back(m == "year" ? year : !fr ? m : m == "month" ? "mois" : m == "day" ? "jour" : "heure");
        flow(lines, at, width, ">> ");
    }
    // The same stars as the natal square and the picture, grouped by the report's rating.
    std::vector<std::string> moving, good, bad, neither;
    for (const auto& s : h.moving) moving.push_back(k.ascii ? s.ascii : k.full ? s.pinyin + " " + s.hanzi : s.pinyin);
    // Ratings 1 and 2 pick the good and the bad group; another value falls to `neither`, so no
    // star from view_stars is lost.
    for (const DocStar* s : view_stars(h)) (s->rating == 1 ? good : s->rating == 2 ? bad : neither).push_back(star_text(*s, k));
    // The tests for empty groups matter, because flow would write a bare "~ " for an empty list.
    if (!moving.empty()) flow(lines, moving, width, "~ ");
    if (!good.empty()) flow(lines, good, width, "+ ");
    if (!bad.empty()) flow(lines, bad, width, "- ");
    if (!neither.empty()) flow(lines, neither, width, k.ascii ? ". " : "· ");
    return lines;
}

// The month shown is true_month(), while counted_line prints the `month` field of a leap month, so
// the two lines may name different numbers.
std::string lunar_text(const DocLunar& l, bool fr, bool ascii) {
    if (!l.found) return fr ? "date lunaire non trouvée" : "no lunar date found";
    std::string s = (l.leap ? (fr ? "lune intercalaire " : "lunar leap month ") : (fr ? "lune " : "lunar month ")) +
                    std::to_string(l.true_month()) + (fr ? ", jour " : ", day ") + std::to_string(l.day);
    if (!ascii) s += " " + lunar_date_hanzi(l.true_month(), l.leap, l.day);
    return s;
}

// A leap month's date as the chart counts it, on a line of its own.
void counted_line(std::vector<std::string>& c, const DocLunar& l, bool fr, const char* lead) {
    if (l.found && l.leap)
        c.push_back(lead + std::string(fr ? "Le thème la compte comme lune " : "The chart counts it as month ") + std::to_string(l.month));
}

std::string date_text(const DocDate& d) {
    char b[24];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year, d.month, d.day);
    return b;
}

// The chart's own date and solar time, when its date is not the civil one.
void chart_date_line(std::vector<std::string>& c, const std::optional<ChartTime>& t, const std::optional<DocClock>& solar,
                     const DocDate& civil, bool fr, const char* lead) {
    // Nothing is written when the chart time or the solar clock is absent, or when the chart's
    // date equals the civil one, even if the solar date differs.
    if (!t || !solar || t->chart == civil) return;
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", solar->hour, solar->minute);
    std::string s = lead + std::string(fr ? "Date du thème " : "Chart date ") + date_text(t->chart) +
                    (fr ? ", heure solaire " : ", solar time ") + clock;
    // The solar date is added where it differs from the chart's: chart date 2000-01-02 with solar
    // date 2000-01-01 and clock 23:10 reads "Chart date 2000-01-02, solar time 23:10 of
    // 2000-01-01".
    if (!(t->solar == t->chart)) s += (fr ? " du " : " of ") + date_text(t->solar);
    c.push_back(s + (fr ? " (pas la date civile)" : " (not the civil date)"));
}

// Code 0 is not looked up, and a code without a name gives null; both print "?", so the line that
// names two masters keeps both places.
std::string star_words(int code, bool ascii) {
    const StarName* n = code ? star_name(code) : nullptr;
    if (!n) return "?";
    return ascii ? n->pinyin : pinyin_marks(n->pinyin) + " " + n->hanzi;
}

void birth_lines(std::vector<std::string>& c, const ChartDocument& d, bool fr) {
    const auto& b = d.birth;
    c.push_back(d.person.name + " " + d.person.first_name + (d.person.sex == 1 ? (fr ? ", femme" : ", woman") : (fr ? ", homme" : ", man")));
    std::string born = (fr ? "Né(e) le " : "Born ") + std::to_string(b.year) + "-" + two(b.month) + "-" + two(b.day) + " " +
                       two(b.hour) + ":" + two(b.minute);
    // Tests whether an offset is present and not its value, so an offset of zero is printed too.
    if (b.offset_minutes_east) born += " " + format_utc_offset(*b.offset_minutes_east);
    if (!b.time_zone.empty()) born += " (" + b.time_zone + ")";
    c.push_back(born);
    if (b.universal && b.solar)
        c.push_back((fr ? "Universel " : "Universal ") + two(b.universal->hour) + ":" + two(b.universal->minute) +
                    (fr ? ", solaire " : ", solar ") + two(b.solar->hour) + ":" + two(b.solar->minute));
    chart_date_line(c, b.dates, b.solar, {b.year, b.month, b.day}, fr, "");
    // West is stored as the French "O"; the English square spells it as the notes and --lon do.
    const char lng_letter = b.longitude_letter == 'O' && !fr ? 'W' : b.longitude_letter;
    // Degrees, letter and minutes run together, the minutes in two digits: 2, 'E' and 5 give
    // "2E05".
    c.push_back((fr ? "Lieu " : "Place ") + std::to_string(b.longitude_degrees) + lng_letter + two(b.longitude_minutes) +
                " " + std::to_string(b.latitude_degrees) + b.latitude_letter + two(b.latitude_minutes) +
                (fr ? ", code de zone " : ", zone code ") + std::to_string(b.zone_code));
}

void lunar_lines(std::vector<std::string>& c, const ChartDocument& d, bool fr, bool ascii) {
    const auto& l = d.lunar;
    std::string year = (fr ? "Année " : "Year ") + std::string(stem_pinyin(l.year_stem)) + "-" + branch_pinyin(l.year_branch);
    if (!ascii) year += std::string(" ") + stem_hanzi(l.year_stem) + branch_hanzi(l.year_branch);
    c.push_back(year + ", " + animal_name(l.year_branch, d.lang) + ", " + element_name(d.year_element, d.lang));
    std::string lunar = lunar_text(l, fr, ascii);
    // Capitalises by ASCII arithmetic. This works because the results of lunar_text begin with a
    // plain lower-case letter in both languages; an accented first letter would take two bytes and
    // come out broken.
    lunar[0] = static_cast<char>(lunar[0] - 'a' + 'A');
    lunar += (fr ? ", heure " : ", hour of the ") + animal_name(l.hour, d.lang);
    if (!ascii) lunar += std::string(" ") + branch_hanzi(l.hour) + "时";
    c.push_back(lunar);
    counted_line(c, l, fr, "");
    c.push_back("Bureau " + std::to_string(d.bureau) + " " + element_name(d.bureau_element, d.lang));
    c.push_back((fr ? (ascii ? "Vie: " : "Vie 命宫: ") : (ascii ? "Life: " : "Life 命宫: ")) + animal_name(d.life_house, d.lang) +
                (fr ? (ascii ? ", corps: " : ", corps 身宫: ") : (ascii ? ", body: " : ", body 身宫: ")) +
                animal_name(d.body_house, d.lang));
    c.push_back((fr ? (ascii ? "Maitres: vie " : "Maîtres: 命主 ") : (ascii ? "Masters: life " : "Masters: 命主 ")) +
                star_words(d.life_master, ascii) + (fr ? (ascii ? ", corps " : ", 身主 ") : (ascii ? ", body " : ", 身主 ")) +
                star_words(d.body_master, ascii));
    c.push_back((fr ? "Méthode " : "Method ") + std::to_string(d.settings.method) +
                (d.settings.rat_hour == 0 ? (fr ? ", Rat à 0:00" : ", Rat from 0:00") : (fr ? ", Rat à 23:00" : ", Rat from 23:00")) +
                ", " + d.settings.system);
}

// The notation explained here is the one star_text writes, brackets and parentheses in ASCII, 化
// and a dot otherwise, so a change there needs one here.
void key_lines(std::vector<std::string>& c, bool fr, bool ascii) {
    c.push_back(fr ? "Âges: années révolues (l'âge nominal compte un de plus)"
                   : "Ages: completed years (a nominal age is one more)");
    c.push_back(fr ? "État après chaque étoile: 1 à 5 selon la maison, 0 sans état"
                   : "State after each star: 1 to 5 as the library rates it in its house, 0 unrated");
    c.push_back(fr ? (ascii ? "Transformations [Lu4] [Quan2] [Ke1] [Ji4] apres leur etoile; (Y) (D) (B): serie de l'annee, du docteur, de la branche"
                            : "Transformations 化 après leur étoile; ·岁 ·博 ·支: série de l'année, du docteur, de la branche")
                   : (ascii ? "Transformations [Lu4] [Quan2] [Ke1] [Ji4] after their star; (Y) (D) (B): year cycle, doctor cycle, branch series"
                            : "Transformations 化 after their star; ·岁 ·博 ·支: year cycle, doctor cycle, branch series"));
}

// Dereferences the forecast without a test, so the caller must have checked it, as centre_lines
// does. The signs explained at the end are the leads that house_lines passes to flow.
void forecast_lines(std::vector<std::string>& c, const ChartDocument& d, bool fr, bool ascii) {
    const auto& f = *d.forecast;
    c.push_back("");
    c.push_back((fr ? "Prévision " : "Forecast ") + std::to_string(f.year) + "-" + two(f.month) + "-" + two(f.day) + " " +
                two(f.hour) + ":" + two(f.minute));
    std::string fy = (fr ? "  année " : "  year ") + std::string(stem_pinyin(f.lunar.year_stem)) + "-" + branch_pinyin(f.lunar.year_branch);
    if (!ascii) fy += std::string(" ") + stem_hanzi(f.lunar.year_stem) + branch_hanzi(f.lunar.year_branch);
    c.push_back(fy + ", " + lunar_text(f.lunar, fr, ascii));
    counted_line(c, f.lunar, fr, "  ");
    chart_date_line(c, f.dates, f.solar, {f.year, f.month, f.day}, fr, "  ");
    const std::string xiaoxian = ascii ? "xiaoxian" : "小限";
    c.push_back(fr ? "  >> maisons de l'année " + xiaoxian + " (comptée depuis la maison de départ), du mois, du jour, de l'heure"
                   : "  >> " + xiaoxian + " year house (counted from the start house), month, day and hour houses");
    const char* other = ascii ? "." : "·";
    c.push_back(fr ? std::string("  ~ étoiles mobiles; + bonnes, - mauvaises, ") + other + " les autres"
                   : std::string("  ~ moving stars; + good, - bad, ") + other + " other stars");
}

}  // namespace

// The lines of the centre, shared with the picture.
std::vector<std::string> centre_lines(const ChartDocument& d, bool ascii) {
    const bool fr = d.lang == 33;
    std::vector<std::string> c;
    birth_lines(c, d, fr);
    lunar_lines(c, d, fr, ascii);
    key_lines(c, fr, ascii);
    if (d.forecast) forecast_lines(c, d, fr, ascii);
    for (const auto& n : d.notes) c.push_back(note_text(n, d.lang));
    // Folding happens here, before document_square wraps the lines, so that wrap measures the
    // final text.
    if (ascii)
        for (auto& line : c) line = ascii_text(line);
    return c;
}

// Works in two stages: the houses and the centre are first laid into lines, which fixes the height
// of the rows, then the rows are printed line by line across the whole width.
std::string document_square(const ChartDocument& d, const SquareLook& look) {
    const bool full = look.width == 0 || look.width >= kFullSquareWidth;
    // Five vertical borders leave width - 5 columns for four cells: a narrow width of 80 gives 18
    // each and a square 77 wide, the remainder staying unused. The full form takes 4 * 28 + 5 =
    // 117.
    const Layout k{look.ascii, full, full ? 28 : (look.width - 5) / 4};
    const std::string H = look.ascii ? "-" : "─", V = look.ascii ? "|" : "│";
    auto J = [&](const char* box, char ascii) { return look.ascii ? std::string(1, ascii) : std::string(box); };
    std::vector<std::string> cell[4][4];
    for (const DocHouse& h : d.houses) {
        const Cell c = house_cell(h.house);
        cell[c.row][c.col] = house_lines(d, h, k);
        if (look.ascii)
            for (auto& l : cell[c.row][c.col]) l = ascii_text(l);
    }
    // The centre spans two cells and the border between them, 57 columns in the full form; its
    // text wraps two columns short of that for the spaces at the sides.
    const int centre_width = 2 * k.cell + 1;
    std::vector<std::string> centre;
    for (const auto& l : centre_lines(d, look.ascii)) wrap(centre, l, centre_width - 2);
    int height[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) height[row] = std::max<int>(height[row], static_cast<int>(cell[row][col].size()));
    // The centre can use the lines of rows 1 and 2 and one more in the rule between them. With
    // rows of 8 and 9 lines it holds 18; a centre of 25 lines raises height[2] to 25 - 8 - 1 = 16.
    if (height[1] + height[2] + 1 < static_cast<int>(centre.size())) height[2] = static_cast<int>(centre.size()) - height[1] - 1;

    // Appends H as a string, since the box character takes several bytes and the fill constructor
    // of std::string repeats a single char.
    auto rule = [&](int w) {
        std::string s;
        for (int i = 0; i < w; ++i) s += H;
        return s;
    };
    auto text = [&](const std::vector<std::string>& lines, int i, int w) {
        const std::string s = i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : "";
        return " " + pad(s, w - 2) + " ";
    };
    std::ostringstream o;
    const std::string seg = rule(k.cell);
    o << J("┌", '+') << seg << J("┬", '+') << seg << J("┬", '+') << seg << J("┬", '+') << seg << J("┐", '+') << "\n";
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < height[row]; ++i) {
            o << V << text(cell[row][0], i, k.cell) << V;
            if (row == 1 || row == 2) {
                const int ci = row == 1 ? i : height[1] + 1 + i;
                o << text(centre, ci, centre_width);
            } else {
                o << text(cell[row][1], i, k.cell) << V << text(cell[row][2], i, k.cell);
            }
            o << V << text(cell[row][3], i, k.cell) << V << "\n";
        }
        // The border between the two middle houses of the top row ends at the centre, hence "┴" in
        // the middle; the rule under row 2 mirrors it with "┬".
        if (row == 0)
            o << J("├", '+') << seg << J("┼", '+') << seg << J("┴", '+') << seg << J("┼", '+') << seg << J("┤", '+') << "\n";
        // This rule is drawn under the side houses, and the centre's text runs through the middle
        // without a gap.
        if (row == 1)
            o << J("├", '+') << seg << J("┤", '|') << text(centre, height[1], centre_width) << J("├", '|') << seg << J("┤", '+') << "\n";
        if (row == 2)
            o << J("├", '+') << seg << J("┼", '+') << seg << J("┬", '+') << seg << J("┼", '+') << seg << J("┤", '+') << "\n";
    }
    o << J("└", '+') << seg << J("┴", '+') << seg << J("┴", '+') << seg << J("┴", '+') << seg << J("┘", '+') << "\n";
    return o.str();
}

}  // namespace velda::chart
