// The summer-time periods of the earlier years of the national codes, one list per code as it
// was recorded: each entry the year, then its periods (start -> end), with the hours and the
// offset of the list's heading where an entry gives none.
#pragma once

#include "civiltime/rule_set.h"

namespace velda::civil::history {

// Code 2: standard 0 h; every period at -1 h from 2 h to 2 h. 1925-1929 as code 13 has them (the
// recorded dates fell on weekdays), the starts of 1933-1935 of their own year (each had the next
// year's), 1939 to 19 November, and the double summer time of 1947.
inline constexpr PeriodLine kCode2[] = {dated(
    "1916: 21 May → 1 Oct; 1917: 8 Apr → 17 Sep; 1918: 24 Mar → 30 Sep; 1919: 30 Mar → 29 Sep; "
    "1920: 28 Mar → 25 Oct; 1921: 3 Apr → 3 Oct; 1922: 26 Mar → 8 Oct; 1923: 22 Apr → 16 Sep; "
    "1924: 13 Apr → 21 Sep; 1925: 19 Apr → 4 Oct; 1926: 18 Apr → 3 Oct; 1927: 10 Apr → 2 Oct; "
    "1928: 22 Apr → 7 Oct; 1929: 21 Apr → 6 Oct; 1930: 13 Apr → 5 Oct; 1931: 19 Apr → 4 Oct; "
    "1932: 17 Apr → 2 Oct; 1933: 9 Apr → 8 Oct; 1934: 22 Apr → 7 Oct; 1935: 14 Apr → 6 Oct; "
    "1936: 19 Apr → 4 Oct; 1937: 18 Apr → 3 Oct; 1938: 10 Apr → 2 Oct; 1939: 16 Apr → 19 Nov; "
    "1946: 14 Apr → 6 Oct; 1947: 16 Mar → 2 Nov, 13 Apr → 10 Aug at −2 h; 1948: 14 Mar → 31 Oct; 1949: 3 Apr → 30 Oct; "
    "1950: 16 Apr → 22 Oct; 1951: 15 Apr → 21 Oct; 1952: 20 Apr → 26 Oct; 1953: 19 Apr → 4 Oct; "
    "1954: 11 Apr → 3 Oct; 1955: 17 Apr → 2 Oct; 1956: 22 Apr → 7 Oct; 1957: 14 Apr → 6 Oct; "
    "1958: 20 Apr → 5 Oct; 1959: 19 Apr → 4 Oct; 1960: 10 Apr → 2 Oct; 1961: 26 Mar → 29 Oct; "
    "1962: 25 Mar → 28 Oct; 1963: 31 Mar → 27 Oct; 1964: 22 Mar → 25 Oct; 1965: 21 Mar → 24 Oct; "
    "1966: 20 Mar → 23 Oct; 1967: 19 Mar → 29 Oct",
    2, 2, hours(-1))};

// Code 13: standard 0 h; every period at -1 h from 2 h to 3 h.
inline constexpr PeriodLine kCode13[] = {dated(
    "1917: 8 Apr → 17 Sep; 1918: 24 Mar → 30 Sep; 1919: 30 Mar → 29 Sep; 1920: 28 Mar → 25 Oct; "
    "1921: 3 Apr → 3 Oct; 1922: 26 Mar → 8 Oct; 1923: 22 Apr → 16 Sep; 1924: 13 Apr → 21 Sep; "
    "1925: 19 Apr → 4 Oct; 1926: 18 Apr → 3 Oct; 1927: 10 Apr → 2 Oct; 1928: 22 Apr → 7 Oct; "
    "1929: 21 Apr → 6 Oct; 1930: 13 Apr → 5 Oct; 1931: 19 Apr → 4 Oct; 1932: 17 Apr → 2 Oct; "
    "1933: 9 Apr → 8 Oct; 1934: 22 Apr → 7 Oct; 1935: 14 Apr → 6 Oct; 1936: 19 Apr → 4 Oct; "
    "1937: 18 Apr → 3 Oct; 1938: 10 Apr → 2 Oct; 1939: 16 Apr → 19 Nov; 1947: 16 Mar → 2 Nov; "
    "1948: 18 Apr → 31 Oct; 1949: 3 Apr → 30 Oct; 1950: 16 Apr → 22 Oct; 1951: 15 Apr → 21 Oct; "
    "1952: 20 Apr → 26 Oct; 1953: 19 Apr → 4 Oct; 1954: 11 Apr → 3 Oct; 1955: 17 Apr → 2 Oct; "
    "1956: 22 Apr → 7 Oct; 1957: 14 Apr → 6 Oct; 1958: 20 Apr → 5 Oct; 1959: 19 Apr → 4 Oct; "
    "1960: 10 Apr → 2 Oct; 1961: 26 Mar → 29 Oct; 1962: 25 Mar → 28 Oct; 1963: 31 Mar → 27 Oct; "
    "1964: 22 Mar → 25 Oct; 1965: 21 Mar → 24 Oct; 1966: 20 Mar → 23 Oct; 1967: 19 Mar → 29 Oct",
    2, 3, hours(-1))};

// Code 5: standard 0 h; every period at -1 h. 1929 ended on 5 October, as in codes 1 and 6.
inline constexpr PeriodLine kCode5[] = {dated(
    "1917: 5 May 23 h → 6 Oct 24 h; 1918: 15 Apr 23 h → 6 Oct 24 h; 1919: 5 Apr 23 h → 6 Oct 24 h; "
    "1924: 16 Apr 23 h → 4 Oct 24 h; 1926: 17 Apr 23 h → 2 Oct 24 h; 1927: 9 Apr 23 h → 1 Oct 24 h; "
    "1928: 14 Apr 23 h → 6 Oct 24 h; 1929: 20 Apr 23 h → 5 Oct 24 h",
    hours(-1))};

// Code 6: standard 0 h; every period at -1 h unless stated. 1924 ended on 4 October (14 October
// was a Tuesday) and 1935 began on 30 March (30 April was a Tuesday).
inline constexpr PeriodLine kCode6[] = {dated(
    "1916: 17 Jun 23 h → 1 Nov 1 h; 1917: 28 Feb 23 h → 14 Oct 24 h; 1918: 1 Mar 23 h → 14 Oct 24 h; "
    "1919: 28 Feb 23 h → 14 Oct 24 h; 1920: 29 Feb 23 h → 14 Oct 24 h; 1921: 28 Feb 23 h → 14 Oct 24 h; "
    "1924: 16 Apr 23 h → 4 Oct 24 h; 1926: 17 Apr 23 h → 2 Oct 24 h; 1927: 9 Apr 23 h → 1 Oct 24 h; "
    "1928: 14 Apr 23 h → 6 Oct 24 h; 1929: 20 Apr 23 h → 5 Oct 24 h; 1931: 18 Apr 23 h → 3 Oct 24 h; "
    "1932: 2 Apr 23 h → 1 Oct 24 h; 1934: 7 Apr 23 h → 6 Oct 24 h; 1935: 30 Mar 23 h → 5 Oct 24 h; "
    "1936: 18 Apr 23 h → 3 Oct 24 h; 1937: 3 Apr 23 h → 2 Oct 24 h; 1938: 26 Mar 23 h → 1 Oct 24 h; "
    "1939: 15 Apr 23 h → 18 Nov 24 h; 1940: 24 Feb 23 h → 7 Oct 24 h; 1941: 5 Apr 23 h → 5 Oct 24 h; "
    "1942: 14 Mar 23 h → 25 Apr 23 h, 25 Apr 23 h → 15 Aug 24 h at −2 h, 15 Aug 24 h → 24 Oct 24 h; "
    "1943: 13 Mar 23 h → 17 Apr 23 h, 17 Apr 23 h → 28 Aug 24 h at −2 h, 28 Aug 24 h → 30 Oct 24 h; "
    "1944: 11 Mar 23 h → 22 Apr 23 h, 22 Apr 23 h → 26 Aug 24 h at −2 h, 26 Aug 24 h → 28 Oct 24 h; "
    "1945: 10 Mar 23 h → 21 Apr 23 h, 21 Apr 23 h → 25 Aug 24 h at −2 h, 25 Aug 24 h → 27 Oct 24 h; "
    "1946: 6 Apr 23 h → 5 Oct 24 h",
    hours(-1))};

// Code 7: standard -1 h; every period at -2 h. 1966 ended at the end of 24 September, not at 1 h
// that morning.
inline constexpr PeriodLine kCode7[] = {dated(
    "1966: 21 May 24 h → 24 Sep 24 h; 1967: 27 May 24 h → 24 Sep 1 h; 1968: 26 May 0 h → 22 Sep 1 h; "
    "1969: 1 Jun 0 h → 28 Sep 1 h; 1970: 31 May 0 h → 27 Sep 1 h; 1971: 23 May 0 h → 26 Sep 1 h; "
    "1972: 28 May 0 h → 1 Oct 1 h; 1973: 3 Jun 0 h → 30 Sep 1 h; 1974: 26 May 0 h → 29 Sep 1 h",
    hours(-2))};

// Code 8: standard -1 h; every period at -2 h. The war time of 1942 ended on 2 November (not
// 11 February) and that of 1943 began on 29 March (not 29 April), the dates of every other
// table of those years.
inline constexpr PeriodLine kCode8[] = {dated(
    "1917: 16 Apr 4 h → 17 Sep 3 h; 1918: 15 Apr 4 h → 17 Sep 3 h; 1920: 5 Apr 4 h → 13 Sep 3 h; "
    "1940: 1 Apr 4 h → 31 Dec 24 h; 1941: 1 Jan 0 h → 31 Dec 24 h; 1942: 1 Jan 0 h → 2 Nov 3 h; "
    "1943: 29 Mar 3 h → 4 Oct 3 h; 1944: 3 Apr 4 h → 2 Oct 3 h; 1945: 2 Apr 4 h → 23 Apr 3 h; "
    "1946: 14 Apr 4 h → 7 Oct 3 h; 1947: 6 Apr 4 h → 5 Oct 3 h; 1948: 18 Apr 4 h → 3 Oct 3 h",
    hours(-2))};

// Code 10: standard 0 h -20 min from 1 May 1891 to 15 May 1940, whose minutes stay in summer;
// 0 h from 16 May 1940 0 h; -1 h from 1941; periods at the value stated.
inline constexpr PeriodLine kCode10[] = {dated(
    "1916: 30 Apr 24 h → 30 Sep 24 h at −1 h; 1917: 16 Apr 2 h → 17 Sep 3 h at −1 h; "
    "1918: 1 Apr 2 h → 30 Sep 3 h at −1 h; 1919: 7 Apr 2 h → 29 Sep 3 h at −1 h; "
    "1920: 5 Apr 2 h → 27 Sep 3 h at −1 h; 1921: 4 Apr 2 h → 26 Sep 3 h at −1 h; "
    "1922: 26 Mar 2 h → 8 Oct 3 h at −1 h; 1923: 1 Jun 2 h → 7 Oct 3 h at −1 h; "
    "1924: 30 Mar 2 h → 5 Oct 3 h at −1 h; 1925: 5 Jun 2 h → 4 Oct 3 h at −1 h; "
    "1926: 15 May 2 h → 3 Oct 3 h at −1 h; 1927: 15 May 2 h → 2 Oct 3 h at −1 h; "
    "1928: 15 May 2 h → 7 Oct 3 h at −1 h; 1929: 15 May 2 h → 6 Oct 3 h at −1 h; "
    "1930: 15 May 2 h → 5 Oct 3 h at −1 h; 1931: 15 May 2 h → 4 Oct 3 h at −1 h; "
    "1932: 22 May 2 h → 2 Oct 3 h at −1 h; 1933: 15 May 2 h → 8 Oct 3 h at −1 h; "
    "1934: 15 May 2 h → 7 Oct 3 h at −1 h; 1935: 15 May 2 h → 6 Oct 3 h at −1 h; "
    "1936: 15 May 2 h → 4 Oct 3 h at −1 h; 1937: 23 May 2 h → 3 Oct 3 h at −1 h; "
    "1938: 15 May 2 h → 2 Oct 3 h at −1 h; 1939: 15 May 2 h → 8 Oct 3 h at −1 h; "
    "1940: 16 May 2 h → 31 Dec 24 h at −2 h; 1941: 1 Jan 0 h → 31 Dec 24 h at −2 h; "
    "1942: 1 Jan 0 h → 2 Nov 3 h at −2 h; 1943: 29 Mar 2 h → 4 Oct 3 h at −2 h; "
    "1944: 3 Apr 2 h → 2 Oct 3 h at −2 h; 1945: 2 Apr 2 h → 16 Sep 3 h at −2 h",
    hours(-1))};

// Code 11: standard 0 h until 1915, -1 h from 1916 to 4 October 1919, 0 h from 5 October 1919 to
// 1947; periods at the value stated.
inline constexpr PeriodLine kCode11[] = {dated(
    "1914: 4 Aug 0 h → 31 Dec 24 h at −1 h; 1915: 1 Jan 0 h → 31 Dec 24 h at −1 h; "
    "1916: 30 Apr 23 h → 1 Oct 1 h at −2 h; 1917: 16 Apr 2 h → 17 Sep 3 h at −2 h; "
    "1918: 15 Apr 2 h → 16 Sep 3 h at −2 h; "
    "1919: 1 Mar 23 h → 4 Oct 24 h at −1 h, 5 Oct 0 h → 31 Dec 24 h at 0 h; "
    "1920: 14 Feb 23 h → 23 Oct 24 h at −1 h; 1921: 14 Mar 23 h → 25 Oct 24 h at −1 h; "
    "1922: 25 Mar 23 h → 7 Oct 24 h at −1 h; 1923: 21 Apr 23 h → 6 Oct 24 h at −1 h; "
    "1924: 29 Mar 23 h → 4 Oct 24 h at −1 h; 1925: 4 Apr 23 h → 3 Oct 24 h at −1 h; "
    "1926: 17 Apr 23 h → 2 Oct 24 h at −1 h; 1927: 9 Apr 23 h → 1 Oct 24 h at −1 h; "
    "1928: 14 Apr 23 h → 7 Oct 24 h at −1 h; 1929: 21 Apr 2 h → 6 Oct 3 h at −1 h; "
    "1930: 13 Apr 2 h → 5 Oct 3 h at −1 h; 1931: 19 Apr 2 h → 4 Oct 3 h at −1 h; "
    "1932: 17 Apr 2 h → 2 Oct 3 h at −1 h; 1933: 26 Mar 2 h → 8 Oct 3 h at −1 h; "
    "1934: 8 Apr 2 h → 7 Oct 3 h at −1 h; 1935: 31 Mar 2 h → 6 Oct 3 h at −1 h; "
    "1936: 19 Apr 2 h → 4 Oct 3 h at −1 h; 1937: 4 Apr 2 h → 3 Oct 3 h at −1 h; "
    "1938: 27 Mar 2 h → 2 Oct 3 h at −1 h; 1939: 16 Apr 2 h → 19 Nov 3 h at −1 h; "
    "1940: 24 Feb 23 h → 19 May 24 h at −1 h, 19 May 2 h → 31 Dec 24 h at −2 h; "
    "1941: 1 Jan 0 h → 31 Dec 24 h at −2 h; "
    "1942: 1 Jan 0 h → 2 Nov 3 h at −2 h, 2 Nov 3 h → 31 Dec 24 h at −1 h; "
    "1943: 1 Jan 0 h → 29 Mar 2 h at −1 h, 29 Mar 2 h → 4 Oct 3 h at −2 h, 4 Oct 3 h → 31 Dec 24 h at −1 h; "
    "1944: 1 Jan 0 h → 3 Apr 2 h at −1 h, 3 Apr 2 h → 17 Sep 3 h at −2 h, 17 Sep 3 h → 31 Dec 24 h at −1 h; "
    "1945: 1 Jan 0 h → 2 Apr 2 h at −1 h, 2 Apr 2 h → 16 Sep 3 h at −2 h, 16 Sep 3 h → 31 Dec 24 h at −1 h; "
    "1946: 1 Jan 0 h → 19 May 2 h at −1 h, 19 May 2 h → 7 Oct 3 h at −2 h, 7 Oct 3 h → 31 Dec 24 h at −1 h",
    hours(-1))};

// Code 22: standard -11 h -30 min; periods set hours and minutes, -12 h 0 min. In 1934-1940 summer
// time ended on the last Sunday of April (the recorded "29 Mar" ... "28 Mar" were Thursdays with
// those day numbers) and began on the last Sunday of September, and in 1933 on 8 October, not on
// the first Sunday of September.
inline constexpr PeriodLine kCode22[] = {dated(
    "1929: 1 Jan 0 h → 17 Mar 2 h at −12 h, 13 Oct 2 h → 31 Dec 24 h at −12 h; "
    "1930: 1 Jan 0 h → 16 Mar 2 h at −12 h, 12 Oct 2 h → 31 Dec 24 h at −12 h; "
    "1931: 1 Jan 0 h → 15 Mar 2 h at −12 h, 11 Oct 2 h → 31 Dec 24 h at −12 h; "
    "1932: 1 Jan 0 h → 20 Mar 2 h at −12 h, 9 Oct 2 h → 31 Dec 24 h at −12 h; "
    "1933: 1 Jan 0 h → 19 Mar 2 h at −12 h, 8 Oct 2 h → 31 Dec 24 h at −12 h; "
    "1934: 1 Jan 0 h → 29 Apr 2 h at −12 h, 30 Sep 2 h → 31 Dec 24 h at −12 h; "
    "1935: 1 Jan 0 h → 28 Apr 2 h at −12 h, 29 Sep 2 h → 31 Dec 24 h at −12 h; "
    "1936: 1 Jan 0 h → 26 Apr 2 h at −12 h, 27 Sep 2 h → 31 Dec 24 h at −12 h; "
    "1937: 1 Jan 0 h → 25 Apr 2 h at −12 h, 26 Sep 2 h → 31 Dec 24 h at −12 h; "
    "1938: 1 Jan 0 h → 24 Apr 2 h at −12 h, 25 Sep 2 h → 31 Dec 24 h at −12 h; "
    "1939: 1 Jan 0 h → 30 Apr 2 h at −12 h, 24 Sep 2 h → 31 Dec 24 h at −12 h; "
    "1940: 1 Jan 0 h → 28 Apr 2 h at −12 h, 29 Sep 2 h → 31 Dec 24 h at −12 h",
    hours_minutes(-12, 0))};

// Code 23: standard -1 h; every period at -2 h.
inline constexpr PeriodLine kCode23[] = {dated(
    "1916: 14 May 23 h → 29 Sep 24 h; 1940: 5 May 1 h → 31 Dec 24 h; 1941: 1 Jan 0 h → 31 Dec 24 h; "
    "1942: 1 Jan 0 h → 2 Nov 3 h; 1943: 29 Mar 2 h → 4 Oct 2 h; 1944: 3 Apr 2 h → 2 Oct 3 h; "
    "1945: 2 Apr 2 h → 15 Aug 3 h; 1946: 1 May 2 h → 1 Sep 3 h; 1947: 4 May 2 h → 10 Aug 3 h; "
    "1948: 9 May 2 h → 8 Aug 3 h",
    hours(-2))};

// Code 24: standard -1 h; every period at -2 h.
inline constexpr PeriodLine kCode24[] = {dated(
    "1916: 21 May 23 h → 1 Oct 1 h; 1940: 11 Aug 2 h → 31 Dec 24 h; 1941: 1 Jan 0 h → 31 Dec 24 h; "
    "1942: 1 Jan 0 h → 2 Nov 3 h; 1943: 29 Mar 2 h → 4 Oct 2 h; 1944: 3 Apr 2 h → 2 Oct 3 h; "
    "1945: 2 Apr 2 h → 1 Oct 3 h; 1959: 15 Mar 2 h → 20 Sep 3 h; 1960: 20 Mar 2 h → 18 Sep 3 h; "
    "1961: 19 Mar 2 h → 17 Sep 3 h; 1962: 18 Mar 2 h → 16 Sep 3 h; 1963: 17 Mar 2 h → 15 Sep 3 h; "
    "1964: 15 Mar 2 h → 20 Sep 3 h; 1965: 25 Apr 2 h → 19 Sep 3 h",
    hours(-2))};

// Code 26: standard -1 h (the heading names no summer offset: summer time is standard - 1).
// 1916 began on Sunday 14 May, with code 23 (the recorded 14 April was a Friday).
inline constexpr PeriodLine kCode26[] = {dated("1916: 14 May 23 h → 30 Sep 24 h", standard_plus_hours(-1))};

}  // namespace velda::civil::history
