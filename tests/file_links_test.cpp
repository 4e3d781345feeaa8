// A second name (a hard link) of a file elsewhere, under each name the library writes: a file
// it replaces leaves the other name's file as it was; the report, which it would read through
// the link, is refused with nothing written. On Windows as on Linux.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host_calls.h"
#include "state/state.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

namespace fs = std::filesystem;
using test::HostCall;

TEST(HardLinks, UnderTheLibrarysNamesTheLinkedFileIsLeftAlone) {
    struct Case {
        const char* name;
        bool natal;
        std::int16_t code;
    };
    const Case cases[] = {
        {"VELDABAS.OUT", true, 0},  {"BASCHB11.out", true, 0},  {"BASCHB11.out", false, 0},
        {"42.LYS", true, 0},        {"42.LYS", false, 0},       {"42.III", false, VELDA_IO_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.natal ? " natal" : " forecast"));
        test::ScratchDir dir("hard_links");
        const fs::path outside = dir.path().parent_path() / "hard_links-outside";
        fs::remove_all(outside);
        fs::create_directories(outside);
        test::write_host_settings();
        reset_process_state();
        HostCall other;  // another birth, so that a new chart shows
        test::put_word(other.block, VELDA_BLK_YEAR, 1990);
        ASSERT_EQ(other.natal(), 0);
        const auto chart = test::read_bytes("42.LYS");
        const fs::path target = outside / "target";
        const std::string precious =
            std::string(c.name) == "42.LYS" ? std::string(chart.begin(), chart.end()) : "precious\r\n";
        test::write_text(target, precious);
        fs::remove(c.name);
        fs::create_hard_link(target, c.name);

        reset_process_state();
        HostCall call;
        EXPECT_EQ(c.natal ? call.natal() : call.forecast(14, 2, 2024, 9, 5), c.code);
        EXPECT_EQ(test::read_text(target), precious);
        // Replaced, the name holds the new content while the other keeps the old; refused,
        // the name is still the other's file.
        if (c.code == 0) {
            EXPECT_NE(test::read_text(c.name), precious);
        } else {
            EXPECT_EQ(test::read_text(c.name), precious);
            EXPECT_EQ(test::read_bytes("42.LYS"), chart);
        }
        EXPECT_TRUE(test::temporary_files().empty());
        fs::remove(c.name);
        fs::remove_all(outside);
    }
}

}  // namespace
}  // namespace velda
