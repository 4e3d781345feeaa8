// Names a person reads: houses, stems and branches, elements, bureaus, in English or French.
#pragma once

#include <string>
#include <vector>

#include "app.h"

namespace veldachart {

std::string house_name(int number, int lang);      // number counted from the life house, 1..12
const char* house_hanzi(int number);
const char* branch_hanzi(int branch);              // 1..12, 1 = Rat
const char* branch_pinyin(int branch);
const char* stem_hanzi(int stem);                  // 1..10
const char* stem_pinyin(int stem);
std::string element_name(int code, int lang);      // 1 Fire .. 5 Metal
std::string animal_name(int house, int lang);      // house 1..12 by its animal
std::string star_label(int code);                  // "Ziwei 紫微" or "#11"
std::string star_short(int code);                  // "Ziwei" or "#11"
std::string latin1_to_utf8(const std::string& s);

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
ReportHouse report_house(const ForecastOutcome& f, int house);

// The forecast's year, month, day and hour houses.
struct ForecastHouses {
    int year, month, day, hour;
};
ForecastHouses forecast_houses(const Record& r);

// The lines of one house and of the centre, as the square and the picture show them.
std::vector<std::string> house_lines(const Record& r, int house, const Look& look, const ForecastOutcome* f);
std::vector<std::string> centre_lines(const Record& r, const Look& look, const ForecastOutcome* f,
                                      const std::vector<std::string>& notes);
// Text without box-drawing or CJK characters, accents dropped, for --ascii.
std::string asciify(const std::string& s);

}  // namespace veldachart
