// A profile file read once, its writes gathered and committed together, holds exactly what the
// same writes made one at a time leave. The shared rows run on Windows through the system's
// own functions too, so both builds give the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "profile_cases.h"
#include "test_support.h"

namespace velda {
namespace {

using test::ProfileWriteCase;

void run_in_one_commit(const ProfileWriteCase& c) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir("profile_one_commit");
    if (c.initial) test::write_text("CASE.INI", c.initial);
    platform::Profile file("CASE.INI");
    for (std::size_t i = 0; i < c.write_count; ++i)
        file.write(c.writes[i].section, c.writes[i].key, c.writes[i].value);
    // Nothing reaches the file before the commit.
    if (c.initial) {
        EXPECT_EQ(test::read_text("CASE.INI"), c.initial);
    } else {
        EXPECT_FALSE(test::exists("CASE.INI"));
    }
    file.prepare();
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(test::read_text("CASE.INI"), c.expected);
    EXPECT_TRUE(test::temporary_files().empty());
}

TEST(ProfileOnce, SharedWriteCasesInOneCommit) {
    for (const auto& c : test::kSharedWriteCases) run_in_one_commit(c);
}

#if !defined(_WIN32)
TEST(ProfileOnce, NativeWriteCasesInOneCommit) {
    for (const auto& c : test::kNativeWriteCases) run_in_one_commit(c);
}

// The reads of one reading answer from what was read, and see the writes made since.
TEST(ProfileOnce, ReadsSeeTheGatheredWrites) {
    test::ScratchDir dir("profile_once_reads");
    test::write_text("CASE.INI", "[A]\r\nx=1\r\n");
    platform::Profile file("CASE.INI");
    test::write_text("CASE.INI", "[A]\r\nx=2\r\n");
    EXPECT_EQ(file.read("A", "x", ""), "1");
    file.write("A", "y", "3");
    EXPECT_EQ(file.read("a", "Y", ""), "3");
}
#endif

// A name held by something that is no file is not written over.
TEST(ProfileOnce, FolderUnderTheNameIsNeverReplaced) {
    test::ScratchDir dir("profile_once_folder");
    std::filesystem::create_directory("CASE.INI");
    platform::Profile file("CASE.INI");
    EXPECT_EQ(file.kind(), platform::FileKind::other);
    file.write("A", "x", "1");
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(std::filesystem::is_directory("CASE.INI"));
    EXPECT_TRUE(test::temporary_files().empty());
}

}  // namespace
}  // namespace velda
