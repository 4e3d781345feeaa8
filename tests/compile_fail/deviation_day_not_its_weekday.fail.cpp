// A use that moves the table's "last Sunday of March" of 1982 to the 22nd, a Monday.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2)),
};
constexpr TableUse kUses[] = {
    use(kLines).instead(only(1982), at(22, Mar, 2), keep),  // refused: dated_day_not_the_weekday_of_its_line
};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1995};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
