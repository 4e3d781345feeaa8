// The traditional square of twelve houses around a centre, in box characters or ASCII.
#include <cstdio>
#include <sstream>

#include "names.h"

namespace veldachart {

namespace {

constexpr int kCellWidth = 28;  // inside the borders; four cells and five borders: 117 columns

// Columns a UTF-8 text takes on a terminal: the CJK ideographs take two.
int columns(const std::string& s) {
    int w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = c;
        int len = 1;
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
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(len);
        w += (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) ? 2 : 1;
    }
    return w;
}

std::string pad(const std::string& s, int width) {
    const int w = columns(s);
    return w >= width ? s : s + std::string(static_cast<std::size_t>(width - w), ' ');
}

// Words laid into lines of `width` columns, two spaces apart.
void flow(std::vector<std::string>& lines, const std::vector<std::string>& items, int width, const std::string& lead = "") {
    std::string line = lead;
    for (const auto& it : items) {
        const int need = columns(line) + (columns(line) > columns(lead) ? 2 : 0) + columns(it);
        if (need > width && columns(line) > columns(lead)) {
            lines.push_back(line);
            line = std::string(static_cast<std::size_t>(columns(lead)), ' ');
        }
        if (columns(line) > columns(lead)) line += "  ";
        line += it;
    }
    if (columns(line) > columns(lead) || lines.empty()) lines.push_back(line);
}

// A sentence wrapped at word boundaries.
void wrap(std::vector<std::string>& lines, const std::string& text, int width) {
    std::string line, word;
    std::istringstream in(text);
    bool any = false;
    while (in >> word) {
        if (!line.empty() && columns(line) + 1 + columns(word) > width) {
            lines.push_back(line);
            line = "  ";
        }
        if (!line.empty() && line != "  ") line += " ";
        line += word;
        any = true;
    }
    if (!line.empty() || !any) lines.push_back(line);
}

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

}  // namespace

std::vector<std::string> house_lines(const Record& r, int h, const Look& look, const ForecastOutcome* f) {
    const int base = VELDA_LYS_HOUSE(h);
    const int number = i32(r, base + VELDA_HS_NUMBER);
    const int width = kCellWidth - 2;
    std::vector<std::string> lines;
    std::string head = latin1_to_utf8(str_field(r, base + VELDA_HS_ANIMAL, 15)) + " " + branch_hanzi(h);
    head = pad(head, 12) + house_name(number, look.lang) + " " + house_hanzi(number);
    lines.push_back(head);
    std::string marks;
    if (u8(r, VELDA_LYS_MAISON_VIE) == h) marks += look.lang == 33 ? "[VIE] " : "[LIFE] ";
    if (u8(r, VELDA_LYS_MAISON_CORPS) == h) marks += look.lang == 33 ? "[CORPS 身] " : "[BODY 身] ";
    const int age = i32(r, base + VELDA_HS_FIRST_AGE);
    lines.push_back(marks + (look.lang == 33 ? "âges " : "ages ") + std::to_string(age) + "-" + std::to_string(age + 9));
    std::vector<std::string> items;
    if (!f) {
        for (const PlacedStar& s : house_stars(r, h)) items.push_back(star_label(s.code) + " " + std::to_string(s.state));
        flow(lines, items, width);
        return lines;
    }
    const ForecastHouses fh = forecast_houses(r);
    std::string at;
    if (fh.year == h) at += look.lang == 33 ? "année " : "year ";
    if (fh.month == h) at += look.lang == 33 ? "mois " : "month ";
    if (fh.day == h) at += look.lang == 33 ? "jour " : "day ";
    if (fh.hour == h) at += look.lang == 33 ? "heure " : "hour ";
    if (!at.empty()) lines.push_back(">> " + at);
    std::vector<std::string> moving;
    for (int c = 110; c <= 118; ++c)
        if (u8(r, VELDA_LYS_STAR(c) + VELDA_SE_HOUSE) == h) moving.push_back(star_label(c));
    if (!moving.empty()) flow(lines, moving, width, "~ ");
    const ReportHouse rh = report_house(*f, h);
    std::vector<std::string> good, bad;
    for (const auto& s : rh.good) good.push_back(star_short(s.code) + " " + std::to_string(s.state));
    for (const auto& s : rh.bad) bad.push_back(star_short(s.code) + " " + std::to_string(s.state));
    if (!good.empty()) flow(lines, good, width, "+ ");
    if (!bad.empty()) flow(lines, bad, width, "- ");
    return lines;
}


std::vector<std::string> centre_lines(const Record& r, const Look& look, const ForecastOutcome* f,
                                      const std::vector<std::string>& notes) {
    const bool fr = look.lang == 33;
    std::vector<std::string> c;
    std::string who = latin1_to_utf8(str_field(r, VELDA_LYS_NOM, 15)) + " " + latin1_to_utf8(str_field(r, VELDA_LYS_PRENOM, 15));
    who += i32(r, VELDA_LYS_SEXE) == 1 ? (fr ? ", femme" : ", woman") : (fr ? ", homme" : ", man");
    c.push_back(who);
    const int oh = i32(r, VELDA_LYS_OFFSET_HOURS), om = i32(r, VELDA_LYS_OFFSET_MINUTES);
    // After a forecast the offset fields hold the forecast's offset, so the birth shows without it.
    std::string born = (fr ? "Né(e) le " : "Born ") + std::to_string(i32(r, VELDA_LYS_ANNEE)) + "-" + two(i32(r, VELDA_LYS_MOIS)) +
                       "-" + two(i32(r, VELDA_LYS_JOUR)) + " " + two(i32(r, VELDA_LYS_HEURE)) + ":" + two(i32(r, VELDA_LYS_MINUTE));
    if (!f) born += " " + format_utc_offset(-(oh * 60 + om));
    c.push_back(born);
    if (!f)
        c.push_back((fr ? "Universel " : "Universal ") + two(i32(r, VELDA_LYS_HGMT)) + ":" + two(i32(r, VELDA_LYS_MHGMT)) +
                    (fr ? ", solaire " : ", solar ") + two(i32(r, VELDA_LYS_HSL)) + ":" + two(i32(r, VELDA_LYS_MHSL)));
    // West is stored as the French "O"; the English square spells it as the notes and --lon do.
    const char lng_letter = static_cast<char>(u8(r, VELDA_LYS_LNG_LETTER)) == 'O' && !fr ? 'W' : static_cast<char>(u8(r, VELDA_LYS_LNG_LETTER));
    c.push_back((fr ? "Lieu " : "Place ") + std::to_string(i32(r, VELDA_LYS_LNG_DEGREES)) +
                lng_letter + two(i32(r, VELDA_LYS_LNG_MINUTES)) + " " +
                std::to_string(i32(r, VELDA_LYS_LAT_DEGREES)) + static_cast<char>(u8(r, VELDA_LYS_LAT_LETTER)) +
                two(i32(r, VELDA_LYS_LAT_MINUTES)) + (fr ? ", code de zone " : ", zone code ") +
                std::to_string(i32(r, VELDA_LYS_ZONE_CODE)));
    const int nb = VELDA_LYS_NATAL_BLOCK;
    const int stem = u8(r, nb + VELDA_DB_STEM), branch = u8(r, nb + VELDA_DB_BRANCH);
    c.push_back((fr ? "Année " : "Year ") + std::string(stem_pinyin(stem)) + "-" + branch_pinyin(branch) + " " +
                stem_hanzi(stem) + branch_hanzi(branch) + ", " + animal_name(branch, look.lang) + ", " +
                element_name(u8(r, nb + VELDA_DB_ELEMENT), look.lang));
    const int hour = u8(r, VELDA_LYS_CHINESE_HOUR);
    c.push_back((fr ? "Lune " : "Lunar month ") + std::to_string(u8(r, VELDA_LYS_LUNAR_MONTH)) + (fr ? ", jour " : ", day ") +
                std::to_string(i32(r, VELDA_LYS_LUNAR_DAY)) + (fr ? ", heure " : ", hour of the ") +
                animal_name(hour, look.lang) + " " + branch_hanzi(hour) + "时");
    c.push_back((fr ? "Bureau " : "Bureau ") + std::to_string(i32(r, nb + VELDA_DB_BUREAU)) + " " +
                element_name(u8(r, nb + VELDA_DB_ELEMENT_BUREAU), look.lang));
    const int life = u8(r, VELDA_LYS_MAISON_VIE), body = u8(r, VELDA_LYS_MAISON_CORPS);
    c.push_back((fr ? "Vie 命宫: " : "Life 命宫: ") + animal_name(life, look.lang) + (fr ? ", corps 身宫: " : ", body 身宫: ") +
                animal_name(body, look.lang));
    c.push_back((fr ? "Méthode " : "Method ") + std::to_string(i32(r, VELDA_LYS_METHODE)) +
                (i32(r, VELDA_LYS_HEURE_DU_RAT) == 1 ? (fr ? ", Rat à 0:00" : ", Rat from 0:00") : (fr ? ", Rat à 23:00" : ", Rat from 23:00")) +
                ", " + str_field(r, VELDA_LYS_HSYST, 15));
    if (f) {
        const int fb = VELDA_LYS_FORECAST_BLOCK;
        c.push_back("");
        c.push_back((fr ? "Prévision " : "Forecast ") + std::to_string(i32(r, fb + VELDA_DB_YEAR)) + "-" + two(i32(r, fb + VELDA_DB_MONTH)) +
                    "-" + two(i32(r, fb + VELDA_DB_DAY)) + " " + two(i32(r, fb + VELDA_DB_HOUR)) + ":" + two(i32(r, fb + VELDA_DB_MINUTE)));
        const int fs = u8(r, fb + VELDA_DB_STEM), fbr = u8(r, fb + VELDA_DB_BRANCH);
        c.push_back((fr ? "  année " : "  year ") + std::string(stem_pinyin(fs)) + "-" + branch_pinyin(fbr) + " " + stem_hanzi(fs) +
                    branch_hanzi(fbr) + (fr ? ", lune " : ", lunar month ") + std::to_string(u8(r, fb + VELDA_DB_LUNAR_MONTH)) +
                    (fr ? ", jour " : ", day ") + std::to_string(i32(r, fb + VELDA_DB_LUNAR_DAY)));
        c.push_back(fr ? "  >> maisons de l'année, du mois, du jour, de l'heure" : "  >> year, month, day and hour houses");
        c.push_back(fr ? "  ~ étoiles mobiles; + bonnes, - mauvaises" : "  ~ moving stars; + good, - bad stars");
    }
    for (const auto& n : notes) c.push_back(n);
    return c;
}

std::string asciify(const std::string& s) {
    static const std::pair<const char*, char> kLatin[] = {
        {"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"ç", 'c'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'},
        {"î", 'i'}, {"ï", 'i'}, {"ô", 'o'}, {"ö", 'o'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"É", 'E'}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += s[i++];
            continue;
        }
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        const std::string ch = s.substr(i, len);
        i += len;
        for (const auto& [u, a] : kLatin)
            if (ch == u) out += a;
    }
    // Dropped characters leave their spaces behind.
    std::string tidy;
    for (char c : out) {
        if (c == ' ' && !tidy.empty() && tidy.back() == ' ') continue;
        if ((c == ',' || c == ':') && !tidy.empty() && tidy.back() == ' ') tidy.pop_back();
        tidy += c;
    }
    while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
    return tidy;
}

std::string render_square(const Record& r, const Look& look, const ForecastOutcome* f,
                          const std::vector<std::string>& notes) {
    const std::string H = look.ascii ? "-" : "─", V = look.ascii ? "|" : "│";
    auto J = [&](const char* box, char ascii) { return look.ascii ? std::string(1, ascii) : std::string(box); };
    std::vector<std::string> cell[4][4];
    for (int h = 1; h <= 12; ++h) {
        const Cell c = house_cell(h);
        cell[c.row][c.col] = house_lines(r, h, look, f);
    }
    const int centre_width = 2 * kCellWidth + 1;
    std::vector<std::string> centre;
    for (const auto& l : centre_lines(r, look, f, notes)) wrap(centre, l, centre_width - 2);
    if (look.ascii) {
        for (auto& row : cell)
            for (auto& c : row)
                for (auto& l : c) l = asciify(l);
        for (auto& l : centre) l = asciify(l);
    }
    int height[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) height[row] = std::max<int>(height[row], static_cast<int>(cell[row][col].size()));
    if (height[1] + height[2] + 1 < static_cast<int>(centre.size()))
        height[2] = static_cast<int>(centre.size()) - height[1] - 1;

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
    const std::string seg = rule(kCellWidth);
    o << J("┌", '+') << seg << J("┬", '+') << seg << J("┬", '+') << seg << J("┬", '+') << seg << J("┐", '+') << "\n";
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < height[row]; ++i) {
            o << V << text(cell[row][0], i, kCellWidth) << V;
            if (row == 1 || row == 2) {
                const int ci = row == 1 ? i : height[1] + 1 + i;
                o << text(centre, ci, centre_width);
            } else {
                o << text(cell[row][1], i, kCellWidth) << V << text(cell[row][2], i, kCellWidth);
            }
            o << V << text(cell[row][3], i, kCellWidth) << V << "\n";
        }
        if (row == 0)
            o << J("├", '+') << seg << J("┼", '+') << seg << J("┴", '+') << seg << J("┼", '+') << seg << J("┤", '+') << "\n";
        if (row == 1)
            o << J("├", '+') << seg << J("┤", '|') << text(centre, height[1], centre_width) << J("├", '|') << seg << J("┤", '+') << "\n";
        if (row == 2)
            o << J("├", '+') << seg << J("┼", '+') << seg << J("┬", '+') << seg << J("┼", '+') << seg << J("┤", '+') << "\n";
    }
    o << J("└", '+') << seg << J("┴", '+') << seg << J("┴", '+') << seg << J("┴", '+') << seg << J("┘", '+') << "\n";
    return o.str();
}

}  // namespace veldachart
