#include "lunar_table.h"

#include <cstddef>
#include <sstream>
#include <string>

#include "host_support.h"

namespace velda::tools {

namespace {

bool parse_int(const std::string& s, int& out) {
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stoi(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}

// "YYYY-MM-DD"
bool parse_date(const std::string& s, int& y, int& m, int& d) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    return parse_int(s.substr(0, 4), y) && parse_int(s.substr(5, 2), m) &&
           parse_int(s.substr(8, 2), d) && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

struct Day {
    int month;
    int day;
};

// A month ends the day before the next month begins.
Day day_before(const LunarMonthRow& next) {
    int y = next.start_year, m = next.start_month, d = next.start_day - 1;
    if (d == 0) {
        if (--m == 0) {
            m = 12;
            --y;
        }
        d = host::days_in_month(y, m);
    }
    return {m, d};
}

int mod(int a, int n) { return ((a % n) + n) % n; }

// Element of the year from its stem (jia, yi Wood; bing, ding Fire; wu, ji Earth; geng, xin
// Metal; ren, gui Water), in the codes 1 Fire, 2 Wood, 3 Earth, 4 Water, 5 Metal.
constexpr int kStemElement[10] = {2, 2, 1, 1, 3, 3, 5, 5, 4, 4};

// First word of each regular month's (start day, end day, start month, end month).
constexpr int kMonthWord[12] = {6, 11, 16, 21, 26, 31, 35, 47, 51, 55, 59, 63};

}  // namespace

std::vector<LunarMonthRow> parse_lunar_months(std::istream& in) {
    std::vector<LunarMonthRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string f[5];
        int n = 0;
        while (n < 5 && std::getline(fields, f[n], '\t')) ++n;
        std::string rest;
        if (n != 5 || std::getline(fields, rest)) continue;
        LunarMonthRow r;
        int leap = 0;
        if (!parse_int(f[0], r.lunar_year) || !parse_int(f[1], r.month) || !parse_int(f[2], leap) ||
            !parse_date(f[3], r.start_year, r.start_month, r.start_day) || !parse_int(f[4], r.days))
            continue;
        if (r.month < 1 || r.month > 12 || (leap != 0 && leap != 1)) continue;
        r.leap = leap == 1;
        rows.push_back(r);
    }
    return rows;
}

std::optional<std::array<std::int16_t, 73>> lunar_table_for(std::span<const LunarMonthRow> rows,
                                                            int year) {
    std::size_t first = 0;
    while (first < rows.size() && rows[first].lunar_year != year) ++first;
    std::size_t end = first;
    while (end < rows.size() && rows[end].lunar_year == year) ++end;
    // The year's last month ends the day before the next year's first month begins.
    if (first == rows.size() || end == rows.size() || rows[end].lunar_year != year + 1) return std::nullopt;

    std::array<std::int16_t, 73> w{};
    auto put = [&w](int i, int v) { w[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v); };
    put(0, year);
    const int stem = mod(year - 4, 10) + 1;
    const int sixty = mod(year - 4, 60);
    put(1, mod(year - 4, 12) + 1);
    put(2, stem);
    put(3, kStemElement[stem - 1]);
    put(4, sixty / 2 + 1);
    put(5, stem % 2 == 1 ? 2 : 1);

    bool seen[12] = {};
    bool has_leap = false;
    for (std::size_t i = first; i < end; ++i) {
        const LunarMonthRow& r = rows[i];
        const Day last = day_before(rows[i + 1]);
        if (r.leap) {
            if (has_leap) return std::nullopt;
            has_leap = true;
            // The leap month's words run start day, end month, start month, end day.
            put(67, r.start_day);
            put(68, last.month);
            put(69, r.start_month);
            put(70, last.day);
            put(71, r.month);
            put(72, 2);
        } else {
            if (seen[r.month - 1]) return std::nullopt;
            seen[r.month - 1] = true;
            const int at = kMonthWord[r.month - 1];
            put(at, r.start_day);
            put(at + 1, last.day);
            put(at + 2, r.start_month);
            put(at + 3, last.month);
        }
    }
    for (bool s : seen)
        if (!s) return std::nullopt;
    return w;
}

}  // namespace velda::tools
