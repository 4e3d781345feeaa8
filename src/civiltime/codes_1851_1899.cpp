// Codes 1851 to 1899: the common periods, and a family table that the codes 1851 to 1873
// take in the years of their rows.
#include "civiltime/regions.h"

namespace velda::civil {
namespace {

constexpr Era kEras[] = {
    local_mean_time(before(1884, Apr, 18)),
    standard(4, 0, onwards),
};
// The family table, one source line per row of the text (its two column pairs). The changes fell
// on Sundays: 1939 started on 28 May (not Friday 26), 1950 ended on 24 September (not Monday 25)
// and 1960 on 30 October (not Saturday 29).
constexpr PeriodLine kFamily[] = {
    line(only(1939), at(28, May, 0), at(24, Sep, 0), kSummerTime), line(only(1956), at(29, Apr, 2), at(30, Sep, 2), kSummerTime),
    line(only(1940), at(5, May, 0), at(29, Sep, 0), kSummerTime), line(only(1957), at(28, Apr, 2), at(27, Oct, 2), kSummerTime),
    line(only(1946), at(28, Apr, 2), at(29, Sep, 2), kSummerTime), line(only(1958), at(27, Apr, 2), at(26, Oct, 2), kSummerTime),
    line(only(1947), at(27, Apr, 2), at(28, Sep, 2), kSummerTime), line(only(1959), at(26, Apr, 2), at(25, Oct, 2), kSummerTime),
    line(only(1948), at(25, Apr, 2), at(26, Sep, 2), kSummerTime), line(only(1960), at(24, Apr, 2), at(30, Oct, 2), kSummerTime),
    line(only(1949), at(24, Apr, 2), at(25, Sep, 2), kSummerTime), line(only(1961), at(30, Apr, 2), at(29, Oct, 2), kSummerTime),
    line(only(1950), at(30, Apr, 2), at(24, Sep, 2), kSummerTime), line(only(1962), at(29, Apr, 2), at(28, Oct, 2), kSummerTime),
    line(only(1951), at(29, Apr, 2), at(30, Sep, 2), kSummerTime), line(only(1963), at(28, Apr, 2), at(27, Oct, 2), kSummerTime),
    line(only(1952), at(27, Apr, 2), at(28, Sep, 2), kSummerTime), line(only(1964), at(26, Apr, 2), at(25, Oct, 2), kSummerTime),
    line(only(1953), at(26, Apr, 2), at(27, Sep, 2), kSummerTime), line(only(1965), at(25, Apr, 2), at(31, Oct, 2), kSummerTime),
    line(only(1954), at(25, Apr, 2), at(26, Sep, 2), kSummerTime), line(only(1966), at(24, Apr, 2), at(30, Oct, 2), kSummerTime),
    line(only(1955), at(24, Apr, 2), at(25, Sep, 2), kSummerTime), line(only(1967), at(30, Apr, 2), at(29, Oct, 2), kSummerTime),
};
constexpr TableUse kPeriods[] = {
    use(k1918),
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
    // 1971 ended on the last Sunday, 31 October, not on the recorded 24 October.
    use(kLateRule, from(1968)),
};
// Codes | Family table in | Own periods
constexpr CodeRow kRows[] = {
    row("1851", in_table("1948-1960, 1962-1967"), "1961: 24 Apr 0 h -> 29 Oct 0 h"),
    row("1852, 1856", in_table("1953"), "-"),
    row("1853, 1866", in_table("1946, 1951, 1953"), "-"),
    row("1854", in_table("1939-1940, 1946-1949, 1951-1956, 1959-1964, 1967"), "1941: 5 Apr 0 h -> 28 Sep 0 h; 1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1855", in_table("1946, 1949, 1953-1955, 1957-1958, 1960-1967"), "1951: 24 May 2 h -> 4 Sep 2 h"),
    row("1857", in_table("1939-1940, 1946-1948, 1951-1954, 1956, 1958, 1962-1967"), "1920: 9 May 0 h -> 4 Sep 0 h; 1921: 6 May 0 h -> 4 Sep 0 h; 1922: 30 Apr 0 h -> 4 Sep 0 h; 1923: 6 May 0 h -> 3 Sep 0 h; 1924: 4 May 0 h -> 14 Sep 0 h; 1925: 3 May 0 h -> 27 Sep 0 h; 1926: 16 May 0 h -> 12 Sep 0 h; 1927: 1 May 0 h -> 25 Sep 0 h; 1928: 13 May 0 h -> 8 Sep 0 h; 1929: 12 May 0 h -> 2 Sep 0 h; 1930: 11 May 0 h -> 14 Sep 0 h; 1931: 29 Apr 0 h -> 27 Sep 0 h; 1932: 1 May 0 h -> 25 Sep 0 h; 1933: 30 Apr 0 h -> 29 Sep 0 h; 1934: 29 Apr 0 h -> 30 Sep 0 h; 1935: 4 May 0 h -> 29 Sep 0 h; 1936: 3 May 0 h -> 27 Sep 0 h; 1937: 2 May 0 h -> 26 Sep 0 h; 1938: 1 May 0 h -> 25 Sep 0 h; 1941: 4 May 0 h -> 28 Sep 0 h; 1957: 28 Apr 2 h -> 29 Sep 2 h"),
    row("1858", in_table("1946"), "-"),
    row("1859", in_table("1946-1948, 1953-1966"), "1950: 23 May 2 h -> 4 Sep 2 h; 1951: 24 May 2 h -> 4 Sep 2 h; 1952: 24 May 2 h -> 2 Sep 2 h"),
    row("1861", in_table("1946-1966"), "-"),
    row("1862", in_table("1946-1947, 1951, 1953"), "-"),
    row("1863", in_table("1946-1947, 1953"), "-"),
    row("1864", in_table("1947-1949, 1951-1955, 1957, 1959, 1961, 1963, 1966"), "-"),
    row("1865", in_table("1946, 1948-1952, 1954-1956, 1959-1960, 1962-1965"), "1953: 25 May 2 h -> 26 Sep 2 h"),
    row("1867, 1870", in_table("1951"), "-"),
    row("1868", in_table("1946-1967"), "1933: 16 May 2 h -> 16 Sep 2 h"),
    row("1869", in_table("1946, 1953"), "1947: 1 May 2 h -> 30 Sep 2 h"),
    row("1871", in_table("1946-1956, 1958-1967"), "1957: 28 Apr 2 h -> 29 Sep 2 h"),
    row("1872", in_table("1948, 1951-1956, 1962-1966"), "-"),
    row("1873", in_table("1946, 1949-1956, 1958-1967"), "1957: 28 Apr 2 h -> 29 Sep 2 h"),
};

}  // namespace

extern constexpr RuleSet kCodes1851To1899{.eras = kEras,
                                          .periods = kPeriods,
                                          .family = kFamily,
                                          .per_code = kRows,
                                          .row_years = years(1884, 2000),
                                          .own_value = kSummerTime,
                                          .horizon = kNoHorizon};
static_assert(well_formed(kCodes1851To1899));

}  // namespace velda::civil
