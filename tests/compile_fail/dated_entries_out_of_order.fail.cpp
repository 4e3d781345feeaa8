// A dated list whose second entry goes back to a year before the first's.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    dated("1950: 30 Apr -> 24 Sep; 1951: 29 Apr -> 30 Sep; 1949: 1 May -> 25 Sep", 2, 2, hours(-2)),  // refused: years_reversed
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1990};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
