// The POSIX private-profile layer against the case tables. (The Windows build runs the shared
// rows against the real functions in profile_windows_test.cpp.)
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "profile_cases.h"
#include "test_support.h"

namespace velda {
namespace {

using test::ProfileReadCase;
using test::ProfileWriteCase;

std::string file_path() { return platform::in_current_directory("CASE.INI"); }

// Each test has its own folder: the test runner may run tests side by side.
void run_write_case(const ProfileWriteCase& c, const std::string& folder) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir(folder);
    if (c.initial) test::write_text("CASE.INI", c.initial);
    for (std::size_t i = 0; i < c.write_count; ++i) {
        const auto& w = c.writes[i];
        EXPECT_TRUE(platform::profile_write(file_path(), w.section, w.key, w.value));
    }
    EXPECT_EQ(test::read_text("CASE.INI"), c.expected);
    // What was written last under a key reads back.
    for (std::size_t i = 0; i < c.write_count; ++i) {
        const auto& w = c.writes[i];
        std::string last = w.value;
        for (std::size_t j = i + 1; j < c.write_count; ++j)
            if (std::string(c.writes[j].section) == w.section && std::string(c.writes[j].key) == w.key)
                last = c.writes[j].value;
        EXPECT_EQ(platform::profile_read(file_path(), w.section, w.key, "<none>"), last) << w.key;
    }
}

void run_read_case(const ProfileReadCase& c, const std::string& folder) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir(folder);
    if (c.initial) test::write_text("CASE.INI", c.initial);
    EXPECT_EQ(platform::profile_read(file_path(), c.section, c.key, c.fallback, c.buffer_size),
              c.expected);
    // A read never changes the file or creates it.
    if (c.initial)
        EXPECT_EQ(test::read_text("CASE.INI"), c.initial);
    else
        EXPECT_FALSE(test::exists("CASE.INI"));
}

TEST(ProfilePosix, SharedWriteCases) {
    for (const auto& c : test::kSharedWriteCases) run_write_case(c, "profile_shared_write");
}

TEST(ProfilePosix, SharedReadCases) {
    for (const auto& c : test::kSharedReadCases) run_read_case(c, "profile_shared_read");
}

TEST(ProfilePosix, NativeWriteCases) {
    for (const auto& c : test::kNativeWriteCases) run_write_case(c, "profile_native_write");
}

TEST(ProfilePosix, NativeReadCases) {
    for (const auto& c : test::kNativeReadCases) run_read_case(c, "profile_native_read");
}

TEST(ProfilePosix, WriteThatCannotReplaceTheFileFailsAndLeavesNoTemporary) {
    test::ScratchDir dir("profile_write_fail");
    std::filesystem::create_directory("CASE.INI");
    EXPECT_FALSE(platform::profile_write(file_path(), "A", "x", "1"));
    EXPECT_TRUE(std::filesystem::is_directory("CASE.INI"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
}

// A write whose file cannot be read, or whose replacement cannot be written, closed or renamed
// into place, reports failure and leaves the old file and no temporary.
TEST(ProfilePosix, EveryFailingStepOfAWriteIsReported) {
    using platform::FileOp;
    test::ScratchDir dir("profile_write_steps");
    const std::string before = "[A]\r\nx=1\r\n";
    test::write_text("CASE.INI", before);
    const FileOp ops[] = {FileOp::open, FileOp::read, FileOp::write, FileOp::close, FileOp::rename};
    int counts[std::size(ops)];
    {
        test::FailingFileOperation none(FileOp::open, -1);
        ASSERT_TRUE(platform::profile_write(file_path(), "A", "x", "2"));
        for (std::size_t i = 0; i < std::size(ops); ++i) counts[i] = platform::file_operation_count(ops[i]);
    }
    for (std::size_t i = 0; i < std::size(ops); ++i) {
        ASSERT_GT(counts[i], 0) << i;
        for (int n = 0; n < counts[i]; ++n) {
            SCOPED_TRACE(testing::Message() << "operation " << i << " #" << n);
            test::write_text("CASE.INI", before);
            bool written;
            {
                test::FailingFileOperation fail(ops[i], n);
                written = platform::profile_write(file_path(), "A", "x", "3");
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(test::read_text("CASE.INI"), before);
            EXPECT_TRUE(test::temporary_files().empty());
        }
    }
}

TEST(ProfilePosix, FallbackIsCutToTheBufferToo) {
    test::ScratchDir dir("profile_fallback");
    EXPECT_EQ(platform::profile_read(file_path(), "A", "x", "PEKIN", 3), "PE");
}

}  // namespace
}  // namespace velda

#endif
