// The year's lunar table (73 words) of one Chinese year, built from a month list in the
// form of data/lunar-months.tsv. Used by the command-line host and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <vector>

namespace velda::tools {

struct LunarMonthRow {
    int lunar_year = 0;  // civil year in which month 1 of the lunar year begins
    int month = 0;       // 1..12; a leap month carries the number it repeats
    bool leap = false;
    int start_year = 0, start_month = 0, start_day = 0;  // civil start date
    int days = 0;                                        // 29 or 30
};

// Reads the tab-separated list (header line first); malformed lines are skipped.
std::vector<LunarMonthRow> parse_lunar_months(std::istream& in);

// The 73 words for lunar year `year`, or nullopt when the list lacks it, one of its twelve
// months, or the next year's first month (needed for the end of the last month). W3, the
// year's element, is the element of its stem.
std::optional<std::array<std::int16_t, 73>> lunar_table_for(std::span<const LunarMonthRow> rows,
                                                            int year);

}  // namespace velda::tools
