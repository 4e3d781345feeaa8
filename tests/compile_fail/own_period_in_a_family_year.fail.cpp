// A row that takes 1951 from the family table and writes a period of its own for 1951.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(5, 0, onwards)};
inline constexpr Value kSummer = standard_plus_hours(-1);
constexpr PeriodLine kFamily[] = {
    line(only(1950), at(30, Apr, 2), at(24, Sep, 2), kSummer),
    line(only(1951), at(29, Apr, 2), at(30, Sep, 2), kSummer),
};
constexpr CodeRow kRows[] = {
    row("1901, 1905-1907", in_table("1950"), "-"),
    row("1903", in_table("1950-1951"), "1951: 29 Apr 2 h -> 1 Oct 2 h"),  // refused: row_year_listed_twice
};
constexpr RuleSet kRules{.eras = kEras, .family = kFamily, .per_code = kRows, .row_years = years(1950, 1951),
                         .own_value = kSummer, .horizon = 1951};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
