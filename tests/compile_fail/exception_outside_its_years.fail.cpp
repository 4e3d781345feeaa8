// An exception in a year its line does not hold.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(years(1981, 1990), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2))  // refused: exception_outside_its_years
        .except(1999, at(28, Mar, 1), keep),
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1990};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
