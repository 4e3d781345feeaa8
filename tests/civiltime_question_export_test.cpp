// The civil-time questions end to end through the natal entry point: the first call asks (result
// 1, the question in block word 8), the second passes the answer in word 10 and the chart file
// holds the offset of the answer's branch.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "host_block.h"
#include "state/state.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

using test::Block;
using test::put_word;
using test::text;

struct Asked {
    const char* what;
    int zone, day, month, year;
    int question;
    int yes_hours, yes_minutes;  // chart offset with the answer 1 (yes)
    int no_hours, no_minutes;    // with the answer 2 (no)
};

std::int32_t stored_i32(const std::vector<std::uint8_t>& chart, std::size_t off) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(chart[off]) | (static_cast<std::uint32_t>(chart[off + 1]) << 8) |
                                     (static_cast<std::uint32_t>(chart[off + 2]) << 16) |
                                     (static_cast<std::uint32_t>(chart[off + 3]) << 24));
}

constexpr std::size_t kChartOffsetHours = 128, kChartOffsetMinutes = 132;

std::int16_t natal(Block& blk, std::int32_t& result) {
    std::array<std::int16_t, VELDA_LUNAR_TABLE_WORDS> table{};
    const auto name = text("DUPONT"), first = text("JEAN");
    const char lng = 'E', lat = 'N';
    return VorpaneChin_M1B_DLL(blk.data(), table.data(), 42, name.data(), first.data(), &lng, &lat, 1, &result);
}

TEST(QuestionsThroughTheNatalEntryPoint, AskedThenAnsweredYesAndNo) {
    const Asked cases[] = {
        {"code 1, 1 July 1900: question 1", 1, 1, 7, 1900, 1, -1, 0, 0, -9},
        {"code 1, 1 February 1941: question 2", 1, 1, 2, 1941, 2, -2, 0, -1, 0},
        {"code 7, 1 July 1917: question 3", 7, 1, 7, 1917, 3, -2, 0, -1, 0},
        {"code 4, 1 December 1920: question 4", 4, 1, 12, 1920, 4, 0, 0, -1, 0},
        {"code 5, 1 July 1938: question 6", 5, 1, 7, 1938, 6, -2, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_process_state();
        test::ScratchDir dir("question_export");
        const test::HostBirth birth{.day = c.day, .month = c.month, .year = c.year, .offset_hours = 5,
                                    .offset_minutes = 5, .zone = c.zone, .hour = 12, .lat_degrees = 48,
                                    .lat_minutes = 51, .lng_degrees = 2, .lng_minutes = 20};
        Block first = test::block_of(birth);
        std::int32_t result = -1;
        EXPECT_EQ(natal(first, result), VELDA_QUESTION);
        EXPECT_EQ(result, VELDA_QUESTION);
        EXPECT_EQ(test::word(first, VELDA_BLK_QUESTION), c.question);
        EXPECT_EQ(test::word(first, VELDA_BLK_REPLY), 0);

        for (int reply : {1, 2}) {
            SCOPED_TRACE(reply);
            Block again = first;  // what came back, with the answer
            put_word(again, VELDA_BLK_REPLY, reply);
            const std::int16_t code = natal(again, result);
            EXPECT_NE(code, VELDA_QUESTION);
            EXPECT_EQ(code, result);
            EXPECT_EQ(test::word(again, VELDA_BLK_QUESTION), c.question);
            EXPECT_EQ(test::word(again, VELDA_BLK_REPLY), reply);
            const auto chart = test::read_bytes("42.LYS");
            ASSERT_GE(chart.size(), kChartOffsetMinutes + 4);
            EXPECT_EQ(stored_i32(chart, kChartOffsetHours), reply == 1 ? c.yes_hours : c.no_hours);
            EXPECT_EQ(stored_i32(chart, kChartOffsetMinutes), reply == 1 ? c.yes_minutes : c.no_minutes);
        }
    }
}

}  // namespace
}  // namespace velda
