// An exception that dates the line's "last Sunday of March" of 1999 on the 29th, a Monday: the
// line's own rule says 28 March.
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(-1, 0, onwards)};
constexpr PeriodLine kLines[] = {
    line(years(1996, 2010), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2))  // refused: dated_day_not_the_weekday_of_its_line
        .except(1999, at(29, Mar, 1), keep),
};
constexpr TableUse kUses[] = {use(kLines)};
constexpr RuleSet kRules{.eras = kEras, .periods = kUses, .horizon = 2010};
static_assert(well_formed(kRules));
}  // namespace
}  // namespace velda::civil
