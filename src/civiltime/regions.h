// The regional rule sets (codes 1113 to 3009): the periods several regions share, each used with
// the deviations its region states, and the rule sets themselves, one per range.
#pragma once

#include "civiltime/rule_set.h"

namespace velda::civil {

// Every period of the regions is one hour behind the standard offset of the date, its minutes
// kept ("S - 1").
inline constexpr Value kSummerTime = standard_plus_hours(-1);

// The periods several regions share, each used with the deviations its region states.

// The 1918 period. It ended on Sunday 27 October; the recorded 31 October was a Thursday.
inline constexpr PeriodLine k1918[] = {
    line(only(1918), at(14, Apr, 2), at(27, Oct, 2), kSummerTime),
};

// War time: 1942 from the start each region states, 1943 and 1944 whole, 1945 to 30 September.
inline constexpr PeriodLine kWarTime[] = {
    line(only(1942), stated_by_use, at(31, Dec, 24), kSummerTime),
    line(years(1943, 1944), at(1, Jan, 0), at(31, Dec, 24), kSummerTime),
    line(only(1945), at(1, Jan, 0), at(30, Sep, 2), kSummerTime),
};

// The late rule, from the first year each region states (1962 the earliest), as the country
// changed it: from 1987 it starts on the first Sunday of April, and it did not stop in 2000 but
// moved in 2007 to the second Sunday of March and the first Sunday of November, which it keeps.
// 1980 is no exception: it ended on the last Sunday, 26 October (the recorded 28 October was a
// Tuesday). A rule set that takes it from some year on has no horizon.
inline constexpr PeriodLine kLateRule[] = {
    line(years(1962, 1986), at(last(Sunday), Apr, 2), at(last(Sunday), Oct, 2), kSummerTime),
    line(years(1987, 2006), at(first(Sunday), Apr, 2), at(last(Sunday), Oct, 2), kSummerTime),
    line(from(2007), at(second(Sunday), Mar, 2), at(first(Sunday), Nov, 2), kSummerTime),
};

// British Columbia, Alberta and Manitoba kept their summer time as standard time all year from
// 1 November 2026 (the clocks did not go back at 2 h that night); so did the places of
// Saskatchewan that keep Alberta's time.
inline constexpr Bound kSummerKept2026 = before(2026, Nov, 1, 2);

extern const RuleSet kCodes1113To1499;
extern const RuleSet kCodes1501To1549;
extern const RuleSet kCodes1551To1599;
extern const RuleSet kCodes1601To1649;
extern const RuleSet kCodes1651To1699;
extern const RuleSet kCodes1701To1749;
extern const RuleSet kCodes1751To1799;
extern const RuleSet kCodes1801To1809;
extern const RuleSet kCodes1811To1849;
extern const RuleSet kCodes2401To2499;
extern const RuleSet kCodes3001To3009;
extern const RuleSet kCodes1851To1899;
extern const RuleSet kCodes1901To2399;
extern const RuleSet kCodes2501To2999;

}  // namespace velda::civil
