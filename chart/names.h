// Names a person reads: houses, stems and branches, elements, bureaus, in English or French.
#pragma once

#include <string>
#include <vector>

#include "chart.h"

namespace velda::chart {

std::string house_name(int number, int lang);      // number counted from the life house, 1..12
const char* house_hanzi(int number);
const char* branch_hanzi(int branch);              // 1..12, 1 = Rat
const char* branch_pinyin(int branch);
const char* stem_hanzi(int stem);                  // 1..10
const char* stem_pinyin(int stem);
// A lunar date in Chinese: "闰二月二十", "正月初一"; empty outside month 1..12, day 1..30.
std::string lunar_date_hanzi(int month, bool leap, int day);
std::string element_name(int code, int lang);      // 1 Fire .. 5 Metal
std::string animal_name(int house, int lang);      // house 1..12 by its animal
// Pinyin with tone numbers ("Tian1fu3") written with tone marks ("Tiānfǔ").
std::string pinyin_marks(const std::string& numbered);

// Where each house sits in the traditional square: row, column of a 4 x 4 grid.
struct Cell {
    int row, col;
};
Cell house_cell(int house);

// The stars of house h in list order, with their state values.
struct PlacedStar {
    int code, state;
};
std::vector<PlacedStar> house_stars(const Record& r, int house);

// Good and bad stars of one house from the forecast report: pairs of code and value digit.
struct ReportHouse {
    std::vector<PlacedStar> good, bad;
};
ReportHouse report_house(const Report& report, int house);

// The forecast's year, month, day and hour houses.
struct ForecastHouses {
    int year, month, day, hour;
};
ForecastHouses forecast_houses(const Record& r);

}  // namespace velda::chart
