// A period whose end comes before its start.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(only(1980), at(28, Sep, 3), at(6, Apr, 2), hours(-2)),  // refused: period_ends_before_it_starts
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1990};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
