// The windows in which the national rule sets follow documented history instead of the slips of
// their source tables: one birth inside each corrected window, with the offset of the tz
// database (Python's zoneinfo over the system's database) written in by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "birth_fill.h"
#include "civiltime/dispatch.h"
#include "records/records.h"

namespace velda {
namespace {

struct Case {
    const char* codes;  // one code, or several that share the window: "201, 204, 207"
    int year, month, day, hour;
    int hours, minutes;  // universal time = local + offset; east of Greenwich negative
    const char* why;
};

// Offsets as the tz database has them, converted to this library's sign.
const Case kCases[] = {
    // Portugal went back to its own standard time in 1996: summer at -1 h from 31 March, standard
    // 0 h from 27 October, then standard 0 h with summer -1 h on the European rule.
    {"6", 1996, 3, 31, 12, -1, 0, "summer at -1 h from 31 March 1996"},
    {"6", 1996, 7, 1, 12, -1, 0, "summer 1996"},
    {"6", 1996, 10, 27, 12, 0, 0, "standard 0 h from 27 October 1996"},
    {"6", 1996, 12, 1, 12, 0, 0, "winter 1996"},
    {"6", 1997, 1, 15, 12, 0, 0, "winter 1997"},
    {"6", 1997, 7, 1, 12, -1, 0, "summer 1997"},
    {"6", 2004, 10, 30, 12, -1, 0, "summer 2004, last day"},
    {"6", 2010, 12, 1, 12, 0, 0, "winter 2010"},
    {"6", 2020, 7, 1, 12, -1, 0, "summer 2020"},
    {"6", 2030, 1, 15, 12, 0, 0, "winter 2030"},
    {"6", 1980, 4, 2, 12, 0, 0, "1980 summer from 6 April, not 30 March"},
    {"6", 1992, 9, 27, 3, -1, 0, "the clocks did not move on 27 September 1992"},
    // The United Kingdom and Ireland ended summer time on the Sunday after the fourth Saturday
    // of October until 1995.
    {"2", 1978, 10, 25, 12, -1, 0, "1978 ended on 29 October"},
    {"2, 13", 1988, 10, 26, 12, 0, 0, "1988 ended on 23 October"},
    {"2, 13", 1993, 10, 27, 12, 0, 0, "1993 ended on 24 October"},
    {"2, 13", 1994, 10, 26, 12, 0, 0, "1994 ended on 23 October"},
    {"2, 13", 1995, 10, 25, 12, 0, 0, "1995 ended on 22 October"},
    // 1968: one hour ahead from 18 February, no double summer time; 1971 ended on 31 October.
    {"2", 1968, 7, 1, 12, -1, 0, "1968 without double summer time"},
    {"2", 1971, 10, 31, 12, 0, 0, "1971 ended on 31 October"},
    // Italy, 1966 and 1977: summer time ended on the Sunday, 25 September.
    {"7", 1966, 9, 24, 12, -2, 0, "1966 ended on 25 September 0 h"},
    {"7", 1977, 9, 24, 12, -2, 0, "1977 ended on 25 September"},
    // New Zealand.
    {"22", 1975, 10, 25, 12, -12, 0, "1975 started on Sunday 26 October"},
    {"22", 1987, 3, 8, 12, -12, 0, "1987 ended on 1 March"},
    {"22", 1988, 3, 13, 12, -12, 0, "1988 ended on 6 March"},
    {"22", 1989, 3, 12, 12, -12, 0, "1989 ended on 5 March"},
    {"22", 1989, 10, 15, 12, -13, 0, "1989 started on 8 October"},
    {"22", 1990, 10, 14, 12, -13, 0, "1990 started on 7 October"},
    {"22", 1991, 10, 13, 12, -13, 0, "1991 started on 6 October"},
    {"22", 1992, 10, 11, 12, -13, 0, "1992 started on 4 October"},
    {"22", 1993, 10, 10, 12, -13, 0, "1993 started on 3 October"},
    {"22", 1994, 10, 9, 12, -13, 0, "1994 started on 2 October"},
    {"22", 1995, 10, 8, 12, -13, 0, "1995 started on 1 October"},
    {"22", 1996, 10, 13, 12, -13, 0, "1996 started on 6 October"},
    {"22", 1997, 10, 12, 12, -13, 0, "1997 started on 5 October"},
    {"22", 1998, 10, 11, 12, -13, 0, "1998 started on 4 October"},
    {"22", 1999, 10, 10, 12, -13, 0, "1999 started on 3 October"},
    {"22", 2000, 10, 8, 12, -13, 0, "2000 started on 1 October"},
    {"22", 2001, 10, 14, 12, -13, 0, "2001 started on 7 October"},
    {"22", 2002, 10, 13, 12, -13, 0, "2002 started on 6 October"},
    {"22", 2003, 10, 12, 12, -13, 0, "2003 started on 5 October"},
    {"22", 2004, 10, 10, 12, -13, 0, "2004 started on 3 October"},
    {"22", 2005, 10, 9, 12, -13, 0, "2005 started on 2 October"},
    {"22", 2006, 10, 8, 12, -13, 0, "2006 started on 1 October"},
    // The federation's shared table, where every state that uses it changed on the same day.
    {"201, 204, 206, 207", 1977, 10, 30, 12, -11, 0, "1977 started on Sunday 30 October"},
    {"202", 1977, 10, 30, 12, -10, -30, "1977 started on Sunday 30 October"},
    {"201, 204, 206, 207", 1978, 3, 5, 12, -10, 0, "1978 ended on Sunday 5 March"},
    {"202", 1978, 3, 5, 12, -9, -30, "1978 ended on Sunday 5 March"},
    {"201, 204, 206, 207", 1984, 3, 20, 12, -10, 0, "1984 ended on 4 March"},
    {"202", 1984, 3, 20, 12, -9, -30, "1984 ended on 4 March"},
    {"203", 1984, 3, 20, 12, -8, 0, "1984 ended on 4 March"},
    {"201, 204, 206, 207", 1996, 3, 24, 12, -11, 0, "1996 ended on 31 March"},
    {"201, 204, 206, 207", 1997, 3, 23, 12, -11, 0, "1997 ended on 30 March"},
    {"201, 204, 206, 207", 1998, 3, 22, 12, -11, 0, "1998 ended on 29 March"},
    {"201, 204, 206, 207", 1999, 3, 24, 12, -11, 0, "1999 ended on 28 March"},
    {"201, 204, 206, 207", 2000, 3, 22, 12, -11, 0, "2000 ended on 26 March"},
    {"201, 204, 206, 207", 2001, 3, 21, 12, -11, 0, "2001 ended on 25 March"},
    {"201, 204, 206, 207", 2002, 3, 24, 12, -11, 0, "2002 ended on 31 March"},
    {"201, 204, 206, 207", 2003, 3, 23, 12, -11, 0, "2003 ended on 30 March"},
    {"201, 204, 206, 207", 2004, 3, 24, 12, -11, 0, "2004 ended on 28 March"},
    {"201, 204, 206, 207", 2005, 3, 23, 12, -11, 0, "2005 ended on 27 March"},
    {"201, 204, 206, 207", 2006, 3, 26, 12, -11, 0, "2006 ended on 2 April"},
    {"201, 204, 206, 207", 2007, 3, 21, 12, -11, 0, "2007 ended on 25 March"},
    {"202", 1996, 3, 24, 12, -10, -30, "1996 ended on 31 March"},
    {"202", 1997, 3, 23, 12, -10, -30, "1997 ended on 30 March"},
    {"202", 1998, 3, 22, 12, -10, -30, "1998 ended on 29 March"},
    {"202", 1999, 3, 24, 12, -10, -30, "1999 ended on 28 March"},
    {"202", 2000, 3, 22, 12, -10, -30, "2000 ended on 26 March"},
    {"202", 2001, 3, 21, 12, -10, -30, "2001 ended on 25 March"},
    {"202", 2002, 3, 24, 12, -10, -30, "2002 ended on 31 March"},
    {"202", 2003, 3, 23, 12, -10, -30, "2003 ended on 30 March"},
    {"202", 2004, 3, 24, 12, -10, -30, "2004 ended on 28 March"},
    {"202", 2005, 3, 23, 12, -10, -30, "2005 ended on 27 March"},
    {"202", 2006, 3, 26, 12, -10, -30, "2006 ended on 2 April"},
    {"202", 2007, 3, 21, 12, -10, -30, "2007 ended on 25 March"},
    // Before 1950. The United Kingdom: 1925-1929 on the Sundays of code 13's list, the starts of
    // 1933-1935 of their own year, 1939 to 19 November, the double summer time of 1947.
    {"2", 1925, 10, 3, 12, -1, 0, "1925 ended on 4 October"},
    {"2", 1926, 10, 3, 12, 0, 0, "1926 ended on 3 October"},
    {"2", 1927, 10, 2, 12, 0, 0, "1927 ended on 2 October"},
    {"2", 1928, 10, 5, 12, -1, 0, "1928 ended on 7 October"},
    {"2", 1929, 4, 23, 12, -1, 0, "1929 started on 21 April"},
    {"2", 1933, 4, 15, 12, -1, 0, "1933 started on 9 April"},
    {"2", 1934, 4, 17, 12, 0, 0, "1934 started on 22 April"},
    {"2", 1935, 4, 16, 12, -1, 0, "1935 started on 14 April"},
    {"2", 1939, 11, 1, 12, -1, 0, "1939 ended on 19 November"},
    {"2", 1947, 7, 1, 12, -2, 0, "double summer time 1947"},
    // New Zealand, 1933-1940: the last Sunday of April and of September (8 October in 1933).
    {"22", 1933, 9, 15, 12, -11, -30, "1933 started on 8 October"},
    {"22", 1934, 4, 10, 12, -12, 0, "1934 ended on 29 April"},
    {"22", 1937, 9, 28, 12, -12, 0, "1937 started on 26 September"},
    {"22", 1940, 4, 10, 12, -12, 0, "1940 ended on 28 April"},
    // From 2007 summer time holds all night over New Year.
    {"22", 2008, 1, 1, 1, -13, 0, "New Year 2008"},
    {"22", 2020, 1, 1, 1, -13, 0, "New Year 2020"},
    // Portugal and France.
    {"6", 1924, 10, 10, 12, 0, 0, "1924 ended on 4 October"},
    {"6", 1935, 4, 15, 12, -1, 0, "1935 started on 30 March"},
    {"1", 1920, 10, 24, 12, 0, 0, "1920 ended on 23 October"},
    {"1", 1929, 10, 6, 12, 0, 0, "1929 ended on 5 October"},
    // Germany and Spain, with their neighbours' tables.
    {"4, 12", 1944, 10, 2, 12, -1, 0, "1944 ended on 2 October"},
    {"5", 1929, 10, 6, 12, 0, 0, "1929 ended on 5 October"},
    // Code 206 (Australia/Hobart): summer over New Year 1916-1919 without a gap.
    {"206", 1916, 12, 31, 12, -11, 0, "31 December 1916"},
    {"206", 1917, 1, 1, 1, -11, 0, "1 January 1917"},
    {"206", 1918, 12, 31, 23, -11, 0, "31 December 1918"},
    // Code 8 (Europe/Vienna): war time to 2 November 1942, and again from 29 March 1943.
    {"8", 1942, 7, 1, 12, -2, 0, "war time through the summer of 1942"},
    {"8", 1943, 4, 15, 12, -2, 0, "1943 summer from 29 March"},
    // Code 11 (Europe/Brussels): one hour ahead in 1947.
    {"11", 1947, 1, 15, 12, -1, 0, "winter 1947"},
    {"11", 1947, 7, 1, 12, -1, 0, "summer 1947, no summer time"},
    // Code 23 (Europe/Copenhagen): 1980-1982 started on the common table's Sundays.
    {"23", 1980, 3, 15, 12, -1, 0, "1980 summer from 6 April, not 6 March"},
    {"23", 1981, 3, 28, 12, -1, 0, "1981 summer from 29 March, not 28"},
    {"23", 1982, 3, 28, 12, -2, 0, "1982 summer from 28 March, not 29"},
    // Code 26 (Europe/Stockholm): 1916 summer from 14 May.
    {"26", 1916, 5, 1, 12, -1, 0, "standard time on 1 May 1916"},
    {"26", 1916, 5, 15, 12, -2, 0, "summer time on 15 May 1916"},
};

std::vector<std::int32_t> code_list(const char* text) {
    std::vector<std::int32_t> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::stoi(item));
    return out;
}

TEST(NationalMends, EachCorrectedWindowGivesTheOffsetOfHistory) {
    for (const Case& c : kCases) {
        for (std::int32_t code : code_list(c.codes)) {
            BD_Ind bi;
            reset_birth(bi);
            bi.zone_code = code;
            test::set_moment(bi, c.year, c.month, c.day, c.hour, 0);
            test::set_question(bi, 0, ' ');
            const std::string what = std::to_string(code) + ", " + c.why;
            ASSERT_EQ(CalculHeureBas(bi), 0) << what;
            EXPECT_EQ(bi.zone_code, code) << what;
            EXPECT_EQ(bi.offset_hours, c.hours) << what;
            EXPECT_EQ(bi.offset_minutes, c.minutes) << what;
        }
    }
}

}  // namespace
}  // namespace velda
