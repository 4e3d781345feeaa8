#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "birth_fill.h"
#include "calendar/chinese_hour.h"
#include "state/state.h"
#include "platform/platform.h"
#include "test_support.h"

namespace velda {
namespace {

TEST(ChineseHourTraceReal, ScientificFormOf23Characters) {
    const struct {
        long double x;
        const char* text;
    } cases[] = {
        {27940.0L, " 2.79400000000000E+0004"}, {0.0L, " 0.00000000000000E+0000"},
        {-600.0L, "-6.00000000000000E+0002"},  {86399.0L, " 8.63990000000000E+0004"},
        {1.0L, " 1.00000000000000E+0000"},     {0.5L, " 5.00000000000000E-0001"},
        {-0.25L, "-2.50000000000000E-0001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trace_real(c.x), c.text);
        EXPECT_EQ(trace_real(c.x).size(), 23u);
    }
}

TEST(ChineseHourTraceReal, FixedPointWithThreeDecimals) {
    EXPECT_EQ(trace_real3(27940.0L), "27940.000");
    EXPECT_EQ(trace_real3(0.0L), "0.000");
    EXPECT_EQ(trace_real3(-600.0L), "-600.000");
    EXPECT_EQ(trace_real3(560.0L), "560.000");
}

// Whole numbers of up to 15 digits, the largest among them, the first beyond, the sign of a
// negative zero, and values that are no whole number.
TEST(ChineseHourTraceReal, EveryMagnitudeAndSign) {
    const struct {
        long double x;
        const char* text;
    } cases[] = {
        {10.0L, " 1.00000000000000E+0001"},
        {-86400.0L, "-8.64000000000000E+0004"},
        {123456789012345.0L, " 1.23456789012345E+0014"},
        {999999999999999.0L, " 9.99999999999999E+0014"},
        {-999999999999999.0L, "-9.99999999999999E+0014"},
        {1e15L, " 1.00000000000000E+0015"},
        {1234567890123456.0L, " 1.23456789012346E+0015"},
        {-0.0L, "-0.00000000000000E+0000"},
        {27940.5L, " 2.79405000000000E+0004"},
        {1.0L / 3.0L, " 3.33333333333333E-0001"},
    };
    for (const auto& c : cases) EXPECT_EQ(trace_real(c.x), c.text) << static_cast<double>(c.x);

    const std::pair<long double, const char*> fixed[] = {
        {123456789.0L, "123456789.000"}, {-27940.0L, "-27940.000"}, {-0.0L, "-0.000"},
        {0.5L, "0.500"},                 {-2.25L, "-2.250"},         {1e15L, "1000000000000000.000"},
    };
    for (const auto& [x, text] : fixed) EXPECT_EQ(trace_real3(x), text) << static_cast<double>(x);
}

// Each double hour spans 120 minutes, its first minute just after an even hour (Rat at 0:00)
// or an odd hour (Rat at 23:00).
TEST(ChineseHourClasses, TableFollowsTheTwoHourRule) {
    for (std::int32_t t = 0; t <= 1440; ++t) {
        const int from_midnight = t == 0 ? 1 : (t - 1) / 120 + 1;
        const int from_eleven = (t + 59) / 120 % 12 + 1;
        EXPECT_EQ(chinese_hour_of(t, 1), from_midnight) << "t=" << t;
        EXPECT_EQ(chinese_hour_of(t, 2), from_eleven) << "t=" << t;
        EXPECT_EQ(chinese_hour_of(t, 0), from_eleven) << "t=" << t;
    }
    EXPECT_EQ(chinese_hour_of(-1, 1), 0);
    EXPECT_EQ(chinese_hour_of(1441, 2), 0);
}

struct HourCase {
    const char* what;
    std::int32_t rat, methode;
    const char* systeme;
    std::int32_t year, month, day, hour, minute, off_h, off_m;
    std::int32_t lng_deg, lng_min;
    char letter;
    // expected
    std::int32_t hgmt, mhgmt, hsl, mhsl;
    int chinese;
    std::int32_t end_year, end_month, end_day;
};

// The birth record of a case: its civil date-time, offset and longitude.
template <class Case>
BD_Ind birth_of(const Case& c) {
    BD_Ind bi;
    test::set_moment(bi, c.year, c.month, c.day, c.hour, c.minute);
    test::set_offset(bi, c.off_h, c.off_m);
    test::set_longitude(bi, c.lng_deg, c.lng_min, c.letter);
    return bi;
}

class ChineseHourCalc : public ::testing::Test {
protected:
    test::ScratchDir dir{"ChineseHourCalc"};
    Settings s;
};

TEST_F(ChineseHourCalc, SolarTimeDayMoveAndDoubleHour) {
    const HourCase cases[] = {
        {"ref meridian 16:14 UT, Rat 23", 2, 3, "PEKIN", 2001, 6, 10, 16, 14, 0, 0, 0, 0, 'E', 16, 14, 23, 59, 1, 2001, 6, 10},
        {"ref meridian 16:14 UT, Rat 0", 1, 3, "PEKIN", 2001, 6, 10, 16, 14, 0, 0, 0, 0, 'E', 16, 14, 23, 59, 12, 2001, 6, 10},
        {"23:00 Rat 23", 2, 1, "PEKIN", 2001, 6, 10, 23, 0, 0, 0, 0, 0, 'E', 23, 0, 23, 0, 12, 2001, 6, 10},
        {"23:01 Rat 23", 2, 1, "PEKIN", 2001, 6, 10, 23, 1, 0, 0, 0, 0, 'E', 23, 1, 23, 1, 1, 2001, 6, 10},
        {"1:00 Rat 23", 2, 1, "PEKIN", 2001, 6, 10, 1, 0, 0, 0, 0, 0, 'E', 1, 0, 1, 0, 1, 2001, 6, 10},
        {"1:01 Rat 23", 2, 1, "PEKIN", 2001, 6, 10, 1, 1, 0, 0, 0, 0, 'E', 1, 1, 1, 1, 2, 2001, 6, 10},
        {"23:00 Rat 0", 1, 1, "PEKIN", 2001, 6, 10, 23, 0, 0, 0, 0, 0, 'E', 23, 0, 23, 0, 12, 2001, 6, 10},
        {"23:01 Rat 0", 1, 1, "PEKIN", 2001, 6, 10, 23, 1, 0, 0, 0, 0, 'E', 23, 1, 23, 1, 12, 2001, 6, 10},
        {"1:00 Rat 0", 1, 1, "PEKIN", 2001, 6, 10, 1, 0, 0, 0, 0, 0, 'E', 1, 0, 1, 0, 1, 2001, 6, 10},
        {"1:01 Rat 0", 1, 1, "PEKIN", 2001, 6, 10, 1, 1, 0, 0, 0, 0, 'E', 1, 1, 1, 1, 1, 2001, 6, 10},
        {"0:00 Rat 0", 1, 1, "PEKIN", 2001, 6, 10, 0, 0, 0, 0, 0, 0, 'E', 0, 0, 0, 0, 1, 2001, 6, 10},
        {"2:00 Rat 0", 1, 1, "PEKIN", 2001, 6, 10, 2, 0, 0, 0, 0, 0, 'E', 2, 0, 2, 0, 1, 2001, 6, 10},
        {"2:01 Rat 0", 1, 1, "PEKIN", 2001, 6, 10, 2, 1, 0, 0, 0, 0, 'E', 2, 1, 2, 1, 2, 2001, 6, 10},
        // 0:10 UT, 5 degrees west = 20 minutes of time: solar 23:50 the evening before, which
        // is the solar date under either Rat; only the Chinese hour differs.
        {"0:10 UT west, Rat 23: back to 29 Feb, the Rat", 2, 1, "PEKIN", 2000, 3, 1, 1, 10, -1, 0, 5, 0, 'O', 0, 10, 23, 50, 1, 2000, 2, 29},
        {"0:10 UT west, Rat 0: back to 29 Feb", 1, 1, "PEKIN", 2000, 3, 1, 1, 10, -1, 0, 5, 0, 'O', 0, 10, 23, 50, 12, 2000, 2, 29},
        // 0:00 UT, 15 degrees west = one hour of time: solar 23:00 the evening before, the
        // last minute of the Pig, goes back to 29 Feb; one minute later the Rat has begun.
        {"solar 23:00 over midnight, Rat 23: back to 29 Feb", 2, 1, "PEKIN", 2000, 3, 1, 0, 0, 0, 0, 15, 0, 'O', 0, 0, 23, 0, 12, 2000, 2, 29},
        {"solar 23:01 over midnight, Rat 23: back to 29 Feb, the Rat", 2, 1, "PEKIN", 2000, 3, 1, 0, 1, 0, 0, 15, 0, 'O', 0, 1, 23, 1, 1, 2000, 2, 29},
        {"24:00 UT, no letter", 1, 1, "PEKIN", 2001, 6, 10, 23, 0, 1, 0, 5, 0, 'X', 24, 0, 23, 59, 12, 2001, 6, 10},
        {"23:50 UT east 20 min on 31 Dec", 1, 1, "PEKIN", 1999, 12, 31, 23, 50, 0, 0, 5, 0, 'E', 23, 50, 0, 10, 1, 2000, 1, 1},
        {"HANOI meridian", 1, 3, "HANOI", 2001, 6, 10, 0, 0, 0, 0, 0, 0, 'E', 0, 0, 7, 3, 4, 2001, 6, 10},
        {"other system text", 1, 3, "pekin", 2001, 6, 10, 0, 0, 0, 0, 0, 0, 'E', 0, 0, 7, 3, 4, 2001, 6, 10},
        {"PEKIN meridian", 1, 3, "PEKIN", 2001, 6, 10, 0, 0, 0, 0, 0, 0, 'E', 0, 0, 7, 45, 4, 2001, 6, 10},
        // The time at the reference meridian is universal time plus its east longitude, whatever
        // the birth's hemisphere.
        {"ref meridian, birth west (O)", 1, 3, "PEKIN", 2001, 6, 10, 10, 0, 0, 0, 0, 0, 'O', 10, 0, 17, 45, 9, 2001, 6, 10},
        {"ref meridian, birth west (W), next day", 1, 3, "PEKIN", 1990, 5, 17, 12, 0, 5, 0, 74, 0, 'W', 17, 0, 0, 45, 1, 1990, 5, 18},
        {"ref meridian, birth east, next day", 1, 3, "PEKIN", 1990, 5, 17, 12, 0, 5, 0, 74, 0, 'E', 17, 0, 0, 45, 1, 1990, 5, 18},
        {"ref meridian, no letter", 1, 3, "PEKIN", 2001, 6, 10, 10, 0, 0, 0, 0, 0, 'X', 10, 0, 10, 0, 5, 2001, 6, 10},
        {"method 0 as method 1", 1, 0, "", 2001, 6, 10, 12, 0, 0, 0, 15, 0, 'E', 12, 0, 13, 0, 7, 2001, 6, 10},
        {"method 7 as method 1", 1, 7, "PEKIN", 2001, 6, 10, 12, 0, 0, 0, 15, 30, 'O', 12, 0, 10, 58, 6, 2001, 6, 10},
        // Civil midnight east of the zone meridian: the universal date is the day before and
        // the solar time brings the birth back to its own date.
        {"civil 0:00, forward move", 1, 1, "PEKIN", 2001, 3, 1, 0, 0, -1, 0, 20, 0, 'E', 23, 0, 0, 20, 1, 2001, 3, 1},
        // Civil midnight exactly on an east zone meridian is that date's midnight, whatever
        // the Rat; so is 24:00 universal time on longitude 0, where the correction is nothing.
        {"civil 0:00 on 120E at +8, Rat 0", 1, 1, "PEKIN", 2025, 1, 29, 0, 0, -8, 0, 120, 0, 'E', 16, 0, 0, 0, 1, 2025, 1, 29},
        {"civil 0:00 on 120E at +8, Rat 23", 2, 1, "PEKIN", 2025, 1, 29, 0, 0, -8, 0, 120, 0, 'E', 16, 0, 0, 0, 1, 2025, 1, 29},
        {"civil 0:00 on 15E at +1, 31 Dec", 1, 1, "PEKIN", 1999, 12, 31, 0, 0, -1, 0, 15, 0, 'E', 23, 0, 0, 0, 1, 1999, 12, 31},
        {"civil 23:59 on 120E at +8", 1, 1, "PEKIN", 2025, 1, 28, 23, 59, -8, 0, 120, 0, 'E', 15, 59, 23, 59, 12, 2025, 1, 28},
        {"24:00 UT, east letter, no longitude: the next day's midnight", 1, 1, "PEKIN", 2001, 6, 10, 23, 0, 1, 0, 0, 0, 'E', 24, 0, 0, 0, 1, 2001, 6, 11},
        {"24:00 UT, west letter, no longitude: the next day's midnight", 2, 1, "PEKIN", 2001, 6, 10, 23, 0, 1, 0, 0, 0, 'O', 24, 0, 0, 0, 1, 2001, 6, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.HeureDuRat = c.rat;
        s.Methode = c.methode;
        s.Systeme = c.systeme;
        BD_Ind bi = birth_of(c);
        const ChartTime ct = CalculHeureChinoise(bi, 0, s);
        EXPECT_EQ(ct.HL, c.hour);
        EXPECT_EQ(ct.MHL, c.minute);
        EXPECT_EQ(ct.HGMT, c.hgmt);
        EXPECT_EQ(ct.MHGMT, c.mhgmt);
        EXPECT_EQ(ct.HSL, c.hsl);
        EXPECT_EQ(ct.MHSL, c.mhsl);
        EXPECT_EQ(ct.chinese_hour, c.chinese);
        EXPECT_EQ(bi.Annee, c.end_year);
        EXPECT_EQ(bi.Mois, c.end_month);
        EXPECT_EQ(bi.Jour, c.end_day);
        EXPECT_EQ(ct.solar_date, (CivilDate{c.end_year, c.end_month, c.end_day}));
        // The civil clock time is not changed by the day move.
        EXPECT_EQ(bi.Heure, c.hour);
        EXPECT_EQ(bi.Minute, c.minute);
        const bool jan_feb = c.end_month <= 2;
        EXPECT_EQ(bi.Correct_Annee, jan_feb ? c.end_year - 1 : c.end_year);
        EXPECT_EQ(bi.Correct_Mois, jan_feb ? c.end_month + 12 : c.end_month);
    }
}

TEST_F(ChineseHourCalc, NoClassLeavesTheHourAsItWas) {
    s.HeureDuRat = 1;
    s.Methode = 1;
    BD_Ind bi;
    bi.Annee = 2001;
    bi.Mois = 6;
    bi.Jour = 10;
    bi.Heure = 12;
    bi.lng_degrees = 1000;  // beyond any meridian: the solar time falls outside the day
    bi.Lng_Ext = 'E';
    EXPECT_EQ(CalculHeureChinoise(bi, 9, s).chinese_hour, 9);
}

struct GoldenCase {
    const char* file;
    std::int32_t rat, methode, niveau;
    std::int32_t year, month, day, hour, minute, off_h, off_m, lng_deg, lng_min;
    char letter;
};

TEST_F(ChineseHourCalc, TraceMatchesGoldenByteForByte) {
    const GoldenCase cases[] = {
        {"BASCHB11-method1.out", 1, 1, 1, 2000, 3, 1, 1, 0, -1, 0, 2, 20, 'O'},
        {"BASCHB11-method3.out", 2, 3, 913, 1999, 12, 31, 17, 44, -1, -30, 116, 23, 'E'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        s.HeureDuRat = c.rat;
        s.Methode = c.methode;
        s.Niveau = c.niveau;
        s.Systeme = "PEKIN";
        BD_Ind bi = birth_of(c);
        std::string trace;
        CalculHeureChinoise(bi, 0, s, &trace);
        const std::vector<std::uint8_t> golden = test::read_bytes(test::data_file(c.file));
        EXPECT_EQ(trace, std::string(golden.begin(), golden.end()));
    }
}

TEST_F(ChineseHourCalc, EveryCallRewritesTheTrace) {
    std::string trace(5000, '#');
    BD_Ind bi;
    CalculHeureChinoise(bi, 0, s, &trace);
    EXPECT_EQ(trace.rfind("********\r\n", 0), 0u);
    EXPECT_EQ(trace.find('#'), std::string::npos);
}

// The calculation keeps the trace in memory: writing it, and failing to, is the entry points'
// (see the file hazard tests).
TEST_F(ChineseHourCalc, TheTraceTouchesNoFile) {
    std::filesystem::create_directory("BASCHB11.out");  // a folder where the file should be
    BD_Ind bi;
    std::string trace;
    EXPECT_NO_THROW(CalculHeureChinoise(bi, 0, s, &trace));
    EXPECT_FALSE(trace.empty());
    EXPECT_TRUE(std::filesystem::is_directory("BASCHB11.out"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

}  // namespace
}  // namespace velda

namespace velda {
namespace {

// The solar time is exact in any binary format of 53 bits or more (so under a host's 53-bit x87
// setting too): every value it holds is a whole number of seconds below 2^40, and a quotient of
// such a number by 60 or 3600 lies at least 1/3600 from the next whole number, far beyond the
// rounding of its quotient. Both premises over every minute of universal time and every
// longitude of arc minutes, and at the longitudes no birth has.
TEST(SolarTimeExactness, WholeSecondsBelow2To40AndExactQuotients) {
    constexpr long double k2To40 = 1099511627776.0L;
    auto whole = [&](long double x) {
        return x == static_cast<long double>(static_cast<long long>(x)) && x > -k2To40 && x < k2To40;
    };
    auto clamp32 = [](long long v) {
        return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    };
    struct Longitude {
        std::int32_t degrees, minutes;
    };
    std::vector<Longitude> longitudes;
    for (std::int32_t d = 0; d <= 180; ++d)
        for (std::int32_t m : {0, 1, 29, 59}) longitudes.push_back({d, m});
    longitudes.push_back({INT32_MAX, INT32_MAX});
    longitudes.push_back({INT32_MIN, INT32_MIN});
    long long checked = 0, bad = 0;
    // Method 3 takes a meridian of its system in place of the longitude.
    const std::pair<std::int32_t, const char*> systems[] = {{1, "PEKIN"}, {3, "PEKIN"}, {3, "HANOI"}};
    for (const auto& [methode, systeme] : systems) {
        {
            Settings s;
            s.Methode = methode;
            s.Systeme = systeme;
            s.HeureDuRat = 1;
            const std::vector<Longitude> place_or_none = methode == 1 ? longitudes : std::vector<Longitude>{{0, 0}};
            for (const auto& lng : place_or_none) {
                for (const char letter : {'E', 'O', ' '}) {
                    for (std::int32_t minute = 0; minute <= 1440; ++minute) {
                        BD_Ind bi;
                        test::set_moment(bi, 2000, 3, 1, minute / 60, minute % 60);
                        test::set_offset(bi, 0, 0);
                        test::set_longitude(bi, lng.degrees, lng.minutes, letter);
                        const SolarTime st = solar_time(bi, s);
                        const auto r = static_cast<long long>(st.r);
                        const std::int32_t hsl = clamp32(r / 3600);
                        const bool ok = whole(st.rectif) && whole(st.r1) && whole(st.r) && st.t == clamp32(r / 60) &&
                                        st.HSL == hsl &&
                                        st.MHSL == clamp32((r - static_cast<long long>(hsl) * 3600) / 60);
                        ++checked;
                        if (!ok && ++bad <= 5)
                            ADD_FAILURE() << methode << systeme << " " << lng.degrees << "d" << lng.minutes << letter
                                          << " UT minute " << minute;
                    }
                }
            }
        }
    }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(checked, 3'000'000);
}

}  // namespace
}  // namespace velda
