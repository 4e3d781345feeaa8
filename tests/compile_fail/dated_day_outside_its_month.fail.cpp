// A dated list that names 31 April.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    dated("1950: 30 Apr -> 24 Sep; 1951: 31 Apr -> 30 Sep", 2, 2, hours(-2)),  // refused: day_outside_its_month
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1990};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
