// There is no fifth Sunday rule: "last" says it.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(years(1981, 1990), at(DayRule{DayRule::Kind::Nth, 5, Sunday}, Mar, 2), at(last(Sunday), Sep, 3),  // refused: weekday_ordinal_outside_1_to_4
         hours(-2)),
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1990};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
