// A shared table's line for one code, whose offset has the wrong sign for that code's rule set
// (four hours west of Greenwich: summer time three hours west, not three hours east).
#include "civiltime/rule_set.h"

namespace velda::civil {
namespace {
constexpr Era kEras[] = {standard(4, 0, onwards)};
constexpr PeriodLine kShared[] = {
    line(only(1980), at(6, Apr, 2), at(28, Sep, 3), hours(-2)).for_codes("1"),
    line(only(1980), at(6, Apr, 2), at(14, Apr, 2), hours(-3)).for_codes("15, 16"),  // refused: offset_outside_the_standards_of_the_rule_set
};
constexpr TableUse kUses[] = {use(kShared)};
constexpr RuleSet kZone15{.eras = kEras, .periods = kUses, .horizon = 1980};
static_assert(well_formed(kZone15));
static_assert(offsets_fit_code(kZone15, 15));
}  // namespace
}  // namespace velda::civil
