// Codes 1701 to 1749: the common periods, and a family table that the codes 1701 to 1722
// take in the years of their rows.
#include "civiltime/regions.h"

namespace velda::civil {
namespace {

constexpr Era kEras[] = {
    local_mean_time(until(1890)),
    standard(6, 0, kSummerKept2026),
    standard(5, 0, onwards).year_round(),
};
// The family table, one source line per row of the text (its two column pairs). 1952, 1953 and
// 1958 ended on the last Sunday of September (28, 27 and 28 September), not on the recorded
// Monday, Monday and Saturday.
constexpr PeriodLine kFamily[] = {
    line(only(1937), at(16, May, 2), at(26, Sep, 2), kSummerTime), line(only(1955), at(24, Apr, 2), at(25, Sep, 2), kSummerTime),
    line(only(1947), at(27, Apr, 2), at(28, Sep, 2), kSummerTime), line(only(1956), at(29, Apr, 2), at(30, Sep, 2), kSummerTime),
    line(only(1948), at(25, Apr, 2), at(26, Sep, 2), kSummerTime), line(only(1957), at(28, Apr, 2), at(29, Sep, 2), kSummerTime),
    line(only(1949), at(24, Apr, 2), at(25, Sep, 2), kSummerTime), line(only(1958), at(27, Apr, 2), at(28, Sep, 2), kSummerTime),
    line(only(1950), at(1, May, 2), at(30, Sep, 2), kSummerTime), line(only(1961), at(30, Apr, 2), at(24, Sep, 2), kSummerTime),
    line(only(1951), at(29, Apr, 2), at(30, Sep, 2), kSummerTime), line(only(1962), at(29, Apr, 2), at(28, Oct, 2), kSummerTime),
    line(only(1952), at(27, Apr, 2), at(28, Sep, 2), kSummerTime), line(only(1963), at(28, Apr, 2), at(22, Sep, 2), kSummerTime),
    line(only(1953), at(26, Apr, 2), at(27, Sep, 2), kSummerTime), line(only(1966), at(24, Apr, 2), at(11, Sep, 2), kSummerTime),
    line(only(1954), at(25, Apr, 2), at(26, Sep, 2), kSummerTime),
};
constexpr PeriodLine kSeasons1964And1965[] = {
    line(only(1964), at(26, Apr, 2), at(13, Sep, 2), kSummerTime),
    line(only(1965), at(25, Apr, 2), at(12, Sep, 2), kSummerTime),
};
constexpr TableUse kPeriods[] = {
    use(k1918),
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
    use(kSeasons1964And1965),
    use(kLateRule, from(1967)),
};
// Codes | Family table in | Own periods
constexpr CodeRow kRows[] = {
    row("1701", in_table("1937, 1949, 1951"), "-"),
    row("1702", in_table("1954"), "-"),
    row("1703, 1714", in_table("1948"), "-"),
    row("1704", in_table("-"), "1916: 17 Apr 2 h -> 19 Jun 0 h; 1946: 28 Apr 2 h -> 29 Sep 2 h; 1963: 1 Jun 2 h -> 1 Sep 2 h; 1966: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1705", in_table("1966"), "1947: 27 Apr 2 h -> 31 Aug 2 h"),
    row("1706", in_table("1947-1948, 1966"), "1950: 7 Feb 2 h -> 30 Sep 2 h"),
    row("1707", in_table("1949, 1955"), "-"),
    row("1708, 1719", in_table("1952-1955"), "-"),
    row("1709", in_table("1948-1949, 1951, 1953, 1955"), "-"),
    row("1710", in_table("1948-1949, 1951, 1955"), "1954: 1 May 2 h -> 30 Sep 2 h"),
    row("1711", in_table("1956, 1961-1963, 1966"), "1946: 28 Apr 2 h -> 15 Aug 2 h; 1947: 27 Apr 2 h -> 17 Aug 2 h"),
    row("1712, 1718, 1720", in_table("1949"), "-"),
    row("1713", in_table("1947-1948, 1950-1958"), "1946: 28 Apr 2 h -> 13 Oct 2 h"),
    row("1715", in_table("1948-1949, 1951-1955"), "-"),
    row("1716", in_table("1949, 1951, 1953-1955"), "-"),
    row("1717", in_table("1948-1949, 1951, 1953-1955"), "-"),
    row("1721", in_table("1937, 1947-1958, 1961-1963, 1966"), "1916: 23 Apr 2 h -> 17 Sep 0 h; 1946: 12 May 2 h -> 13 Oct 2 h; 1959: 26 Apr 2 h -> 25 Oct 2 h; 1960: 24 Apr 2 h -> 25 Sep 2 h"),
    row("1722", in_table("1949, 1951-1955"), "-"),
};

}  // namespace

extern constexpr RuleSet kCodes1701To1749{.eras = kEras,
                                          .periods = kPeriods,
                                          .family = kFamily,
                                          .per_code = kRows,
                                          .row_years = years(1891, 2000),
                                          .own_value = kSummerTime,
                                          .horizon = kNoHorizon};
static_assert(well_formed(kCodes1701To1749));

}  // namespace velda::civil
