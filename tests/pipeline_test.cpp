#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "birth_fill.h"
#include "calculation_support.h"
#include "interface/pipeline.h"
#include "veldalibd.h"
#include "state/state.h"
#include "lunar_fixture.h"
#include "records/records.h"
#include "test_support.h"

namespace velda {
namespace {

using Table = std::array<std::int16_t, 73>;

struct Birth {
    int year, month, day, hour, minute;
    int off_h = 0, off_m = 0;
    int lng_deg = 0, lng_min = 0;
    char letter = 'E';
};

class Pipeline : public ::testing::Test {
protected:
    test::ScratchDir dir{"Pipeline"};
    std::unique_ptr<CallRecords> rec = allocate_records();

    void SetUp() override { reset_process_state(); }
    void TearDown() override { reset_process_state(); }

    test::OwnCalculation own;

    void use_settings(int methode, int niveau, int rat = 1, const char* systeme = "PEKIN") {
        own.settings = test::settings_of(rat, niveau, 1, methode, systeme);
    }

    // The birth as the fill step leaves it in both records; zone code 0 is served by no rule
    // set, so the caller's offset stands.
    void set_birth(const Birth& b) {
        test::put_moment(*rec, b.year, b.month, b.day, b.hour, b.minute);
        test::put_offset(*rec, b.off_h, b.off_m);
        test::put_zone(*rec, 0);
        test::put_longitude(*rec, b.lng_deg, b.lng_min, b.letter);
    }

    std::int16_t run(const Table& t, int passe = 1, bool natal = true) {
        ok = true;
        return CalculChinois(rec->birth, rec->chart, passe, natal, ok, t.data(), own.calc);
    }

    int chart_int(I32 f) const { return get(rec->chart, f); }
    int chart_byte(U8 f) const { return get(rec->chart, f); }
    bool year_values_untouched() const {
        const auto& b = rec->chart.b;
        return std::all_of(b.begin() + 209, b.begin() + 220, [](std::uint8_t v) { return v == 0; }) &&
               std::all_of(b.begin() + 228, b.begin() + 316, [](std::uint8_t v) { return v == 0; });
    }

    bool ok = false;
};

// Day 5 of lunar month 5 of each year, at noon on the Greenwich meridian.
TEST_F(Pipeline, YearRangeAndTheAnyYearLevel) {
    const struct {
        int year, month, day, level;
        bool accepted;
    } cases[] = {
        {1599, 6, 26, 1, false}, {1600, 6, 15, 1, true},  {2030, 6, 5, 1, true},
        {2031, 6, 24, 1, false}, {1599, 6, 26, 913, true}, {2031, 6, 24, 913, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " level " + std::to_string(c.level));
        rec = allocate_records();
        use_settings(1, c.level);
        set_birth({c.year, c.month, c.day, 12, 0});
        EXPECT_EQ(run(test::sample_lunar_table(c.year)), 0);
        EXPECT_EQ(ok, c.accepted);
        // Stored in every case that reaches the year test.
        EXPECT_EQ(chart_int(chart::Niveau), c.level);
        EXPECT_EQ(chart_byte(chart::ChineseHour), 6);
        EXPECT_EQ(chart_int(chart::HSL), 12);
        EXPECT_TRUE(own.calc.hour_traced);
        EXPECT_EQ(own.trace.rfind("********\r\n", 0), 0u);
        if (c.accepted) {
            EXPECT_EQ(chart_byte(chart::LunarMonth), 5);
            EXPECT_EQ(chart_int(chart::LunarDay), 5);
            EXPECT_NE(chart_byte(chart::natal.stem()), 0);
            EXPECT_EQ(std::vector<std::uint8_t>(rec->chart.b.begin() + 228, rec->chart.b.begin() + 316),
                      std::vector<std::uint8_t>(own.bloc.b.begin(), own.bloc.b.end()));
        } else {
            EXPECT_EQ(chart_byte(chart::LunarMonth), 0);
            EXPECT_EQ(chart_int(chart::LunarDay), 0);
            EXPECT_TRUE(year_values_untouched());
        }
    }
}

TEST_F(Pipeline, StoresOffsetSettingsHoursAndYearValues) {
    use_settings(1, 1, 2, "HANOI");
    set_birth({1600, 6, 15, 14, 30, -1, 0, 15, 0, 'E'});  // month 5, day 5
    ASSERT_EQ(run(test::sample_lunar_table(1600)), 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(chart_int(chart::OffsetHours), -1);
    EXPECT_EQ(chart_int(chart::Methode), 1);
    EXPECT_EQ(chart_int(chart::HeureduRat), 2);
    EXPECT_EQ(chart_int(chart::Option_Longevite), 1);
    EXPECT_EQ(get_str(rec->chart, chart::HSyst), "HANOI");
    EXPECT_EQ(chart_int(chart::HPek), 7);
    EXPECT_EQ(chart_int(chart::MPek), 3);
    const int hours[] = {chart_int(chart::HL), chart_int(chart::MHL), chart_int(chart::HGMT),
                         chart_int(chart::MHGMT), chart_int(chart::HSL), chart_int(chart::MHSL)};
    const int expected[] = {14, 30, 13, 30, 14, 30};
    EXPECT_TRUE(std::equal(std::begin(hours), std::end(hours), std::begin(expected)));
    EXPECT_EQ(chart_byte(chart::ChineseHour), 8);
    // geng-zi: Rat, yang Metal, sound pair 19.
    EXPECT_EQ(chart_byte(chart::natal.branch()), 1);
    EXPECT_EQ(chart_byte(chart::natal.stem()), 7);
    EXPECT_EQ(chart_byte(chart::natal.element()), 5);
    EXPECT_EQ(chart_byte(chart::natal.cycle30_minus1()), 18);
    EXPECT_EQ(chart_byte(chart::natal.polarity()), 2);
    // The birth record's date is the civil one again.
    EXPECT_EQ(rec->birth.Jour, 15);
}

TEST_F(Pipeline, ForecastRunStoresNoHours) {
    use_settings(1, 1);
    set_birth({2030, 6, 5, 12, 0});
    ASSERT_EQ(run(test::sample_lunar_table(2030), 1, /*natal=*/false), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(chart_int(chart::HSL), 0);
    EXPECT_EQ(chart_int(chart::HGMT), 0);
    EXPECT_EQ(chart_byte(chart::ChineseHour), 6);
    EXPECT_EQ(chart_int(chart::LunarDay), 5);
}

// 10 January 1600 lies in month 12 of lunar year 1600's table, before its new year: the host
// is told so and calls again with the table of 1599 and table argument 2.
TEST_F(Pipeline, JanuaryBirthNeedsThePreviousYearsTable) {
    use_settings(1, 1);
    set_birth({1600, 1, 10, 12, 0});
    EXPECT_EQ(run(test::sample_lunar_table(1600)), kLunarNotFound);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(year_values_untouched());

    rec = allocate_records();
    set_birth({1600, 1, 10, 12, 0});
    EXPECT_EQ(run(test::sample_lunar_table(1599), 2), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(chart_byte(chart::LunarMonth), 11);
    EXPECT_EQ(chart_int(chart::LunarDay), 25);
    EXPECT_EQ(chart_byte(chart::natal.branch()), 12);  // the year values of the table's year
}

TEST_F(Pipeline, NoThmIniAtFirstCallCorrectsAsMethod1) {
    set_birth({2030, 6, 5, 12, 1, 0, 0, 15, 0, 'E'});  // solar 13:01
    ASSERT_EQ(run(test::sample_lunar_table(2030)), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(chart_int(chart::Methode), 0);
    EXPECT_EQ(chart_int(chart::HPek), 7);
    EXPECT_EQ(chart_int(chart::MPek), 45);
    EXPECT_EQ(chart_int(chart::HSL), 13);
    EXPECT_EQ(chart_int(chart::MHSL), 1);
    EXPECT_EQ(chart_byte(chart::ChineseHour), 8);  // the Rat at 23:00 under setting 0
}

// Method 2: when the reference meridian (7 h 45) puts the birth on another date, the lunar
// values are those of that date; the chart keeps the civil date.
TEST_F(Pipeline, Method2SecondPassOnTheReferenceDate) {
    const struct {
        const char* what;
        Birth birth;
        int passe;
        int lunar_day;
    } cases[] = {
        {"20:00 at -1 h: next day", {2030, 6, 5, 20, 0, -1, 0, 15, 0, 'E'}, 1, 6},
        {"00:10 at -8 h: previous day", {2030, 6, 5, 0, 10, -8, 0, 120, 0, 'E'}, 1, 4},
        {"01:00 at +10 h: same day", {2030, 6, 5, 1, 0, 10, 0, 150, 0, 'O'}, 1, 5},
        // The reference meridian's clock at 0:00 of the civil date already shows that date; at
        // 24:00 it shows the next one.
        {"00:15 at -8 h: midnight there, same day", {2030, 6, 5, 0, 15, -8, 0, 120, 0, 'E'}, 1, 5},
        {"00:14 at -8 h: 23:59 there, previous day", {2030, 6, 5, 0, 14, -8, 0, 120, 0, 'E'}, 1, 4},
        {"16:15 at 0 h: 24:00 there, next day", {2030, 6, 5, 16, 15, 0, 0, 0, 0, 'E'}, 1, 6},
        {"16:14 at 0 h: 23:59 there, same day", {2030, 6, 5, 16, 14, 0, 0, 0, 0, 'E'}, 1, 5},
        // The host's retry with table argument 2 takes the same date.
        {"table argument 2: next day too", {2030, 6, 5, 20, 0, -1, 0, 15, 0, 'E'}, 2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec = allocate_records();
        use_settings(2, 1);
        set_birth(c.birth);
        EXPECT_EQ(run(test::sample_lunar_table(2030), c.passe), 0);
        EXPECT_TRUE(ok);
        EXPECT_EQ(chart_byte(chart::LunarMonth), 5);
        EXPECT_EQ(chart_int(chart::LunarDay), c.lunar_day);
        EXPECT_EQ(chart_int(chart::Annee), 2030);
        EXPECT_EQ(chart_int(chart::Mois), 6);
        EXPECT_EQ(chart_int(chart::Jour), 5);
        EXPECT_EQ(chart_int(chart::Heure), c.birth.hour);
        EXPECT_EQ(rec->birth.Jour, 5);
    }
}

// The second pass searches the same table as the first, this year's: a birth in lunar month 1
// whose reference date is the next day still gets its chart.
TEST_F(Pipeline, Method2SecondPassSearchesTheFirstMonthsToo) {
    use_settings(2, 1);
    set_birth({2030, 2, 10, 20, 0, -1, 0, 15, 0, 'E'});  // month 1 began on 3 February
    EXPECT_EQ(run(test::sample_lunar_table(2030)), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(chart_byte(chart::LunarMonth), 1);
    EXPECT_EQ(chart_int(chart::LunarDay), 9);
    EXPECT_EQ(chart_byte(chart::natal.branch()), 11);
    EXPECT_EQ(chart_int(chart::Jour), 10);
}

TEST_F(Pipeline, Method3RestoresTheCivilDateTime) {
    use_settings(3, 1);
    // 19:00 universal time is 2:45 of 6 June at the reference meridian.
    set_birth({2030, 6, 5, 20, 0, -1, 0, 2, 20, 'E'});
    ASSERT_EQ(run(test::sample_lunar_table(2030)), 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(chart_byte(chart::LunarMonth), 5);
    EXPECT_EQ(chart_int(chart::LunarDay), 6);
    EXPECT_EQ(chart_int(chart::Annee), 2030);
    EXPECT_EQ(chart_int(chart::Mois), 6);
    EXPECT_EQ(chart_int(chart::Jour), 5);
    EXPECT_EQ(chart_int(chart::Heure), 20);
    EXPECT_EQ(chart_int(chart::Minute), 0);
}

// A place whose history needs an answer the birth data do not hold.
std::int16_t rules_asking_question_4(BD_Ind& bi) {
    bi.QQQ = 4;
    bi.RRR = ' ';
    return 1;
}

// A pending question stops the run before anything is computed: every chart field keeps what
// the drivers put there, Ok keeps the caller's value, and the question waits in the birth record.
TEST_F(Pipeline, PendingQuestionLeavesEveryComputedFieldAtItsResetValue) {
    use_settings(2, 913);
    set_birth({1925, 3, 10, 12, 0, -1, 0, 13, 24, 'E'});
    const BD_Chin before = rec->chart;
    own.bloc.b.fill(0x5A);
    ok = true;
    EXPECT_EQ(CalculChinois(rec->birth, rec->chart, 1, /*natal=*/true, ok,
                            test::sample_lunar_table(1990).data(), own.calc, rules_asking_question_4),
              1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rec->chart.b == before.b);
    EXPECT_EQ(rec->birth.QQQ, 4);
    EXPECT_EQ(rec->birth.RRR, ' ');
    // Nothing computed the hour or read the lunar table either.
    EXPECT_FALSE(own.calc.hour_traced);
    EXPECT_TRUE(own.trace.empty());
    EXPECT_EQ(own.bloc.b[lunar::W1.off], 0x5A);
}

// Far from the reference meridian the month is searched on the reference meridian's date, the
// same date the lunar day is counted from: 14:00 in Paris (13:00 universal time) is 20:45 of
// 30 June at the reference meridian, the last day of month 5.
TEST_F(Pipeline, Method3SearchesTheMonthOnTheReferenceMeridiansDate) {
    use_settings(3, 1);
    set_birth({2030, 6, 30, 14, 0, -1, 0, 2, 20, 'E'});
    ASSERT_EQ(run(test::sample_lunar_table(2030)), 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(chart_byte(chart::LunarMonth), 5);
    EXPECT_EQ(chart_int(chart::LunarDay), 30);
    EXPECT_EQ(chart_int(chart::Jour), 30);
    EXPECT_EQ(chart_int(chart::Heure), 14);
}

// The chart is stored even when the search fails: it must keep the caller's birth date and
// time, not the reference meridian's.
TEST_F(Pipeline, Method3FailedSearchAlsoRestoresTheCivilDateTime) {
    use_settings(3, 1);
    set_birth({2030, 6, 5, 20, 10, -1, 0, 2, 20, 'E'});
    EXPECT_EQ(run(Table{}), kLunarNotFound);
    EXPECT_FALSE(ok);
    EXPECT_EQ(chart_int(chart::Jour), 5);
    EXPECT_EQ(chart_int(chart::Heure), 20);
    EXPECT_EQ(chart_int(chart::Minute), 10);
}

// Through the natal entry point: the chart file holds what the pipeline computed.
TEST_F(Pipeline, NatalChartFileHoldsThePipelineResults) {
    use_settings(1, 1);
    const struct {
        int day, month;
        int table_year;
        int code, lunar_month, lunar_day, stem;
    } cases[] = {
        {15, 6, 1600, VELDA_OK, 5, 5, 7},
        // Refused, but the month found (12 of the table, from 4 January) stays written.
        {10, 1, 1600, VELDA_LUNAR_NOT_FOUND, 12, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        std::array<std::uint8_t, VELDA_BLOCK_MIN_SIZE> block{};
        put2(block.data() + VELDA_BLK_DAY, static_cast<std::uint16_t>(c.day));
        put2(block.data() + VELDA_BLK_MONTH, static_cast<std::uint16_t>(c.month));
        put2(block.data() + VELDA_BLK_YEAR, 1600);
        put2(block.data() + VELDA_BLK_OFFSET_HOURS, static_cast<std::uint16_t>(-1));
        put2(block.data() + VELDA_BLK_HOUR, 14);
        put2(block.data() + VELDA_BLK_MINUTE, 30);
        put2(block.data() + VELDA_BLK_LNG_DEGREES, 15);
        const Table t = test::sample_lunar_table(c.table_year);
        std::int32_t result = -1;
        EXPECT_EQ(VorpaneChin_M1B_DLL(block.data(), t.data(), 42, "DUPONT         ",
                                      "JEAN           ", "E", "N", 1, &result),
                  c.code);
        const auto file = test::read_bytes("42.LYS");
        ASSERT_EQ(file.size(), kChartSize);
        EXPECT_EQ(file[170], 8);  // Chinese hour of 14:30 solar time
        EXPECT_EQ(get4(file.data() + 116), 14);
        EXPECT_EQ(file[176], c.lunar_month);
        EXPECT_EQ(get4(file.data() + 172), c.lunar_day);
        EXPECT_EQ(file[209], c.stem);
        EXPECT_EQ(get4(file.data() + 68), 1600);
        EXPECT_EQ(get4(file.data() + 72), c.month);
        EXPECT_EQ(get4(file.data() + 92), c.day);
    }
}

}  // namespace
}  // namespace velda
