// The in-memory calls of velda.h: the same charts, traces and reports as the entry points write
// into files, from any number of threads at once, without opening a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host_block.h"
#include "lunar_fixture.h"
#include "platform/platform.h"
#include "state/state.h"
#include "test_support.h"
#include "velda.h"
#include "velda.hpp"
#include "veldalibd.h"
#include "veldalibd_chart.h"

namespace velda {
namespace {

namespace fs = std::filesystem;

// One random case: a birth as a host lays it out, its letters and texts, the settings files'
// values, the table selector and a forecast moment.
struct Case {
    test::Block block;
    char lng, lat;
    test::Text name, prenom;
    int rat, niveau, lgv, methode, langue;
    const char* systeme;
    int passe;
    int table_year;  // the year whose lunar table the host passes
    int fyear, fmonth, fday, fhour, fminute;
};

// Zone codes of every kind: national ones with their questions, regional ones, and codes no
// rule set serves (the caller's offset stands).
constexpr int kZones[] = {0,    1,    2,    4,    5,    7,    9,    14,   16,   19,   22,
                          26,   201,  205,  208,  1113, 1240, 1499, 1520, 1610, 1725, 1805,
                          1850, 1900, 2150, 2450, 2600, 3005, 17,   9999, -1};
constexpr const char* kSystems[] = {"PEKIN", "HANOI", "TOKYO"};

Case random_case(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    test::HostBirth b;
    // 31 December and January births often, where the table selector and the second pass matter.
    const int kind = pick(0, 9);
    b.year = pick(1601, 2029);
    if (pick(0, 19) == 0) b.year = pick(0, 1) ? 1599 : 2031;
    b.month = kind == 0 ? 12 : kind == 1 ? 1 : pick(1, 12);
    b.day = kind == 0 ? 31 : pick(1, host::days_in_month(b.year, b.month));
    b.hour = pick(0, 23);
    b.minute = pick(0, 59);
    b.sex = pick(0, 1);
    b.zone = kZones[pick(0, static_cast<int>(std::size(kZones)) - 1)];
    if (pick(0, 4) == 0) {  // the wartime and border histories that raise the questions
        b.year = pick(1895, 1950);
        b.zone = pick(1, 7);
    }
    b.offset_hours = pick(-12, 12);
    b.offset_minutes = b.offset_hours < 0 ? -15 * pick(0, 3) : 15 * pick(0, 3);
    // An answer to a question the rules may ask, or none.
    constexpr int kQuestions[] = {0, 0, 1, 2, 3, 4, 6};
    b.question = kQuestions[pick(0, 6)];
    b.reply = b.question == 0 ? 0 : pick(0, 2);
    b.lat_degrees = pick(0, 89);
    b.lat_minutes = pick(0, 59);
    b.lng_degrees = pick(0, 179);
    b.lng_minutes = pick(0, 59);

    Case c;
    c.block = test::block_of(b, /*patterned=*/true);
    const bool simulated = pick(0, 9) == 0;
    if (simulated) {
        // Mostly values a chart holds, sometimes values outside their ranges (refused).
        const int out = pick(0, 3) == 0;
        test::put_word(c.block, VELDA_BLK_SIM_YEAR, b.year);
        test::put_word(c.block, VELDA_BLK_SIM_LUNAR_MONTH, pick(1 - out, 12 + out));
        test::put_word(c.block, VELDA_BLK_SIM_LUNAR_DAY, pick(1 - out, 30 + out));
        test::put_word(c.block, VELDA_BLK_SIM_CHINESE_HOUR, pick(1 - out, 12 + out));
        test::put_word(c.block, VELDA_BLK_SIM_W1, pick(1 - out, 12 + out));
        test::put_word(c.block, VELDA_BLK_SIM_W2, pick(1 - out, 10 + out));
        test::put_word(c.block, VELDA_BLK_SIM_W3, pick(0, 6));
        test::put_word(c.block, VELDA_BLK_SIM_W4, pick(0, 31));
        test::put_word(c.block, VELDA_BLK_SIM_W5, pick(1 - out, 2 + out));
    }
    c.lng = pick(0, 1) ? 'E' : 'O';
    c.lat = pick(0, 1) ? 'N' : 'S';
    c.name = test::text(pick(0, 29) == 0 ? " NOBODY" : "ZHANG");
    c.prenom = test::text(simulated ? "SIMULATION" : "WEI");
    c.rat = pick(1, 2);
    c.niveau = pick(0, 3) == 0 ? 913 : 1;
    c.lgv = pick(0, 1) ? 1 : 2;
    c.methode = pick(1, 3);
    c.langue = pick(0, 1) ? 33 : 1;
    c.systeme = kSystems[pick(0, 2)];
    // The second pass: January and February births with the previous year's table.
    c.passe = (b.month <= 2 && pick(0, 1)) ? 2 : 1;
    c.table_year = std::clamp(c.passe == 2 ? b.year - 1 : b.year, 1601, 2029);
    c.fyear = pick(1601, 2029);
    c.fmonth = pick(1, 12);
    c.fday = pick(1, host::days_in_month(c.fyear, c.fmonth));
    c.fhour = pick(0, 23);
    c.fminute = pick(0, 59);
    return c;
}

velda_settings settings_of(const Case& c) {
    velda_settings s;
    velda_default_settings(&s);
    s.heure_du_rat = c.rat;
    s.niveau = c.niveau;
    s.lgv = c.lgv;
    s.methode = c.methode;
    std::strcpy(s.systeme, c.systeme);
    s.langue = c.langue;
    return s;
}

velda_birth birth_of(const Case& c) {
    velda_birth b{};
    velda_birth_from_block(&b, c.block.data());
    b.lng_letter = c.lng;
    b.lat_letter = c.lat;
    b.person = 42;
    std::memcpy(b.name, c.name.data(), VELDA_TEXT_SIZE);
    std::memcpy(b.first_name, c.prenom.data(), VELDA_TEXT_SIZE);
    return b;
}

velda_moment moment_of(const Case& c) {
    return {c.fyear, c.fmonth, c.fday, c.fhour, c.fminute, test::word(c.block, VELDA_BLK_OFFSET_HOURS),
            test::word(c.block, VELDA_BLK_OFFSET_MINUTES)};
}

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
template <class Char>
std::string text_of(const Char* p, std::size_t n) {
    return {reinterpret_cast<const char*>(p), n};
}

// What the in-memory calls give for a case.
struct Memory {
    velda_natal_result natal;
    velda_traces traces;
    velda_forecast_result forecast;
};

void compute(const Case& c, Memory& m) {
    const velda_settings s = settings_of(c);
    const velda_birth b = birth_of(c);
    const test::LunarTable table = test::lunar_table_of(c.table_year);
    velda_natal(&b, &s, table.data(), c.passe, &m.natal, &m.traces);
    const velda_moment when = moment_of(c);
    const test::LunarTable forecast_table = test::lunar_table_of(c.fyear);
    velda_forecast(m.natal.chart, &when, &s, forecast_table.data(), c.passe, &m.forecast);
}

class VeldaApi : public ::testing::Test {
protected:
    test::ScratchDir dir{"VeldaApi"};
    void SetUp() override { reset_process_state(); }
    void TearDown() override { reset_process_state(); }
};

// The in-memory chart record, result code, question state and traces of the natal call, and
// the forecast's record, code and report, equal what the entry points write in the same run.
// Fewer cases under Wine, whose files are slow; the same seed, so its cases are the first ones.
TEST_F(VeldaApi, EqualsWhatTheEntryPointsWrite) {
#if defined(_WIN32)
    constexpr int kCases = 400;
#else
    constexpr int kCases = 3000;
#endif
    std::mt19937 rng(20261225);
    auto memory = std::make_unique<Memory>();
    int questions = 0, simulated = 0, built = 0, refused = 0;
    for (int i = 0; i < kCases; ++i) {
        const Case c = random_case(rng);
        SCOPED_TRACE("case " + std::to_string(i));
        test::write_text("THM.INI", "[CHINOIS]\r\nHEURE_DU_RAT=" + std::to_string(c.rat) +
                                        "\r\nNIVEAU=" + std::to_string(c.niveau) +
                                        "\r\nLGV=" + std::to_string(c.lgv) +
                                        "\r\nMETHODE=" + std::to_string(c.methode) +
                                        "\r\nSYSTEME=" + c.systeme + "\r\n");
        test::write_text("TMP.INI", "[ANALYSES]\r\nLangue=" + std::to_string(c.langue) + "\r\n");
        for (const char* f : {"42.LYS", "42.III", "BASCHB11.out", "VELDABAS.OUT"}) fs::remove(f);

        test::Block block = c.block;
        const test::LunarTable table = test::lunar_table_of(c.table_year);
        std::int32_t result = -1;
        const int code = VorpaneChin_M1B_DLL(block.data(), table.data(), 42, c.name.data(),
                                             c.prenom.data(), &c.lng, &c.lat, c.passe, &result);
        compute(c, *memory);
        const velda_natal_result& n = memory->natal;
        ASSERT_EQ(n.code, code);
        EXPECT_EQ(n.question, test::word(block, VELDA_BLK_QUESTION));
        EXPECT_EQ(n.reply, test::word(block, VELDA_BLK_REPLY));
        // A refused call writes no trace.
        ASSERT_EQ(memory->traces.basic_length != 0, fs::exists("VELDABAS.OUT"));
        if (fs::exists("VELDABAS.OUT")) {
            EXPECT_EQ(text_of(memory->traces.basic, memory->traces.basic_length),
                      text_of(test::read_bytes("VELDABAS.OUT")));
        }
        ASSERT_EQ(memory->traces.hour_written != 0, fs::exists("BASCHB11.out"));
        if (memory->traces.hour_written) {
            EXPECT_EQ(text_of(memory->traces.hour, memory->traces.hour_length),
                      text_of(test::read_bytes("BASCHB11.out")));
        }
        ASSERT_EQ(n.stored != 0, fs::exists("42.LYS"));
        if (!n.stored) continue;
        ASSERT_EQ(text_of(n.chart, sizeof n.chart), text_of(test::read_bytes("42.LYS")));
        questions += code == VELDA_QUESTION;
        simulated += c.prenom[0] == 'S';
        built += code == VELDA_OK && n.chart[VELDA_LYS_MAISON_VIE] != 0;

        const test::LunarTable forecast_table = test::lunar_table_of(c.fyear);
        fs::remove("BASCHB11.out");
        const int fcode = VorpaneChin_M1BPREV2_DLL(
            block.data(), forecast_table.data(), 42, static_cast<std::uint32_t>(c.fday),
            static_cast<std::uint32_t>(c.fmonth), static_cast<std::uint32_t>(c.fyear),
            static_cast<std::uint32_t>(c.fhour), static_cast<std::uint32_t>(c.fminute), c.name.data(),
            c.prenom.data(), &c.lng, &c.lat, 0, c.passe, &result);
        const velda_forecast_result& f = memory->forecast;
        ASSERT_EQ(f.code, fcode);
        refused += fcode != VELDA_OK;
        ASSERT_EQ(text_of(f.chart, sizeof f.chart), text_of(test::read_bytes("42.LYS")));
        ASSERT_EQ(text_of(f.report.text, f.report.length),
                  text_of(test::read_bytes("42.III")));
    }
    // The cases reach every outcome.
    std::printf("%d cases: %d questions, %d simulated, %d built, %d forecasts refused\n", kCases,
                questions, simulated, built, refused);
    EXPECT_GT(questions, kCases / 200);
    EXPECT_GT(simulated, kCases / 40);
    EXPECT_GT(built, kCases / 4);
    EXPECT_GT(refused, kCases / 400);
}

// Each of the 26 values lies in the report's text after its own key, in its section.
TEST_F(VeldaApi, ReportValuesLieAfterTheirKeys) {
    std::mt19937 rng(7);
    auto m = std::make_unique<Memory>();
    Case c;
    do {
        c = random_case(rng);
        compute(c, *m);
    } while (m->natal.code != VELDA_OK || !m->forecast.stored);
    const velda_report& r = m->forecast.report;
    const std::string text(r.text, r.length);
    for (int i = 0; i < VELDA_REPORT_KEYS; ++i) {
        SCOPED_TRACE(velda_report_key(i));
        const std::size_t at = r.values[i].offset;
        const std::string key = std::string(velda_report_key(i)) + "=";
        ASSERT_GE(at, key.size());
        EXPECT_EQ(text.substr(at - key.size(), key.size()), key);
        EXPECT_EQ(text.substr(at + r.values[i].length, 2), "\r\n");
        const std::size_t header = text.rfind('[', at);
        EXPECT_EQ(text.substr(header, text.find(']', header) - header + 1),
                  std::string("[") + velda_report_section(i) + "]");
    }
    EXPECT_EQ(velda_report_key(-1), nullptr);
    EXPECT_EQ(velda_report_key(VELDA_REPORT_KEYS), nullptr);
    EXPECT_EQ(velda_report_section(VELDA_REPORT_KEYS), nullptr);
}

// The C++ header's calls give what the C calls give, and its report values are the spans of the
// report's text.
TEST_F(VeldaApi, CppHeaderGivesTheCResults) {
    std::mt19937 rng(11);
    auto m = std::make_unique<Memory>();
    int forecasts = 0;
    for (int i = 0; i < 50; ++i) {
        const Case c = random_case(rng);
        compute(c, *m);
        const velda_settings s = settings_of(c);
        const test::LunarTable table = test::lunar_table_of(c.table_year);
        const memory::NatalChart n = memory::natal(birth_of(c), s, table.data(), c.passe, true);
        ASSERT_EQ(n.code(), m->natal.code);
        EXPECT_EQ(text_of(n.chart(), VELDA_CHART_RECORD_SIZE), text_of(m->natal.chart, VELDA_CHART_RECORD_SIZE));
        EXPECT_EQ(n.hour_trace(), text_of(m->traces.hour, m->traces.hour_length));
        EXPECT_EQ(n.basic_trace(), text_of(m->traces.basic, m->traces.basic_length));
        if (!m->forecast.stored) continue;
        const test::LunarTable forecast_table = test::lunar_table_of(c.fyear);
        const memory::Forecast f = memory::forecast(n.chart(), moment_of(c), s, forecast_table.data(), c.passe);
        ASSERT_EQ(f.code(), m->forecast.code);
        EXPECT_EQ(f.report(), text_of(m->forecast.report.text, m->forecast.report.length));
        // Each value is the rest of its key's line.
        for (int k = 0; k < VELDA_REPORT_KEYS; ++k) {
            const std::string key = std::string("\n") + velda_report_key(k) + "=";
            const std::size_t from = f.report().find(key) + key.size();
            EXPECT_EQ(f.value(k), f.report().substr(from, f.report().find("\r\n", from) - from));
        }
        ++forecasts;
    }
    EXPECT_GT(forecasts, 30);
    EXPECT_EQ(memory::default_settings().methode, 0);
    EXPECT_STREQ(memory::profile_settings().systeme, "PEKIN");
}

// Eight threads computing at once give exactly what one thread gives, chart for chart.
TEST_F(VeldaApi, ThreadsGiveTheSequentialResults) {
    constexpr int kThreads = 8, kEach = 2500;
    std::mt19937 rng(99);
    std::vector<Case> cases;
    for (int i = 0; i < kThreads * kEach; ++i) cases.push_back(random_case(rng));
    // Tables read once beforehand: the threads share nothing but the inputs they only read.
    (void)test::all_lunar_months();

    auto digest = [](const Memory& m) {
        std::string d(reinterpret_cast<const char*>(m.natal.chart), sizeof m.natal.chart);
        d.append(reinterpret_cast<const char*>(m.forecast.chart), sizeof m.forecast.chart);
        d.append(m.forecast.report.text, m.forecast.report.length);
        d.append(m.traces.hour, m.traces.hour_length);
        d += std::to_string(m.natal.code) + "/" + std::to_string(m.forecast.code);
        return d;
    };
    std::vector<std::string> sequential(cases.size()), threaded(cases.size());
    {
        auto m = std::make_unique<Memory>();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            compute(cases[i], *m);
            sequential[i] = digest(*m);
        }
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            auto m = std::make_unique<Memory>();
            for (int k = 0; k < kEach; ++k) {
                const std::size_t i = static_cast<std::size_t>(k * kThreads + t);
                compute(cases[i], *m);
                threaded[i] = digest(*m);
            }
        });
    for (auto& th : threads) th.join();
    for (std::size_t i = 0; i < cases.size(); ++i) ASSERT_EQ(threaded[i], sequential[i]) << "case " << i;
}

// The calls open no file: in an empty folder that cannot be written, the platform layer counts
// no operation and the folder stays empty.
TEST_F(VeldaApi, OpensNoFile) {
    std::mt19937 rng(5);
    std::vector<Case> cases;
    for (int i = 0; i < 200; ++i) cases.push_back(random_case(rng));
    std::vector<test::LunarTable> tables;
    for (const Case& c : cases) {
        tables.push_back(test::lunar_table_of(c.table_year));
        tables.push_back(test::lunar_table_of(c.fyear));
    }
    fs::create_directory("empty");
    fs::current_path("empty");
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    platform::reset_file_operations();
    auto m = std::make_unique<Memory>();
    int stored = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const velda_settings s = settings_of(cases[i]);
        const velda_birth b = birth_of(cases[i]);
        velda_natal(&b, &s, tables[2 * i].data(), cases[i].passe, &m->natal, &m->traces);
        const velda_moment when = moment_of(cases[i]);
        velda_forecast(m->natal.chart, &when, &s, tables[2 * i + 1].data(), cases[i].passe, &m->forecast);
        stored += m->forecast.stored;
    }
    for (int op = 0; op < static_cast<int>(platform::FileOp::count_); ++op)
        EXPECT_EQ(platform::file_operation_count(static_cast<platform::FileOp>(op)), 0) << "operation " << op;
    fs::permissions(".", fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty("."));
    fs::current_path("..");
    EXPECT_GT(stored, 100);
}

// The birth value holds the block's words and bytes: read from a block and written back, every
// offset it names comes back as it was and no other is touched.
TEST_F(VeldaApi, BirthValueAndBlockConvertBothWays) {
    test::Block block;
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // Byte fields are read from their low byte; their high bytes are 0 in a block written back.
    for (int off : {VELDA_BLK_SEX, VELDA_BLK_HOUR, VELDA_BLK_MINUTE, VELDA_BLK_SIM_LUNAR_MONTH,
                    VELDA_BLK_SIM_LUNAR_DAY, VELDA_BLK_SIM_CHINESE_HOUR, VELDA_BLK_SIM_W1,
                    VELDA_BLK_SIM_W2, VELDA_BLK_SIM_W3, VELDA_BLK_SIM_W4, VELDA_BLK_SIM_W5,
                    VELDA_BLK_LAT_DEGREES, VELDA_BLK_LAT_MINUTES, VELDA_BLK_LNG_DEGREES,
                    VELDA_BLK_LNG_MINUTES})
        block[static_cast<std::size_t>(off) + 1] = 0;
    velda_birth b{};
    velda_birth_from_block(&b, block.data());
    EXPECT_EQ(b.day, test::word(block, VELDA_BLK_DAY));
    EXPECT_EQ(b.year, test::word(block, VELDA_BLK_YEAR));
    EXPECT_EQ(b.zone, test::word(block, VELDA_BLK_ZONE));
    EXPECT_EQ(b.lng_minutes, block[VELDA_BLK_LNG_MINUTES]);
    EXPECT_EQ(b.sim_w[4], block[VELDA_BLK_SIM_W5]);
    test::Block back;
    back.fill(0xEE);
    ASSERT_EQ(velda_birth_to_block(&b, back.data()), VELDA_OK);
    for (std::size_t i = 0; i < block.size(); ++i) {
        const bool named = i < 22 || (i >= 134 && i < 152) || i >= 356;
        EXPECT_EQ(back[i], named ? block[i] : 0xEE) << "offset " << i;
    }
}

TEST_F(VeldaApi, ValuesTheBlockCannotCarryAreRefused) {
    velda_settings s;
    velda_profile_settings(&s);
    std::mt19937 rng(3);
    velda_birth good = birth_of(random_case(rng));
    std::memcpy(good.name, test::text("ZHANG").data(), VELDA_TEXT_SIZE);
    const struct {
        const char* what;
        void (*change)(velda_birth&);
    } cases[] = {
        {"year above a word", [](velda_birth& b) { b.year = 32768; }},
        {"day below a word", [](velda_birth& b) { b.day = -32769; }},
        {"hour above a byte", [](velda_birth& b) { b.hour = 256; }},
        {"negative minute", [](velda_birth& b) { b.minute = -1; }},
        {"sex above a byte", [](velda_birth& b) { b.sex = 300; }},
        {"simulated byte", [](velda_birth& b) { b.sim_w[2] = 256; }},
        {"reply above a word", [](velda_birth& b) { b.reply = 70000; }},
    };
    auto r = std::make_unique<velda_natal_result>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        velda_birth b = good;
        c.change(b);
        test::Block block;
        block.fill(0x11);
        EXPECT_EQ(velda_birth_to_block(&b, block.data()), VELDA_OUT_OF_RANGE);
        EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::uint8_t v) { return v == 0x11; }));
        EXPECT_EQ(velda_natal(&b, &s, nullptr, 1, r.get(), nullptr), VELDA_OUT_OF_RANGE);
        EXPECT_EQ(r->code, VELDA_OUT_OF_RANGE);
    }
    // A system text without its end, and moments outside what the dated forecast reads.
    velda_settings unended = s;
    std::memset(unended.systeme, 'P', sizeof unended.systeme);
    EXPECT_EQ(velda_natal(&good, &unended, nullptr, 1, r.get(), nullptr), VELDA_OUT_OF_RANGE);
    auto f = std::make_unique<velda_forecast_result>();
    const velda_moment moments[] = {{65536, 1, 1, 0, 0, 0, 0}, {2000, -1, 1, 0, 0, 0, 0},
                                    {2000, 1, 1, 0, 0, 32768, 0}, {2000, 1, 1, 0, 0, 0, -32769}};
    for (const velda_moment& when : moments)
        EXPECT_EQ(velda_forecast(r->chart, &when, &s, nullptr, 1, f.get()), VELDA_OUT_OF_RANGE);
}

// A chart whose birth date or time no natal call stores is refused by the forecast, as the
// entry point refuses such a file.
TEST_F(VeldaApi, ForecastRefusesAChartOutsideTheStoredRanges) {
    velda_settings s;
    velda_profile_settings(&s);
    auto f = std::make_unique<velda_forecast_result>();
    std::vector<unsigned char> chart(VELDA_CHART_RECORD_SIZE, 0);
    chart[VELDA_LYS_NOM] = 5;
    std::memcpy(&chart[VELDA_LYS_NOM + 1], "ZHANG", 5);
    chart[VELDA_LYS_JOUR] = 15;
    chart[VELDA_LYS_MOIS] = 6;
    chart[VELDA_LYS_ANNEE] = 1990 & 0xFF;
    chart[VELDA_LYS_ANNEE + 1] = 1990 >> 8;
    chart[VELDA_LYS_HEURE + 1] = 1;  // hour 256
    const velda_moment when{2024, 2, 10, 12, 0, -8, 0};
    // Another year's table: the moment is not found in it.
    const test::LunarTable table = test::lunar_table_of(2000);
    EXPECT_EQ(velda_forecast(chart.data(), &when, &s, table.data(), 1, f.get()), VELDA_CHART_OUT_OF_RANGE);
    EXPECT_EQ(f->stored, 0);
    chart[VELDA_LYS_HEURE + 1] = 0;
    EXPECT_EQ(velda_forecast(chart.data(), &when, &s, table.data(), 1, f.get()), VELDA_LUNAR_NOT_FOUND);
    EXPECT_EQ(f->stored, 1);
}

// One birth with its chart's own lunar values: 15 June 1984, 10:30 at Peking (lunar 5/16,
// the hour of the Snake, a year of Jia Zi: branch 1, stem 1, wood 2, cycle 1, polarity 2).
velda_birth peking_birth() {
    velda_birth b{};
    b.year = 1984, b.month = 6, b.day = 15, b.hour = 10, b.minute = 30;
    b.offset_hours = -8, b.lng_degrees = 116, b.lng_minutes = 23;
    b.question = 3, b.reply = 1;
    b.lng_letter = 'E', b.lat_letter = 'N';
    b.person = 42;
    std::memcpy(b.name, test::text("ZHANG").data(), VELDA_TEXT_SIZE);
    std::memcpy(b.first_name, test::text("WEI").data(), VELDA_TEXT_SIZE);
    return b;
}

velda_birth simulated(velda_birth b) {
    std::memcpy(b.first_name, test::text("SIMULATION").data(), VELDA_TEXT_SIZE);
    b.sim_year = 1984, b.sim_lunar_month = 5, b.sim_lunar_day = 16, b.sim_chinese_hour = 6;
    const int w[5] = {1, 1, 2, 1, 2};
    std::copy(std::begin(w), std::end(w), b.sim_w);
    return b;
}

template <class Result>
void fill_stale(Result& r) {
    std::memset(static_cast<void*>(&r), 0x33, sizeof r);
}

// Whatever check refuses a call, the result holds what the header promises of a refusal:
// nothing stored, the question state as given, no trace, and a forecast's chart as passed.
TEST_F(VeldaApi, EveryRefusalLeavesTheRefusedState) {
    velda_settings s;
    velda_profile_settings(&s);
    const test::LunarTable table = test::lunar_table_of(1984);
    const struct {
        const char* what;
        int code;
        void (*change)(velda_birth&, velda_settings&);
    } natal_cases[] = {
        {"year above a word", VELDA_OUT_OF_RANGE, [](velda_birth& b, velda_settings&) { b.year = 40000; }},
        {"hour above a byte", VELDA_OUT_OF_RANGE, [](velda_birth& b, velda_settings&) { b.hour = 256; }},
        {"reply above a word", VELDA_OUT_OF_RANGE, [](velda_birth& b, velda_settings&) { b.reply = 70000; }},
        {"system without its end", VELDA_OUT_OF_RANGE,
         [](velda_birth&, velda_settings& t) { std::memset(t.systeme, 'P', sizeof t.systeme); }},
        {"line break in the name", VELDA_OUT_OF_RANGE, [](velda_birth& b, velda_settings&) { b.name[2] = '\n'; }},
        {"30 February", VELDA_INVALID_ARGUMENT, [](velda_birth& b, velda_settings&) { b.month = 2, b.day = 30; }},
        {"sex 2", VELDA_INVALID_ARGUMENT, [](velda_birth& b, velda_settings&) { b.sex = 2; }},
        {"longitude letter X", VELDA_INVALID_ARGUMENT, [](velda_birth& b, velda_settings&) { b.lng_letter = 'X'; }},
        {"simulated hour 13", VELDA_INVALID_ARGUMENT,
         [](velda_birth& b, velda_settings&) { b = simulated(b), b.sim_chinese_hour = 13; }},
    };
    auto n = std::make_unique<velda_natal_result>();
    auto t = std::make_unique<velda_traces>();
    for (const auto& c : natal_cases) {
        SCOPED_TRACE(c.what);
        velda_birth b = peking_birth();
        velda_settings settings = s;
        c.change(b, settings);
        fill_stale(*n);
        fill_stale(*t);
        EXPECT_EQ(velda_natal(&b, &settings, table.data(), 1, n.get(), t.get()), c.code);
        EXPECT_EQ(n->code, c.code);
        EXPECT_EQ(n->stored, 0);
        EXPECT_EQ(n->question, b.question);
        EXPECT_EQ(n->reply, b.reply);
        EXPECT_TRUE(std::all_of(std::begin(n->chart), std::end(n->chart), [](unsigned char v) { return v == 0; }));
        EXPECT_EQ(t->basic_length, 0u);
        EXPECT_EQ(t->basic[0], '\0');
        EXPECT_EQ(t->hour_written, 0);
        EXPECT_EQ(t->hour_length, 0u);
        EXPECT_EQ(t->hour[0], '\0');
    }

    const velda_birth good = peking_birth();
    ASSERT_EQ(velda_natal(&good, &s, table.data(), 1, n.get(), nullptr), VELDA_OK);
    std::vector<unsigned char> chart(n->chart, n->chart + VELDA_CHART_RECORD_SIZE);
    std::vector<unsigned char> unsound = chart;
    unsound[VELDA_LYS_HEURE + 1] = 1;  // hour 256
    const struct {
        const char* what;
        int code;
        const std::vector<unsigned char>* chart;
        velda_moment when;
        bool table;
    } forecast_cases[] = {
        {"moment year above 65535", VELDA_OUT_OF_RANGE, &chart, {70000, 1, 1, 0, 0, -8, 0}, true},
        {"chart hour 256", VELDA_CHART_OUT_OF_RANGE, &unsound, {2024, 2, 10, 12, 0, -8, 0}, true},
        {"no lunar table", VELDA_INVALID_ARGUMENT, &chart, {2024, 2, 10, 12, 0, -8, 0}, false},
        {"30 February", VELDA_INVALID_ARGUMENT, &chart, {2024, 2, 30, 12, 0, -8, 0}, true},
    };
    auto f = std::make_unique<velda_forecast_result>();
    const test::LunarTable forecast_table = test::lunar_table_of(2024);
    for (const auto& c : forecast_cases) {
        SCOPED_TRACE(c.what);
        fill_stale(*f);
        EXPECT_EQ(velda_forecast(c.chart->data(), &c.when, &s, c.table ? forecast_table.data() : nullptr,
                                 1, f.get()),
                  c.code);
        EXPECT_EQ(f->code, c.code);
        EXPECT_EQ(f->stored, 0);
        EXPECT_EQ(std::vector<unsigned char>(f->chart, f->chart + VELDA_CHART_RECORD_SIZE), *c.chart);
        EXPECT_EQ(f->report.length, 0u);
        EXPECT_EQ(f->report.text[0], '\0');
        for (const auto& v : f->report.values) EXPECT_EQ(v.offset + v.length, 0u);
    }
    // A NULL moment: the chart as passed, also when the result holds it.
    fill_stale(*f);
    std::memcpy(f->chart, chart.data(), chart.size());
    EXPECT_EQ(velda_forecast(f->chart, nullptr, &s, forecast_table.data(), 1, f.get()), VELDA_INVALID_ARGUMENT);
    EXPECT_EQ(std::vector<unsigned char>(f->chart, f->chart + VELDA_CHART_RECORD_SIZE), chart);
    EXPECT_EQ(f->report.length, 0u);
}

// What the chart is built from: the houses, the stars and the year's values of the natal date
// block (stem to polarity).
std::string built_part(const unsigned char* chart) {
    const int year_from = VELDA_LYS_NATAL_BLOCK + VELDA_DB_STEM,
              year_to = VELDA_LYS_NATAL_BLOCK + VELDA_DB_POLARITY + 1;
    return text_of(chart + year_from, year_to - year_from) +
           text_of(chart + VELDA_LYS_SUITE_MAISONS, VELDA_LYS_FORECAST_START_HOUSE - VELDA_LYS_SUITE_MAISONS);
}

// A simulated chart given the lunar values a birth's computed chart has is that chart, through
// the entry point as through the in-memory call.
TEST_F(VeldaApi, SimulatedValuesOfAComputedChartGiveThatChart) {
    velda_settings s;
    velda_profile_settings(&s);
    const test::LunarTable table = test::lunar_table_of(1984);
    auto computed = std::make_unique<velda_natal_result>();
    const velda_birth real = peking_birth();
    ASSERT_EQ(velda_natal(&real, &s, table.data(), 1, computed.get(), nullptr), VELDA_OK);
    const unsigned char* c = computed->chart;
    ASSERT_EQ(c[VELDA_LYS_LUNAR_MONTH], 5);
    ASSERT_EQ(c[VELDA_LYS_LUNAR_DAY], 16);
    ASSERT_EQ(c[VELDA_LYS_CHINESE_HOUR], 6);
    ASSERT_EQ(c[VELDA_LYS_NATAL_BLOCK + VELDA_DB_STEM], 1);
    ASSERT_EQ(c[VELDA_LYS_NATAL_BLOCK + VELDA_DB_BRANCH], 1);

    auto sim = std::make_unique<velda_natal_result>();
    const velda_birth b = simulated(real);
    ASSERT_EQ(velda_natal(&b, &s, nullptr, 1, sim.get(), nullptr), VELDA_OK);
    EXPECT_EQ(built_part(sim->chart), built_part(c));
    EXPECT_EQ(sim->chart[VELDA_LYS_NATAL_BLOCK + VELDA_DB_ELEMENT], 2);

    test::write_text("THM.INI", "[CHINOIS]\r\n");
    test::Block block{};
    ASSERT_EQ(velda_birth_to_block(&b, block.data()), VELDA_OK);
    std::int32_t result = -1;
    ASSERT_EQ(VorpaneChin_M1B_DLL(block.data(), nullptr, 42, b.name, b.first_name, &b.lng_letter,
                                  &b.lat_letter, 1, &result),
              VELDA_OK);
    const std::vector<std::uint8_t> stored = test::read_bytes("42.LYS");
    ASSERT_EQ(stored.size(), std::size_t{VELDA_CHART_RECORD_SIZE});
    EXPECT_EQ(built_part(stored.data()), built_part(c));
}

// Simulated values that no chart holds are refused as an impossible date is, by the entry point
// as by the in-memory call, and nothing is written.
TEST_F(VeldaApi, ImpossibleSimulatedValuesAreRefused) {
    const struct {
        const char* what;
        void (*change)(velda_birth&);
    } cases[] = {
        {"Chinese hour 0", [](velda_birth& b) { b.sim_chinese_hour = 0; }},
        {"Chinese hour 13", [](velda_birth& b) { b.sim_chinese_hour = 13; }},
        {"lunar month 0", [](velda_birth& b) { b.sim_lunar_month = 0; }},
        {"lunar month 13", [](velda_birth& b) { b.sim_lunar_month = 13; }},
        {"lunar day 0", [](velda_birth& b) { b.sim_lunar_day = 0; }},
        {"lunar day 31", [](velda_birth& b) { b.sim_lunar_day = 31; }},
        {"branch 0", [](velda_birth& b) { b.sim_w[0] = 0; }},
        {"branch 13", [](velda_birth& b) { b.sim_w[0] = 13; }},
        {"stem 0", [](velda_birth& b) { b.sim_w[1] = 0; }},
        {"stem 11", [](velda_birth& b) { b.sim_w[1] = 11; }},
        {"polarity 0", [](velda_birth& b) { b.sim_w[4] = 0; }},
        {"polarity 3", [](velda_birth& b) { b.sim_w[4] = 3; }},
    };
    velda_settings s;
    velda_profile_settings(&s);
    test::write_text("THM.INI", "[CHINOIS]\r\n");
    auto n = std::make_unique<velda_natal_result>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        velda_birth b = simulated(peking_birth());
        c.change(b);
        EXPECT_EQ(velda_natal(&b, &s, nullptr, 1, n.get(), nullptr), VELDA_INVALID_ARGUMENT);
        EXPECT_EQ(n->stored, 0);

        for (const char* f : {"42.LYS", "VELDABAS.OUT", "BASCHB11.out"}) fs::remove(f);
        test::Block block{};
        ASSERT_EQ(velda_birth_to_block(&b, block.data()), VELDA_OK);
        const test::Block given = block;
        std::int32_t result = -1;
        EXPECT_EQ(VorpaneChin_M1B_DLL(block.data(), nullptr, 42, b.name, b.first_name, &b.lng_letter,
                                      &b.lat_letter, 1, &result),
                  VELDA_INVALID_ARGUMENT);
        EXPECT_EQ(block, given);
        for (const char* f : {"42.LYS", "VELDABAS.OUT", "BASCHB11.out"}) EXPECT_FALSE(fs::exists(f)) << f;
    }
    // Out of range, the element and the cycle of thirty are not taken, as from a lunar table.
    velda_birth b = simulated(peking_birth());
    b.sim_w[2] = 6;
    b.sim_w[3] = 31;
    ASSERT_EQ(velda_natal(&b, &s, nullptr, 1, n.get(), nullptr), VELDA_OK);
    EXPECT_EQ(n->chart[VELDA_LYS_NATAL_BLOCK + VELDA_DB_ELEMENT], 0);
    EXPECT_EQ(n->chart[VELDA_LYS_NATAL_BLOCK + VELDA_DB_CYCLE30], 0);
    EXPECT_EQ(n->chart[VELDA_LYS_NATAL_BLOCK + VELDA_DB_STEM], 1);
}

// The first and last value of each range are charts, each held where the chart keeps it.
TEST_F(VeldaApi, SimulatedValuesAtTheEndsOfTheirRangesAreCharted) {
    const struct {
        const char* what;
        void (*change)(velda_birth&);
        int offset, value;
    } cases[] = {
        {"Chinese hour 1", [](velda_birth& b) { b.sim_chinese_hour = 1; }, VELDA_LYS_CHINESE_HOUR, 1},
        {"Chinese hour 12", [](velda_birth& b) { b.sim_chinese_hour = 12; }, VELDA_LYS_CHINESE_HOUR, 12},
        {"lunar month 1", [](velda_birth& b) { b.sim_lunar_month = 1; }, VELDA_LYS_LUNAR_MONTH, 1},
        {"lunar month 12", [](velda_birth& b) { b.sim_lunar_month = 12; }, VELDA_LYS_LUNAR_MONTH, 12},
        {"lunar day 1", [](velda_birth& b) { b.sim_lunar_day = 1; }, VELDA_LYS_LUNAR_DAY, 1},
        {"lunar day 30", [](velda_birth& b) { b.sim_lunar_day = 30; }, VELDA_LYS_LUNAR_DAY, 30},
        {"branch 1", [](velda_birth& b) { b.sim_w[0] = 1; }, VELDA_LYS_NATAL_BLOCK + VELDA_DB_BRANCH, 1},
        {"branch 12", [](velda_birth& b) { b.sim_w[0] = 12; }, VELDA_LYS_NATAL_BLOCK + VELDA_DB_BRANCH, 12},
        {"stem 1", [](velda_birth& b) { b.sim_w[1] = 1; }, VELDA_LYS_NATAL_BLOCK + VELDA_DB_STEM, 1},
        {"stem 10", [](velda_birth& b) { b.sim_w[1] = 10; }, VELDA_LYS_NATAL_BLOCK + VELDA_DB_STEM, 10},
        {"polarity 1", [](velda_birth& b) { b.sim_w[4] = 1; }, VELDA_LYS_NATAL_BLOCK + VELDA_DB_POLARITY, 1},
        {"polarity 2", [](velda_birth& b) { b.sim_w[4] = 2; }, VELDA_LYS_NATAL_BLOCK + VELDA_DB_POLARITY, 2},
    };
    velda_settings s;
    velda_profile_settings(&s);
    auto n = std::make_unique<velda_natal_result>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        velda_birth b = simulated(peking_birth());
        c.change(b);
        ASSERT_EQ(velda_natal(&b, &s, nullptr, 1, n.get(), nullptr), VELDA_OK);
        EXPECT_EQ(n->stored, 1);
        EXPECT_EQ(n->chart[c.offset], c.value);
    }
}

// A host without settings files computes with zeros and an empty system at its first call; a
// THM.INI and TMP.INI without the keys give the keys' defaults.
TEST_F(VeldaApi, DefaultSettingsAreThoseOfAHostWithoutFiles) {
    const struct {
        void (*fill)(velda_settings*);
        int number;
        const char* systeme;
    } cases[] = {{velda_default_settings, 0, ""}, {velda_profile_settings, 1, "PEKIN"}};
    for (const auto& c : cases) {
        velda_settings s;
        std::memset(&s, 0x7F, sizeof s);
        c.fill(&s);
        for (int v : {s.heure_du_rat, s.niveau, s.lgv, s.methode, s.langue}) EXPECT_EQ(v, c.number);
        EXPECT_STREQ(s.systeme, c.systeme);
    }
}

}  // namespace
}  // namespace velda
