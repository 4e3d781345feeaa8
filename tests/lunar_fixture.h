// Lunar tables for tests: built from the sample of the calendar data in tests/data, or from
// the project's whole calendar data as a host passes them.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lunar_table.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda::test {

inline const std::vector<tools::LunarMonthRow>& sample_lunar_months() {
    static const std::vector<tools::LunarMonthRow> rows = [] {
        std::ifstream in(data_file("lunar-months-sample.tsv"));
        if (!in) throw std::runtime_error("missing tests/data/lunar-months-sample.tsv");
        return tools::parse_lunar_months(in);
    }();
    return rows;
}

// The 73 words of a lunar year present in the sample.
inline std::array<std::int16_t, 73> sample_lunar_table(int year) {
    auto t = tools::lunar_table_for(sample_lunar_months(), year);
    if (!t) throw std::runtime_error("lunar year " + std::to_string(year) + " not in the sample");
    return *t;
}

// The project's whole calendar data, read once.
inline const std::vector<tools::LunarMonthRow>& all_lunar_months() {
    static const std::vector<tools::LunarMonthRow> rows = [] {
        std::ifstream in(data_file("../../data/lunar-months.tsv"));
        return tools::parse_lunar_months(in);
    }();
    return rows;
}

using LunarTable = std::array<std::int16_t, VELDA_LUNAR_TABLE_WORDS>;

// The table a host passes for a lunar year, built from the project's calendar data.
inline LunarTable lunar_table_of(int year) {
    const auto table = tools::lunar_table_for(all_lunar_months(), year);
    if (!table) throw std::runtime_error("no lunar table for " + std::to_string(year));
    return *table;
}

}  // namespace velda::test
