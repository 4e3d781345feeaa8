// The chart drawn as an SVG picture: the traditional square of twelve houses around a centre.
// Text is measured with generous per-character widths and wrapped, shrunk or cut with an
// ellipsis so that it stays inside its box whatever proportional font the viewer has.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "document.h"
#include "names.h"

namespace velda::chart {

namespace {

// Going byte by byte is enough for UTF-8, as the bytes of longer characters are 0x80 and above and
// match no case. Call it after fit: escaped text would be measured as "&amp;" and could be cut
// inside the entity.
std::string escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            default: o += c;
        }
    }
    return o;
}

// Decodes the next UTF-8 character of s from i.
std::uint32_t next_char(const std::string& s, std::size_t& i) {
    // Moves i past the character, so callers loop without stepping it themselves. For a character
    // cut short by the end of s, i finishes beyond s.size(); loops must therefore test i <
    // s.size() and not for inequality.
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (std::size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += len;
    return cp;
}

bool one_of(std::u32string_view set, std::uint32_t cp) { return set.find(static_cast<char32_t>(cp)) != std::u32string_view::npos; }

// Width of a character in ems, on the wide side of the common sans-serif and CJK fonts. The CJK
// fonts draw the ellipsis, the middle dot, arrows and some signs a full em wide, as their ideographs.
double char_em(std::uint32_t cp) {
    // The first match wins, so the order counts: "I" is taken as narrow before the capitals are
    // tested, "M" and "Æ" get a full em, and "×" (U+00D7) is caught before the range U+00C0 to
    // U+00DE that holds it. With the capitals tested earlier, the wide letters would be measured
    // too small.
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60)) return 1.02;
    if (one_of(U"%@§±¶·×÷…→", cp)) return 1.02;
    if (cp == ' ' || cp == 0xA0) return 0.34;
    if (one_of(U"il.,:;'|", cp)) return 0.34;
    if (one_of(U"fjrtI()[]-/!", cp)) return 0.45;
    if (one_of(U"mwMW—ÆŒæœ©¼½¾", cp)) return 1.0;
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE) || one_of(U"&ßµþ", cp)) return 0.78;
    return 0.64;
}

// Adds up the ems and scales once by the type size: "命 vie" is 1.02 + 0.34 + 0.64 + 0.34 + 0.64 =
// 2.98 em, or about 31.3 units at 10.5.
double text_width(const std::string& s, double size) {
    double w = 0;
    for (std::size_t i = 0; i < s.size();) w += char_em(next_char(s, i));
    return w * size;
}

// The longest head of s that fits `width` with an ellipsis after it (s itself when it fits).
std::string fit(const std::string& s, double size, double width) {
    if (text_width(s, size) <= width) return s;
    std::string out;
    // The ellipsis is paid for first. "abcdef" at size 10 measures 36.5; for a width of 30 the
    // count starts at 10.2 and reaches 29.4 after "abc", and "d" would make it 35.8, so the result
    // is "abc…".
    double w = text_width("…", size);
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        const double cw = char_em(next_char(s, i)) * size;
        if (w + cw > width) break;
        w += cw;
        out += s.substr(start, i - start);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "…";
}

// Words of s laid into lines no wider than `width`.
std::vector<std::string> wrap_px(const std::string& s, double size, double width) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    std::string word, line;
    while (in >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        // The test for an empty line lets a word wider than the box have a line to itself; the fit
        // at the end then shortens it.
        if (!line.empty() && text_width(candidate, size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) lines.push_back(line);
    // Text without words still gives one empty line, so a row keeps its height and callers can
    // count on at least one line.
    if (lines.empty()) lines.push_back("");
    for (auto& l : lines) l = fit(l, size, width);
    return lines;
}

// A house leaves 300 - 2 * 10 = 280 units for its text.
constexpr double kCellW = 300, kPad = 10;
// These sizes measure the text, while drawing_style_rules sets the sizes it is drawn at: 17 for
// the title, 16 for main and mutagen stars, 11 for the small ones, 10.5 for marks and foot, and
// kSmall + 1 for the branch. The text of a house carries no font-size of its own, so the two
// places must change together.
constexpr double kMainSize = 16, kMinorSize = 11, kHeadSize = 17, kSmall = 10.5;
// Distances from one baseline to the next, used by HouseRows::height and by draw_house alike.
constexpr double kMinorLine = 14.5, kMainLine = 21;

// A region in picture units. The id ties a text to its frame: the text carries it as data-box, the
// rectangle as "box-" and the id.
struct Box {
    std::string id;
    double x, y, w, h;
};

// Appends markup to one stream in the order of the calls. SVG paints later elements over earlier
// ones, so a box's rectangle has to go in before its text.
class Picture {
public:
    // The body is written as it stands, because star_body passes tspan elements; plain text must
    // go through escape first. A font_size of 0 leaves the size to the class. A size given here
    // becomes a presentation attribute, which a style rule overrides, so it works for classes
    // whose rule sets no font-size, such as label, note and legend.
    void text(const Box& b, double x, double y, const std::string& cls, const std::string& body, const char* anchor = nullptr,
              double font_size = 0) {
        o_ << "  <text data-box=\"" << b.id << "\" class=\"" << cls << "\" x=\"" << num(x) << "\" y=\"" << num(y) << "\"";
        if (anchor) o_ << " text-anchor=\"" << anchor << "\"";
        if (font_size > 0) o_ << " font-size=\"" << num(font_size) << "\"";
        o_ << ">" << body << "</text>\n";
    }
    void raw(const std::string& s) { o_ << s; }
    std::string str() const { return o_.str(); }
    static std::string num(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", v);
        return b;
    }

private:
    std::ostringstream o_;
};

// A star's name (with its series' mark where another series shares it) and its state value as a
// smaller figure; a forecast's rating before it, the transformations it takes after it.
std::string star_body(const DocStar& s, double size, double width) {
    const std::string state = empty_house_marker(s) ? "" : std::to_string(s.state);
    // Two versions grow side by side, the markup to be drawn and the plain text to be measured,
    // since tags must not count as width.
    std::string after, after_text;  // the transformations, each with its own state value
    for (const DocTransformation& t : s.transformed_by) {
        after += "<tspan class=\"transformation\" dx=\"4\">" + transformation_hanzi(t.code) + "</tspan><tspan class=\"state\" dx=\"1\">" +
                 std::to_string(t.state) + "</tspan>";
        after_text += " " + transformation_hanzi(t.code) + std::to_string(t.state);
    }
    const std::string rating = s.rating == 1 ? "+" : s.rating == 2 ? "−" : "";
    // Sets aside the room of everything but the name. The state counts at 0.8 of the size, as the
    // .state rule draws it, with a space standing for the dx gap. For a minor star with state 3
    // that is (0.34 + 0.64) * 8.8, about 8.6, which leaves some 128 of a 137-unit column.
    const double side_w = (state.empty() ? 0 : text_width(" " + state, size * 0.8)) + (after.empty() ? 0 : text_width(after_text, size)) +
                          (rating.empty() ? 0 : text_width(rating + " ", size));
    const std::string mark = s.series_mark.empty() ? "" : "·" + s.series_mark;
    // The name alone is shortened when room is scarce; rating, state and transformations stay
    // whole.
    const std::string name = fit(s.hanzi + mark + " " + s.pinyin, size, width - side_w);
    std::string out;
    if (!rating.empty()) out += std::string("<tspan class=\"") + (s.rating == 1 ? "good" : "bad") + "\">" + rating + "</tspan> ";
    out += escape(name);
    if (!state.empty()) out += "<tspan class=\"state\" dx=\"2\">" + state + "</tspan>";
    out += after;
    return out;
}

// The first match wins, so a main star stays "main" whatever else it is. The first two classes are
// the stars that rows_of gives a row of their own, drawn at 16, and the other two are drawn at 11,
// which keeps the style rules in step with the sizes passed to star_body.
const char* star_class(const DocStar& s) {
    if (s.main) return "main";
    if (s.transformation) return "mutagen";
    if (empty_house_marker(s)) return "empty";
    return "minor";
}

// The rows of stars a house needs: main and mutagen stars one a row, the others two a row.
struct HouseRows {
    // These are pointers and not copies: `moving` points into the house's own list, so the house
    // must outlive the rows.
    std::vector<const DocStar*> big, small, moving;
    // The two small groups are rounded up separately, because the moving stars begin a new row: 5
    // small and 3 moving stars make 3 + 2 rows, 72.5 units, and 2 big ones add 42. The sum must
    // match the steps draw_house takes, or the stars run into the foot.
    double height() const {
        return static_cast<double>(big.size()) * kMainLine +
               static_cast<double>((small.size() + 1) / 2 + (moving.size() + 1) / 2) * kMinorLine;
    }
};

// document_svg measures and draw_house draws from this same split, so the height reserved and the
// rows drawn agree.
HouseRows rows_of(const DocHouse& h) {
    HouseRows r;
    for (const DocStar* s : view_stars(h)) (s->main || s->transformation ? r.big : r.small).push_back(s);
    for (const DocStar& s : h.moving) r.moving.push_back(&s);
    return r;
}

// Fixed parts of a house: its title band and its foot.
constexpr double kHouseHead = 44, kHouseFoot = 26;

// Draws the frame, then the title band and the stars downwards from the top, and the foot upwards
// from the bottom edge. It does not check that the stars end above the foot; that rests on
// document_svg having sized the rows by the fullest house.
void draw_house(Picture& p, const ChartDocument& d, const DocHouse& h, const Box& b) {
    const bool fr = d.lang == 33;
    p.raw("  <rect id=\"box-" + b.id + "\" class=\"house" + std::string(h.life ? " life" : "") + "\" x=\"" + Picture::num(b.x) +
          "\" y=\"" + Picture::num(b.y) + "\" width=\"" + Picture::num(b.w) + "\" height=\"" + Picture::num(b.h) + "\"/>\n");
    const double left = b.x + kPad, right = b.x + b.w - kPad, inner = b.w - 2 * kPad;
    // Title: the house's name in hanzi and words; at the right its branch and animal.
    const std::string branch = std::string(stem_hanzi(h.stem)) + branch_hanzi(h.house) + " " + h.animal_name;
    // The branch is measured first and held to 45 per cent of the inner width, 126 of 280 units.
    // The title gets the rest less a gap of 8: a branch of 60 leaves it 212.
    const double branch_w = std::min(text_width(branch, kSmall + 1), inner * 0.45);
    p.text(b, right, b.y + 20, "branch", escape(fit(branch, kSmall + 1, branch_w)), "end");
    const std::string title = h.name_hanzi + " " + h.name;
    p.text(b, left, b.y + 21, "title", escape(fit(title, kHeadSize, inner - branch_w - 8)));
    std::vector<std::string> marks;
    if (h.life) marks.push_back(fr ? "命 vie" : "命 life");
    if (h.body) marks.push_back(fr ? "身 corps" : "身 body");
    // The year's house is counted from the start house: the 小限, not the house of the year's branch.
    for (const auto& m : h.forecast_marks)
        marks.push_back(m == "year" ? (fr ? "小限 année" : "小限 year") : !fr ? m : m == "month" ? "mois" : m == "day" ? "jour" : "heure");
    std::string mark_line;
    // The separator goes before a mark when something already stands in the line; a house without
    // marks leaves the line empty and gets no text element.
    for (const auto& m : marks) mark_line += (mark_line.empty() ? "" : " · ") + m;
    if (!mark_line.empty()) p.text(b, left, b.y + 37, "mark", escape(fit(mark_line, kSmall, inner)));

    const HouseRows rows = rows_of(h);
    // SVG places text by its baseline, so the first star sits one type size below the title band,
    // 44 + 16 = 60 units from the top.
    double y = b.y + kHouseHead + kMainSize;
    for (const DocStar* s : rows.big) {
        p.text(b, left, y, star_class(*s), star_body(*s, kMainSize, inner));
        y += kMainLine;
    }
    // y already stands on the next main baseline, so this trades the height of the main type for
    // that of the small type and adds a gap of 2. Without big stars it gives 60 - 3 = 57, which is
    // 44 + 11 + 2.
    y += kMinorSize - kMainSize + 2;
    // Two columns of 137 units with 6 between them; the right one starts 143 from the left edge of
    // the text.
    const double col = (inner - 6) / 2;
    for (std::size_t i = 0; i < rows.small.size(); ++i) {
        const DocStar& s = *rows.small[i];
        p.text(b, left + (i % 2 ? col + 6 : 0), y, star_class(s), star_body(s, kMinorSize, col));
        // y moves on after the right-hand star. An odd last star leaves its row open, and the line
        // after the loop closes it, so that the moving stars begin on a row of their own.
        if (i % 2) y += kMinorLine;
    }
    // A forecast's moving stars, two a row after the others.
    if (rows.small.size() % 2) y += kMinorLine;
    for (std::size_t i = 0; i < rows.moving.size(); ++i) {
        const DocStar& s = *rows.moving[i];
        p.text(b, left + (i % 2 ? col + 6 : 0), y, "moving", escape(fit("~ " + s.hanzi + " " + s.pinyin, kMinorSize, col)));
        if (i % 2) y += kMinorLine;
    }
    // Foot: the ten-year period and the house's element and polarity.
    const double foot = b.y + b.h - 9;
    // Placed from the bottom of the box, so the feet of a row of houses line up however many stars
    // each holds.
    p.text(b, left, foot, "age", escape((fr ? "âges " : "ages ") + std::to_string(h.first_age) + "–" + std::to_string(h.last_age)));
    const std::string nature = element_name(h.element, d.lang) + " · " + (h.polarity == 1 ? "yin" : "yang");
    p.text(b, right, foot, "nature", escape(fit(nature, kSmall, inner / 2)), "end");
}

// The centre: the person, then labelled rows of the birth and the chart, the notes, a legend.
struct CentreRow {
    // Both are plain text. lay_out_centre fits the label and wraps the value, and draw_centre
    // escapes them as it draws.
    std::string label, value;
};

// The unnamed namespace keeps this apart from the function of the same name in the terminal
// square; the same holds for date_text and star_words below.
std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// The tables open with empty entries so that the numbers index them directly: number 2 with
// element 4 gives "水二局". Values outside the tables give an empty string, and centre_rows still
// prints the number and the element's name after it.
std::string bureau_hanzi(int number, int element) {
    static const char* const kElement[] = {"", "火", "木", "土", "水", "金"};
    static const char* const kNumber[] = {"", "", "二", "三", "四", "五", "六"};
    if (number < 2 || number > 6 || element < 1 || element > 5) return "";
    return std::string(kElement[element]) + kNumber[number] + "局";
}

// A leap month is shown by its true month, with the number the chart counts it as added behind.
// When no date was found the other fields are not read.
std::string lunar_words(const DocLunar& l, bool fr) {
    if (!l.found) return fr ? "non trouvée" : "not found";
    std::string s = lunar_date_hanzi(l.true_month(), l.leap, l.day) + " · " +
                    (l.leap ? (fr ? "lune intercalaire " : "leap month ") : (fr ? "lune " : "month ")) + std::to_string(l.true_month()) +
                    (fr ? ", jour " : ", day ") + std::to_string(l.day);
    if (l.leap) s += (fr ? ", comptée comme lune " : ", counted as month ") + std::to_string(l.month);
    return s;
}

std::string date_text(const DocDate& d) {
    char b[24];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year, d.month, d.day);
    return b;
}

// The chart's own date and solar time, when its date is not the civil one.
std::optional<std::string> chart_date_words(const std::optional<ChartTime>& t, const std::optional<DocClock>& solar,
                                            const DocDate& civil, bool fr) {
    // An empty optional lets centre_rows leave out the whole row and not print a label without a
    // value.
    if (!t || !solar || t->chart == civil) return std::nullopt;
    std::string s = date_text(t->chart) + (fr ? ", heure solaire " : ", solar time ") + two(solar->hour) + ":" + two(solar->minute);
    if (!(t->solar == t->chart)) s += (fr ? " du " : " of ") + date_text(t->solar);
    return s + (fr ? " (date civile " : " (civil date ") + date_text(civil) + ")";
}

std::string star_words(int code) {
    const StarName* n = code ? star_name(code) : nullptr;
    return n ? std::string(n->hanzi) + " " + pinyin_marks(n->pinyin) : "?";
}

// Returns the rows in the order they are drawn. Facts that may be absent, such as the universal
// and solar times, the chart's own date or the forecast, add no row. The order matters when room
// is short, since draw_centre drops what falls below the panel.
std::vector<CentreRow> centre_rows(const ChartDocument& d) {
    const bool fr = d.lang == 33;
    const auto& b = d.birth;
    std::vector<CentreRow> rows;
    std::string born = std::to_string(b.year) + "-" + two(b.month) + "-" + two(b.day) + " " + two(b.hour) + ":" + two(b.minute);
    if (b.offset_minutes_east) born += " " + format_utc_offset(*b.offset_minutes_east);
    if (!b.time_zone.empty()) born += " " + b.time_zone;
    rows.push_back({fr ? "Naissance" : "Born", born});
    if (b.universal && b.solar)
        rows.push_back({fr ? "Universel, solaire" : "Universal, solar", two(b.universal->hour) + ":" + two(b.universal->minute) + ", " +
                                                                      two(b.solar->hour) + ":" + two(b.solar->minute)});
    const char west = fr ? 'O' : 'W';
    // A stored letter other than 'E' is written as the west letter of the chosen language, so a
    // longitude kept with "O" reads "W" in English.
    rows.push_back({fr ? "Lieu" : "Place", std::to_string(b.longitude_degrees) + (b.longitude_letter == 'E' ? 'E' : west) +
                                               two(b.longitude_minutes) + " " + std::to_string(b.latitude_degrees) + b.latitude_letter +
                                               two(b.latitude_minutes) + (fr ? ", code de zone " : ", zone code ") +
                                               std::to_string(b.zone_code)});
    const auto& l = d.lunar;
    rows.push_back({fr ? "Année" : "Year", std::string(stem_hanzi(l.year_stem)) + branch_hanzi(l.year_branch) + " " +
                                               stem_pinyin(l.year_stem) + "-" + branch_pinyin(l.year_branch) + " · " +
                                               animal_name(l.year_branch, d.lang) + " · " + element_name(d.year_element, d.lang)});
    rows.push_back({fr ? "Date lunaire" : "Lunar date", lunar_words(l, fr)});
    if (auto c = chart_date_words(b.dates, b.solar, {b.year, b.month, b.day}, fr)) rows.push_back({fr ? "Date du thème" : "Chart date", *c});
    rows.push_back({fr ? "Heure chinoise" : "Chinese hour", std::string(branch_hanzi(l.hour)) + "时 " + animal_name(l.hour, d.lang)});
    rows.push_back({"Bureau", bureau_hanzi(d.bureau, d.bureau_element) + " " + std::to_string(d.bureau) + " " +
                                  element_name(d.bureau_element, d.lang)});
    rows.push_back({fr ? "Vie 命, corps 身" : "Life 命, body 身", animal_name(d.life_house, d.lang) + " " + branch_hanzi(d.life_house) +
                                                                  ", " + animal_name(d.body_house, d.lang) + " " + branch_hanzi(d.body_house)});
    rows.push_back({fr ? "Maîtres 命主 身主" : "Masters 命主 身主", star_words(d.life_master) + ", " + star_words(d.body_master)});
    rows.push_back({fr ? "Réglages" : "Settings", (fr ? "méthode " : "method ") + std::to_string(d.settings.method) +
                                                      (d.settings.rat_hour == 0 ? (fr ? ", Rat à 0:00, " : ", Rat from 0:00, ")
                                                                                : (fr ? ", Rat à 23:00, " : ", Rat from 23:00, ")) +
                                                      d.settings.system});
    if (d.forecast) {
        const auto& f = *d.forecast;
        rows.push_back({fr ? "Prévision" : "Forecast", std::to_string(f.year) + "-" + two(f.month) + "-" + two(f.day) + " " + two(f.hour) +
                                                           ":" + two(f.minute) + " · " + stem_hanzi(f.lunar.year_stem) +
                                                           branch_hanzi(f.lunar.year_branch) + " · " + lunar_words(f.lunar, fr)});
        if (auto c = chart_date_words(f.dates, f.solar, {f.year, f.month, f.day}, fr))
            rows.push_back({fr ? "Date du thème" : "Chart date", *c});
        // A start house outside 1 to 12 is not looked up, and the parenthesis closes without an
        // animal.
        const std::string start = f.start_house >= 1 && f.start_house <= 12 ? " " + animal_name(f.start_house, d.lang) : "";
        rows.push_back({fr ? "Maisons" : "Houses", (fr ? "année 小限 " : "小限 year ") + animal_name(f.year_house, d.lang) +
                                                       (fr ? " (comptée depuis la maison de départ" : " (counted from the start house") + start + ")" +
                                                       (fr ? ", mois " : ", month ") + animal_name(f.month_house, d.lang) +
                                                       (fr ? ", jour " : ", day ") + animal_name(f.day_house, d.lang) +
                                                       (fr ? ", heure " : ", hour ") + animal_name(f.hour_house, d.lang)});
    }
    return rows;
}

}  // namespace

// The drawing's style sheet, one rule set a line; the page of veldachart serve serves it as a
// file of its own, as its policy allows no style written in the page.
std::string_view drawing_style_rules() {
    // The adjoining literals form one constant, so the view stays valid for the life of the
    // program. style_sheet counts on the layout here, spaces at the start of a line and a newline
    // at its end. The font sizes repeat the constants the text is measured with.
    return
        "    text{font-family:'Noto Sans CJK SC','Noto Sans SC','Source Han Sans SC','WenQuanYi Micro Hei',"
        "'Microsoft YaHei','PingFang SC','Hiragino Sans GB','Noto Sans CJK JP','DejaVu Sans',sans-serif;fill:#2b2b2b}\n"
        "    .house{fill:#fffdf7;stroke:#6b5a45;stroke-width:1.5}.house.life{fill:#fff4e0}\n"
        "    .centre{fill:#f6f0e2;stroke:#6b5a45;stroke-width:1.5}\n"
        "    .title{font-size:17px;font-weight:bold;fill:#6b1d1d}.branch{font-size:11.5px;fill:#6b5a45}\n"
        "    .mark{font-size:10.5px;font-weight:bold;fill:#a0522d}\n"
        "    .main{font-size:16px;font-weight:bold;fill:#a31515}.mutagen{font-size:16px;font-weight:bold;fill:#5b2a86}\n"
        "    .transformation{fill:#5b2a86;font-weight:bold}.good{fill:#1d6b1d;font-weight:bold}.bad{fill:#a31515;font-weight:bold}\n"
        "    .minor{font-size:11px;fill:#333}.empty{font-size:11px;fill:#999;font-style:italic}\n"
        "    .moving{font-size:11px;fill:#0b6e6e}.state{font-size:0.8em;fill:#777;font-weight:normal}\n"
        "    .age{font-size:10.5px;fill:#555}.nature{font-size:10.5px;fill:#777}\n"
        "    .who{font-size:20px;font-weight:bold;fill:#6b1d1d}.label{font-weight:bold;fill:#6b5a45}\n"
        "    .note{fill:#555}.legend{fill:#6b5a45;font-style:italic}\n";
}

// Gives the same rules without their indentation, copying them line by line.
std::string style_sheet() {
    std::string out;
    const std::string_view rules = drawing_style_rules();
    for (std::size_t i = 0; i < rules.size();) {
        while (i < rules.size() && rules[i] == ' ') ++i;
        // With a newline at 40, end is 41 and the newline is copied with its line. For a last line
        // without one, the npos from find is cut to size() - 1 and end becomes size(), so the loop
        // still finishes.
        const std::size_t end = std::min(rules.find('\n', i), rules.size() - 1) + 1;
        out.append(rules.substr(i, end - i));
        i = end;
    }
    return out;
}

namespace {

// The legend's items, each ended by " · " held to its last word, so that no line of the legend
// starts with a separator; the series marks are named without the dot they take after a name.
std::string centre_legend(const ChartDocument& d) {
    const bool fr = d.lang == 33;
    std::vector<const char*> items;
    if (d.forecast)
        items.push_back(fr ? "+ bonne, − mauvaise étoile selon le rapport, ~ étoile mobile"
                           : "+ good, − bad star as the report rates it, ~ moving star");
    if (fr)
        items.insert(items.end(), {"Rouge: étoiles principales", "violet: transformations 化 après leur étoile",
                                   "gris: maison vide", "petit chiffre: état (1 à 5, 0 sans état)",
                                   "岁 博 支 après le nom: séries d'étoiles de même nom",
                                   "âges en années révolues (l'âge nominal compte un de plus)"});
    else
        items.insert(items.end(), {"Red: main stars", "purple: transformations 化 beside their star", "grey: empty house",
                                   "small figure: state value (1 to 5; 0 unrated)",
                                   "岁 博 支 after the name: series of stars sharing a name",
                                   "ages in completed years (a nominal age is one more)"});
    std::string out;
    // In the default locale the stream in wrap_px does not split at a no-break space, so the dot
    // stays with the item before it. The ordinary space after the dot is where a line may break.
    for (const char* item : items) out += (out.empty() ? "" : "\u00A0· ") + std::string(item);
    return out;
}

// The centre panel's text at the type size that fits it.
struct CentreLayout {
    // The labels are already shortened and the values already wrapped for `size`, so drawing them
    // at another size would break the fit.
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    std::vector<std::string> notes, legend;
    double height = 0;
    double size = 13;
    // The default is read before the sizes are tried and comes back with each reset, so the values
    // are wrapped for the same column they are drawn in.
    double label_w = 130;
};

// Type sizes shrink together until the panel holds everything; what is left over is cut.
CentreLayout lay_out_centre(const ChartDocument& d, double cw, double room) {
    // Rows and legend do not depend on the type size, so they are built once, outside the loop.
    const auto rows = centre_rows(d);
    const std::string legend = centre_legend(d);
    CentreLayout laid;
    const double label_w = laid.label_w, value_w = cw - label_w;
    double size = 13;
    // Tries 13 down to 8.5 in halves, ten sizes at most; halves are exact in binary, so the last
    // comparison holds. If none fits, size leaves the loop as 8.0, and the max below restores 8.5,
    // the size the last layout was made for.
    for (; size >= 8.5; size -= 0.5) {
        // Starts the layout afresh; otherwise the rows and notes wrapped for the larger size would
        // stay in front of the new ones.
        laid = CentreLayout{};
        const double line = size * 1.45, small = size * 0.85;
        // The band of the person's name, below which draw_centre starts the rows. The gaps of 3
        // and 10 and the line factors 1.45 and 1.4 are repeated there too and have to change
        // together. At size 13 a value of two lines takes 2 * 18.85 + 3 = 40.7 units.
        laid.height = 62;
        for (const auto& r : rows) {
            auto v = wrap_px(r.value, size, value_w);
            laid.height += static_cast<double>(v.size()) * line + 3;
            laid.rows.emplace_back(fit(r.label, size * 0.9, label_w - 8), std::move(v));
        }
        laid.height += 10;
        for (const auto& n : d.notes)
            for (auto& l : wrap_px(note_text(n, d.lang), small, cw)) laid.notes.push_back(l);
        laid.height += static_cast<double>(laid.notes.size()) * small * 1.4 + 10;
        laid.legend = wrap_px(legend, small, cw);
        laid.height += static_cast<double>(laid.legend.size()) * small * 1.4;
        if (laid.height + 16 <= room) break;
    }
    laid.size = std::max(size, 8.5);
    return laid;
}

void draw_centre(Picture& p, const ChartDocument& d, const Box& centre, const CentreLayout& laid) {
    const bool fr = d.lang == 33;
    // Gives 600 - 40 = 560 units, the same width document_svg passes to lay_out_centre; the lines
    // were wrapped for it.
    const double cx = centre.x + 2 * kPad, cw = centre.w - 4 * kPad;
    const double size = laid.size, line = size * 1.45, small = size * 0.85;
    p.raw("  <rect id=\"box-centre\" class=\"centre\" x=\"" + Picture::num(centre.x) + "\" y=\"" + Picture::num(centre.y) +
          "\" width=\"" + Picture::num(centre.w) + "\" height=\"" + Picture::num(centre.h) + "\"/>\n");
    const std::string who = d.person.name + " " + d.person.first_name +
                            (d.person.sex == 1 ? (fr ? ", femme" : ", woman") : (fr ? ", homme" : ", man"));
    p.text(centre, cx, centre.y + 36, "who", escape(fit(who, 20, cw)));
    // Lines below the panel's floor are dropped, the last kept one ending in an ellipsis.
    const double floor = centre.y + centre.h - 10;
    double y = centre.y + 62 + size;
    // Returns false once the baseline lies below the floor, which ends the calling loop. When a
    // value fails, y stays below the floor, so the next label fails as well and ends the loop over
    // the rows.
    auto put = [&](double x, double yy, const std::string& cls, const std::string& text, double font) {
        if (yy > floor) return false;
        p.text(centre, x, yy, cls, escape(text), nullptr, font);
        return true;
    };
    for (const auto& [label, values] : laid.rows) {
        if (!put(cx, y, "label", label, size * 0.9)) break;
        for (const auto& v : values) {
            if (!put(cx + laid.label_w, y, "line", v, size)) break;
            y += line;
        }
        y += 3;
    }
    // y stands one value line below the last row; this takes that line back and steps on by the
    // gap and one note line. At size 13 it moves 10 - 18.85 + 15.47 = 6.62 units.
    y += 10 - line + small * 1.4;
    for (const auto& n : laid.notes) {
        if (!put(cx, y, "note", n, small)) break;
        y += small * 1.4;
    }
    // The legend sits at the foot of the panel when there is room, else after the notes.
    // (less a hair, so that rounding never drops its last line)
    y = std::max(y + 6, floor - static_cast<double>(laid.legend.size() - 1) * small * 1.4 - 0.01);
    // The start chosen above sets the last line just on the floor when there is room. wrap_px
    // gives at least one line, so size() - 1 there cannot wrap round.
    for (const auto& l : laid.legend) {
        if (!put(cx, y, "legend", l, small)) break;
        y += small * 1.4;
    }
}

}  // namespace

// The order of the steps is fixed: the fullest house sets the row height, that sets the centre's
// box, and the box sets the type size of the centre. Drawing starts after all three are known.
std::string document_svg(const ChartDocument& d, bool standalone, bool styled) {
    // Every house as tall as the fullest one, so that the square stays a square of equal rows.
    double need = 0;
    for (const DocHouse& h : d.houses) need = std::max(need, rows_of(h).height());
    // The title band, the stars, the foot and 8 units of air, but at least 250: stars of 114.5
    // units need 192.5 and get 250, stars of 200 get 278.
    const double row_h = std::max(250.0, kHouseHead + need + kHouseFoot + 8);
    const Box centre{"centre", kCellW, row_h, 2 * kCellW, 2 * row_h};
    const CentreLayout laid = lay_out_centre(d, centre.w - 4 * kPad, centre.h);

    const double W = 4 * kCellW, Hh = 4 * row_h;
    Picture p;
    // An XML declaration must be the first thing in its document, so it is left out when the
    // drawing is set inside a page.
    if (standalone) p.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // The view box starts at -1 and is 2 units larger than the square, because half of the
    // 1.5-unit frame line falls outside the outer boxes and would be clipped.
    p.raw("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Picture::num(W + 2) +
          "\" height=\"" + Picture::num(Hh + 2) + "\" viewBox=\"-1 -1 " + Picture::num(W + 2) + " " + Picture::num(Hh + 2) + "\">\n");
    // Without this block the page has to supply the same rules, since the text of the houses takes
    // its sizes from them.
    if (styled) p.raw("  <style>\n" + std::string(drawing_style_rules()) + "  </style>\n");
    for (const DocHouse& h : d.houses) {
        const Cell c = house_cell(h.house);
        draw_house(p, d, h, Box{"h" + std::to_string(h.house), c.col * kCellW, c.row * row_h, kCellW, row_h});
    }
    draw_centre(p, d, centre, laid);
    p.raw("</svg>\n");
    return p.str();
}

}  // namespace velda::chart
