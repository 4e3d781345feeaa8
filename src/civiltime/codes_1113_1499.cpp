// Codes 1113 to 1499: one eastern region. Standard time by longitude (east of 68 degrees west one
// hour ahead), 1918, war time and the late rule from 1968 for every code, and between them each
// code's own years on the base table (at 2 h or at 0 h) or on dates of its own.
#include "civiltime/regions.h"

namespace velda::civil {
namespace {

constexpr Era kEras[] = {
    local_mean_time(before(1883, Nov, 18)),
    standard(5, 0, before(1884, Apr, 18)),
    by_longitude({below(68, 4, 0), otherwise(5, 0)}, until(1919)),
    standard(5, 0, until(1924)),
    by_longitude({below(68, 4, 0), otherwise(5, 0)}, onwards),
};


// The base table, at the summer hour of the code's row where no hour is given.
constexpr PeriodLine kBase[] = {
    line(only(1920), at(2, May, kRowHour), at(3, Oct, kRowHour), kSummerTime),
    line(only(1921), at(1, May, kRowHour), at(2, Oct, kRowHour), kSummerTime),
    line(only(1922), at(30, Apr, kRowHour), at(1, Oct, kRowHour), kSummerTime),
    line(only(1923), at(13, May, kRowHour), at(30, Sep, kRowHour), kSummerTime),
    line(years_in("1924-1939, 1946-1956"), at(last(Sunday), Apr, kRowHour), at(last(Sunday), Sep, kRowHour), kSummerTime),
    line(only(1940), at(28, Apr, kRowHour), at(29, Sep, kRowHour), kSummerTime),
    line(only(1940), at(29, Sep, kRowHour), at(31, Dec, 24), kSummerTime),
    // The summer that ran to the end of 1940 went on to the war time of 1942, as a summer over New
    // Year does; the places did not go back to standard time for 1941.
    line(only(1941), at(1, Jan, 0), at(31, Dec, 24), kSummerTime),
    line(only(1942), at(1, Jan, 0), at(9, Feb, 2), kSummerTime),
    // 1959 ended on the last Sunday, 25 October, as the line has it: the recorded 30 October was a
    // Friday.
    line(years(1957, 1967), at(last(Sunday), Apr, kRowHour), at(last(Sunday), Oct, kRowHour), kSummerTime),
};

// Codes | Base table at 2 h | Base table at 0 h | Own periods
constexpr CodeRow kRows[] = {
    row("1113", at_hour(2, "1948, 1951, 1953"), at_hour(0, "-"), "-"),
    row("1114", at_hour(2, "1953-1954"), at_hour(0, "-"), "-"),
    row("1115", at_hour(2, "1946-1967"), at_hour(0, "1939-1942"), "-"),
    row("1116", at_hour(2, "1948-1966"), at_hour(0, "-"), "-"),
    row("1117, 1119, 1123, 1127-1128, 1134, 1140-1141, 1148-1150, 1153, 1155, 1158, 1162, 1164, 1166, 1168-1169, 1174, 1176, 1178-1180, 1182-1185, 1187, 1194-1198, 1200, 1207-1210, 1212-1216, 1222, 1226-1227, 1230", at_hour(2, "1953"), at_hour(0, "-"), "-"),
    row("1118", at_hour(2, "1948-1956"), at_hour(0, "1938-1942"), "-"),
    row("1120", at_hour(2, "1921-1942"), at_hour(0, "-"), "-"),
    row("1121, 1191", at_hour(2, "1951-1953"), at_hour(0, "-"), "-"),
    row("1122", at_hour(2, "1946-1949, 1952-1956, 1958"), at_hour(0, "-"), "1938: 7 May 0 h -> 25 Sep 0 h; 1939: 6 May 0 h -> 1 Oct 0 h; 1940: 5 May 0 h -> 29 Sep 2 h; 29 Sep 2 h -> 31 Dec 24 h; 1941: the whole year; 1942: 1 Jan 0 h -> 9 Feb 2 h; 1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1124", at_hour(2, "1946-1949, 1951-1967"), at_hour(0, "1938-1942"), "1950: 30 Apr 2 h -> 30 Oct 2 h"),
    row("1125", at_hour(2, "1946-1965"), at_hour(0, "1925-1942"), "-"),
    row("1126", at_hour(2, "1947-1948"), at_hour(0, "1939-1942"), "1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1129", at_hour(2, "1946-1949, 1961-1967"), at_hour(0, "-"), "1939: 23 Apr 2 h -> 24 Sep 2 h; 1940: 21 Apr 0 h -> 30 Sep 0 h; 1960: 24 Apr 2 h -> 23 Oct 2 h"),
    row("1130, 1165", at_hour(2, "1947-1967"), at_hour(0, "-"), "-"),
    row("1131", at_hour(2, "1947-1965"), at_hour(0, "1938-1942"), "-"),
    row("1132", at_hour(2, "1947-1948, 1950, 1953-1956, 1959, 1962, 1964"), at_hour(0, "1939"), "1949: 24 Apr 2 h -> 27 Sep 2 h"),
    row("1133", at_hour(2, "1947-1948, 1951-1965"), at_hour(0, "1938-1942"), "-"),
    row("1135", at_hour(2, "1948-1961"), at_hour(0, "-"), "-"),
    row("1136", at_hour(2, "1952"), at_hour(0, "-"), "-"),
    row("1137", at_hour(2, "1920-1922"), at_hour(0, "1928-1942"), "1919: 31 Mar 2 h -> 25 Oct 2 h; 1924: 17 May 2 h -> 28 Sep 2 h; 1925: 3 May 2 h -> 27 Sep 2 h; 1926: 2 May 2 h -> 26 Sep 2 h; 1927: 1 May 2 h -> 25 Sep 0 h"),
    row("1138", at_hour(2, "1946-1965"), at_hour(0, "1938-1942"), "-"),
    row("1139", at_hour(2, "1947-1948, 1952-1961, 1963"), at_hour(0, "1938-1942"), "1932: 1 May 0 h -> 25 Sep 0 h; 1949: 24 Apr 2 h -> 30 Oct 0 h"),
    row("1142", at_hour(2, "1946-1948, 1950-1967"), at_hour(0, "1920-1942"), "1949: 24 Apr 2 h -> 27 Nov 2 h"),
    row("1143", at_hour(2, "1948-1949, 1951-1956"), at_hour(0, "-"), "-"),
    row("1144", at_hour(2, "1948"), at_hour(0, "1931-1942"), "-"),
    row("1145", at_hour(2, "1947-1950, 1954, 1956"), at_hour(0, "1939-1942"), "-"),
    row("1146", at_hour(2, "1947-1949, 1951-1965"), at_hour(0, "-"), "1939: 4 Jun 0 h -> 24 Sep 0 h; 1940: 26 May 0 h -> 30 Sep 0 h; 1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1147", at_hour(2, "1950-1967"), at_hour(0, "1940-1942, 1948"), "-"),
    row("1151", at_hour(2, "1953, 1958-1959"), at_hour(0, "-"), "-"),
    row("1152", at_hour(2, "-"), at_hour(0, "1938-1942"), "-"),
    row("1154", at_hour(2, "1951, 1953"), at_hour(0, "-"), "-"),
    row("1156", at_hour(2, "1948"), at_hour(0, "-"), "-"),
    row("1157", at_hour(2, "1947-1951, 1953-1967"), at_hour(0, "1939-1942"), "1952: 27 Apr 2 h -> 26 Oct 2 h"),
    row("1159", at_hour(2, "1946-1965"), at_hour(0, "1939-1942"), "-"),
    row("1160", at_hour(2, "1947-1949, 1951-1957, 1960-1964"), at_hour(0, "1936-1942"), "1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1161", at_hour(2, "-"), at_hour(0, "-"), "1948: 2 May 2 h -> 25 Sep 2 h"),
    row("1163", at_hour(2, "1947-1949"), at_hour(0, "-"), "1950: 30 Apr 2 h -> 29 Oct 2 h; 1953-1965: the whole year"),
    row("1167", at_hour(2, "1947-1953, 1962, 1964-1967"), at_hour(0, "-"), "-"),
    row("1170", at_hour(2, "1920-1922, 1946-1948, 1951-1967"), at_hour(0, "1928-1942"), "1919: 31 Mar 2 h -> 25 Oct 2 h; 1924: 17 May 2 h -> 28 Sep 2 h; 1925: 3 May 2 h -> 27 Sep 2 h; 1926: 2 May 2 h -> 26 Sep 2 h; 1927: 1 May 2 h -> 25 Sep 0 h; 1949: 24 Apr 2 h -> 30 Oct 2 h; 1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1171", at_hour(2, "1946-1948, 1952-1954, 1957-1958, 1961"), at_hour(0, "-"), "1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1172", at_hour(2, "1948-1953"), at_hour(0, "-"), "-"),
    row("1173", at_hour(2, "1951-1954"), at_hour(0, "-"), "-"),
    row("1175", at_hour(2, "1958"), at_hour(0, "1936-1942"), "-"),
    row("1177", at_hour(2, "1947"), at_hour(0, "-"), "-"),
    row("1181, 1206", at_hour(2, "1958"), at_hour(0, "-"), "-"),
    row("1186", at_hour(2, "1946-1948, 1951-1967"), at_hour(0, "1928-1942"), "1949: 24 Apr 2 h -> 30 Oct 2 h; 1950: 30 Apr 2 h -> 20 Oct 2 h"),
    row("1188", at_hour(2, "1946-1949, 1951-1964"), at_hour(0, "1939-1942"), "1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1189", at_hour(2, "1946, 1948-1949, 1953, 1962-1967"), at_hour(0, "-"), "1947: 23 Mar 0 h -> 28 Sep 0 h; 1950-1951, 1955: the whole year"),
    row("1190", at_hour(2, "1946-1949, 1951-1953, 1962-1967"), at_hour(0, "1939-1942"), "1950: 4 Feb 2 h -> 29 Oct 2 h; 1955-1956, 1958-1960: the whole year"),
    row("1192", at_hour(2, "1951, 1953-1954"), at_hour(0, "-"), "-"),
    row("1193", at_hour(2, "1946-1947, 1949-1950, 1953"), at_hour(0, "-"), "-"),
    row("1199", at_hour(2, "1948-1951"), at_hour(0, "-"), "-"),
    row("1201", at_hour(2, "1947-1949, 1951-1967"), at_hour(0, "1938-1942"), "1950: 30 Apr 2 h -> 30 Oct 2 h"),
    row("1202", at_hour(2, "1946-1949, 1952-1955, 1957-1962"), at_hour(0, "1936-1942"), "1950: 30 Apr 2 h -> 29 Oct 2 h; 1956: 29 Apr 2 h -> 23 Sep 2 h"),
    row("1203", at_hour(2, "1946-1967"), at_hour(0, "1936-1942"), "-"),
    row("1204", at_hour(2, "1953"), at_hour(0, "1936-1942"), "-"),
    row("1205", at_hour(2, "1947-1949, 1951-1962"), at_hour(0, "1936-1942"), "1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1211", at_hour(2, "1948-1949, 1951-1967"), at_hour(0, "1936-1942"), "1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1217", at_hour(2, "1930-1931, 1947-1964"), at_hour(0, "1939-1942"), "1932: 1 May 2 h -> 25 Sep 2 h"),
    row("1218", at_hour(2, "1946-1948, 1950-1965"), at_hour(0, "1921, 1928-1942"), "1919: 29 Mar 23 h -> 25 Oct 23 h; 1920: 1 May 0 h -> 2 Oct 0 h; 1923: 31 May 0 h -> 30 Sep 0 h; 1924: 4 May 0 h -> 28 Sep 0 h; 1925: 3 May 0 h -> 27 Sep 0 h; 1926: 3 May 0 h -> 26 Sep 0 h; 1927: 1 May 0 h -> 25 Sep 0 h; 1949: 24 Apr 2 h -> 30 Oct 2 h"),
    row("1219", at_hour(2, "1947-1949, 1951-1963"), at_hour(0, "1930-1942"), "1946: 24 Apr 2 h -> 29 Sep 2 h; 1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1220", at_hour(2, "1948-1967"), at_hour(0, "1940-1942"), "-"),
    row("1221", at_hour(2, "-"), at_hour(0, "-"), "1938: 15 May 0 h -> 25 Sep 0 h; 1939: 21 May 0 h -> 10 Sep 0 h; 1940: 19 May 0 h -> 30 Sep 0 h; 1948: 2 May 2 h -> 19 Sep 2 h"),
    row("1223", at_hour(2, "1920-1921, 1947-1967"), at_hour(0, "1928-1931"), "1919: 2 Apr 2 h -> 5 Oct 2 h; 1924: 22 May 1 h -> 28 Sep 2 h; 1925: 16 May 1 h -> 1 Sep 2 h; 1926: 2 May 0 h -> 26 Sep 0 h; 1927: 2 May 0 h -> 25 Sep 0 h; 1932: 1 May 0 h -> 2 Oct 2 h; 1933: 7 May 0 h -> 1 Oct 0 h; 1934: 6 May 0 h -> 7 Oct 0 h; 1935: 5 May 0 h -> 6 Oct 0 h; 1936: 3 May 0 h -> 4 Oct 0 h; 1937: 2 May 0 h -> 3 Oct 0 h; 1938: 24 Apr 0 h -> 4 Sep 0 h; 1939: 30 Apr 0 h -> 3 Sep 0 h; 1940: 28 Apr 0 h -> 8 Sep 0 h"),
    row("1224", at_hour(2, "1948, 1951-1954"), at_hour(0, "-"), "-"),
    row("1225", at_hour(2, "1948-1949, 1951-1964"), at_hour(0, "1938-1942"), "1946: 5 May 2 h -> 28 Sep 2 h; 1947: 4 May 2 h -> 27 Sep 2 h; 1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1228", at_hour(2, "1946-1948, 1951-1959, 1962"), at_hour(0, "1936-1942"), "1949: 24 Apr 2 h -> 30 Oct 2 h; 1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1229", at_hour(2, "1947-1949, 1951-1967"), at_hour(0, "1938-1942"), "1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1231", at_hour(2, "1947-1950, 1953-1958, 1962-1963"), at_hour(0, "1938-1942"), "-"),
    row("1232", at_hour(2, "1947-1949, 1951-1957"), at_hour(0, "1936-1942"), "1950: 30 Apr 2 h -> 29 Oct 2 h"),
    row("1233-1499", at_hour(2, "-"), at_hour(0, "-"), "-"),
};

// The common periods of all codes: 1918, the national war time (recorded as none, but it held
// here as in every other region), and the late rule from 1968.
constexpr TableUse kPeriods[] = {
    use(k1918),
    use(kWarTime).instead(only(1942), at(9, Feb, 2), keep),
    use(kLateRule, from(1968)),
};

}  // namespace

extern constexpr RuleSet kCodes1113To1499{.eras = kEras,
                                          .periods = kPeriods,
                                          .family = kBase,
                                          .per_code = kRows,
                                          .row_years = years(1919, 1967),
                                          .own_value = kSummerTime,
                                          .horizon = kNoHorizon};
static_assert(well_formed(kCodes1113To1499));

}  // namespace velda::civil
