// What no chart is made of: births and moments that name no civil date and time, texts that
// would break the report's lines, NULL pointers, and stored charts no natal call writes. Both
// the entry points and the in-memory calls refuse them before anything is computed or written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "host_calls.h"
#include "lunar_fixture.h"
#include "state/state.h"
#include "test_support.h"
#include "velda.h"
#include "velda.hpp"
#include "veldalibd.h"
#include "veldalibd_chart.h"

namespace velda {
namespace {

namespace fs = std::filesystem;
using test::HostCall;

// GoogleTest builds a new fixture object for each test, so each one starts with its own scratch
// folder. The process state is reset on both sides of a test, so neither an earlier test nor a
// later one shares it.
class Refusals : public ::testing::Test {
protected:
    test::ScratchDir dir{"Refusals"};
    void SetUp() override { reset_process_state(); }
    void TearDown() override { reset_process_state(); }
};

// Beijing, 15 June 1984 10:30 at +8:00, as the host fixture has it.
velda_birth beijing() {
    // Fields not set below stay zero: sex, question, reply, zone and the simulation values.
    velda_birth b{};
    b.day = 15;
    b.month = 6;
    b.year = 1984;
    // The offset is what is added to local time to reach universal time, so +8:00 is written as
    // -8: 10:30 local is 2:30 universal.
    b.offset_hours = -8;
    b.hour = 10;
    b.minute = 30;
    b.lat_degrees = 39;
    b.lat_minutes = 54;
    b.lng_degrees = 116;
    b.lng_minutes = 23;
    b.lat_letter = 'N';
    b.lng_letter = 'E';
    b.person = 42;
    // The text fields have a fixed size and are padded with spaces; the copy takes the literal's
    // characters without its closing zero byte.
    std::memcpy(b.name, "ZHANG          ", VELDA_TEXT_SIZE);
    std::memcpy(b.first_name, "WEI            ", VELDA_TEXT_SIZE);
    return b;
}

std::int32_t i32(const unsigned char* chart, int offset) {
    // The copy avoids reading through a cast pointer, since the field may lie at an address not
    // aligned for 32 bits. It takes the bytes in machine order, which matches the chart on a
    // little-endian machine.
    std::int32_t v;
    std::memcpy(&v, chart + offset, sizeof v);
    return v;
}

// Each case alters one thing in a birth that is otherwise charted, so the code can only come from
// that change. Impossible dates, times and letters give one code, line breaks in a text another.
// 1900 is divisible by 100 but not by 400, so its February has 28 days.
TEST_F(Refusals, InMemoryNatalRefusesWhatNamesNoBirth) {
    const struct {
        const char* what;
        void (*change)(velda_birth&);
        std::int32_t code;
    } cases[] = {
        {"day 0", [](velda_birth& b) { b.day = 0; }, VELDA_INVALID_ARGUMENT},
        {"31 June", [](velda_birth& b) { b.day = 31; }, VELDA_INVALID_ARGUMENT},
        {"29 February 1900", [](velda_birth& b) { b.year = 1900, b.month = 2, b.day = 29; }, VELDA_INVALID_ARGUMENT},
        {"month 13", [](velda_birth& b) { b.month = 13; }, VELDA_INVALID_ARGUMENT},
        {"hour 24", [](velda_birth& b) { b.hour = 24; }, VELDA_INVALID_ARGUMENT},
        {"hour 25", [](velda_birth& b) { b.hour = 25; }, VELDA_INVALID_ARGUMENT},
        {"minute 60", [](velda_birth& b) { b.minute = 60; }, VELDA_INVALID_ARGUMENT},
        {"sex 2", [](velda_birth& b) { b.sex = 2; }, VELDA_INVALID_ARGUMENT},
        {"longitude letter X", [](velda_birth& b) { b.lng_letter = 'X'; }, VELDA_INVALID_ARGUMENT},
        {"lower-case east", [](velda_birth& b) { b.lng_letter = 'e'; }, VELDA_INVALID_ARGUMENT},
        {"latitude letter X", [](velda_birth& b) { b.lat_letter = 'X'; }, VELDA_INVALID_ARGUMENT},
        {"CR LF in the first name", [](velda_birth& b) { std::memcpy(b.first_name, "A\r\nKMob=EVIL", 12); }, VELDA_OUT_OF_RANGE},
        {"LF in the name", [](velda_birth& b) { b.name[3] = '\n'; }, VELDA_OUT_OF_RANGE},
        {"CR last in the name", [](velda_birth& b) { b.name[14] = '\r'; }, VELDA_OUT_OF_RANGE},
    };
    velda_settings s;
    velda_profile_settings(&s);
    // The 1984 table also serves the case of 1900, because the date is refused before the table
    // could matter.
    const test::LunarTable table = test::lunar_table_of(1984);
    auto r = std::make_unique<velda_natal_result>();
    auto t = std::make_unique<velda_traces>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        velda_birth b = beijing();
        c.change(b);
        // A leftover value stands in the result before the call, so the 0 below shows that a
        // refusal clears it.
        r->stored = 7;
        EXPECT_EQ(velda_natal(&b, &s, table.data(), 1, r.get(), t.get()), c.code);
        EXPECT_EQ(r->code, c.code);
        EXPECT_EQ(r->stored, 0);
        EXPECT_EQ(t->basic_length, 0u);
        EXPECT_EQ(t->hour_written, 0);
    }
    // The last day of February in a leap year, 23:59 and a woman are births like any other.
    velda_birth b = beijing();
    // 2000 is divisible by 400 and so has a 29 February. Hour, minute and sex are each at the
    // highest value accepted.
    b.year = 2000, b.month = 2, b.day = 29, b.hour = 23, b.minute = 59, b.sex = 1;
    const test::LunarTable table2000 = test::lunar_table_of(2000);
    EXPECT_EQ(velda_natal(&b, &s, table2000.data(), 1, r.get(), nullptr), VELDA_OK);
    EXPECT_EQ(r->stored, 1);
    // A name that begins with a space concerns no person: nothing to refuse.
    b = beijing();
    // Day 0 alone would be refused. With the space in front of the name the call ends before the
    // date is judged, so VELDA_OK does not by itself mean that a chart was made: stored tells
    // that.
    b.day = 0;
    b.name[0] = ' ';
    EXPECT_EQ(velda_natal(&b, &s, table.data(), 1, r.get(), nullptr), VELDA_OK);
    EXPECT_EQ(r->stored, 0);
}

TEST_F(Refusals, EntryPointsRefuseNoCivilBirthAndLineBreaksAndWriteNothing) {
    // The first-name text would end its line in the report and start another one reading
    // "KMob=EVIL", which a reader of the report would take for a key. The entry point has its own
    // code for this, not the one of the in-memory call.
    const struct {
        const char* what;
        void (*change)(HostCall&);
        std::int16_t code;
    } cases[] = {
        {"day 0", [](HostCall& h) { test::put_word(h.block, VELDA_BLK_DAY, 0); }, VELDA_INVALID_ARGUMENT},
        {"31 June", [](HostCall& h) { test::put_word(h.block, VELDA_BLK_DAY, 31); }, VELDA_INVALID_ARGUMENT},
        {"hour 25", [](HostCall& h) { test::put_word(h.block, VELDA_BLK_HOUR, 25); }, VELDA_INVALID_ARGUMENT},
        {"minute 60", [](HostCall& h) { test::put_word(h.block, VELDA_BLK_MINUTE, 60); }, VELDA_INVALID_ARGUMENT},
        {"CR LF in the first name", [](HostCall& h) { h.prenom = test::text("A\r\nKMob=EVIL"); }, VELDA_CHART_OUT_OF_RANGE},
        {"LF in the name", [](HostCall& h) { h.name = test::text("ZH\nANG"); }, VELDA_CHART_OUT_OF_RANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, so the check for an empty folder speaks of this
        // call alone.
        for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
        HostCall h;
        c.change(h);
        // The block is the host's memory and the call may write to it, so a copy is kept to show
        // that a refusal changes nothing there.
        const test::Block before = h.block;
        EXPECT_EQ(h.natal(test::lunar_table_of(1984)), c.code);
        // The host gets the same code twice, as return value and through the result argument.
        EXPECT_EQ(h.result, c.code);
        EXPECT_EQ(h.block, before);
        EXPECT_TRUE(fs::is_empty("."));
    }
}

// A chart that no natal call writes, and a dated forecast's moment that names no civil date
// and time, are refused by both forecasts alike; the chart file and the report stay as they were.
TEST_F(Refusals, ForecastsRefuseUnsoundChartsAndMoments) {
    // A chart from a real natal call is the base; each chart case then changes one byte of it, so
    // no other part can be the reason for a refusal.
    HostCall natal;
    ASSERT_EQ(natal.natal(), VELDA_OK);
    const std::vector<std::uint8_t> sound = test::read_bytes("42.LYS");
    // An offset that is the field's own start hits the length byte of a text, where 14 is the most
    // allowed, or the lowest byte of a number. The stored day and hour are below 256, so replacing
    // that byte replaces the whole value. A bad chart and a bad moment have different codes, and
    // 2024 is a leap year, so 30 February is the first day past its month.
    const struct {
        const char* what;
        int offset;  // -1: the chart as stored
        std::uint8_t byte;
        int day, month, hour;  // of the moment
        std::int16_t code;
    } cases[] = {
        {"sound chart and moment", -1, 0, 10, 2, 12, VELDA_OK},
        {"CR in the stored first name", VELDA_LYS_PRENOM + 2, '\r', 10, 2, 12, VELDA_CHART_OUT_OF_RANGE},
        {"LF in the stored name", VELDA_LYS_NOM + 1, '\n', 10, 2, 12, VELDA_CHART_OUT_OF_RANGE},
        {"stored name of 15 characters", VELDA_LYS_NOM, 15, 10, 2, 12, VELDA_CHART_OUT_OF_RANGE},
        {"stored first name of 255", VELDA_LYS_PRENOM, 255, 10, 2, 12, VELDA_CHART_OUT_OF_RANGE},
        {"stored day 0", VELDA_LYS_JOUR, 0, 10, 2, 12, VELDA_CHART_OUT_OF_RANGE},
        {"stored 31 June", VELDA_LYS_JOUR, 31, 10, 2, 12, VELDA_CHART_OUT_OF_RANGE},
        {"stored hour 24", VELDA_LYS_HEURE, 24, 10, 2, 12, VELDA_CHART_OUT_OF_RANGE},
        {"moment on day 0", -1, 0, 0, 2, 12, VELDA_INVALID_ARGUMENT},
        {"moment on 30 February", -1, 0, 30, 2, 12, VELDA_INVALID_ARGUMENT},
        {"moment at hour 25", -1, 0, 10, 2, 25, VELDA_INVALID_ARGUMENT},
    };
    velda_settings s;
    velda_default_settings(&s);
    const test::LunarTable table = test::lunar_table_of(2024);
    auto f = std::make_unique<velda_forecast_result>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> chart = sound;
        if (c.offset >= 0) chart[static_cast<std::size_t>(c.offset)] = c.byte;
        // The file is written again for each case, since a forecast that succeeds may have changed
        // it.
        test::write_text("42.LYS", std::string(chart.begin(), chart.end()));
        // The report of the accepted first case would otherwise still be there when later cases
        // check that none was written. Removing a file that does not exist is no error.
        fs::remove("42.III");
        HostCall h;
        EXPECT_EQ(h.forecast(table, c.day, c.month, 2024, c.hour, 0), c.code);
        // The moment runs from year down to minute, then the offset, while the entry point call
        // above takes the day first. Both must describe the same time for the codes to be
        // comparable.
        const velda_moment when{2024, c.month, c.day, c.hour, 0, -8, 0};
        EXPECT_EQ(velda_forecast(chart.data(), &when, &s, table.data(), 1, f.get()), c.code);
        if (c.code == VELDA_OK) continue;
        EXPECT_EQ(test::read_bytes("42.LYS"), chart);
        EXPECT_FALSE(fs::exists("42.III"));
        EXPECT_EQ(f->stored, 0);
        // A refused forecast still hands back the chart it was given, byte for byte.
        EXPECT_EQ(0, std::memcmp(f->chart, chart.data(), chart.size()));
    }
}

TEST_F(Refusals, NullPointersAreInvalidArguments) {
    velda_settings s;
    velda_profile_settings(&s);
    const velda_birth b = beijing();
    const test::LunarTable table = test::lunar_table_of(1984);
    auto r = std::make_unique<velda_natal_result>();
    auto f = std::make_unique<velda_forecast_result>();
    const velda_moment when{2024, 2, 10, 12, 0, -8, 0};
    EXPECT_EQ(velda_natal(nullptr, &s, table.data(), 1, r.get(), nullptr), VELDA_INVALID_ARGUMENT);
    // As long as there is a result to write to, the code is put there too. With a NULL result only
    // the return value carries it.
    EXPECT_EQ(r->code, VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(velda_natal(&b, nullptr, table.data(), 1, r.get(), nullptr), VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(velda_natal(&b, &s, table.data(), 1, nullptr, nullptr), VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(velda_natal(&b, &s, nullptr, 1, r.get(), nullptr), VELDA_INVALID_ARGUMENT);
    // The traces pointer is the one that may be NULL. This call also fills r->chart with a sound
    // chart, so that the forecasts below are refused for their NULL argument and not for the
    // chart.
    ASSERT_EQ(velda_natal(&b, &s, table.data(), 1, r.get(), nullptr), VELDA_OK);
    const test::LunarTable table2024 = test::lunar_table_of(2024);
    EXPECT_EQ(velda_forecast(nullptr, &when, &s, table2024.data(), 1, f.get()), VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(f->code, VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(velda_forecast(r->chart, nullptr, &s, table2024.data(), 1, f.get()), VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(velda_forecast(r->chart, &when, nullptr, table2024.data(), 1, f.get()), VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(velda_forecast(r->chart, &when, &s, nullptr, 1, f.get()), VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(velda_forecast(r->chart, &when, &s, table2024.data(), 1, nullptr), VELDA_INVALID_ARGUMENT);
    velda_birth out{};
    test::Block block{};
    EXPECT_EQ(velda_birth_from_block(nullptr, block.data()), VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(velda_birth_from_block(&out, nullptr), VELDA_INVALID_ARGUMENT);
    // A block of zeros has day 0 and month 0 and is still converted: this step only moves values,
    // and the calendar is checked by the natal call.
    EXPECT_EQ(velda_birth_from_block(&out, block.data()), VELDA_OK);
    EXPECT_EQ(velda_birth_to_block(nullptr, block.data()), VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(velda_birth_to_block(&b, nullptr), VELDA_INVALID_ARGUMENT);
}

// 'W' is west as 'O' is: Beijing 10:30 at +8:00, 116E23 gives solar 10:15; at 116W23 both
// letters give 18:44 (universal 2:30 less 7 h 45 min 32 s).
TEST_F(Refusals, WestIsOAndW) {
    // West takes the result below zero: 2:30 less 7:45:32 is -5:15:28, and a day added gives
    // 18:44:32. East gives 10:15:32. In both the seconds are dropped, not rounded.
    const struct {
        char letter;
        int hsl, mhsl;
    } cases[] = {{'E', 10, 15}, {'O', 18, 44}, {'W', 18, 44}};
    velda_settings s;
    velda_default_settings(&s);  // what the entry point has without settings files
    const test::LunarTable table = test::lunar_table_of(1984);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        velda_birth b = beijing();
        b.lng_letter = c.letter;
        const memory::NatalChart n = memory::natal(b, s, table.data(), 1);
        ASSERT_EQ(n.code(), VELDA_OK);
        EXPECT_EQ(i32(n.chart(), VELDA_LYS_HSL), c.hsl);
        EXPECT_EQ(i32(n.chart(), VELDA_LYS_MHSL), c.mhsl);
        // The entry point charts it alike.
        HostCall h;
        h.lng = c.letter;
        ASSERT_EQ(h.natal(table), VELDA_OK);
        const std::vector<std::uint8_t> file = test::read_bytes("42.LYS");
        // The whole record is compared, not just the solar time, so the file and the in-memory
        // chart must agree in each byte.
        EXPECT_EQ(0, std::memcmp(file.data(), n.chart(), file.size()));
    }
}

// Midnight on an east zone meridian is that date's own midnight: 29 January 2025 0:00 at
// 120E00, +8:00, is the first day of the first month of the year yi-si (stem 2, branch 6), and
// 1 March 2025 0:00 the second day of the second month.
TEST_F(Refusals, MidnightOnAnEastMeridianStaysOnItsDate) {
    velda_settings s;
    velda_profile_settings(&s);
    velda_birth b = beijing();
    b.year = 2025, b.month = 1, b.day = 29, b.hour = 0, b.minute = 0;
    // 120 degrees at 4 minutes each are exactly 8 hours. Universal time is 16:00 on 28 January,
    // and adding the 8 hours gives 0:00 on the 29th. The smallest loss on the way would leave the
    // birth on the 28th, in the old lunar year.
    b.lng_degrees = 120, b.lng_minutes = 0;
    const test::LunarTable table = test::lunar_table_of(2025);
    const memory::NatalChart n = memory::natal(b, s, table.data(), 1);
    ASSERT_EQ(n.code(), VELDA_OK);
    // The VELDA_DB_ offsets count from the start of a date block. The natal date and the
    // forecast's date use the same layout at two places in the chart.
    const unsigned char* natal = n.chart() + VELDA_LYS_NATAL_BLOCK;
    // The lunar month is a single byte, while the lunar day takes four, hence the two ways of
    // reading.
    EXPECT_EQ(n.chart()[VELDA_LYS_LUNAR_MONTH], 1);
    EXPECT_EQ(i32(n.chart(), VELDA_LYS_LUNAR_DAY), 1);
    EXPECT_EQ(natal[VELDA_DB_STEM], 2);
    EXPECT_EQ(natal[VELDA_DB_BRANCH], 6);
    EXPECT_EQ(i32(n.chart(), VELDA_LYS_HSL), 0);
    EXPECT_EQ(i32(n.chart(), VELDA_LYS_MHSL), 0);
    EXPECT_EQ(n.chart()[VELDA_LYS_CHINESE_HOUR], 1);

    // The same midnight for a forecast: a slip to 28 February would show as the first day of the
    // second month.
    const velda_moment when{2025, 3, 1, 0, 0, -8, 0};
    const memory::Forecast f = memory::forecast(n.chart(), when, s, table.data(), 1);
    ASSERT_EQ(f.code(), VELDA_OK);
    const unsigned char* moment = f.chart() + VELDA_LYS_FORECAST_BLOCK;
    EXPECT_EQ(moment[VELDA_DB_LUNAR_MONTH], 2);
    EXPECT_EQ(i32(moment, VELDA_DB_LUNAR_DAY), 2);
}

// A zero byte ends a text as a profile write ends it; the values still lie where they were
// written, each the rest of its own key's line.
TEST_F(Refusals, ReportPositionsHoldWhateverTheNames) {
    velda_settings s;
    velda_profile_settings(&s);
    const test::LunarTable table = test::lunar_table_of(1984);
    const test::LunarTable table2024 = test::lunar_table_of(2024);
    // The names hold what has a meaning in a profile file: brackets, an equals sign, a semicolon
    // and a tab. The explicit length 5 keeps the part after the zero byte, which a plain literal
    // would lose.
    const std::string_view names[] = {"ZHANG", std::string_view("ZH\0NG", 5), "=[Bonnes]=", "",
                                      "\t;x=y"};
    for (const std::string_view given : names) {
        // Read as a C string, this ends at the first zero byte: "ZH" for the second name. The last
        // check compares the report with it.
        const char* name = given.data();
        SCOPED_TRACE(name);
        velda_birth b = beijing();
        // The field is filled with zeros, not spaces, so a name shorter than the field ends at its
        // own last character.
        std::memset(b.first_name, 0, VELDA_TEXT_SIZE);
        std::memcpy(b.first_name, given.data(), given.size());
        const memory::NatalChart n = memory::natal(b, s, table.data(), 1);
        ASSERT_EQ(n.code(), VELDA_OK);
        const memory::Forecast f =
            memory::forecast(n.chart(), velda_moment{2024, 2, 10, 12, 0, -8, 0}, s, table2024.data(), 1);
        ASSERT_EQ(f.code(), VELDA_OK);
        const std::string_view text = f.report();
        std::size_t lines = 0;
        for (char ch : text) lines += ch == '\n';
        EXPECT_EQ(lines, 30u);  // four headers, 26 keys
        for (int i = 0; i < VELDA_REPORT_KEYS; ++i) {
            const auto& v = f.result->report.values[i];
            // The 2 is for the CR LF after the value. This has to hold before the substrings below
            // are taken, so a failure ends the test here.
            ASSERT_LE(std::size_t{v.offset} + v.length + 2, text.size());
            const std::string key = std::string(velda_report_key(i)) + "=";
            // A value's offset points just behind the equals sign, so the key's name must stand
            // directly before it. A name containing "=" or "[" must not shift that.
            EXPECT_EQ(text.substr(v.offset - key.size(), key.size()), key);
            EXPECT_EQ(text.substr(v.offset + v.length, 2), "\r\n");
            EXPECT_EQ(f.value(i).find_first_of("\r\n"), std::string_view::npos);
        }
        // The general value ends with the first name, up to its first zero byte.
        EXPECT_TRUE(f.value(24).ends_with(std::string_view(name))) << f.value(24);
    }
}

// Both sides of every boundary of what the block carries: a word field takes -32768..32767, a
// byte field 0..255, and one past either end is refused (901) with the block untouched.
TEST_F(Refusals, EveryFieldTakesItsWholeRangeAndNothingBeyond) {
    using Field = std::int32_t velda_birth::*;
    // The fields are kept as pointers to members, so one loop can set each of them in turn in a
    // birth.
    const Field words[] = {&velda_birth::day,          &velda_birth::month,
                           &velda_birth::year,         &velda_birth::question,
                           &velda_birth::reply,        &velda_birth::offset_hours,
                           &velda_birth::offset_minutes, &velda_birth::zone,
                           &velda_birth::sim_year};
    const Field bytes[] = {&velda_birth::sex,         &velda_birth::hour,
                           &velda_birth::minute,      &velda_birth::sim_lunar_month,
                           &velda_birth::sim_lunar_day, &velda_birth::sim_chinese_hour,
                           &velda_birth::lat_degrees, &velda_birth::lat_minutes,
                           &velda_birth::lng_degrees, &velda_birth::lng_minutes};
    struct Side {
        std::int32_t value;
        bool fits;
    };
    const Side word_sides[] = {{-32769, false}, {-32768, true}, {32767, true}, {32768, false}};
    const Side byte_sides[] = {{-1, false}, {0, true}, {255, true}, {256, false}};
    int checked = 0;
    // The reference must belong to the birth passed with it: setting it changes the birth that is
    // then written to the block.
    auto check = [&](velda_birth& b, std::int32_t& v, const Side& side) {
        v = side.value;
        test::Block block;
        // The block starts with a non-zero pattern, so even zeros written before a refusal would
        // show in the comparison.
        block.fill(0x5A);
        const test::Block before = block;
        // Only the width of the field counts here. Day -32768 is accepted because a word can hold
        // it, although it names no date.
        EXPECT_EQ(velda_birth_to_block(&b, block.data()), side.fits ? VELDA_OK : VELDA_OUT_OF_RANGE)
            << "field " << checked << " value " << side.value;
        if (!side.fits) {
            EXPECT_EQ(block, before);
        }
        ++checked;
    };
    for (Field f : words)
        for (const Side& side : word_sides) {
            // A new birth for each value keeps the other fields within range, so a refusal
            // concerns this field alone.
            velda_birth b = beijing();
            check(b, b.*f, side);
        }
    for (Field f : bytes)
        for (const Side& side : byte_sides) {
            velda_birth b = beijing();
            check(b, b.*f, side);
        }
    for (int i = 0; i < 5; ++i)
        for (const Side& side : byte_sides) {
            velda_birth b = beijing();
            check(b, b.sim_w[i], side);
        }
    // Four values for each of 9 words, 10 bytes and 5 array elements make 96 checks, so a loop
    // that runs short is noticed.
    EXPECT_EQ(checked, 4 * (9 + 10 + 5));
}

// A moment's fields are 16 bits without sign, its offset words with sign.
TEST_F(Refusals, EveryMomentFieldTakesItsWholeRangeAndNothingBeyond) {
    velda_settings s;
    velda_profile_settings(&s);
    const test::LunarTable table = test::lunar_table_of(1984);
    auto r = std::make_unique<velda_natal_result>();
    const velda_birth birth = beijing();
    ASSERT_EQ(velda_natal(&birth, &s, table.data(), 1, r.get(), nullptr), VELDA_OK);
    auto f = std::make_unique<velda_forecast_result>();
    const test::LunarTable table2024 = test::lunar_table_of(2024);
    // The width is checked before the calendar: hour 65535 fits 16 bits and fails only as a time
    // of day, while minute -1 does not fit at all. An offset of -32768 hours is about 1365 days,
    // which can take the moment out of the year of the table.
    const struct {
        velda_moment when;
        std::int32_t code;
    } moments[] = {
        {{2024, 2, 10, 12, 0, -32768, 0}, VELDA_OK},         {{2024, 2, 10, 12, 0, -32769, 0}, VELDA_OUT_OF_RANGE},
        {{2024, 2, 10, 12, 0, 0, 32767}, VELDA_OK},          {{2024, 2, 10, 12, 0, 0, 32768}, VELDA_OUT_OF_RANGE},
        {{65535, 2, 10, 12, 0, -8, 0}, VELDA_OK},            {{65536, 2, 10, 12, 0, -8, 0}, VELDA_OUT_OF_RANGE},
        {{2024, 2, 10, 12, -1, -8, 0}, VELDA_OUT_OF_RANGE},  {{2024, 2, 10, 65535, 0, -8, 0}, VELDA_INVALID_ARGUMENT},
    };
    for (const auto& m : moments) {
        // The chart from the natal call above is reused for each moment, so only the moment
        // decides the code.
        const std::int32_t code = velda_forecast(r->chart, &m.when, &s, table2024.data(), 1, f.get());
        // A year outside the table's is no lunar date of it, which is still a forecast.
        EXPECT_EQ(code == VELDA_LUNAR_NOT_FOUND ? VELDA_OK : code, m.code)
            << m.when.year << " " << m.when.minute << " " << m.when.offset_hours << " " << m.when.offset_minutes;
    }
}

// The C++ header on every path: a chart made without traces has empty traces, and a value
// outside the report's keys, or of a refused forecast, is empty.
TEST_F(Refusals, CppHeaderIsSafeOnEveryPath) {
    velda_settings s;
    velda_profile_settings(&s);
    const test::LunarTable table = test::lunar_table_of(1984);
    const memory::NatalChart n = memory::natal(beijing(), s, table.data(), 1);
    ASSERT_EQ(n.code(), VELDA_OK);
    // No traces were asked for in the call, so both accessors must give empty text instead of
    // reading something that was not filled.
    EXPECT_TRUE(n.basic_trace().empty());
    EXPECT_TRUE(n.hour_trace().empty());
    const test::LunarTable table2024 = test::lunar_table_of(2024);
    const memory::Forecast f =
        memory::forecast(n.chart(), velda_moment{2024, 2, 10, 12, 0, -8, 0}, s, table2024.data(), 1);
    ASSERT_EQ(f.code(), VELDA_OK);
    EXPECT_FALSE(f.value(0).empty());
    EXPECT_FALSE(f.value(VELDA_REPORT_KEYS - 1).empty());
    // One below the first key, one past the last and a very large index: the bounds have to be
    // checked before the index is used.
    for (int i : {-1, VELDA_REPORT_KEYS, 1 << 30}) EXPECT_TRUE(f.value(i).empty()) << i;
    const memory::Forecast refused =
        memory::forecast(n.chart(), velda_moment{2024, 2, 0, 12, 0, -8, 0}, s, table2024.data(), 1);
    ASSERT_EQ(refused.code(), VELDA_INVALID_ARGUMENT);
    for (int i = 0; i < VELDA_REPORT_KEYS; ++i) EXPECT_TRUE(refused.value(i).empty());
    // A result a host has damaged gives nothing outside its text.
    refused.result->report.values[3] = {40000, 5};
    // With this length, the value at 40000 with 5 characters would seem to lie inside the report.
    // It must still come back empty, so comparing it with the stored length alone is not enough.
    refused.result->report.length = 1u << 20;
    EXPECT_TRUE(refused.value(3).empty());
    EXPECT_TRUE(refused.report().empty());
}

}  // namespace
}  // namespace velda
