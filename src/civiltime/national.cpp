#include "civiltime/national.h"

#include "civiltime/national_history.h"

namespace velda::civil {
namespace {

// ---- The common European table: standard -1 h, summer -2 h -----------------------------------

// The rule in force at the last year known went on unchanged: its line goes on past 2010. The
// recorded "2004 ends on 24 October 3 h" is left out: that year ended on the last Sunday,
// 31 October, like every other.
constexpr PeriodLine kCommon[] = {
    line(only(1980), at(6, Apr, 2), at(28, Sep, 3), hours(-2)),
    line(years(1981, 1995), at(last(Sunday), Mar, 2), at(last(Sunday), Sep, 3), hours(-2)),
    line(continued(years(1996, 2010)), at(last(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-2))
        .except(1999, at(28, Mar, 1), keep, "1, 4, 5, 7, 9, 10, 11, 12"),
};

// ---- Where each code joins the common table, and its own later deviations (summer -2 h) ------

constexpr PeriodLine kJoinOwn1[] = {dated(
    "1976: 28 Mar 1 h → 26 Sep 1 h; 1977: 3 Apr 2 h → 25 Sep 3 h; 1978: 2 Apr 2 h → 1 Oct 3 h; "
    "1979: 1 Apr 2 h → 30 Sep 3 h",
    hours(-2))};
constexpr TableUse kJoin1 = use(kCommon, from(1980)).instead(only(1982), at(28, Mar, 3), at(26, Sep, 3));
constexpr TableUse kJoin4And12 = use(kCommon, from(1980));
constexpr PeriodLine kJoinOwn5[] = {dated(
    "1974: 13 Apr 23 h → 6 Oct 1 h; 1975: 12 Apr 23 h → 5 Oct 1 h; 1976: 27 Mar 23 h → 26 Sep 1 h; "
    "1977: 2 Apr 23 h → 25 Sep 1 h; 1978: 2 Apr 2 h → 1 Oct 1 h; 1979: 1 Apr 2 h → 30 Sep 3 h",
    hours(-2))};
constexpr TableUse kJoin5 = use(kCommon, from(1980));
// 1977 ended on Sunday 25 September, not Saturday 24.
constexpr PeriodLine kJoinOwn7[] = {dated(
    "1975: 1 Jun 1 h → 28 Sep 3 h; 1976: 30 May 1 h → 26 Sep 3 h; 1977: 22 May 1 h → 25 Sep 3 h; "
    "1978: 28 May 1 h → 1 Oct 3 h; 1979: 27 May 2 h → 30 Sep 3 h",
    hours(-2))};
constexpr TableUse kJoin7 = use(kCommon, from(1980));
constexpr PeriodLine kJoinOwn8[] = {dated("1980: 6 Apr 4 h → 28 Sep 3 h", hours(-2))};
constexpr TableUse kJoin8 =
    use(kCommon, from(1981)).start_hour(years(1981, 1987), 3).without_exception(only(1999));
constexpr TableUse kJoin9 = use(kCommon, from(1981)).instead(only(1982), at(21, Mar, 2), keep);
constexpr PeriodLine kJoinOwn10[] = {
    dated("1977: 3 Apr 2 h → 25 Sep 3 h; 1978: 2 Apr 2 h → 1 Oct 3 h; 1979: 1 Apr 2 h → 30 Sep 3 h", hours(-2))};
constexpr TableUse kJoin10 = use(kCommon, from(1980));
constexpr PeriodLine kJoinOwn11[] = {
    dated("1977: 3 Apr 2 h → 1 Oct 2 h; 1978: 2 Apr 2 h → 25 Sep 2 h; 1979: 1 Apr 2 h → 30 Sep 3 h", hours(-2))};
constexpr TableUse kJoin11 = use(kCommon, from(1980));
// Code 23's own starts fell on the Sundays of the common table: 6 April 1980 (not Thursday
// 6 March), 29 March 1981 (not Saturday 28) and 28 March 1982 (not Monday 29).
constexpr PeriodLine kJoinOwn23[] = {
    dated("1980: 6 Apr 2 h → 28 Sep 3 h; 1981: 29 Mar 2 h → 27 Sep 3 h; 1982: 28 Mar 2 h → 26 Sep 3 h", hours(-2))};
constexpr TableUse kJoin23 = use(kCommon, from(1983)).without_exception(only(1999));
constexpr PeriodLine kJoinOwn24[] = {dated("1980: 6 Apr 2 h → 28 Sep 2 h", hours(-2))};
constexpr TableUse kJoin24 =
    use(kCommon, from(1981)).end_hour(years(1981, 1987), 2).without_exception(only(1999));
constexpr TableUse kJoin26 = use(kCommon, from(1980)).without_exception(only(1999));

// ---- The later tables of the codes with other offsets ---------------------------------------

// The lines in force at the last year known (1985-2010 of code 2, 1988-2010 of code 13,
// 1996-2010 of codes 6 and 21) go on past 2010. Code 21's "except 1983: 2 September 4 h" (a
// Friday) and "except 2004: 24 October 4 h" are left out: both years ended on the line's own
// last Sunday.
//
// Codes 2 and 13: until 1995 summer time ended on the Sunday after the fourth Saturday of
// October, which is neither the fourth nor the last Sunday in every year: 29 October 1978,
// 23 October 1988 and the fourth Sundays of 1993-1995. The lines of 1985-2010 and 1988-2010 are
// split for it.
constexpr PeriodLine kLater[] = {
    line(years(1973, 1980), at(third(Sunday), Mar, 2), at(fourth(Sunday), Oct, 2), hours(-1)).for_codes("2")
        .except(1978, keep, at(29, Oct, 2)),
    line(years(1981, 1984), at(last(Sunday), Mar, 2), at(fourth(Sunday), Oct, 2), hours(-1)).for_codes("2"),
    line(years(1985, 1992), at(last(Sunday), Mar, 0), at(last(Sunday), Oct, 2), hours(-1)).for_codes("2")
        .except(1988, keep, at(23, Oct, 2)),
    line(years(1993, 1995), at(last(Sunday), Mar, 0), at(fourth(Sunday), Oct, 2), hours(-1)).for_codes("2"),
    line(continued(years(1996, 2010)), at(last(Sunday), Mar, 0), at(last(Sunday), Oct, 2), hours(-1)).for_codes("2"),
    line(years(1972, 1975), at(third(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-1)).for_codes("13"), line(years(1978, 1980), at(third(Sunday), Mar, 2), at(last(Sunday), Oct, 3), hours(-1)).for_codes("13"),
    line(years(1976, 1977), at(third(Sunday), Mar, 2), at(fourth(Sunday), Oct, 3), hours(-1)).for_codes("13"),
    line(years(1981, 1987), at(last(Sunday), Mar, 1), at(fourth(Sunday), Oct, 2), hours(-1)).for_codes("13"),
    line(years(1988, 1992), at(last(Sunday), Mar, 1), at(last(Sunday), Oct, 2), hours(-1)).for_codes("13")
        .except(1988, keep, at(23, Oct, 2)),
    line(years(1993, 1995), at(last(Sunday), Mar, 1), at(fourth(Sunday), Oct, 2), hours(-1)).for_codes("13"),
    line(continued(years(1996, 2010)), at(last(Sunday), Mar, 1), at(last(Sunday), Oct, 2), hours(-1)).for_codes("13"),
    line(only(1976), at(1, Jan, 0), at(26, Sep, 1), hours(-1)).for_codes("6"),
    line(only(1977), at(27, Mar, 0), at(25, Sep, 1), hours(-1)).for_codes("6"),
    line(only(1978), at(2, Apr, 0), at(1, Oct, 1), hours(-1)).for_codes("6"),
    line(only(1979), at(1, Apr, 0), at(30, Sep, 2), hours(-1)).for_codes("6"),
    // 1980 began on 6 April at 1 h, not on 30 March.
    line(only(1980), at(6, Apr, 1), at(28, Sep, 2), hours(-1)).for_codes("6"),
    line(years(1981, 1992), at(last(Sunday), Mar, 1), at(last(Sunday), Sep, 2), hours(-1)).for_codes("6"),
    // The clocks did not move on 27 September 1992 (summer time became the new standard): no two
    // hours at 0 h before the second period.
    line(only(1992), at(27, Sep, 2), at(31, Dec, 24), hours(-1)).for_codes("6"),
    line(years(1993, 1995), at(last(Sunday), Mar, 1), at(last(Sunday), Sep, 2), hours(-2)).for_codes("6"),
    // The country went back to its own standard time in 1996: summer time at -1 h from 31 March,
    // standard 0 h from 27 October, and from 1997 standard 0 h with summer time at -1 h on the
    // European rule, going on past 2010.
    line(only(1996), at(last(Sunday), Mar, 1), at(last(Sunday), Oct, 2), hours(-1)).for_codes("6"),
    line(only(1996), at(last(Sunday), Oct, 2), at(31, Dec, 24), hours(0)).for_codes("6"),
    line(continued(years(1997, 2010)), at(last(Sunday), Mar, 1), at(last(Sunday), Oct, 2), hours(-1)).for_codes("6"),
    line(only(1981), at(29, Mar, 2), at(27, Sep, 4), hours(-3)).for_codes("21"),
    line(years(1982, 1995), at(last(Sunday), Mar, 3), at(last(Sunday), Sep, 4), hours(-3)).for_codes("21"),
    line(continued(years(1996, 2010)), at(last(Sunday), Mar, 3), at(last(Sunday), Oct, 4), hours(-3)).for_codes("21"),
    line(only(1980), at(6, Apr, 2), at(14, Apr, 2), hours(3)).for_codes("15, 16"),
};

// ---- Code 1 ----------------------------------------------------------------------------------

// Question 1 answered "N": the rules of code 1 for 1870 to 10 November 1918.
constexpr Era kFranceNoEras[] = {
    local_mean_time(before(1891, Mar, 15)),
    standard(0, -9, until(1911, Mar, 10)),
    standard(0, 0, onwards),
};
constexpr PeriodLine kFranceNoLines[] = {
    dated("1916: 14 Jun 23 h → 1 Oct 24 h; 1917: 24 Mar 23 h → 7 Oct 24 h; 1918: 9 Mar 23 h → 6 Oct 24 h", hours(-1))};
constexpr TableUse kFranceNoUses[] = {use(kFranceNoLines)};
constexpr RuleSet kFranceQ1No{.eras = kFranceNoEras, .periods = kFranceNoUses, .horizon = 1918};
static_assert(well_formed(kFranceQ1No));

// From 11 November 1918 to 1939: summer -1 h from the start day at 23 h to the end day at 24 h.
constexpr PeriodLine france(std::int32_t year, int start_day, Month start_month, int end_day, Month end_month,
                            unsigned where = __builtin_LINE()) {
    return line(only(year), at(start_day, start_month, 23), at(end_day, end_month, 24), hours(-1), where);
}
// 1920 ended on 23 October and 1929 on 5 October (the recorded 25 October 1920 was a Monday).
constexpr PeriodLine kFrance1919To1939[] = {
    france(1919, 1, Mar, 5, Oct), france(1930, 12, Apr, 4, Oct),
    france(1920, 14, Feb, 23, Oct), france(1931, 18, Apr, 3, Oct),
    france(1921, 14, Mar, 25, Oct), france(1932, 2, Apr, 1, Oct),
    france(1922, 25, Mar, 7, Oct), france(1933, 25, Mar, 7, Oct),
    france(1923, 26, May, 6, Oct), france(1934, 7, Apr, 6, Oct),
    france(1924, 29, Mar, 4, Oct), france(1935, 30, Mar, 5, Oct),
    france(1925, 4, Apr, 3, Oct), france(1936, 18, Apr, 3, Oct),
    france(1926, 17, Apr, 2, Oct), france(1937, 3, Apr, 2, Oct),
    france(1927, 9, Apr, 1, Oct), france(1938, 26, Mar, 1, Oct),
    france(1928, 14, Apr, 6, Oct), france(1939, 15, Apr, 18, Nov),
    france(1929, 20, Apr, 5, Oct),
};

// Question 2, 1940 to 1942, standard 0 h in both branches.
constexpr Era kZeroEras[] = {standard(0, 0, onwards)};
constexpr PeriodLine kFranceQ2YesLines[] = {dated(
    "1940: 24 Feb 23 h → 15 Jun 11 h at −1 h, then 15 Jun 11 h → 31 Dec 24 h at −2 h; 1941: the whole year at −2 h; "
    "1942: 1 Jan 0 h → 2 Nov 3 h at −2 h, then 2 Nov 3 h → 31 Dec 24 h at −1 h",
    hours(-1))};
constexpr PeriodLine kFranceQ2NoLines[] = {dated(
    "1940: 24 Feb 23 h → 31 Dec 24 h at −1 h; "
    "1941: 1 Jan 0 h → 3 May 24 h at −1 h, 3 May 24 h → 6 Oct 24 h at −2 h, 6 Oct 24 h → 31 Dec 24 h at −1 h; "
    "1942: 1 Jan 0 h → 9 Mar 24 h at −1 h, 9 Mar 24 h → 2 Nov 3 h at −2 h, 2 Nov 3 h → 31 Dec 24 h at −1 h",
    hours(-1))};
constexpr TableUse kFranceQ2YesUses[] = {use(kFranceQ2YesLines)};
constexpr TableUse kFranceQ2NoUses[] = {use(kFranceQ2NoLines)};
constexpr RuleSet kFranceQ2Yes{.eras = kZeroEras, .periods = kFranceQ2YesUses, .horizon = 1942};
constexpr RuleSet kFranceQ2No{.eras = kZeroEras, .periods = kFranceQ2NoUses, .horizon = 1942};
static_assert(well_formed(kFranceQ2Yes) && well_formed(kFranceQ2No));

// 1943 to 1945: standard -1 h, summer -2 h.
constexpr PeriodLine kFrance1943To1945[] = {
    dated("1943: 29 Mar 2 h → 4 Oct 3 h; 1944: 3 Apr 2 h → 8 Oct 4 h; 1945: 2 Apr 2 h → 16 Sep 3 h", hours(-2))};

}  // namespace

// Code 4 first: code 1 runs it as a whole when question 1 is answered "O".

// ---- Code 4 ----------------------------------------------------------------------------------

namespace {

// 1944 ended on Monday 2 October, with the neighbours' tables (codes 7, 8, 23 and 24), not on
// Tuesday 3 October.
constexpr PeriodLine kGermany[] = {dated(
    "1916: 30 Apr 24 h → 1 Oct 1 h; 1917: 16 Apr 4 h → 17 Sep 3 h; 1918: 15 Apr 2 h → 16 Sep 3 h; "
    "1940: 1 Apr 2 h → 31 Dec 24 h; 1941: the whole year; 1942: 1 Jan 0 h → 2 Nov 3 h; "
    "1943: 29 Mar 2 h → 4 Oct 3 h; 1944: 3 Apr 2 h → 2 Oct 3 h; 1946: 14 Apr 2 h → 7 Oct 2 h; "
    "1947: 6 Apr 3 h → 11 May 3 h at −2 h, 11 May 3 h → 29 Jun 3 h at −3 h, 29 Jun 3 h → 5 Oct 3 h at −2 h; "
    "1948: 18 Apr 2 h → 3 Oct 3 h; 1949: 10 Apr 2 h → 2 Oct 3 h",
    hours(-2))};
// 1945 by the place name, length byte included.
constexpr PeriodLine kGermany1945[] = {
    line(only(1945), at(24, May, 2), at(24, Sep, 3), hours(-2)).place_is("BERLIN        "),
    line(only(1945), at(2, Apr, 2), at(16, Sep, 2), hours(-2)).place_is_not("BERLIN        "),
};
// Question 4, 1919 to 1927.
constexpr PeriodLine kGermanyQ4YesLines[] = {dated(
    "1919: 1 Mar → 5 Oct; 1920: 14 Feb → 23 Oct; 1921: 14 Mar → 25 Oct; 1922: 25 Mar → 7 Oct; "
    "1923: 10 Mar → 6 Oct; 1924: 29 Mar → 4 Oct; 1925: 4 Apr → 3 Oct; 1926: 17 Apr → 2 Oct; 1927: 9 Apr → 1 Oct",
    23, 23, hours(-1))};
constexpr TableUse kGermanyQ4YesUses[] = {use(kGermanyQ4YesLines)};
constexpr RuleSet kGermanyQ4Yes{.eras = kZeroEras, .periods = kGermanyQ4YesUses, .horizon = 1927};
constexpr Era kMinusOneEras[] = {standard(-1, 0, onwards)};
constexpr RuleSet kGermanyQ4No{.eras = kMinusOneEras};
static_assert(well_formed(kGermanyQ4Yes) && well_formed(kGermanyQ4No));

constexpr Era kGermanyEras[] = {
    local_mean_time(before(1894, Apr, 1)),
    standard(-1, 0, until(1918)),
    question(4, &kGermanyQ4Yes, &kGermanyQ4No, until(1927)),
    standard(-1, 0, onwards),
};
constexpr TableUse kGermanyUses[] = {use(kGermany), use(kGermany1945), kJoin4And12};

}  // namespace

extern constexpr RuleSet kZone4{.eras = kGermanyEras, .periods = kGermanyUses, .horizon = 2010};
static_assert(well_formed(kZone4));
static_assert(offsets_fit_code(kZone4, 4));

namespace {
constexpr Era kFranceEras[] = {
    standard(0, 0, before(1870)),
    question(1, &kZone4, &kFranceQ1No, until(1918, Nov, 10)),
    standard(0, 0, until(1939)),
    question(2, &kFranceQ2Yes, &kFranceQ2No, until(1942)),
    standard(-1, 0, onwards),
};
constexpr TableUse kFranceUses[] = {use(kFrance1919To1939), use(kFrance1943To1945), use(kJoinOwn1), kJoin1};
}  // namespace

extern constexpr RuleSet kZone1{.eras = kFranceEras, .periods = kFranceUses, .horizon = 2010};
static_assert(well_formed(kZone1));
static_assert(offsets_fit_code(kZone1, 1));

// ---- Code 12: the periods of code 4, 1945 always as in Berlin, -1 h in all years -------------

namespace {
constexpr PeriodLine kCode12In1945[] = {line(only(1945), at(24, May, 2), at(24, Sep, 3), hours(-2))};
constexpr TableUse kCode12Uses[] = {use(kGermany), use(kCode12In1945), kJoin4And12};
}  // namespace

extern constexpr RuleSet kZone12{.eras = kMinusOneEras, .periods = kCode12Uses, .horizon = 2010};
static_assert(well_formed(kZone12));
static_assert(offsets_fit_code(kZone12, 12));

// ---- Code 5 ----------------------------------------------------------------------------------

namespace {
constexpr PeriodLine kSpain[] = {dated(
    "1940: 16 Mar 23 h → 31 Dec 24 h at −1 h; 1941: the whole year at −1 h; "
    "1942: 1 Jan 0 h → 2 May 23 h at −1 h, 2 May 23 h → 1 Sep 24 h at −2 h, 1 Sep 24 h → 31 Dec 24 h at −1 h; "
    "1943: 1 Jan 0 h → 17 Apr 23 h at −1 h, 17 Apr 23 h → 3 Oct 24 h at −2 h, 3 Oct 24 h → 31 Dec 24 h at −1 h; "
    "1944: 1 Jan 0 h → 15 Apr 23 h at −1 h, 15 Apr 23 h → 10 Oct 24 h at −2 h, 10 Oct 24 h → 31 Dec 24 h at −1 h; "
    "1945: 1 Jan 0 h → 14 Apr 23 h at −1 h, 14 Apr 23 h → 30 Sep 1 h at −2 h, 30 Sep 1 h → 31 Dec 24 h at −1 h; "
    "1946: 1 Jan 0 h → 13 Apr 23 h at −1 h and 13 Apr 23 h → 30 Sep 1 h at −2 h; "
    "1949: 30 Apr 23 h → 30 Sep 1 h at −2 h",
    hours(-1))};
// Question 6, 1937 to 1939, standard 0 h in both branches, summer -1 h unless stated.
constexpr PeriodLine kSpainQ6NoLines[] = {
    dated("1937: 22 May 23 h → 2 Oct 24 h; 1938: 22 Mar 23 h → 1 Oct 24 h; 1939: 15 Apr 23 h → 7 Oct 24 h", hours(-1))};
constexpr PeriodLine kSpainQ6YesLines[] = {dated(
    "1937: 16 Jun 23 h → 2 Oct 24 h; "
    "1938: 2 Apr 23 h → 30 Apr 23 h, then 30 Apr 23 h → 2 Oct 24 h at −2 h, then 2 Oct 24 h → 31 Dec 24 h; "
    "1939: 1 Jan 0 h → 28 Mar 24 h, and 15 Apr 23 h → 7 Oct 24 h",
    hours(-1))};
constexpr TableUse kSpainQ6YesUses[] = {use(kSpainQ6YesLines)};
constexpr TableUse kSpainQ6NoUses[] = {use(kSpainQ6NoLines)};
constexpr RuleSet kSpainQ6Yes{.eras = kZeroEras, .periods = kSpainQ6YesUses, .horizon = 1939};
constexpr RuleSet kSpainQ6No{.eras = kZeroEras, .periods = kSpainQ6NoUses, .horizon = 1939};
static_assert(well_formed(kSpainQ6Yes) && well_formed(kSpainQ6No));

constexpr Era kSpainEras[] = {
    local_mean_time(until(1900)),
    standard(0, 0, until(1936)),
    question(6, &kSpainQ6Yes, &kSpainQ6No, until(1939)),
    standard(0, 0, until(1946, Sep, 29)),
    standard(-1, 0, onwards),
};
constexpr TableUse kSpainUses[] = {use(history::kCode5), use(kSpain), use(kJoinOwn5), kJoin5};
}  // namespace

extern constexpr RuleSet kZone5{.eras = kSpainEras, .periods = kSpainUses, .horizon = 2010};
static_assert(well_formed(kZone5));
static_assert(offsets_fit_code(kZone5, 5));

// ---- Code 7 ----------------------------------------------------------------------------------

namespace {
constexpr PeriodLine kItalyQ3YesLines[] = {dated(
    "1916: 3 Jun 24 h → 30 Sep 24 h; 1917: 31 Mar 24 h → 30 Sep 24 h; 1918: 9 Mar 24 h → 6 Oct 24 h; "
    "1919: 1 Mar 24 h → 4 Oct 24 h; 1920: 20 Mar 24 h → 18 Sep 24 h; 1940: 14 Jun 24 h → 31 Dec 24 h; "
    "1941: the whole year; 1942: 1 Jan 0 h → 2 Nov 3 h; 1943: 29 Mar 2 h → 4 Oct 3 h; 1944: 3 Apr 2 h → 2 Oct 3 h",
    hours(-2))};
constexpr TableUse kItalyQ3YesUses[] = {use(kItalyQ3YesLines)};
constexpr RuleSet kItalyQ3Yes{.eras = kMinusOneEras, .periods = kItalyQ3YesUses, .horizon = 1944};
constexpr RuleSet kItalyQ3No{.eras = kMinusOneEras};
static_assert(well_formed(kItalyQ3Yes) && well_formed(kItalyQ3No));

constexpr PeriodLine kItaly[] = {dated(
    "1945: 2 Apr 2 h → 16 Sep 24 h; 1946: 17 Mar 2 h → 6 Oct 2 h; 1947: 16 Mar 2 h → 5 Oct 1 h; "
    "1948: 29 Feb 2 h → 3 Oct 3 h",
    hours(-2))};
constexpr Era kItalyEras[] = {
    standard(-1, 0, until(1893)),
    question(3, &kItalyQ3Yes, &kItalyQ3No, until(1944)),
    standard(-1, 0, onwards),
};
constexpr TableUse kItalyUses[] = {use(kItaly), use(history::kCode7), use(kJoinOwn7), kJoin7};
}  // namespace

extern constexpr RuleSet kZone7{.eras = kItalyEras, .periods = kItalyUses, .horizon = 2010};
static_assert(well_formed(kZone7));
static_assert(offsets_fit_code(kZone7, 7));

// ---- Code 6 ----------------------------------------------------------------------------------

namespace {
constexpr PeriodLine kPortugal[] = {
    line(years(1947, 1965), at(first(Sunday), Apr, 2), at(first(Sunday), Oct, 3), hours(-1)),
    line(only(1966), at(3, Apr, 2), at(31, Dec, 24), hours(-1)),
};
// Before 1884 0 h 0 min and nothing else: no local mean time.
constexpr Era kPortugalEras[] = {
    standard(0, 0, before(1884)),
    standard(0, 37, until(1911)),
    standard(0, 0, until(1966)),
    standard(-1, 0, until(1975)),
    standard(0, 0, until(1992)),
    standard(-1, 0, until(1996)),
    standard(0, 0, onwards),
};
constexpr TableUse kPortugalUses[] = {use(history::kCode6), use(kPortugal), use(kLater)};
}  // namespace

extern constexpr RuleSet kZone6{.eras = kPortugalEras, .periods = kPortugalUses, .horizon = 2010};
static_assert(well_formed(kZone6));
static_assert(offsets_fit_code(kZone6, 6));

// ---- Code 2: standard 0 h; changes at 2 h ----------------------------------------------------

namespace {
// 1968 was one hour ahead from 18 February to the end of the year, without double summer time
// from 17 March to 27 October; 1971 ended on Sunday 31 October, not Monday 1 November.
constexpr PeriodLine kUnitedKingdom[] = {dated(
    "1940: 25 Feb 2 h → 31 Dec 24 h; "
    "1941: 1 Jan 0 h → 4 May at −1 h, 4 May → 10 Aug at −2 h, 10 Aug → 31 Dec 24 h at −1 h; "
    "1942: 1 Jan 0 h → 5 Apr at −1 h, 5 Apr → 9 Aug at −2 h, 9 Aug → 31 Dec 24 h at −1 h; "
    "1943: 1 Jan 0 h → 4 Apr at −1 h, 4 Apr → 15 Aug at −2 h, 15 Aug → 31 Dec 24 h at −1 h; "
    "1944: 1 Jan 0 h → 2 Apr at −1 h, 2 Apr → 17 Sep at −2 h, 17 Sep → 31 Dec 24 h at −1 h; "
    "1945: 1 Jan 0 h → 2 Apr at −1 h, 2 Apr → 15 Jul at −2 h, 15 Jul → 7 Oct at −1 h; "
    "1968: 18 Feb → 31 Dec 24 h at −1 h; "
    "1969–1970: the whole year at −1 h; "
    "1971: 1 Jan 0 h → 31 Oct 2 h at −1 h, 31 Oct 2 h → 31 Dec 24 h at 0 h; "
    "1972: 1 Jan 0 h → 19 Mar 2 h at 0 h, 19 Mar 2 h → 29 Oct 2 h at −1 h",
    2, 2, hours(-1))};
constexpr TableUse kUnitedKingdomUses[] = {use(history::kCode2), use(kUnitedKingdom), use(kLater)};
}  // namespace

extern constexpr RuleSet kZone2{.eras = kZeroEras, .periods = kUnitedKingdomUses, .horizon = 2010};
static_assert(well_formed(kZone2));
static_assert(offsets_fit_code(kZone2, 2));

// ---- Code 13 ---------------------------------------------------------------------------------

namespace {
// 1916 by date to the minute, not by periods.
constexpr Era kIrelandEras[] = {
    no_change(before(1880)),
    standard(0, 24, until(1915)),
    standard(0, 24, before(1916, May, 21, 2)),
    standard(0, -35, until(1916, Oct, 1, 3, 59)),
    standard(0, 0, onwards),
};
// From 1917: summer -1 h, starting at 2 h and ending at 3 h until 1980.
constexpr PeriodLine kIreland[] = {dated(
    "1940: 25 Feb 2 h → 31 Dec 24 h; 1941–1945: the whole year; 1946: 1 Jan 0 h → 6 Oct 3 h; "
    "1968: 18 Feb 2 h → 31 Dec 24 h; 1969–1970: the whole year; 1971: 1 Jan 0 h → 31 Oct 3 h",
    hours(-1))};
constexpr TableUse kIrelandUses[] = {use(history::kCode13), use(kIreland), use(kLater)};
}  // namespace

extern constexpr RuleSet kZone13{.eras = kIrelandEras, .periods = kIrelandUses, .horizon = 2010};
static_assert(well_formed(kZone13));
static_assert(offsets_fit_code(kZone13, 13));

// ---- Codes 15 and 16: local mean time up to the change-over minute, then +4 h ----------------

namespace {
constexpr Era kCode15Eras[] = {local_mean_time(until(1911, Jun, 8, 0, 0)), standard(4, 0, onwards)};
constexpr Era kCode16Eras[] = {local_mean_time(until(1911, May, 1, 0, 0)), standard(4, 0, onwards)};
constexpr TableUse kLaterUse[] = {use(kLater, only(1980))};
}  // namespace

extern constexpr RuleSet kZone15{.eras = kCode15Eras, .periods = kLaterUse, .horizon = 1980};
extern constexpr RuleSet kZone16{.eras = kCode16Eras, .periods = kLaterUse, .horizon = 1980};
static_assert(well_formed(kZone15) && well_formed(kZone16));
static_assert(offsets_fit_code(kZone15, 15) && offsets_fit_code(kZone16, 16));

// ---- Code 21 ---------------------------------------------------------------------------------

namespace {
constexpr Era kFinlandEras[] = {local_mean_time(before(1921, May, 1)), standard(-2, 0, onwards)};
constexpr PeriodLine kFinland[] = {line(only(1942), at(2, Apr, 24), at(4, Oct, 1), hours(-3))};
constexpr TableUse kFinlandUses[] = {use(kFinland), use(kLater)};
}  // namespace

extern constexpr RuleSet kZone21{.eras = kFinlandEras, .periods = kFinlandUses, .horizon = 2010};
static_assert(well_formed(kZone21));
static_assert(offsets_fit_code(kZone21, 21));

// ---- Code 22 ---------------------------------------------------------------------------------

namespace {
constexpr Era kNewZealandEras[] = {
    local_mean_time(before(1868, Nov, 2)),
    standard(-11, -30, before(1941, Sep, 1)),
    standard(-12, 0, onwards),
};
constexpr PeriodLine kNewZealand[] = {
    dated("1927: 6 Nov 2 h → 31 Dec 24 h at −12 h −30 min; "
          "1928: 1 Jan 0 h → 4 Mar 2 h at −12 h −30 min and 14 Oct 2 h → 31 Dec 24 h at −12 h 0 min",
          hours_minutes(-12, 0)),
    dated("1941: 1 Jan 0 h → 1 Sep 2 h at −12 h 0 min", hours_minutes(-12, 0)),
    line(only(1974), at(3, Nov, 2), at(31, Dec, 24), hours(-13)),
};
// 1975 to 2010: 1 January 2 h -> spring end 2 h and autumn start 2 h -> 31 December 24 h, -13 h.
// Rows that differ from documented history by a day or more are history's:
// 1975's autumn start (Sunday 26 October, not Saturday 25), the spring ends of 1987-1989 (1, 6
// and 5 March, not two weeks later) and the autumn starts of 1989-2006 (8 October 1989, then the
// first Sunday of October), not the late October of the old rule.
constexpr PeriodLine nz(std::int32_t year, int spring_day, Month spring_month, int autumn_day, Month autumn_month,
                        unsigned where = __builtin_LINE()) {
    return over_new_year(only(year), 2, at(spring_day, spring_month, 2), at(autumn_day, autumn_month, 2), hours(-13),
                         where);
}
constexpr PeriodLine kNewZealand1975To2010[] = {
    nz(1975, 23, Feb, 26, Oct), nz(1993, 21, Mar, 3, Oct),
    nz(1976, 7, Mar, 31, Oct), nz(1994, 20, Mar, 2, Oct),
    nz(1977, 6, Mar, 30, Oct), nz(1995, 19, Mar, 1, Oct),
    nz(1978, 5, Mar, 29, Oct), nz(1996, 17, Mar, 6, Oct),
    nz(1979, 4, Mar, 28, Oct), nz(1997, 16, Mar, 5, Oct),
    nz(1980, 2, Mar, 26, Oct), nz(1998, 15, Mar, 4, Oct),
    nz(1981, 1, Mar, 25, Oct), nz(1999, 21, Mar, 3, Oct),
    nz(1982, 7, Mar, 31, Oct), nz(2000, 19, Mar, 1, Oct),
    nz(1983, 6, Mar, 30, Oct), nz(2001, 18, Mar, 7, Oct),
    nz(1984, 4, Mar, 28, Oct), nz(2002, 17, Mar, 6, Oct),
    nz(1985, 3, Mar, 27, Oct), nz(2003, 16, Mar, 5, Oct),
    nz(1986, 2, Mar, 26, Oct), nz(2004, 21, Mar, 3, Oct),
    nz(1987, 1, Mar, 25, Oct), nz(2005, 20, Mar, 2, Oct),
    nz(1988, 6, Mar, 30, Oct), nz(2006, 19, Mar, 1, Oct),
    nz(1989, 5, Mar, 8, Oct), nz(2007, 18, Mar, 28, Oct),
    nz(1990, 18, Mar, 7, Oct), nz(2008, 16, Mar, 26, Oct),
    nz(1991, 17, Mar, 6, Oct), nz(2009, 15, Mar, 25, Oct),
    nz(1992, 15, Mar, 4, Oct), nz(2010, 20, Mar, 31, Oct),
};
// The rows 2007 to 2010 above still follow the rule abolished in 2007. From the spring of 2007
// summer time began on the last Sunday of September, and from 2008 it ended on the first Sunday
// of April; that rule goes on past 2010. Same hours as the table, except that summer time holds
// all night over New Year.
constexpr PeriodLine kNewZealandFrom2007[] = {
    over_new_year(only(2007), 0, at(18, Mar, 2), at(30, Sep, 2), hours(-13)),
    over_new_year(continued(years(2008, 2010)), 0, at(first(Sunday), Apr, 2), at(last(Sunday), Sep, 2), hours(-13)),
};
constexpr TableUse kNewZealandUses[] = {
    use(kNewZealand), use(history::kCode22), use(kNewZealand1975To2010, years(1975, 2006)), use(kNewZealandFrom2007)};
}  // namespace

extern constexpr RuleSet kZone22{.eras = kNewZealandEras, .periods = kNewZealandUses, .horizon = 2010};
static_assert(well_formed(kZone22));
static_assert(offsets_fit_code(kZone22, 22));

// ---- Codes 201 to 208 ------------------------------------------------------------------------

namespace {
constexpr Era kStatesEras[] = {
    local_mean_time(until(1910)).for_codes(all_but("203")),
    standard(-10, 0, onwards).for_codes("201, 204-207"),
    standard(-9, -30, onwards).for_codes("202, 208"),
    local_mean_time(before(1895)).for_codes("203"),
    standard(-8, 0, onwards).for_codes("203"),
};
// Summer: standard hours - 1, standard minutes.
constexpr Value kStatesSummer = standard_plus(-1, 0);
constexpr PeriodLine kStates[] = {
    // Code 206's summers over New Year 1916-1919 run to 31 December 24 h and from 1 January 0 h:
    // the recorded 2 h left two hours of standard time on either side of midnight.
    line(only(1916), at(1, Oct, 2), at(31, Dec, 24), kStatesSummer).for_codes("206"),
    line(only(1917), at(1, Jan, 2), at(25, Mar, 2), kStatesSummer),
    line(only(1917), at(1, Jan, 0), at(25, Mar, 2), kStatesSummer).for_codes("206"),
    line(only(1917), at(28, Oct, 2), at(31, Dec, 24), kStatesSummer).for_codes("206"),
    line(only(1918), at(1, Jan, 0), at(3, Mar, 2), kStatesSummer).for_codes("206"), line(only(1918), at(27, Oct, 2), at(31, Dec, 24), kStatesSummer).for_codes("206"),
    line(only(1919), at(1, Jan, 0), at(2, Mar, 2), kStatesSummer).for_codes("206"),
    line(only(1942), at(1, Jan, 2), at(29, Mar, 2), kStatesSummer), line(only(1942), at(27, Sep, 2), at(31, Dec, 24), kStatesSummer),
    line(only(1943), at(1, Jan, 0), at(28, Mar, 2), kStatesSummer),
    line(only(1943), at(3, Oct, 2), at(31, Dec, 24), kStatesSummer).for_codes(all_but("203")),
    line(only(1944), at(1, Jan, 0), at(26, Mar, 2), kStatesSummer).for_codes(all_but("203")),
    line(only(1967), at(1, Oct, 2), at(31, Dec, 24), kStatesSummer).for_codes("206"),
    over_new_year(only(1968), 0, at(31, Mar, 2), at(27, Oct, 2), kStatesSummer).for_codes("206"), over_new_year(only(1969), 0, at(9, Mar, 2), at(26, Oct, 2), kStatesSummer).for_codes("206"), over_new_year(only(1970), 0, at(8, Mar, 2), at(25, Oct, 2), kStatesSummer).for_codes("206"),
    line(only(1971), at(1, Jan, 0), at(14, Mar, 2), kStatesSummer).for_codes("206"),
    line(only(1971), at(31, Oct, 2), at(31, Dec, 24), kStatesSummer).for_codes(all_but("203, 208")),
    line(only(1972), at(1, Jan, 0), at(27, Feb, 2), kStatesSummer).for_codes(all_but("203, 208")),
    line(only(1972), at(29, Oct, 2), at(31, Dec, 24), kStatesSummer).for_codes(all_but("203, 205, 208")),
    // 1973-2010: the shared table below, both periods, codes 201, 202, 204, 206, 207.
    line(only(1974), at(27, Oct, 2), at(31, Dec, 24), kStatesSummer).for_codes("203"),
    line(only(1975), at(1, Jan, 0), at(2, Mar, 2), kStatesSummer).for_codes("203"),
    line(only(1983), at(30, Oct, 2), at(31, Dec, 24), kStatesSummer).for_codes("203"),
    // 1984 ended on 4 March, not 1 April.
    line(only(1984), at(1, Jan, 0), at(4, Mar, 2), kStatesSummer).for_codes("203"),
};
// Shared table: 1 January 0 h -> spring end at 2 h, autumn start at 2 h -> 31 December 24 h.
// Where every state that uses it changed on one day that differs from the row, the row is that
// day: 1977's autumn start (Sunday 30 October, not Monday 31), 1978's spring end (Sunday 5 March,
// not Monday 6), 1984's (4 March, not 1 April) and the spring ends of 1996-2007 (the last Sunday
// of March, 2 April in 2006). Where the states differed among themselves the row stands.
constexpr PeriodLine states(std::int32_t year, int spring_day, Month spring_month, int autumn_day, Month autumn_month,
                            unsigned where = __builtin_LINE()) {
    return over_new_year(only(year), 0, at(spring_day, spring_month, 2), at(autumn_day, autumn_month, 2), kStatesSummer,
                         where);
}
constexpr PeriodLine kStatesShared[] = {
    states(1973, 4, Mar, 28, Oct), states(1992, 15, Mar, 25, Oct),
    states(1974, 3, Mar, 27, Oct), states(1993, 21, Mar, 31, Oct),
    states(1975, 2, Mar, 26, Oct), states(1994, 20, Mar, 30, Oct),
    states(1976, 7, Mar, 31, Oct), states(1995, 19, Mar, 29, Oct),
    states(1977, 6, Mar, 30, Oct), states(1996, 31, Mar, 27, Oct),
    states(1978, 5, Mar, 29, Oct), states(1997, 30, Mar, 26, Oct),
    states(1979, 4, Mar, 28, Oct), states(1998, 29, Mar, 25, Oct),
    states(1980, 2, Mar, 26, Oct), states(1999, 28, Mar, 31, Oct),
    states(1981, 1, Mar, 25, Oct), states(2000, 26, Mar, 29, Oct),
    states(1982, 7, Mar, 31, Oct), states(2001, 25, Mar, 28, Oct),
    states(1983, 6, Mar, 30, Oct), states(2002, 31, Mar, 27, Oct),
    states(1984, 4, Mar, 28, Oct), states(2003, 30, Mar, 26, Oct),
    states(1985, 3, Mar, 27, Oct), states(2004, 28, Mar, 31, Oct),
    states(1986, 2, Mar, 19, Oct), states(2005, 27, Mar, 30, Oct),
    states(1987, 15, Mar, 25, Oct), states(2006, 2, Apr, 29, Oct),
    states(1988, 20, Mar, 30, Oct), states(2007, 25, Mar, 28, Oct),
    states(1989, 19, Mar, 29, Oct), states(2008, 16, Mar, 26, Oct),
    states(1990, 18, Mar, 28, Oct), states(2009, 15, Mar, 25, Oct),
    states(1991, 17, Mar, 27, Oct), states(2010, 20, Mar, 31, Oct),
};
// The rows 2008 to 2010 above still follow the rule abolished in 2008: from then summer time
// ended on the first Sunday of April and began on the first Sunday of October, and that rule
// goes on past 2010. Same hours as the table.
constexpr PeriodLine kStatesFrom2008[] = {
    over_new_year(continued(years(2008, 2010)), 0, at(first(Sunday), Apr, 2), at(first(Sunday), Oct, 2), kStatesSummer)};
constexpr TableUse kStatesUses[] = {
    use(kStates),
    use(kStatesShared, years(1973, 2007)).for_codes("201, 202, 204, 206, 207"),
    use(kStatesFrom2008).for_codes("201, 202, 204, 206, 207"),
};
}  // namespace

extern constexpr RuleSet kZones201To208{.eras = kStatesEras, .periods = kStatesUses, .horizon = 2010};
static_assert(well_formed(kZones201To208));
static_assert(offsets_fit_code(kZones201To208, 201) && offsets_fit_code(kZones201To208, 202) &&
              offsets_fit_code(kZones201To208, 203) && offsets_fit_code(kZones201To208, 204) &&
              offsets_fit_code(kZones201To208, 205) && offsets_fit_code(kZones201To208, 206) &&
              offsets_fit_code(kZones201To208, 207) && offsets_fit_code(kZones201To208, 208));

// ---- Codes 8 to 11, 23, 24, 26 (and 25) ------------------------------------------------------

namespace {
constexpr Era kCode8Eras[] = {local_mean_time(before(1910, May, 1)), standard(-1, 0, onwards)};
constexpr TableUse kCode8Uses[] = {use(history::kCode8), use(kJoinOwn8), kJoin8};

constexpr PeriodLine kCode9[] = {
    line(years(1941, 1942), at(first(Monday), May, 2), at(first(Monday), Oct, 0), hours(-2))};
constexpr TableUse kCode9Uses[] = {use(kCode9), kJoin9};

constexpr Era kCode10Eras[] = {
    standard(0, 0, before(1891, May, 1)),
    standard(0, -20, before(1940, May, 16)),
    standard(0, 0, until(1940)),
    standard(-1, 0, onwards),
};
constexpr TableUse kCode10Uses[] = {use(history::kCode10), use(kJoinOwn10), kJoin10};

// -1 h from 1947: the periods of 1943-1946 already keep it outside summer time, and 1947 had no
// summer time to bridge (the recorded era put 1947 an hour off).
constexpr Era kCode11Eras[] = {
    standard(0, 0, until(1915)),
    standard(-1, 0, until(1919, Oct, 4)),
    standard(0, 0, until(1946)),
    standard(-1, 0, onwards),
};
constexpr TableUse kCode11Uses[] = {use(history::kCode11), use(kJoinOwn11), kJoin11};

constexpr Era kCode23Eras[] = {local_mean_time(until(1893)), standard(-1, 0, onwards)};
constexpr TableUse kCode23Uses[] = {use(history::kCode23), use(kJoinOwn23), kJoin23};

constexpr Era kCode24Eras[] = {local_mean_time(before(1895, May, 1)), standard(-1, 0, onwards)};
constexpr TableUse kCode24Uses[] = {use(history::kCode24), use(kJoinOwn24), kJoin24};

constexpr Era kCode25Eras[] = {local_mean_time(before(1935, Jun, 1)), standard(-2, 0, onwards)};

constexpr Era kCode26Eras[] = {local_mean_time(until(1899)), standard(-1, 0, onwards)};
constexpr TableUse kCode26Uses[] = {use(history::kCode26), kJoin26};
}  // namespace

extern constexpr RuleSet kZone8{.eras = kCode8Eras, .periods = kCode8Uses, .horizon = 2010};
extern constexpr RuleSet kZone9{.eras = kMinusOneEras, .periods = kCode9Uses, .horizon = 2010};
extern constexpr RuleSet kZone10{.eras = kCode10Eras, .periods = kCode10Uses, .horizon = 2010};
extern constexpr RuleSet kZone11{.eras = kCode11Eras, .periods = kCode11Uses, .horizon = 2010};
extern constexpr RuleSet kZone23{.eras = kCode23Eras, .periods = kCode23Uses, .horizon = 2010};
extern constexpr RuleSet kZone24{.eras = kCode24Eras, .periods = kCode24Uses, .horizon = 2010};
extern constexpr RuleSet kZone25{.eras = kCode25Eras};
extern constexpr RuleSet kZone26{.eras = kCode26Eras, .periods = kCode26Uses, .horizon = 2010};
static_assert(well_formed(kZone8) && well_formed(kZone9) && well_formed(kZone10) && well_formed(kZone11));
static_assert(offsets_fit_code(kZone8, 8) && offsets_fit_code(kZone9, 9) && offsets_fit_code(kZone10, 10) && offsets_fit_code(kZone11, 11));
static_assert(well_formed(kZone23) && well_formed(kZone24) && well_formed(kZone25) && well_formed(kZone26));
static_assert(offsets_fit_code(kZone23, 23) && offsets_fit_code(kZone24, 24) && offsets_fit_code(kZone25, 25) && offsets_fit_code(kZone26, 26));

extern constexpr PeriodTable kCommonTable = kCommon;
extern constexpr PeriodTable kLaterTables = kLater;

}  // namespace velda::civil
