// 31 April does not exist.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(only(1980), at(6, Apr, 2), at(31, Apr, 3), hours(-2)),  // refused: day_outside_its_month
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 1980};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
