// Codes 1901 to 2399: standard time by longitude from 1895, the common periods, and a family
// table that the codes 1901 to 1938 take in the years of their rows.
#include "civiltime/regions.h"

namespace velda::civil {
namespace {

constexpr Era kEras[] = {
    local_mean_time(until(1887)),
    standard(5, 0, until(1894)),
    // West of 90 degrees the places of Manitoba and their neighbours on its time.
    by_longitude({below(90, 5, 0), otherwise(6, 0)}, kSummerKept2026),
    by_longitude({below(90, 5, 0), otherwise(5, 0).year_round()}, onwards),
};
// The family table, one source line per row of the text (its two column pairs). 1950 ended on
// Sunday 24 September (not Monday 25) and 1960 on Sunday 30 October (not Saturday 29).
constexpr PeriodLine kFamily[] = {
    line(only(1946), at(28, Apr, 2), at(29, Sep, 2), kSummerTime), line(only(1957), at(28, Apr, 2), at(27, Oct, 2), kSummerTime),
    line(only(1947), at(27, Apr, 2), at(28, Sep, 2), kSummerTime), line(only(1958), at(27, Apr, 2), at(26, Oct, 2), kSummerTime),
    line(only(1948), at(25, Apr, 2), at(26, Sep, 2), kSummerTime), line(only(1959), at(26, Apr, 2), at(25, Oct, 2), kSummerTime),
    line(only(1949), at(24, Apr, 2), at(25, Sep, 2), kSummerTime), line(only(1960), at(24, Apr, 2), at(30, Oct, 2), kSummerTime),
    line(only(1950), at(30, Apr, 2), at(24, Sep, 2), kSummerTime), line(only(1961), at(30, Apr, 2), at(29, Oct, 2), kSummerTime),
    line(only(1951), at(29, Apr, 2), at(30, Sep, 2), kSummerTime), line(only(1962), at(29, Apr, 2), at(28, Oct, 2), kSummerTime),
    line(only(1952), at(27, Apr, 2), at(28, Sep, 2), kSummerTime), line(only(1963), at(28, Apr, 2), at(27, Oct, 2), kSummerTime),
    line(only(1953), at(26, Apr, 2), at(27, Sep, 2), kSummerTime), line(only(1964), at(26, Apr, 2), at(25, Oct, 2), kSummerTime),
    line(only(1954), at(25, Apr, 2), at(26, Sep, 2), kSummerTime), line(only(1965), at(25, Apr, 2), at(31, Oct, 2), kSummerTime),
    line(only(1955), at(24, Apr, 2), at(25, Sep, 2), kSummerTime), line(only(1966), at(24, Apr, 2), at(30, Oct, 2), kSummerTime),
    line(only(1956), at(29, Apr, 2), at(30, Sep, 2), kSummerTime), line(only(1967), at(30, Apr, 2), at(29, Oct, 2), kSummerTime),
};
constexpr TableUse kPeriods[] = {
    use(k1918),
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
    // 1971 ended on the last Sunday, 31 October, not on the recorded 24 October.
    use(kLateRule, from(1968)),
};
// Codes | Family table in | Own periods
constexpr CodeRow kRows[] = {
    row("1901, 1908", in_table("1946-1947, 1953"), "-"),
    row("1902, 1907, 1919, 1922, 1925-1927, 1938", in_table("1947, 1953"), "-"),
    row("1903, 1906, 1911", in_table("1947"), "-"),
    row("1904", in_table("1948, 1951"), "-"),
    row("1905", in_table("1952-1954"), "-"),
    row("1909, 1915, 1917, 1920, 1924", in_table("1953"), "-"),
    row("1910", in_table("1947-1967"), "1946: 28 Apr 2 h -> 11 Sep 2 h"),
    row("1913", in_table("1946-1967"), "-"),
    row("1916", in_table("1947, 1953"), "1946: 28 Apr 2 h -> 1 Sep 2 h"),
    row("1918", in_table("1946-1948, 1953"), "-"),
    row("1921", in_table("1947, 1953-1954, 1959, 1961-1967"), "-"),
    row("1923", in_table("1946-1965"), "-"),
};

}  // namespace

extern constexpr RuleSet kCodes1901To2399{.eras = kEras,
                                          .periods = kPeriods,
                                          .family = kFamily,
                                          .per_code = kRows,
                                          .row_years = years(1888, 2000),
                                          .own_value = kSummerTime,
                                          .horizon = kNoHorizon};
static_assert(well_formed(kCodes1901To2399));

}  // namespace velda::civil
