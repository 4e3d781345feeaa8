// The windows in which the regional rule sets follow documented history instead of the slips of
// their source tables: one birth inside each corrected window, at the longitude of the place the
// tz database models, with that database's offset (Python's zoneinfo over the system's database)
// written in by hand.
#include <gtest/gtest.h>

#include <iterator>

#include "regional_time_support.h"

namespace velda::regional {
namespace {

struct Case {
    int code;
    int degrees;  // west
    int year, month, day, hour;
    Offset offset;  // universal time = local + offset
    const char* why;
};

const Case kCases[] = {
    // The late rule goes on after 2000 (America/Toronto at 79 degrees west, 5 h standard).
    {1300, 79, 2003, 7, 1, 12, {4, 0}, "2001-2006: summer time from the first Sunday of April"},
    {1300, 79, 2020, 3, 20, 12, {4, 0}, "from 2007: from the second Sunday of March"},
    {1300, 79, 2020, 10, 30, 12, {4, 0}, "from 2007: to the first Sunday of November"},
    {1901, 97, 2015, 7, 1, 12, {5, 0}, "America/Winnipeg, summer 2015"},
    {1880, 63, 2015, 7, 1, 12, {3, 0}, "America/Halifax, summer 2015"},
    // The late rule from 1987 starts on the first Sunday of April.
    {1300, 79, 1990, 4, 10, 12, {4, 0}, "1990 started on 1 April"},
    {1780, 65, 1987, 4, 15, 12, {3, 0}, "America/Moncton: 1987 started on 5 April"},
    // War time held in 1113-1499 too.
    {1300, 79, 1943, 7, 1, 12, {4, 0}, "war time 1943"},
    // War-time starts.
    {1805, 53, 1942, 3, 1, 12, {3, 30}, "America/St_Johns: war time from 11 May 1942"},
    {1780, 65, 1942, 1, 15, 12, {4, 0}, "America/Moncton: war time from 9 February 1942"},
    // Shared ends.
    {1300, 79, 1918, 10, 29, 12, {5, 0}, "1918 ended on 27 October"},
    {3005, 135, 1918, 10, 28, 12, {9, 0}, "America/Whitehorse: 1918 ended on 27 October"},
    {1880, 63, 1971, 10, 27, 12, {3, 0}, "America/Halifax: 1971 ended on 31 October"},
    {2000, 97, 1971, 10, 27, 12, {5, 0}, "America/Winnipeg: 1971 ended on 31 October"},
    {2600, 104, 1971, 10, 27, 12, {6, 0}, "America/Regina: 6 h, the summer time of 7 h, to 31 October"},
    {1300, 79, 1980, 10, 27, 12, {5, 0}, "1980 ended on 26 October"},
    {1115, 79, 1959, 10, 28, 12, {5, 0}, "the base table's 1959 ended on 25 October"},
    // Code rows.
    {1502, 113, 1919, 5, 1, 12, {6, 0}, "America/Edmonton: 1919, 13 April to 27 May"},
    {1502, 113, 1922, 7, 1, 12, {6, 0}, "America/Edmonton: 1922, 30 April to 24 September"},
    {1502, 113, 1923, 9, 25, 12, {6, 0}, "America/Edmonton: 1923 to 30 September"},
    // America/St_Johns keeps 3:30:52 then, 2:30:52 in summer; this rule set counts whole minutes.
    {1801, 53, 1933, 10, 15, 12, {2, 31}, "America/St_Johns: 1933 ended on 29 October"},
    {1801, 53, 1940, 10, 10, 12, {3, 30}, "America/St_Johns: 1940 ended on 7 October"},
    {1805, 53, 1948, 7, 1, 12, {2, 30}, "America/St_Johns: the summers of 1946-1950"},
    {1805, 53, 1952, 9, 29, 12, {3, 30}, "America/St_Johns: 1952 ended on 28 September"},
    {1805, 53, 1961, 10, 28, 12, {2, 30}, "America/St_Johns: 1961 ended on 29 October"},
    {1721, 97, 1952, 9, 28, 12, {6, 0}, "America/Winnipeg: 1952 ended on 28 September"},
    {1721, 97, 1953, 9, 27, 12, {6, 0}, "America/Winnipeg: 1953 ended on 27 September"},
    {1721, 97, 1958, 9, 27, 12, {5, 0}, "America/Winnipeg: 1958 ended on 28 September"},
    {1766, 65, 1952, 9, 28, 12, {4, 0}, "America/Moncton: 1952 ended on 28 September"},
    {1766, 65, 1953, 9, 27, 12, {4, 0}, "America/Moncton: 1953 ended on 27 September"},
    {1502, 113, 1947, 9, 27, 12, {6, 0}, "America/Edmonton: 1947 ended on 28 September"},
    {1601, 123, 1946, 10, 15, 12, {8, 0}, "America/Vancouver: 1946 ended on 29 September"},
    {1680, 53, 1961, 10, 15, 12, {2, 30}, "America/St_Johns: 1961 ended on 29 October"},
    {1680, 53, 1966, 10, 20, 12, {2, 30}, "America/St_Johns: 1966 ended on 30 October"},
    // The clocks kept summer time all year from 1 November 2026.
    {1601, 123, 2026, 12, 15, 12, {7, 0}, "America/Vancouver: seven hours behind from 1 November 2026"},
    {1620, 123, 2028, 7, 1, 12, {7, 0}, "America/Vancouver: seven hours behind in summer too"},
    {1502, 113, 2026, 12, 15, 12, {6, 0}, "America/Edmonton: six hours behind from 1 November 2026"},
    {1520, 113, 2027, 7, 1, 12, {6, 0}, "America/Edmonton: six hours behind in summer"},
    {1721, 97, 2026, 12, 15, 12, {5, 0}, "America/Winnipeg: five hours behind from 1 November 2026"},
    {1730, 97, 2027, 7, 1, 12, {5, 0}, "America/Winnipeg: five hours behind in summer too"},
    {1913, 97, 2026, 12, 15, 12, {5, 0}, "America/Winnipeg, codes 1901-2399 west of 90 degrees"},
    {2000, 95, 2027, 7, 1, 12, {5, 0}, "America/Winnipeg, codes 1901-2399 west of 90 degrees, summer"},
    {2000, 79, 2027, 7, 1, 12, {4, 0}, "America/Toronto, codes 1901-2399 east of 90 degrees, still summer time"},
    {2000, 79, 2026, 12, 15, 12, {5, 0}, "America/Toronto, codes 1901-2399 east of 90 degrees, still standard time"},
    // Codes 2501-2999, the places of seven hours with summer time: Alberta's clock.
    {2600, 114, 2015, 7, 1, 12, {6, 0}, "America/Edmonton: summer 2015"},
    {2600, 114, 2026, 12, 15, 12, {6, 0}, "America/Edmonton: six hours behind from 1 November 2026"},
    // The summer that ran to the end of 1940 held to the war time of 1942.
    {1170, 79, 1941, 1, 15, 12, {4, 0}, "America/Toronto: summer time through 1941"},
    {1122, 79, 1942, 1, 15, 12, {4, 0}, "America/Toronto: summer time to war time in 1942"},
    // War time of the northern codes from 9 February 1942, 2 h.
    {1820, 105, 1942, 2, 5, 12, {7, 0}, "America/Cambridge_Bay: standard time before 9 February 1942"},
    // Changes on Sundays.
    {1755, 65, 1950, 9, 24, 12, {4, 0}, "America/Moncton: 1950 ended on Sunday 24 September"},
    {1861, 64, 1950, 9, 24, 12, {4, 0}, "1950 ended on Sunday 24 September (America/Moncton's date)"},
    {1923, 95, 1950, 9, 24, 12, {6, 0}, "1950 ended on Sunday 24 September (America/Moncton's date)"},
    {1861, 64, 1960, 10, 29, 12, {3, 0}, "1960 ended on Sunday 30 October (America/Toronto's date)"},
    {1923, 79, 1960, 10, 29, 12, {4, 0}, "America/Toronto: 1960 ended on Sunday 30 October"},
    {1854, 63, 1939, 5, 27, 12, {4, 0}, "America/Halifax: 1939 started on Sunday 28 May"},
    // Newfoundland's double summer time of 1988, an hour and a half behind.
    {1680, 53, 1988, 7, 1, 12, {1, 30}, "America/St_Johns: double summer time 1988"},
    {1805, 53, 1988, 4, 3, 12, {1, 30}, "America/St_Johns: double summer time from 3 April 1988"},
};

TEST(RegionalMends, EachCorrectedWindowGivesTheOffsetOfHistory) {
    Tally tally;
    for (const Case& c : kCases) {
        tally.check(c.code, c.degrees, Instant{c.year, c.month, c.day, c.hour, 0}, c.offset, c.why);
    }
    tally.report("mended windows");
    EXPECT_EQ(tally.cases(), static_cast<int>(std::size(kCases)));
}

}  // namespace
}  // namespace velda::regional
