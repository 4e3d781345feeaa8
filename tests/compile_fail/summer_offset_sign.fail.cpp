// Summer time written hours(2) where hours(-2) was meant: one hour east of Greenwich, the clocks
// never go two hours behind universal time.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(2)),  // refused: offset_outside_the_standards_of_the_rule_set
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1995};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
