// Codes 1751 to 1799: the common periods, and a family table that the codes 1751 to 1767
// take in the years of their rows.
#include "civiltime/regions.h"

namespace velda::civil {
namespace {

constexpr Era kEras[] = {
    local_mean_time(before(1883, Dec, 9)),
    standard(5, 0, before(1902, Jun, 15)),
    standard(4, 0, onwards),
};
// The family table, one source line per row of the text (its two column pairs). 1952 and 1953
// ended on the last Sunday of September (28 and 27 September), not on the recorded Mondays, and
// 1950 on Sunday 24 September, not Monday 25.
constexpr PeriodLine kFamily[] = {
    line(only(1946), at(28, Apr, 2), at(29, Sep, 2), kSummerTime), line(only(1956), at(29, Apr, 2), at(30, Sep, 2), kSummerTime),
    line(only(1948), at(25, Apr, 2), at(26, Sep, 2), kSummerTime), line(only(1957), at(28, Apr, 2), at(29, Sep, 2), kSummerTime),
    line(only(1949), at(24, Apr, 2), at(25, Sep, 2), kSummerTime), line(only(1958), at(27, Apr, 2), at(26, Oct, 2), kSummerTime),
    line(only(1950), at(30, Apr, 2), at(24, Sep, 2), kSummerTime), line(only(1959), at(26, Apr, 2), at(25, Oct, 2), kSummerTime),
    line(only(1951), at(29, Apr, 2), at(30, Sep, 2), kSummerTime), line(only(1960), at(24, Apr, 2), at(25, Sep, 2), kSummerTime),
    line(only(1952), at(27, Apr, 2), at(28, Sep, 2), kSummerTime), line(only(1962), at(29, Apr, 2), at(28, Oct, 2), kSummerTime),
    line(only(1953), at(26, Apr, 2), at(27, Sep, 2), kSummerTime), line(only(1963), at(28, Apr, 2), at(27, Oct, 2), kSummerTime),
    line(only(1954), at(25, Apr, 2), at(26, Sep, 2), kSummerTime), line(only(1964), at(26, Apr, 2), at(25, Oct, 2), kSummerTime),
    line(only(1955), at(24, Apr, 2), at(25, Sep, 2), kSummerTime), line(only(1965), at(25, Apr, 2), at(31, Oct, 2), kSummerTime),
};
constexpr TableUse kPeriods[] = {
    use(k1918),
    // War time began on 9 February 1942, as everywhere else, not on 1 January.
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
    use(kLateRule, from(1966)),
};
// Codes | Family table in | Own periods
constexpr CodeRow kRows[] = {
    row("1751", in_table("1948, 1951, 1953"), "1946: 1 Apr 2 h -> 28 Sep 2 h; 1950: 15 May 2 h -> 2 Oct 2 h; 1954: 26 Apr 2 h -> 27 Sep 2 h; 1956: 30 Apr 2 h -> 1 Oct 2 h; 1957: 28 Apr 2 h -> 30 Sep 2 h; 1961: 1 Jun 2 h -> 2 Oct 2 h; 1964: 27 Apr 2 h -> 26 Oct 2 h"),
    row("1752", in_table("1950-1951, 1953-1956"), "1957: 28 Apr 2 h -> 1 Sep 2 h; 1958: 27 Apr 2 h -> 31 Aug 2 h; 1959: 26 Apr 2 h -> 27 Sep 2 h; 1961: 18 Jun 2 h -> 5 Sep 2 h"),
    row("1753", in_table("1951-1953, 1956"), "1957: 27 Apr 2 h -> 30 Sep 2 h"),
    row("1754", in_table("-"), "1953: 28 Apr 2 h -> 29 Sep 2 h; 1957: 27 Apr 2 h -> 29 Sep 2 h"),
    row("1755", in_table("1946, 1948-1957"), "1958: 27 Apr 2 h -> 27 Sep 2 h"),
    row("1756-1757", in_table("1953"), "-"),
    row("1758", in_table("1954-1955, 1959, 1962-1963"), "1960: 24 Apr 2 h -> 26 Sep 2 h"),
    row("1759", in_table("-"), "1933: 11 Jun 2 h -> 10 Sep 2 h; 1934: 10 Jun 2 h -> 9 Sep 2 h; 1935: 9 Jun 2 h -> 8 Sep 2 h; 1936: 7 Jun 2 h -> 6 Sep 2 h; 1937: 6 Jun 2 h -> 8 Sep 2 h; 1938: 5 Jun 2 h -> 4 Sep 2 h; 1939: 27 May 2 h -> 23 Sep 2 h"),
    row("1760", in_table("1946, 1965"), "-"),
    row("1761", in_table("1948, 1965"), "-"),
    row("1762", in_table("1956, 1958, 1960, 1962-1965"), "1957: 28 Apr 2 h -> 27 Oct 2 h"),
    row("1763", in_table("-"), "1924: 19 May 0 h -> 8 Sep 0 h; 1925: 4 May 0 h -> 28 Sep 0 h; 1926: 3 May 0 h -> 8 Sep 0 h; 1927: 2 May 0 h -> 26 Sep 0 h; 1928: 2 May 0 h -> 5 Sep 0 h; 1929: 13 May 0 h -> 4 Sep 0 h; 1930: 2 Jun 0 h -> 3 Sep 0 h; 1931: 18 May 0 h -> 14 Sep 0 h; 1932: 29 May 0 h -> 26 Sep 0 h; 1933: 28 May 0 h -> 1 Oct 0 h; 1934: 27 May 0 h -> 30 Sep 0 h; 1935: 26 May 0 h -> 29 Sep 0 h; 1936: 24 May 0 h -> 27 Sep 0 h; 1937: 23 May 0 h -> 26 Sep 0 h; 1938: 22 May 0 h -> 25 Sep 0 h; 1939: 21 May 0 h -> 24 Sep 0 h; 1940: 26 May 0 h -> 29 Sep 0 h; 1941: 26 May 0 h -> 28 Sep 0 h"),
    row("1764", in_table("1958-1959"), "-"),
    row("1765", in_table("1946, 1948-1950, 1953-1954, 1958-1960, 1962"), "1947: 27 Apr 2 h -> 28 Sep 2 h; 1961: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1766", in_table("1946, 1948-1949, 1951-1956, 1958, 1962-1964"), "1957: 28 Apr 2 h -> 27 Oct 2 h"),
    row("1767", in_table("1957"), "1953: 26 Apr 2 h -> 8 Sep 2 h; 1954: 25 Apr 2 h -> 7 Sep 2 h; 1955: 29 May 2 h -> 5 Sep 2 h; 1956: 1 Jun 2 h -> 3 Sep 2 h; 1958: 27 Apr 2 h -> 27 Sep 2 h; 1959: 26 Apr 2 h -> 27 Sep 2 h"),
};

}  // namespace

extern constexpr RuleSet kCodes1751To1799{.eras = kEras,
                                          .periods = kPeriods,
                                          .family = kFamily,
                                          .per_code = kRows,
                                          .row_years = years(1883, 2000),
                                          .own_value = kSummerTime,
                                          .horizon = kNoHorizon};
static_assert(well_formed(kCodes1751To1799));

}  // namespace velda::civil
