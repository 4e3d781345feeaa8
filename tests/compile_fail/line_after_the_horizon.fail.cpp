// A line written past the last year the rule set knows, not marked as going on.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(years(1996, 2012), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2)),  // refused: line_after_the_horizon
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 2010};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
