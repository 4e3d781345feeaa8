// The same skeleton, well formed: it compiles, so the refusals above are the data's.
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
    row("1903", in_table("1951"), "1950: 30 Apr 2 h -> 1 Oct 2 h"),
};
constexpr RuleSet kRules{.eras = kEras, .family = kFamily, .per_code = kRows, .row_years = years(1950, 1951),
                         .own_value = kSummer, .horizon = 1951};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
