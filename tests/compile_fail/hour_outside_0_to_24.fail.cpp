// An hour of 25 does not exist.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(only(1980), at(6, Apr, 25), at(28, Sep, 3), hours(-2)),  // refused: hour_outside_0_to_24
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1990};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
