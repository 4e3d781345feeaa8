// The three exported functions as a host calls them: the block, the texts, the trace file, the
// result codes and what an input/output failure leaves behind.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#if !defined(_WIN32)
#include <sys/resource.h>

#include <csignal>
#endif

#include "interface/result_code.h"
#include "state/state.h"
#include "host_block.h"
#include "host_calls.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

namespace fs = std::filesystem;
using test::Block;
using test::put_word;
using test::Text;
using test::text;

// Zone code 0 is served by no rule set, and the year 1500 lies outside the accepted years, so
// the chart stops after the settings and the hours: what is stored is the caller's data.
Block birth_block() {
    return test::block_of({.day = 15, .month = 6, .year = 1500, .sex = 1, .offset_hours = -1,
                           .zone = 0, .hour = 10, .minute = 30, .lat_degrees = 48, .lat_minutes = 51,
                           .lng_degrees = 2, .lng_minutes = 21},
                          /*patterned=*/true);
}

// The host's natal call for that birth, with a table of zeros.
struct NatalCall : test::HostCall {
    test::LunarTable table{};

    NatalCall() {
        block = birth_block();
        name = text("DUPONT");
        prenom = text("JEAN");
    }
    std::int16_t run() { return natal(table); }
};

class Exports : public ::testing::Test {
protected:
    void SetUp() override { reset_process_state(); }
};

TEST_F(Exports, TraceFileHoldsExactlyOneLine) {
    struct Case {
        char lng, lat;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {'E', 'N', "DUPONT", "Longitude Est/Ouest = E Latitude Nord/Sud = N\r\n"},
        {'O', 'S', "DUPONT", "Longitude Est/Ouest = O Latitude Nord/Sud = S\r\n"},
        // The trace is the entry point's: written even when the call concerns no person.
        {'E', 'S', " DUPONT", "Longitude Est/Ouest = E Latitude Nord/Sud = S\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        test::ScratchDir dir("exports_trace");
        test::write_text("VELDABAS.OUT", std::string(500, 'x') + "\r\n");
        NatalCall call;
        call.lng = c.lng;
        call.lat = c.lat;
        call.name = text(c.name);
        EXPECT_EQ(call.run(), 0);
        EXPECT_EQ(test::read_text("VELDABAS.OUT"), c.expected);
    }
}

TEST_F(Exports, LetterIsOneCharacterWhateverFollows) {
    test::ScratchDir dir("exports_letters");
    NatalCall call;
    const char lng[] = "Ouest";
    const char lat[] = "Sud";
    EXPECT_EQ(VorpaneChin_M1B_DLL(call.block.data(), call.table.data(), 42, call.name.data(),
                                  call.prenom.data(), lng, lat, 1, &call.result),
              0);
    EXPECT_EQ(test::read_text("VELDABAS.OUT"), "Longitude Est/Ouest = O Latitude Nord/Sud = S\r\n");
    const auto chart = test::read_bytes("42.LYS");
    EXPECT_EQ(chart[4632], 'S');
    EXPECT_EQ(chart[4644], 'O');
}

TEST_F(Exports, NameBeginningWithSpaceLeavesBlockAndFilesAlone) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "chart file present" : "no chart file");
        test::ScratchDir dir("exports_no_person");
        const std::string old_chart(VELDA_CHART_RECORD_SIZE, '\x5a');
        if (existing) test::write_text("42.LYS", old_chart);
        NatalCall call;
        call.name = text(" DUPONT");
        put_word(call.block, VELDA_BLK_QUESTION, 3);
        put_word(call.block, VELDA_BLK_REPLY, 257);
        const Block before = call.block;
        EXPECT_EQ(call.run(), 0);
        EXPECT_EQ(call.result, 0);
        EXPECT_EQ(call.block, before);
        if (existing)
            EXPECT_EQ(test::read_text("42.LYS"), old_chart);
        else
            EXPECT_FALSE(test::exists("42.LYS"));
    }
}

TEST(ExportsResult, DriverCodesMapToHostCodes) {
    const std::pair<std::int16_t, std::int16_t> cases[] = {
        {0, 0},       {1, 1},       {-55, 155},   {55, 155},  {-66, 166},  {66, 166},
        {-1, 1},      {2, 2},       {-2, 2},      {-54, 54},  {56, 56},    {-155, 155},
        {32767, 32767}, {-32767, 32767},
    };
    for (const auto& [driver, host] : cases) EXPECT_EQ(map_result(driver), host) << driver;
}

TEST_F(Exports, ZeroBytesInsideATextAreCharacters) {
    test::ScratchDir dir("exports_zero_bytes");
    NatalCall call;
    call.name = text(std::string("ABCDEF\0\0\0\0\0\0\0\0\0", 15));
    call.prenom = text(std::string("J\0AN", 4));
    EXPECT_EQ(call.run(), 0);
    const auto chart = test::read_bytes("42.LYS");
    ASSERT_EQ(chart.size(), std::size_t{VELDA_CHART_RECORD_SIZE});
    const std::uint8_t nom[15] = {14, 'A', 'B', 'C', 'D', 'E', 'F', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(nom), std::end(nom), chart.begin() + 4));
    const std::uint8_t prenom[15] = {14, 'J', 0, 'A', 'N', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_TRUE(std::equal(std::begin(prenom), std::end(prenom), chart.begin() + 19));
}

TEST_F(Exports, QuestionStateComesBackThroughTheBlock) {
    struct Case {
        int question, reply;       // block words 8 and 10 as the host passes them
        int question_back, reply_back;
        std::uint8_t stored_rrr;   // chart offset 64
    };
    const Case cases[] = {
        {0, 0, 0, 0, ' '},
        {3, 1, 3, 1, 'O'},
        {6, 2, 6, 2, 'N'},
        {0, 257, 0, 0, 0},    // the whole word is compared: 257 is no reply
        {260, 0, 4, 0, ' '},  // only the low byte of the question counts
        {0, 7, 0, 0, 0},
        {0, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.question << "/" << c.reply);
        test::ScratchDir dir("exports_question");
        NatalCall call;
        put_word(call.block, VELDA_BLK_QUESTION, c.question);
        put_word(call.block, VELDA_BLK_REPLY, c.reply);
        Block expected = call.block;
        put_word(expected, VELDA_BLK_QUESTION, c.question_back);
        put_word(expected, VELDA_BLK_REPLY, c.reply_back);
        EXPECT_EQ(call.run(), 0);
        EXPECT_EQ(call.result, 0);
        // Nothing else of the block is written by a natal call.
        EXPECT_EQ(call.block, expected);
        EXPECT_EQ(test::read_bytes("42.LYS")[64], c.stored_rrr);
    }
}

// A directory standing where a file must be created makes the creation fail.
TEST_F(Exports, FileThatCannotBeCreatedGives900AndNoChange) {
    for (const char* blocker : {"42.LYS", "VELDABAS.OUT"}) {
        SCOPED_TRACE(blocker);
        test::ScratchDir dir("exports_io");
        fs::create_directory(blocker);
        NatalCall call;
        put_word(call.block, VELDA_BLK_QUESTION, 260);  // would come back as 4
        put_word(call.block, VELDA_BLK_REPLY, 257);     // would come back as 0
        const Block before = call.block;
        EXPECT_EQ(call.run(), VELDA_IO_ERROR);
        EXPECT_EQ(call.result, VELDA_IO_ERROR);
        EXPECT_EQ(call.block, before);
        EXPECT_TRUE(fs::is_directory(blocker));
        EXPECT_FALSE(fs::is_regular_file("42.LYS"));
        EXPECT_FALSE(test::exists("42.LYS.tmp"));
    }
}

#if !defined(_WIN32)
// Lowers the file-size limit so that writing a whole chart fails part way, as a full disk
// would. Applies to root as well, unlike permissions.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(Exports, FailedWriteKeepsTheOldChartFile) {
    test::ScratchDir dir("exports_partial_write");
    NatalCall first;
    ASSERT_EQ(first.run(), 0);
    const auto old_chart = test::read_bytes("42.LYS");

    NatalCall second;
    second.name = text("MARTIN");
    put_word(second.block, VELDA_BLK_YEAR, 1501);
    put_word(second.block, VELDA_BLK_REPLY, 2);
    const Block before = second.block;
    {
        FileSizeLimit limit(1000);
        EXPECT_EQ(second.run(), VELDA_IO_ERROR);
    }
    EXPECT_EQ(second.result, VELDA_IO_ERROR);
    EXPECT_EQ(second.block, before);
    EXPECT_EQ(test::read_bytes("42.LYS"), old_chart);
    EXPECT_FALSE(test::exists("42.LYS.tmp"));
}
#endif

TEST_F(Exports, ForecastWithoutChartFileGives900AndNoChange) {
    test::ScratchDir dir("exports_forecast_io");
    NatalCall call;
    put_word(call.block, VELDA_BLK_QUESTION, 260);
    const Block before = call.block;
    std::int32_t result = -1;
    EXPECT_EQ(VorpaneChin_M1BPREV_DLL(call.block.data(), call.table.data(), 42, call.name.data(),
                                      call.prenom.data(), &call.lng, &call.lat, 0, 1, &result),
              VELDA_IO_ERROR);
    EXPECT_EQ(result, VELDA_IO_ERROR);
    result = -1;
    EXPECT_EQ(VorpaneChin_M1BPREV2_DLL(call.block.data(), call.table.data(), 42, 10, 2, 2024, 12,
                                       0, call.name.data(), call.prenom.data(), &call.lng,
                                       &call.lat, 0, 1, &result),
              VELDA_IO_ERROR);
    EXPECT_EQ(result, VELDA_IO_ERROR);
    EXPECT_EQ(call.block, before);
    // No trace, no chart, no report: the folder stays empty.
    EXPECT_TRUE(fs::is_empty("."));
}

}  // namespace
}  // namespace velda
