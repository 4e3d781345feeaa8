#include "civiltime/regions.h"

// The regions with no family table. Each rule set: its eras, the periods common to its codes in
// the order they are stated, and the codes with years of their own.
namespace velda::civil {
namespace {

// ---- Codes 1501 to 1549 ---------------------------------------------------------------------

constexpr Era kEras1501[] = {
    local_mean_time(before(1906, Sep, 1)),
    standard(7, 0, kSummerKept2026),
    standard(6, 0, onwards).year_round(),
};
constexpr TableUse kPeriods1501[] = {
    use(k1918),
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
};
// Code 1502: 1919 and 1922 were missing, and 1923 carried the dates of 1922. 1947 ended on Sunday
// 28 September, not Saturday 27, in every row.
constexpr CodeRow kRows1501[] = {
    row("1501", in_table("-"), "1946: 15 May 2 h -> 5 Oct 2 h; 1947: 27 Apr 2 h -> 28 Sep 2 h"),
    row("1502", in_table("-"), "1919: 13 Apr 2 h -> 27 May 2 h; 1920: 25 Apr 2 h -> 31 Oct 2 h; 1921: 24 Apr 2 h -> 25 Sep 2 h; 1922: 30 Apr 2 h -> 24 Sep 2 h; 1923: 29 Apr 2 h -> 30 Sep 2 h; 1947: 27 Apr 2 h -> 28 Sep 2 h"),
    row("1503", in_table("-"), "1947: 27 Apr 2 h -> 28 Sep 2 h"),
};

// ---- Codes 1551 to 1599: local mean time in every year ---------------------------------------

constexpr Era kEras1551[] = {local_mean_time(onwards)};

// ---- Codes 1601 to 1649 ---------------------------------------------------------------------

constexpr Era kEras1601[] = {
    local_mean_time(before(1906, Sep, 1)),
    standard(8, 0, kSummerKept2026),
    standard(7, 0, onwards).year_round(),
};
// The region's own yearly list; its late-rule years are the uses after it.
constexpr PeriodLine kYearly1601[] = {
    line(years(1947, 1956), at(last(Sunday), Apr, 2), at(last(Sunday), Sep, 2), kSummerTime),
    line(only(1957), at(28, Apr, 2), at(28, Oct, 2), kSummerTime),
    line(only(1958), at(27, Apr, 2), at(27, Oct, 2), kSummerTime),
    line(only(1959), at(26, Apr, 2), at(27, Oct, 2), kSummerTime),
    line(only(1960), at(24, Apr, 2), at(25, Oct, 2), kSummerTime),
    line(only(1961), at(30, Apr, 2), at(25, Oct, 2), kSummerTime),
};
constexpr TableUse kPeriods1601[] = {
    use(k1918),
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
    use(kYearly1601),
    use(kLateRule, years(1962, 1968)),
    // 1969: none
    use(kLateRule, from(1970)),
};
// Code 1601: 1946 ended on Sunday 29 September, not Thursday 31 October.
constexpr CodeRow kRows1601[] = {
    row("1601", in_table("-"), "1946: 28 Apr 2 h -> 29 Sep 2 h"),
    row("1602", in_table("-"), "1921: 1 May 2 h -> 1 Oct 2 h; 1922: 30 Apr 2 h -> 5 Sep 2 h; 1923: 6 May 2 h -> 9 Sep 2 h; 1946: 28 Apr 2 h -> 29 Sep 2 h"),
};

// ---- Codes 1651 to 1699 and 1801 to 1809 -----------------------------------------------------

// 1988: double summer time, two hours ahead of the standard offset, from 3 April to 30 October
// (at 0:01, the hour of the changes there), in place of the country's one hour that year.
constexpr PeriodLine kDoubleSummer1988[] = {
    line(only(1988), at(3, Apr, 0), at(30, Oct, 0), standard_plus_hours(-2)),
};

// No local mean time; the minutes of the standard offset stay in summer.
constexpr Era kEras1651[] = {
    standard(3, 31, before(1935, Mar, 30)),
    standard(3, 30, onwards),
};
// The region's own yearly list after 1918; its late-rule years are the uses after it.
constexpr PeriodLine kYearly1651[] = {
    line(only(1936), at(11, May, 0), at(5, Oct, 0), kSummerTime),
    line(only(1937), at(10, May, 0), at(4, Oct, 0), kSummerTime),
    line(only(1938), at(9, May, 0), at(3, Oct, 0), kSummerTime),
    line(only(1939), at(15, May, 0), at(2, Oct, 0), kSummerTime),
    line(only(1940), at(13, May, 0), at(7, Oct, 0), kSummerTime),
    line(only(1941), at(12, May, 0), at(6, Oct, 0), kSummerTime),
    line(only(1942), at(11, May, 2), at(31, Dec, 24), kSummerTime),
    line(years(1943, 1944), at(1, Jan, 0), at(31, Dec, 24), kSummerTime),
    line(only(1945), at(1, Jan, 0), at(30, Sep, 2), kSummerTime),
    line(years(1951, 1959), at(last(Sunday), Apr, 2), at(last(Sunday), Sep, 2), kSummerTime),
    line(only(1960), at(last(Sunday), Apr, 2), at(last(Sunday), Oct, 2), kSummerTime),
    // 1961 ended on Sunday 29 October (not Friday 29 September), 1966 on Sunday 30 October (not
    // Tuesday 11 October).
    line(only(1961), at(30, Apr, 2), at(29, Oct, 2), kSummerTime),
    // 1962-1965: the late rule
    line(only(1966), at(24, Apr, 2), at(30, Oct, 2), kSummerTime),
    // 1967-2000: the late rule
};
constexpr TableUse kPeriods1651[] = {
    use(k1918),
    use(kYearly1651),
    use(kLateRule, years(1962, 1965)),
    use(kLateRule, years(1967, 1987)),
    use(kDoubleSummer1988),
    use(kLateRule, from(1989)),
};

// ---- Codes 1801 to 1809 ---------------------------------------------------------------------

constexpr Era kEras1801[] = {
    local_mean_time(until(1883)),
    standard(3, 31, before(1935, Mar, 30)),
    standard(3, 30, onwards),
};
// The summers of 1946 to 1950 were missing; 1952 and 1953 ended on the last Sunday of September
// (28 and 27 September, not the recorded Mondays) and 1961 on Sunday 29 October (not Saturday 28).
constexpr PeriodLine kYearly1801[] = {
    line(only(1946), at(12, May, 2), at(6, Oct, 2), kSummerTime),
    line(only(1947), at(11, May, 2), at(5, Oct, 2), kSummerTime),
    line(only(1948), at(9, May, 2), at(3, Oct, 2), kSummerTime),
    line(only(1949), at(8, May, 2), at(2, Oct, 2), kSummerTime),
    line(only(1950), at(14, May, 2), at(8, Oct, 2), kSummerTime),
    line(only(1951), at(last(Sunday), Apr, 2), at(last(Sunday), Sep, 2), kSummerTime),
    line(only(1952), at(27, Apr, 2), at(28, Sep, 2), kSummerTime),
    line(only(1953), at(26, Apr, 2), at(27, Sep, 2), kSummerTime),
    line(years(1954, 1959), at(last(Sunday), Apr, 2), at(last(Sunday), Sep, 2), kSummerTime),
    line(only(1960), at(last(Sunday), Apr, 2), at(last(Sunday), Oct, 2), kSummerTime),
    line(only(1961), at(30, Apr, 2), at(29, Oct, 2), kSummerTime),
    // 1962-2000: the late rule
};
constexpr TableUse kPeriods1801[] = {
    use(k1918),
    // War time began on 11 May 1942 (the date of codes 1651 to 1699), not on 2 February.
    use(kWarTime).instead(only(1942), at(11, May, 0), keep),
    use(kYearly1801),
    use(kLateRule, years(1962, 1987)),
    use(kDoubleSummer1988),
    use(kLateRule, from(1989)),
};
// Code 1801: 1917; 1919 to 1935 at 23 h; 1936 to 1941 at 0 h. 1933 ended on Sunday 29 October
// (not Friday 29 September) and 1940 on Monday 7 October (not Thursday 17), as the other years did.
constexpr CodeRow kRows1801[] = {
    row("1801", in_table("-"),
     "1917: 8 Apr 2 h -> 17 Sep 2 h; "
     "1919: 5 May 23 h -> 12 Aug 23 h; 1920: 2 May 23 h -> 31 Oct 23 h; 1921: 1 May 23 h -> 30 Oct 23 h; 1922: 7 May 23 h -> 29 Oct 23 h; 1923: 6 May 23 h -> 28 Oct 23 h; 1924: 4 May 23 h -> 26 Oct 23 h; 1925: 3 May 23 h -> 25 Oct 23 h; 1926: 2 May 23 h -> 31 Oct 23 h; 1927: 1 May 23 h -> 30 Oct 23 h; 1928: 6 May 23 h -> 28 Oct 23 h; 1929: 5 May 23 h -> 27 Oct 23 h; 1930: 4 May 23 h -> 26 Oct 23 h; 1931: 3 May 23 h -> 25 Oct 23 h; 1932: 1 May 23 h -> 30 Oct 23 h; 1933: 7 May 23 h -> 29 Oct 23 h; 1934: 6 May 23 h -> 28 Oct 23 h; 1935: 5 May 23 h -> 27 Oct 23 h; "
     "1936: 11 May 0 h -> 5 Oct 0 h; 1937: 10 May 0 h -> 4 Oct 0 h; 1938: 9 May 0 h -> 3 Oct 0 h; 1939: 15 May 0 h -> 2 Oct 0 h; 1940: 13 May 0 h -> 7 Oct 0 h; 1941: 12 May 0 h -> 6 Oct 0 h"),
};

// ---- Codes 1811 to 1849 ---------------------------------------------------------------------

constexpr Era kEras1811[] = {
    local_mean_time(until(1883)),
    by_longitude({below(85, 5, 0), below(102, 6, 0), below(120, 7, 0), otherwise(8, 0)}, onwards),
};
constexpr TableUse kPeriods1811[] = {
    use(k1918),
    // War time began on 9 February 1942 at 2 h, as in the other regions, not on 2 February.
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
    use(kLateRule, from(1968)),
};

// ---- Codes 2401 to 2499 ---------------------------------------------------------------------

constexpr Era kEras2401[] = {
    standard(4, 0, until(1883)),
    local_mean_time(until(1902, Jun, 14)),
    standard(4, 0, onwards),
};
constexpr TableUse kPeriods2401[] = {
    use(k1918),
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
    use(kLateRule, from(1962)),
};
constexpr CodeRow kRows2401[] = {
    row("2401", in_table("-"), "1946: 28 Apr 2 h -> 29 Sep 2 h; 1947: 27 Apr 2 h -> 28 Sep 2 h"),
    row("2402", in_table("-"), "1947: 27 Apr 2 h -> 28 Sep 2 h"),
};

// ---- Codes 3001 to 3009 ---------------------------------------------------------------------

constexpr Era kEras3001[] = {
    local_mean_time(before(1900, Aug, 20)),
    standard(9, 0, onwards),
};
constexpr TableUse kPeriods3001[] = {
    // 1918 ended on Sunday 27 October with the other regions, not on Wednesday 30 October.
    use(k1918),
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
};

}  // namespace

extern constexpr RuleSet kCodes1501To1549{.eras = kEras1501,
                                          .periods = kPeriods1501,
                                          .per_code = kRows1501,
                                          .row_years = years(1906, 1947),
                                          .own_value = kSummerTime,
                                          .horizon = 1947};
static_assert(well_formed(kCodes1501To1549));

extern constexpr RuleSet kCodes1551To1599{.eras = kEras1551};
static_assert(well_formed(kCodes1551To1599));

extern constexpr RuleSet kCodes1601To1649{.eras = kEras1601,
                                          .periods = kPeriods1601,
                                          .per_code = kRows1601,
                                          .row_years = years(1906, 2000),
                                          .own_value = kSummerTime,
                                          .horizon = kNoHorizon};
static_assert(well_formed(kCodes1601To1649));

extern constexpr RuleSet kCodes1651To1699{.eras = kEras1651, .periods = kPeriods1651, .horizon = kNoHorizon};
static_assert(well_formed(kCodes1651To1699));

extern constexpr RuleSet kCodes1801To1809{.eras = kEras1801,
                                          .periods = kPeriods1801,
                                          .per_code = kRows1801,
                                          .row_years = years(1884, 2000),
                                          .own_value = kSummerTime,
                                          .horizon = kNoHorizon};
static_assert(well_formed(kCodes1801To1809));

extern constexpr RuleSet kCodes1811To1849{.eras = kEras1811, .periods = kPeriods1811, .horizon = kNoHorizon};
static_assert(well_formed(kCodes1811To1849));

extern constexpr RuleSet kCodes2401To2499{.eras = kEras2401,
                                          .periods = kPeriods2401,
                                          .per_code = kRows2401,
                                          .row_years = years(1902, 2000),
                                          .own_value = kSummerTime,
                                          .horizon = kNoHorizon};
static_assert(well_formed(kCodes2401To2499));

extern constexpr RuleSet kCodes3001To3009{.eras = kEras3001, .periods = kPeriods3001, .horizon = 1945};
static_assert(well_formed(kCodes3001To3009));

}  // namespace velda::civil
