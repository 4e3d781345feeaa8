// The lunar calendar of one Chinese year, from the caller's table: its conversion into the
// lunar block and the search of a chart date's lunar month and day in that block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "calendar/chinese_hour.h"
#include "records/birth_record.h"
#include "records/chart_record.h"
#include "records/lunar_block.h"

namespace velda {

namespace lunar {

// Where the table's words land in the block: runs of consecutive words, each word one field
// of `width` bytes (4: sign-extended, 1: low byte), in the order of the table's layout.
struct WordRun {
    std::uint8_t first_word, last_word;
    std::uint8_t offset;  // block offset of first_word
    std::uint8_t width;
};
inline constexpr WordRun kConvLL[] = {
    {0, 0, 4, 4},     // table year
    {1, 1, 8, 1},     // cycle of twelve
    {2, 2, 9, 1},     // cycle of ten
    {3, 3, 10, 1},    // element
    {4, 4, 11, 1},    // cycle of thirty
    {5, 5, 12, 1},    // polarity
    {6, 6, 16, 4},    // month 1: start day
    {7, 9, 20, 1},    // month 1: end day, start month, end month
    {10, 10, 23, 1},  // month 1: extra byte
    {11, 14, 24, 1},  // month 2
    {15, 15, 28, 1},
    {16, 19, 29, 1},  // month 3
    {20, 20, 33, 1},
    {21, 24, 34, 1},  // month 4
    {25, 25, 38, 1},
    {26, 29, 39, 1},  // month 5
    {30, 30, 43, 1},
    {31, 34, 44, 1},  // month 6
    {35, 38, 48, 1},  // month 7
    {39, 46, 52, 1},  // extra bytes of months 6 to 12 and of the leap month
    {47, 50, 60, 1},  // month 8
    {51, 54, 64, 1},  // month 9
    {55, 58, 68, 1},  // month 10
    {59, 62, 72, 1},  // month 11
    {63, 66, 76, 1},  // month 12
    {67, 70, 80, 1},  // leap month: start day, end month, start month, end day
    {71, 71, 84, 1},  // month the leap month repeats
    {72, 72, 85, 1},  // 2 when the year has a leap month
};

struct WordField {
    std::uint8_t offset, width;
};
// One field per word, expanded from the runs.
constexpr std::array<WordField, kLunarTableWords> word_fields() {
    std::array<WordField, kLunarTableWords> f{};
    for (const auto& run : kConvLL)
        for (int w = run.first_word; w <= run.last_word; ++w)
            f[static_cast<std::size_t>(w)] = {
                static_cast<std::uint8_t>(run.offset + (w - run.first_word) * run.width), run.width};
    return f;
}
inline constexpr auto kWordFields = word_fields();

}  // namespace lunar

// Fills the lunar block from the caller's 73 words; the bytes no word fills keep their values.
// A missing table reads as all zeros, which matches no period.
void ConvLL(const std::int16_t* table, BlocLunaire& bl);

// True when (month, day) lies in the closed period from (start month, start day) to
// (end month, end day); the period may run over the end of the year.
bool Dans_Periode(std::int32_t month, std::int32_t start_month, std::int32_t day,
                  std::int32_t start_day, std::int32_t end_month, std::int32_t end_day);

// Day count from the period's start (day 1) to the date; the start lies in the table year, or
// in the date's year when the table year puts it more than 365 days before.
void Calcul_JourLunaire(const CivilDate& date, std::int32_t table_year, std::int32_t start_month,
                        std::int32_t start_day, std::int32_t& lunar_day);

// The month byte becomes n when n is a month number.
void Affecter_Mois(std::int32_t n, std::uint8_t& month);

// Writes the lunar month and day of `date`, the chart's lunar search date (lunar_search_date),
// in the year of the block into the chart record and moves bi's date to it; false when the
// date lies outside the block's year. The pass follows the date: one of the table's civil year is searched in all
// months and refused in month 11 or 12 when it is a January or February date; one of the next
// civil year is searched from month 3 on. table_arg, the caller's table selector, decides
// nothing more.
bool Trouver_Jour(BD_Ind& bi, BD_Chin& bc, std::int32_t table_arg, const BlocLunaire& bl,
                  const CivilDate& date);

}  // namespace velda
