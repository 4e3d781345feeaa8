// A range of years written backwards.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(years(1990, 1981), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2)),  // refused: years_reversed
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1990};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
