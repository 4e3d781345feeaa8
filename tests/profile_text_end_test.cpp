// A value with a zero byte inside (a name text may hold them) ends at that byte on both
// backends, as a C-string profile API does: the report file is the same on Linux and Windows.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace velda {
namespace {

TEST(ProfileTextEnd, ValueEndsAtItsFirstZeroByte) {
    test::ScratchDir dir("profile_text_end");
    const std::string path = platform::in_current_directory("Z.INI");
    const std::string value("ZHANG\0\0WEI", 10);
    ASSERT_TRUE(platform::profile_write(path, "Milieu", "KMil", value));
    EXPECT_EQ(test::read_text("Z.INI"), "[Milieu]\r\nKMil=ZHANG\r\n");
    EXPECT_EQ(platform::profile_read(path, "Milieu", "KMil", ""), "ZHANG");
}

}  // namespace
}  // namespace velda
