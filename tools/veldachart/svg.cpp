// The square as an SVG picture: twelve framed houses around the centre.
#include <sstream>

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

constexpr int kCellW = 300, kLine = 17, kPad = 14;

void text_block(std::ostringstream& o, const std::vector<std::string>& lines, int x, int y, bool first_bold) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        o << "  <text x=\"" << x << "\" y=\"" << y + kLine * static_cast<int>(i + 1) << "\""
          << (i == 0 && first_bold ? " class=\"head\"" : "") << ">" << escape(lines[i]) << "</text>\n";
    }
}

}  // namespace

std::string render_svg(const Record& r, const Look& look, const ForecastOutcome* f,
                       const std::vector<std::string>& notes) {
    std::vector<std::string> cell[4][4];
    for (int h = 1; h <= 12; ++h) {
        const Cell c = house_cell(h);
        cell[c.row][c.col] = house_lines(r, h, look, f);
    }
    const auto centre = centre_lines(r, look, f, notes);  // the picture's centre is wide enough
    int height[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            height[row] = std::max(height[row], static_cast<int>(cell[row][col].size()) * kLine + 2 * kPad);
    const int centre_h = static_cast<int>(centre.size()) * kLine + 2 * kPad;
    if (height[1] + height[2] < centre_h) height[2] = centre_h - height[1];
    int top[5] = {0, 0, 0, 0, 0};
    for (int row = 0; row < 4; ++row) top[row + 1] = top[row] + height[row];
    const int W = 4 * kCellW;
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W + 2 << "\" height=\"" << top[4] + 2
      << "\" viewBox=\"-1 -1 " << W + 2 << " " << top[4] + 2 << "\" xml:space=\"preserve\">\n"
      << "  <style>text{font-family:'DejaVu Sans Mono','Noto Sans Mono CJK SC','WenQuanYi Zen Hei Mono',monospace;"
         "font-size:12px;fill:#222}.head{font-weight:bold;fill:#7a1f1f}.centre{fill:#fbf7ee}"
         "rect{stroke:#555;stroke-width:1.5;fill:#fffdf8}</style>\n";
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if ((row == 1 || row == 2) && (col == 1 || col == 2)) continue;
            o << "  <rect x=\"" << col * kCellW << "\" y=\"" << top[row] << "\" width=\"" << kCellW << "\" height=\""
              << height[row] << "\"/>\n";
            text_block(o, cell[row][col], col * kCellW + kPad, top[row] + kPad - 4, true);
        }
    }
    o << "  <rect class=\"centre\" x=\"" << kCellW << "\" y=\"" << top[1] << "\" width=\"" << 2 * kCellW
      << "\" height=\"" << height[1] + height[2] << "\"/>\n";
    text_block(o, centre, kCellW + kPad, top[1] + kPad - 4, true);
    o << "</svg>\n";
    return o.str();
}

}  // namespace veldachart
