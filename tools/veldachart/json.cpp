// The chart file decoded field by field (the chart library's record view), and the lunar table
// of a year word by word.
#include <cstdio>

#include "app.h"
#include "document.h"
#include "json_writer.h"

namespace veldachart {

std::string render_json(const Record& r, const ForecastOutcome* f, bool pretty) {
    std::string out;
    record_json(out, r, f ? &f->report : nullptr, nullptr, pretty);
    return out;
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
        std::string out;
        JsonWriter w(out, true);
        w.open('{').field("year", year).key("words").open('[');
        for (int n = 0; n < VELDA_LUNAR_TABLE_WORDS; ++n)
            w.open('{').field("word", n).field("value", static_cast<int>((*t)[static_cast<std::size_t>(n)]))
                .field("meaning", word_meaning(n)).close('}');
        w.close(']').close('}');
        return out + "\n";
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
