// The chart drawn as an SVG picture: the traditional square of twelve houses around a centre.
// Text is measured with generous per-character widths and wrapped, shrunk or cut with an
// ellipsis so that it stays inside its box whatever proportional font the viewer has.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "document.h"
#include "names.h"

namespace veldachart {

namespace {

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
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (std::size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += len;
    return cp;
}

// Width of a character in ems, on the wide side of the common sans-serif and CJK fonts.
double char_em(std::uint32_t cp) {
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60)) return 1.02;
    if (cp == ' ') return 0.34;
    if (std::string_view("il.,:;'|!").find(static_cast<char>(cp < 0x80 ? cp : 0)) != std::string_view::npos && cp < 0x80) return 0.34;
    if (std::string_view("fjrtI()[]-/").find(static_cast<char>(cp < 0x80 ? cp : 0)) != std::string_view::npos && cp < 0x80) return 0.45;
    if (cp == 'm' || cp == 'w' || cp == 'M' || cp == 'W' || cp == 0x2014) return 1.0;
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE)) return 0.78;
    return 0.64;
}

double text_width(const std::string& s, double size) {
    double w = 0;
    for (std::size_t i = 0; i < s.size();) w += char_em(next_char(s, i));
    return w * size;
}

// The longest head of s that fits `width` with an ellipsis after it (s itself when it fits).
std::string fit(const std::string& s, double size, double width) {
    if (text_width(s, size) <= width) return s;
    std::string out;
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
        if (!line.empty() && text_width(candidate, size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.empty()) lines.push_back("");
    for (auto& l : lines) l = fit(l, size, width);
    return lines;
}

constexpr double kCellW = 300, kPad = 10;
constexpr double kMainSize = 16, kMinorSize = 11, kHeadSize = 17, kSmall = 10.5;
constexpr double kMinorLine = 14.5, kMainLine = 21;

struct Box {
    std::string id;
    double x, y, w, h;
};

class Picture {
public:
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

// A star's name with its state value as a smaller figure.
std::string star_body(const DocStar& s, double size, double width) {
    const std::string state = std::to_string(s.state);
    const double state_w = text_width(" " + state, size * 0.8);
    const std::string name = fit(s.hanzi + " " + s.pinyin, size, width - state_w);
    return escape(name) + "<tspan class=\"state\" dx=\"2\">" + state + "</tspan>";
}

const char* star_class(const DocStar& s) {
    if (s.main) return "main";
    if (s.mutagen) return "mutagen";
    if (s.code >= 119 && s.code <= 122) return "empty";
    return "minor";
}

// The rows of stars a house needs: main and mutagen stars one a row, the others two a row.
struct HouseRows {
    std::vector<const DocStar*> big, small;
    double height() const {
        return static_cast<double>(big.size()) * kMainLine + static_cast<double>((small.size() + 1) / 2) * kMinorLine;
    }
};

HouseRows rows_of(const DocHouse& h) {
    HouseRows r;
    for (const DocStar& s : h.stars) (s.main || s.mutagen ? r.big : r.small).push_back(&s);
    return r;
}

// Fixed parts of a house: its title band and its foot.
constexpr double kHouseHead = 44, kHouseFoot = 26;

void draw_house(Picture& p, const ChartDocument& d, const DocHouse& h, const Box& b) {
    const bool fr = d.lang == 33;
    p.raw("  <rect id=\"box-" + b.id + "\" class=\"house" + std::string(h.life ? " life" : "") + "\" x=\"" + Picture::num(b.x) +
          "\" y=\"" + Picture::num(b.y) + "\" width=\"" + Picture::num(b.w) + "\" height=\"" + Picture::num(b.h) + "\"/>\n");
    const double left = b.x + kPad, right = b.x + b.w - kPad, inner = b.w - 2 * kPad;
    // Title: the house's name in hanzi and words; at the right its branch and animal.
    const std::string branch = std::string(branch_hanzi(h.house)) + " " + h.animal_name;
    const double branch_w = std::min(text_width(branch, kSmall + 1), inner * 0.45);
    p.text(b, right, b.y + 20, "branch", escape(fit(branch, kSmall + 1, branch_w)), "end");
    const std::string title = h.name_hanzi + " " + h.name;
    p.text(b, left, b.y + 21, "title", escape(fit(title, kHeadSize, inner - branch_w - 8)));
    std::vector<std::string> marks;
    if (h.life) marks.push_back(fr ? "命 vie" : "命 life");
    if (h.body) marks.push_back(fr ? "身 corps" : "身 body");
    for (const auto& m : h.forecast_marks)
        marks.push_back(!fr ? m : m == "year" ? "année" : m == "month" ? "mois" : m == "day" ? "jour" : "heure");
    std::string mark_line;
    for (const auto& m : marks) mark_line += (mark_line.empty() ? "" : " · ") + m;
    if (!mark_line.empty()) p.text(b, left, b.y + 37, "mark", escape(fit(mark_line, kSmall, inner)));

    const HouseRows rows = rows_of(h);
    double y = b.y + kHouseHead + kMainSize;
    for (const DocStar* s : rows.big) {
        p.text(b, left, y, star_class(*s), star_body(*s, kMainSize, inner));
        y += kMainLine;
    }
    y += kMinorSize - kMainSize + 2;
    const double col = (inner - 6) / 2;
    for (std::size_t i = 0; i < rows.small.size(); ++i) {
        const DocStar& s = *rows.small[i];
        p.text(b, left + (i % 2 ? col + 6 : 0), y, star_class(s), star_body(s, kMinorSize, col));
        if (i % 2) y += kMinorLine;
    }
    if (!h.moving.empty()) {
        if (rows.small.size() % 2) y += kMinorLine;
        std::string moving;
        for (const auto& s : h.moving) moving += (moving.empty() ? "" : ", ") + s.hanzi + " " + s.pinyin;
        p.text(b, left, y, "moving", escape(fit("~ " + moving, kMinorSize, inner)));
    }
    // Foot: the ten-year period and the house's element and polarity.
    const double foot = b.y + b.h - 9;
    p.text(b, left, foot, "age", escape((fr ? "âges " : "ages ") + std::to_string(h.first_age) + "–" + std::to_string(h.last_age)));
    const std::string nature = element_name(h.element, d.lang) + " · " + (h.polarity == 1 ? "yin" : "yang");
    p.text(b, right, foot, "nature", escape(fit(nature, kSmall, inner / 2)), "end");
}

}  // namespace

std::string document_svg(const ChartDocument& d) {
    // Every house as tall as the fullest one, so that the square stays a square of equal rows.
    double need = 0;
    for (const DocHouse& h : d.houses) {
        double extra = h.moving.empty() ? 0 : kMinorLine;
        need = std::max(need, rows_of(h).height() + extra);
    }
    const double row_h = std::max(250.0, kHouseHead + need + kHouseFoot + 8);

    // The centre: title, then its lines wrapped to the panel; smaller type when they do not fit.
    const Box centre{"centre", kCellW, row_h, 2 * kCellW, 2 * row_h};
    const double cw = centre.w - 4 * kPad;
    const auto lines = centre_lines(d, false);
    double size = 13;
    std::vector<std::string> body;
    for (; size >= 9; size -= 0.5) {
        body.clear();
        for (std::size_t i = 1; i < lines.size(); ++i)
            for (auto& l : wrap_px(lines[i], size, cw)) body.push_back(l);
        if (40 + static_cast<double>(body.size()) * size * 1.45 + 20 <= centre.h) break;
    }
    const double line_h = size * 1.45;
    const std::size_t room = static_cast<std::size_t>(std::max(0.0, (centre.h - 60) / line_h));
    if (body.size() > room) {
        body.resize(room);
        if (!body.empty()) body.back() = fit(body.back() + " …", size, cw);
    }

    const double W = 4 * kCellW, Hh = 4 * row_h;
    Picture p;
    p.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Picture::num(W + 2) +
          "\" height=\"" + Picture::num(Hh + 2) + "\" viewBox=\"-1 -1 " + Picture::num(W + 2) + " " + Picture::num(Hh + 2) + "\">\n");
    p.raw("  <style>\n"
          "    text{font-family:'Noto Sans CJK SC','Noto Sans SC','Source Han Sans SC','WenQuanYi Micro Hei',"
          "'Microsoft YaHei','PingFang SC','Hiragino Sans GB','Noto Sans CJK JP','DejaVu Sans',sans-serif;fill:#2b2b2b}\n"
          "    .house{fill:#fffdf7;stroke:#6b5a45;stroke-width:1.5}.house.life{fill:#fff4e0}\n"
          "    .centre{fill:#f6f0e2;stroke:#6b5a45;stroke-width:1.5}\n"
          "    .title{font-size:17px;font-weight:bold;fill:#6b1d1d}.branch{font-size:11.5px;fill:#6b5a45}\n"
          "    .mark{font-size:10.5px;font-weight:bold;fill:#a0522d}\n"
          "    .main{font-size:16px;font-weight:bold;fill:#a31515}.mutagen{font-size:16px;font-weight:bold;fill:#5b2a86}\n"
          "    .minor{font-size:11px;fill:#333}.empty{font-size:11px;fill:#999;font-style:italic}\n"
          "    .moving{font-size:11px;fill:#0b6e6e}.state{font-size:0.8em;fill:#777;font-weight:normal}\n"
          "    .age{font-size:10.5px;fill:#555}.nature{font-size:10.5px;fill:#777}\n"
          "    .who{font-size:20px;font-weight:bold;fill:#6b1d1d}.line{fill:#2b2b2b}\n"
          "  </style>\n");
    for (const DocHouse& h : d.houses) {
        const Cell c = house_cell(h.house);
        draw_house(p, d, h, Box{"h" + std::to_string(h.house), c.col * kCellW, c.row * row_h, kCellW, row_h});
    }
    p.raw("  <rect id=\"box-centre\" class=\"centre\" x=\"" + Picture::num(centre.x) + "\" y=\"" + Picture::num(centre.y) +
          "\" width=\"" + Picture::num(centre.w) + "\" height=\"" + Picture::num(centre.h) + "\"/>\n");
    const double cx = centre.x + 2 * kPad;
    p.text(centre, cx, centre.y + 34, "who", escape(fit(lines.empty() ? "" : lines[0], 20, cw)));
    double y = centre.y + 34 + 14 + line_h;
    for (const auto& l : body) {
        if (!l.empty()) p.text(centre, cx, y, "line", escape(l), nullptr, size);
        y += line_h;
    }
    p.raw("</svg>\n");
    return p.str();
}

}  // namespace veldachart
