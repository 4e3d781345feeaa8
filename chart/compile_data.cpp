// Build step: turns the calendar list and the star names into a C++ source, so that veldachart
// the chart library reads no text file at run time. A line that does not parse stops the build.
//
//   velda_chart_compile_data lunar-months.tsv star-names.tsv out.cpp
#include <cstdio>
#include <fstream>
#include <iterator>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "lunar_table.h"

namespace {

// Makes a C++ string literal that holds the bytes of s unchanged. Control bytes and bytes from
// 0x80 up become octal escapes of exactly three digits, so byte 0xE5 is written \345. An octal
// escape ends after three digits, so a digit that follows in the text cannot be absorbed into it.
std::string quoted(const std::string& s) {
    std::string q = "\"";
    // Read as unsigned, so that bytes from 0x80 up stay positive in the comparisons and print as
    // three octal digits.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x80) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            q += buf;
        } else {
            q += static_cast<char>(c);
        }
    }
    return q + "\"";
}

}  // namespace

// Exits with 2 for wrong usage and 1 for refused input or a failed write.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: velda_chart_compile_data lunar-months.tsv star-names.tsv out.cpp\n";
        return 2;
    }
    std::ifstream lunar(argv[1]);
    std::string text((std::istreambuf_iterator<char>(lunar)), std::istreambuf_iterator<char>());
    std::istringstream all(text);
    const auto rows = velda::tools::parse_lunar_months(all);
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // One line, the heading, may yield no row: 4 newlines must give 3 rows. The last row needs its
    // newline too.
    if (!lunar || rows.size() + 1 != lines) {
        std::cerr << argv[1] << ": " << (lines - 1 - rows.size()) << " malformed line(s)\n";
        return 1;
    }
    // The source is gathered in memory, so refused input leaves an existing output file untouched.
    std::ostringstream out;
    out << "// Generated from " << "lunar-months.tsv and star-names.tsv by velda_chart_compile_data.\n"
        << "#include \"chart.h\"\n\nnamespace velda::chart {\nnamespace {\n"
        << "constexpr velda::tools::LunarMonthRow kMonths[] = {\n";
    // The values are positional and must keep the order of LunarMonthRow's fields.
    for (const auto& r : rows)
        out << "    {" << r.lunar_year << ", " << r.month << ", " << (r.leap ? "true" : "false") << ", "
            << r.start_year << ", " << r.start_month << ", " << r.start_day << ", " << r.days << "},\n";
    out << "};\nconstexpr StarName kStars[] = {\n";
    std::ifstream stars(argv[2]);
    std::string line;
    // The heading line is dropped unchecked.
    std::getline(stars, line);
    int count = 0, last = 0;
    while (std::getline(stars, line)) {
        // With CRLF line ends, the carriage return would otherwise stay in the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream f(line);
        std::string code, hanzi, pinyin, group;
        if (!std::getline(f, code, '\t') || !std::getline(f, hanzi, '\t') || !std::getline(f, pinyin, '\t') ||
            !std::getline(f, group, '\t') || pinyin.empty() || group.empty()) {
            std::cerr << argv[2] << ": malformed line: " << line << "\n";
            return 1;
        }
        const int c = std::stoi(code);
        // Starting from 0, this refuses zero, negative and repeated codes; gaps are allowed, and
        // star_name answers them with nullptr.
        if (c <= last || c > 125) {
            std::cerr << argv[2] << ": codes must rise within 1..125: " << line << "\n";
            return 1;
        }
        last = c;
        out << "    {" << c << ", " << quoted(hanzi) << ", " << quoted(pinyin) << ", " << quoted(group) << "},\n";
        ++count;
    }
    // Also reached when the file cannot be opened. An empty kStars array would not be valid C++.
    if (count == 0) {
        std::cerr << argv[2] << ": no star names\n";
        return 1;
    }
    out << "};\n}  // namespace\n\n"
        << "std::span<const velda::tools::LunarMonthRow> lunar_months() { return kMonths; }\n"
        << "const StarName* star_name(int code) {\n"
        << "    for (const StarName& s : kStars)\n"
        << "        if (s.code == code) return &s;\n"
        << "    return nullptr;\n}\n\n}  // namespace velda::chart\n";
    std::ofstream o(argv[3], std::ios::binary | std::ios::trunc);
    o << out.str();
    return o ? 0 : 1;
}
