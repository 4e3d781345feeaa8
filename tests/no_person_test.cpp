// A name beginning with a space stands for no person. The natal call looks at the name it is
// given: nothing computed, no chart, the block as it was, only the trace every natal call
// writes. A forecast continues the stored chart, which replaces everything the call was given,
// its name included: the stored name decides, through either forecast entry point.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host_calls.h"
#include "platform/platform.h"
#include "state/state.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

using test::HostCall;

enum class Export { natal, today, given_date };

std::int16_t call_export(Export e, HostCall& c) {
    switch (e) {
        case Export::natal: return c.natal();
        case Export::today: {
            const auto table = test::lunar_table_of(2024);
            return VorpaneChin_M1BPREV_DLL(c.block.data(), table.data(), c.person, c.name.data(),
                                           c.prenom.data(), &c.lng, &c.lat, 0, 1, &c.result);
        }
        case Export::given_date: return c.forecast(15, 2, 2024, 9, 5);
    }
    return -1;
}

struct Case {
    const char* what;
    Export call;
    std::optional<const char*> stored_name;  // the chart file's, when there is one
    const char* passed_name;
    std::int16_t code;
    bool writes;  // the chart, the report and the block
};

TEST(NoPerson, TheNameThatDecidesIsTheOneTheCallWorksOn) {
    const Case cases[] = {
        {"natal, blank name", Export::natal, std::nullopt, " ZHANG", 0, false},
        {"natal, blank name over a chart", Export::natal, "ZHANG", " ZHANG", 0, false},
        {"today, blank name passed, chart of a person", Export::today, "ZHANG", " ", 0, true},
        {"date, blank name passed, chart of a person", Export::given_date, "ZHANG", " ", 0, true},
        {"today, blank name passed, no chart", Export::today, std::nullopt, " ", VELDA_IO_ERROR, false},
        {"date, blank name passed, no chart", Export::given_date, std::nullopt, " ", VELDA_IO_ERROR, false},
        {"today, stored blank name", Export::today, " ZHANG", "ZHANG", 0, false},
        {"date, stored blank name", Export::given_date, " ZHANG", "ZHANG", 0, false},
    };
    platform::set_clock_for_testing(platform::LocalDateTime{2024, 2, 15, 9, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir("no_person");
        test::write_host_settings();
        reset_process_state();
        if (c.stored_name) {
            HostCall natal;
            ASSERT_EQ(natal.natal(), 0);
            auto chart = test::read_bytes("42.LYS");
            if (**c.stored_name == ' ') chart[5] = ' ';  // the first character of the stored name
            test::write_text("42.LYS", std::string(chart.begin(), chart.end()));
            std::remove("VELDABAS.OUT");
            std::remove("BASCHB11.out");
        }
        const auto chart_before = test::exists("42.LYS") ? test::read_bytes("42.LYS") : std::vector<std::uint8_t>{};
        HostCall call;
        call.name = test::text(c.passed_name);
        test::put_word(call.block, VELDA_BLK_QUESTION, 3);
        const test::Block block_before = call.block;

        EXPECT_EQ(call_export(c.call, call), c.code);
        EXPECT_EQ(call.result, c.code);
        const auto chart_after = test::exists("42.LYS") ? test::read_bytes("42.LYS") : std::vector<std::uint8_t>{};
        EXPECT_EQ(chart_after != chart_before, c.writes);
        EXPECT_EQ(call.block != block_before, c.writes);
        EXPECT_EQ(test::exists("42.III"), c.writes && c.call != Export::natal);
        // Every natal call writes its trace, a person or none.
        EXPECT_EQ(test::exists("VELDABAS.OUT"), c.call == Export::natal);
        EXPECT_EQ(test::exists("BASCHB11.out"), c.writes);
        EXPECT_TRUE(test::temporary_files().empty());
    }
    platform::set_clock_for_testing(std::nullopt);
}

}  // namespace
}  // namespace velda
