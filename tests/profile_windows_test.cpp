// The shared profile cases run through the platform layer of this build. On Windows that layer
// is the real GetPrivateProfileStringA / WritePrivateProfileStringA, so the rows that our own
// POSIX reader and writer pass natively are checked here against the Windows functions.
#if defined(_WIN32)

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "profile_cases.h"
#include "test_support.h"

namespace velda::test {
namespace {

TEST(ProfileWindows, SharedWriteCasesGiveTheSameBytes) {
    ScratchDir dir("profile_windows_write");
    int n = 0;
    for (const auto& c : kSharedWriteCases) {
        const std::string file = "case" + std::to_string(n++) + ".ini";
        if (c.initial) write_text(file, c.initial);
        const std::string path = platform::in_current_directory(file);
        for (std::size_t i = 0; i < c.write_count; ++i)
            EXPECT_TRUE(platform::profile_write(path, c.writes[i].section, c.writes[i].key,
                                                c.writes[i].value))
                << c.name;
        EXPECT_EQ(read_text(file), c.expected) << c.name;
    }
}

TEST(ProfileWindows, SharedReadCasesGiveTheSameValues) {
    ScratchDir dir("profile_windows_read");
    int n = 0;
    for (const auto& c : kSharedReadCases) {
        const std::string file = "case" + std::to_string(n++) + ".ini";
        if (c.initial) write_text(file, c.initial);
        const std::string path = platform::in_current_directory(file);
        EXPECT_EQ(platform::profile_read(path, c.section, c.key, c.fallback, c.buffer_size),
                  c.expected)
            << c.name;
    }
}

}  // namespace
}  // namespace velda::test

#endif
