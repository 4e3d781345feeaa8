// The shared profile cases run through the platform layer of this build. On Windows that layer
// is the real GetPrivateProfileStringA / WritePrivateProfileStringA, so the rows that our own
// POSIX reader and writer pass natively are checked here against the Windows functions.
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host_calls.h"
#include "platform/platform.h"
#include "profile_cases.h"
#include "state/state.h"
#include "test_support.h"
#include "veldalibd_chart.h"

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

// Enters folders made one below the other until the current folder's full name has `length`
// characters (the system's functions take at most MAX_PATH - 1 with the file name); leaves
// and removes them at the end.
class FolderOfLength {
public:
    explicit FolderOfLength(std::size_t length) {
        for (std::size_t now = current().size(); now < length; now = current().size()) {
            const std::string part(std::min<std::size_t>(length - now - 1, 40), 'd');
            if (part.empty() || !CreateDirectoryA(part.c_str(), nullptr) || !SetCurrentDirectoryA(part.c_str()))
                break;
            parts_.push_back(part);
        }
    }
    ~FolderOfLength() {
        for (; !parts_.empty(); parts_.pop_back()) {
            WIN32_FIND_DATAA found;
            HANDLE find = FindFirstFileA("*", &found);
            for (bool more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileA(find, &found))
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA(found.cFileName);
            if (find != INVALID_HANDLE_VALUE) FindClose(find);
            if (!SetCurrentDirectoryA("..")) return;
            RemoveDirectoryA(parts_.back().c_str());
        }
    }
    static std::string current() {
        char buf[MAX_PATH * 2];
        const DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
        return std::string(buf, n < sizeof buf ? n : 0);
    }

private:
    std::vector<std::string> parts_;
};

// In the deepest folder where the person's report still fits the system's functions, the
// forecast writes it as anywhere else: its temporary's longer name is no limit, nor are the
// settings files' names, longer than "42.III".
TEST(ProfileWindows, AForecastWritesItsReportWhereverItsNameFits) {
    for (const std::int32_t person : {42, -2147483647}) {
        SCOPED_TRACE(person);
        ScratchDir dir("profile_windows_long_folder");
        const std::string report = std::to_string(person) + ".III";
        FolderOfLength deep(MAX_PATH - 1 - 1 - report.size());
        ASSERT_EQ(FolderOfLength::current().size() + 1 + report.size(), std::size_t{MAX_PATH - 1});
        reset_process_state();
        write_host_settings(/*methode=*/3);
        HostCall call;
        call.person = person;
        ASSERT_EQ(call.natal(), 0);
        const std::vector<std::uint8_t> chart = read_bytes(std::to_string(person) + ".LYS");
        ASSERT_EQ(chart.size(), std::size_t{VELDA_CHART_RECORD_SIZE});
        EXPECT_EQ(chart[VELDA_LYS_METHODE], 3);
        EXPECT_EQ(std::string(chart.begin() + VELDA_LYS_HOUSE(4) + 1, chart.begin() + VELDA_LYS_HOUSE(4) + 5), "CHAT");
        ASSERT_EQ(call.forecast(14, 2, 2024, 9, 5), 0);
        const std::string text = read_text(report);
        EXPECT_NE(text.find("[Bonnes]\r\nKB1="), std::string::npos) << text;
        EXPECT_NE(text.find("[Mobiles]\r\nKMob="), std::string::npos) << text;
        EXPECT_TRUE(temporary_files().empty());
        // A second forecast sets the same keys again, without a second copy of any.
        ASSERT_EQ(call.forecast(15, 2, 2024, 9, 5), 0);
        const std::string again = read_text(report);
        EXPECT_EQ(again.find("KMob="), again.rfind("KMob=")) << again;
    }
}

}  // namespace
}  // namespace velda::test

#endif
