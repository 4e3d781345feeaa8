#include "civiltime/regions.h"

// Codes 2501 to 2999: no 1918 period (still local mean time), war time, two yearly periods of
// their own, the late rule, and three codes with years of their own.
namespace velda::civil {
namespace {

constexpr Era kEras2501[] = {
    local_mean_time(until(1919)),
    standard(7, 0, kSummerKept2026),
    standard(6, 0, onwards).year_round(),
};
constexpr PeriodLine kSeasons2501[] = {
    line(only(1947), at(last(Sunday), Apr, 2), at(last(Sunday), Sep, 2), kSummerTime),
    line(only(1959), at(last(Sunday), Apr, 2), at(last(Sunday), Oct, 2), kSummerTime),
};
constexpr TableUse kPeriods2501[] = {
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
    use(kSeasons2501),
    // 1971 ended on the last Sunday, 31 October, not on the recorded 24 October. The places on
    // seven hours with summer time keep Alberta's clock, and its summer time after 2000.
    use(kLateRule, from(1968)),
};
constexpr CodeRow kRows2501[] = {
    row("2501", in_table("-"), "1952: 27 Apr 2 h -> 28 Sep 2 h; 1953: 26 Apr 2 h -> 27 Sep 2 h; 1954: 25 Apr 2 h -> 26 Sep 2 h"),
    row("2502", in_table("-"), "1954: 15 Apr 2 h -> 30 Sep 2 h; 1955: 24 Apr 2 h -> 25 Sep 2 h"),
    row("2503", in_table("-"), "1948: 25 Apr 2 h -> 26 Sep 2 h; 1951: 29 Apr 2 h -> 30 Sep 2 h; 1952: 27 Apr 2 h -> 28 Sep 2 h; 1953: 26 Apr 2 h -> 27 Sep 2 h; 1954: 25 Apr 2 h -> 26 Sep 2 h; 1955: 3 Apr 2 h -> 25 Sep 2 h"),
};

}  // namespace

extern constexpr RuleSet kCodes2501To2999{.eras = kEras2501,
                                          .periods = kPeriods2501,
                                          .per_code = kRows2501,
                                          .row_years = years(1920, 2000),
                                          .own_value = kSummerTime,
                                          .horizon = kNoHorizon};
static_assert(well_formed(kCodes2501To2999));

}  // namespace velda::civil
