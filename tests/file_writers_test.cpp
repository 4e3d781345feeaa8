// Two programs writing in one folder at once, as two hosts (or a host and veldachart) may: on
// different persons every call succeeds; on the same person the files hold one of the two
// outputs, whole. Under Wine this is the Windows library's own behaviour.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "host_calls.h"
#include "state/state.h"
#include "test_support.h"

namespace velda {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// One run of the writer program in the current folder.
class Writer {
public:
    Writer(const char* call, int person, int year, int rounds) {
        const std::string args = std::string(call) + " " + std::to_string(person) + " " +
                                 std::to_string(year) + " " + std::to_string(rounds);
#if defined(_WIN32)
        // The build names the program by its Unix path; Wine's drive Z: is the root.
        std::string exe = VELDA_FILE_WRITER;
        if (!exe.empty() && exe[0] == '/') exe = "Z:" + exe;
        for (char& c : exe)
            if (c == '/') c = '\\';
        std::string line = "\"" + exe + "\" " + args;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &si, &pi)) {
            process_ = pi.hProcess;
            id_ = pi.dwProcessId;
            CloseHandle(pi.hThread);
        }
#else
        const std::string exe = VELDA_FILE_WRITER;
        std::vector<std::string> parts = {exe, call, std::to_string(person), std::to_string(year),
                                          std::to_string(rounds)};
        std::vector<char*> argv;
        for (std::string& p : parts) argv.push_back(p.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        if (::posix_spawn(&pid_, exe.c_str(), &quiet, nullptr, argv.data(), environ) != 0) pid_ = -1;
        id_ = static_cast<unsigned long>(pid_);
        posix_spawn_file_actions_destroy(&quiet);
#endif
    }
    bool started() const {
#if defined(_WIN32)
        return process_ != nullptr;
#else
        return pid_ > 0;
#endif
    }
    // True once it has ended; `failures` is then the count of calls that did not return 0.
    bool ended(int& failures) {
#if defined(_WIN32)
        if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) return false;
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        failures = static_cast<int>(code);
        CloseHandle(process_);
        process_ = nullptr;
        return true;
#else
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        failures = WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
        pid_ = -1;
        return true;
#endif
    }

    unsigned long id() const { return id_; }

private:
    unsigned long id_ = 0;
#if defined(_WIN32)
    HANDLE process_ = nullptr;
#else
    pid_t pid_ = -1;
#endif
};

Bytes snapshot(const std::string& name) {
    std::error_code ec;
    if (!fs::exists(name, ec)) return {};
    try {
        return test::read_bytes(name);
    } catch (const std::exception&) {
        return {};  // replaced between the look and the read
    }
}

struct Outputs {
    std::set<Bytes> charts, reports;
};

// What one writer leaves alone in a folder: for a natal call its chart; for forecasts of a
// stored chart, the chart and report of each of the two dates the writer alternates.
Outputs alone(const char* call, int person, int year) {
    Outputs o;
    test::ScratchDir dir(std::string("writers_alone_") + call);
    test::write_host_settings();
    test::HostCall c;
    c.person = person;
    test::put_word(c.block, VELDA_BLK_YEAR, year);
    reset_process_state();
    EXPECT_EQ(c.natal(), 0);
    const std::string chart = std::to_string(person) + ".LYS", report = std::to_string(person) + ".III";
    if (std::string(call) == "natal") {
        o.charts.insert(test::read_bytes(chart));
        return o;
    }
    for (const int day : {14, 20, 14}) {
        test::HostCall f = c;
        EXPECT_EQ(f.forecast(day, 2, 2024, 9, 5), 0);
        o.charts.insert(test::read_bytes(chart));
        o.reports.insert(test::read_bytes(report));
    }
    return o;
}

struct Side {
    const char* call;
    int person, year;
};

struct RaceCase {
    const char* what;
    Side a, b;
};

TEST(TwoWriters, SideBySideInOneFolderEveryCallSucceedsAndEveryFileIsWhole) {
#if defined(_WIN32)
    constexpr int kRounds = 40;  // each call starts little under Wine, the processes much
#else
    constexpr int kRounds = 150;
#endif
    const RaceCase cases[] = {
        {"natal, two persons", {"natal", 42, 1984}, {"natal", 43, 1990}},
        {"natal, one person", {"natal", 42, 1984}, {"natal", 42, 1990}},
        {"forecast, two persons", {"forecast", 42, 1984}, {"forecast", 43, 1990}},
        {"forecast, one person", {"forecast", 42, 1984}, {"forecast", 42, 1984}},
    };
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outputs out_a = alone(c.a.call, c.a.person, c.a.year);
        const Outputs out_b = alone(c.b.call, c.b.person, c.b.year);
        std::set<Bytes> charts_a = out_a.charts, charts_b = out_b.charts, reports = out_a.reports;
        if (c.a.person == c.b.person) {
            charts_a.insert(out_b.charts.begin(), out_b.charts.end());
            charts_b = charts_a;
        }
        reports.insert(out_b.reports.begin(), out_b.reports.end());

        test::ScratchDir dir("writers_race");
        test::write_host_settings();
        for (const Side& s : {c.a, c.b}) {
            test::HostCall n;
            n.person = s.person;
            test::put_word(n.block, VELDA_BLK_YEAR, s.year);
            reset_process_state();
            ASSERT_EQ(n.natal(), 0);
        }
        const std::string chart_a = std::to_string(c.a.person) + ".LYS",
                          chart_b = std::to_string(c.b.person) + ".LYS",
                          report_a = std::to_string(c.a.person) + ".III";
        if (std::string(c.a.call) == "forecast") {
            charts_a.insert(test::read_bytes(chart_a));
            charts_b.insert(test::read_bytes(chart_b));
        }
        Writer wa(c.a.call, c.a.person, c.a.year, kRounds), wb(c.b.call, c.b.person, c.b.year, kRounds);
        ASSERT_TRUE(wa.started());
        ASSERT_TRUE(wb.started());
        int failures_a = -1, failures_b = -1, reads = 0, torn = 0;
        bool done_a = false, done_b = false;
        while (!(done_a && done_b)) {
            for (const auto& [name, good] : {std::pair{chart_a, &charts_a}, std::pair{chart_b, &charts_b}}) {
                const Bytes now = snapshot(name);
                if (!now.empty() && !good->count(now)) ++torn;
            }
            if (!reports.empty()) {
                const Bytes now = snapshot(report_a);
                if (!now.empty() && !reports.count(now)) ++torn;
            }
            ++reads;
            done_a = done_a || wa.ended(failures_a);
            done_b = done_b || wb.ended(failures_b);
        }
        EXPECT_EQ(failures_a, 0);
        EXPECT_EQ(failures_b, 0);
        EXPECT_GT(reads, 0);
        EXPECT_EQ(torn, 0);
        EXPECT_TRUE(charts_a.count(test::read_bytes(chart_a)));
        EXPECT_TRUE(charts_b.count(test::read_bytes(chart_b)));
        EXPECT_TRUE(test::temporary_files().empty());
    }
}

// The temporaries a writer that ended left are removed by the next writer of the same file;
// one that a live writer holds open stays.
TEST(TwoWriters, LeftoversOfAnEndedWriterGoAndALiveWritersStay) {
    test::ScratchDir dir("writers_leftovers");
    test::write_host_settings();
    Writer ended("natal", 99, 1984, 1);
    ASSERT_TRUE(ended.started());
    int failures = -1;
    while (!ended.ended(failures)) {
    }
    ASSERT_EQ(failures, 0);
    const std::string gone = "42.LYS." + std::to_string(ended.id()) + "-00000000000000a1.velda-tmp";
    test::write_text(gone, "partial");
    const std::string held = "42.LYS." + std::to_string(ended.id()) + "-00000000000000b2.velda-tmp";
    test::write_text(held, "partial");
    // Named as earlier versions named them: the chart's goes, a user's own file of that shape
    // stays.
    const std::string earlier = "99.LYS." + std::to_string(ended.id()) + "-00000000000000c3.tmp";
    test::write_text(earlier, "partial");
    const std::string users = "notes." + std::to_string(ended.id()) + "-00000000000000cc.tmp";
    test::write_text(users, "a user's own");
    test::write_text("notes", "a user's own");
    // Held open as a writer holds its own, without sharing it.
#if defined(_WIN32)
    const HANDLE h = CreateFileA(held.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
#else
    const int fd = ::open(held.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
#endif
    // A child holds no lock of its parent's: the natal call runs in a process of its own.
    Writer next("natal", 42, 1984, 1);
    ASSERT_TRUE(next.started());
    while (!next.ended(failures)) {
    }
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(test::exists(gone));
    EXPECT_TRUE(test::exists(held));
    EXPECT_FALSE(test::exists(earlier));
    EXPECT_TRUE(test::exists(users));
#if defined(_WIN32)
    CloseHandle(h);
#else
    ::close(fd);
#endif
}

}  // namespace
}  // namespace velda
