// What a writer leaves when it is killed, and what the next one does with it; and the order in
// which a written file reaches the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#endif

#include "host_calls.h"
#include "platform/platform.h"
#include "state/state.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

namespace fs = std::filesystem;
using platform::FileOp;
using platform::FileOpRecord;
using test::HostCall;

// The index of the first record at or after `from` of that operation and name; npos if none.
std::size_t find_op(const std::vector<FileOpRecord>& ops, FileOp op, const std::string& path,
                    std::size_t from = 0) {
    for (std::size_t i = from; i < ops.size(); ++i)
        if (ops[i].op == op && ops[i].path == path) return i;
    return std::string::npos;
}

std::size_t find_last_op(const std::vector<FileOpRecord>& ops, FileOp op, const std::string& path) {
    for (std::size_t i = ops.size(); i-- > 0;)
        if (ops[i].op == op && ops[i].path == path) return i;
    return std::string::npos;
}

std::string file_name(const std::string& path) {
    return fs::path(path).filename().string();
}

class WriteOrder : public ::testing::Test {
protected:
    void SetUp() override { reset_process_state(); }
    void TearDown() override {
        platform::reset_file_operations();
        platform::fix_temporary_draws(std::nullopt);
    }
};

// The chart and the report reach the disk before they replace the old ones, and (on POSIX
// systems) their folder after; the traces are replaced whole but not flushed.
TEST_F(WriteOrder, ChartAndReportAreFlushedBeforeTheRename) {
    struct Case {
        const char* call;
        std::vector<std::string> flushed, not_flushed;
    };
    const Case cases[] = {
        {"natal", {"42.LYS"}, {"VELDABAS.OUT", "BASCHB11.out"}},
        {"forecast", {"42.LYS", "42.III"}, {"BASCHB11.out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        test::ScratchDir dir(std::string("write_order_") + c.call);
        test::write_host_settings();
        ASSERT_EQ(HostCall{}.natal(), 0);
        platform::fix_temporary_draws(7);
        platform::reset_file_operations();
        platform::record_file_operations();
        HostCall call;
        ASSERT_EQ(std::string(c.call) == "natal" ? call.natal() : call.forecast(15, 2, 2024, 9, 5), 0);
        const std::vector<FileOpRecord> ops = platform::file_operations();
        // The records name the report by the path the call gave it.
        auto target_of = [&](const std::string& name) {
            for (const FileOpRecord& r : ops)
                if (r.op == FileOp::rename && file_name(r.path) == name) return r.path;
            return std::string();
        };
        for (const std::string& name : c.flushed) {
            SCOPED_TRACE(name);
            const std::string target = target_of(name);
            ASSERT_FALSE(target.empty());
            const std::string tmp = platform::temporary_name(target, 7);
            const std::size_t last_write = find_last_op(ops, FileOp::write, tmp);
            const std::size_t flush = find_op(ops, FileOp::flush, tmp);
            const std::size_t rename = find_op(ops, FileOp::rename, target);
            ASSERT_NE(flush, std::string::npos);
            ASSERT_NE(rename, std::string::npos);
#if defined(_WIN32)
            // The system's profile functions write the report's keys, unseen here.
            if (name != "42.III") {
                ASSERT_NE(last_write, std::string::npos);
            }
            if (last_write != std::string::npos) {
                EXPECT_LT(last_write, flush);
            }
#else
            ASSERT_NE(last_write, std::string::npos);
            EXPECT_LT(last_write, flush);
#endif
            EXPECT_LT(flush, rename);
#if !defined(_WIN32)
            const std::string folder =
                target.find('/') == std::string::npos ? "." : fs::path(target).parent_path().string();
            const std::size_t folder_flush = find_op(ops, FileOp::flush_folder, folder, rename);
            EXPECT_NE(folder_flush, std::string::npos);
#endif
        }
        for (const std::string& name : c.not_flushed) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(target_of(name).empty());
            EXPECT_EQ(find_op(ops, FileOp::flush, platform::temporary_name(name, 7)), std::string::npos);
        }
    }
}

#if !defined(_WIN32)
// A folder that cannot be flushed after the rename changes nothing of the call: the new chart
// is in place.
TEST_F(WriteOrder, FailedFolderFlushLeavesTheNewChart) {
    test::ScratchDir dir("write_order_folder");
    test::write_host_settings();
    HostCall other;
    test::put_word(other.block, VELDA_BLK_YEAR, 1990);
    ASSERT_EQ(other.natal(), 0);
    const auto old_chart = test::read_bytes("42.LYS");
    HostCall call;
    {
        test::FailingFileOperation fail(FileOp::flush_folder, 0);
        EXPECT_EQ(call.natal(), 0);
    }
    EXPECT_NE(test::read_bytes("42.LYS"), old_chart);
    EXPECT_TRUE(test::temporary_files().empty());
}

// ---- leftovers ----

std::string hex16(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string leftover(const std::string& target, long process, const std::string& draw) {
    return target + "." + std::to_string(process) + "-" + draw + ".velda-tmp";
}
// As earlier versions named them.
std::string earlier_leftover(const std::string& target, long process, const std::string& draw) {
    return target + "." + std::to_string(process) + "-" + draw + ".tmp";
}

// A process number that no process has: a child's, once it has ended.
long ended_process() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// A process that holds a lock on `path`, as a live writer holds its temporary; ended by the
// destructor.
class LiveWriter {
public:
    explicit LiveWriter(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            const char c = locked ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            for (;;) ::pause();
        }
        char c = 0;
        (void)!::read(ready[0], &c, 1);
        locked_ = c == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LiveWriter() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    bool locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

void age(const std::string& name, std::chrono::seconds by) {
    const auto t = fs::last_write_time(name);
    fs::last_write_time(name, t - by);
}

// Which temporaries the next writer in the folder removes: a killed writer's, told by its age,
// its process being gone or bearing the writer's own number; never one that a live writer
// holds, nor anything that is not a writer's temporary.
TEST(Leftovers, NextWriterRemovesWhatKilledWritersLeftAndNothingElse) {
    test::ScratchDir dir("leftovers_kinds");
    test::write_host_settings();
    ASSERT_EQ(HostCall{}.natal(), 0);  // the chart an earlier writer was replacing
    const long ended = ended_process(), own = ::getpid(), live = ::getppid();
    struct Case {
        const char* what;
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"process gone", leftover("42.LYS", ended, hex16(0x1234)), true},
        {"own number", leftover("42.LYS", own, hex16(0xabcdef)), true},
        {"earlier counted naming", earlier_leftover("42.LYS", ended, "7"), true},
        {"earlier drawn naming", earlier_leftover("42.LYS", ended, hex16(0x77)), true},
        {"earlier naming, a trace's", earlier_leftover("VELDABAS.OUT", ended, hex16(0x78)), true},
        {"earlier naming, a user's file", earlier_leftover("notes", ended, hex16(0xcc)), false},
        {"counted draw, current naming", leftover("42.LYS", ended, "7"), false},
        {"live process, fresh", leftover("42.LYS", live, hex16(1)), false},
        {"live process, old", leftover("42.LYS", live, hex16(2)), true},
        {"held by a live writer", leftover("42.LYS", own, hex16(3)), false},
        {"held by a live writer, old", leftover("42.LYS", ended, hex16(4)), false},
        {"the report's", leftover("42.III", ended, hex16(5)), true},
        {"another person's", leftover("142.LYS", ended, hex16(6)), true},
        {"earlier naming, no such file", earlier_leftover("7.LYS", ended, "3"), false},
        {"earlier drawn naming, no such file", earlier_leftover("7.LYS", ended, hex16(3)), false},
        {"not a draw", leftover("42.LYS", ended, "xyz"), false},
        {"not a temporary", "42.LYS." + std::to_string(ended) + "-" + hex16(8) + ".tmp.bak", false},
    };
    for (const Case& c : cases) test::write_text(c.name, "partial");
    test::write_text("notes", "a user's own file");
    auto named = [&](std::string_view what) {
        return std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return c.what == what; })->name;
    };
    age(named("live process, old"), std::chrono::minutes(10));
    age(named("held by a live writer, old"), std::chrono::minutes(10));
    const std::string link = leftover("42.LYS", ended, hex16(9));
    fs::create_symlink("elsewhere", link);
    const std::string fifo = leftover("42.LYS", ended, hex16(10));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const LiveWriter holder(named("held by a live writer")), old_holder(named("held by a live writer, old"));
    ASSERT_TRUE(holder.locked());
    ASSERT_TRUE(old_holder.locked());

    reset_process_state();
    platform::reset_file_operations();  // the folder searched anew
    ASSERT_EQ(HostCall{}.natal(), 0);
    for (const Case& c : cases) EXPECT_EQ(!fs::exists(fs::symlink_status(c.name)), c.removed) << c.what;
    EXPECT_TRUE(fs::is_symlink(link)) << "a link is no writer's temporary";
    EXPECT_TRUE(fs::is_fifo(fifo)) << "nor is a FIFO";
}

// Runs `command` through the shell; its exit status, or -1.
int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The prefix that runs a program as process 1 of a new process-number space, or nothing
// where the system does not allow it.
std::optional<std::string> fixed_process_prefix() {
    for (const char* prefix : {"unshare --pid --fork --kill-child",
                               "unshare --user --map-root-user --pid --fork --kill-child"})
        if (shell(std::string(prefix) + " sh -c 'test $$ -eq 1' >/dev/null 2>&1") == 0)
            return std::string(prefix);
    return std::nullopt;
}

// A host in a container runs as process 1 every time: writers killed in the middle of their
// calls, again and again at that one number, neither block the next call nor stay behind it.
TEST(Leftovers, WritersKilledAtOneProcessNumberLeaveNothingBehind) {
    const std::optional<std::string> prefix = fixed_process_prefix();
    if (!prefix) GTEST_SKIP() << "unshare --pid is not allowed on this machine: skipped";
    test::ScratchDir dir("leftovers_killed");
    test::write_host_settings();
    ASSERT_EQ(HostCall{}.natal(), 0);
    const auto chart = test::read_bytes("42.LYS");
    const std::string writer = std::string(VELDA_FILE_WRITER);
    int seen = 0;
    constexpr int kRounds = 40;
    // The killed writers become this process's children, so that each is known to be gone
    // before the next starts.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    for (int round = 0; round < kRounds; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            const std::string run = "exec " + *prefix + " '" + writer + "' natal 42 1984 0 >/dev/null 2>&1";
            ::execl("/bin/sh", "sh", "-c", run.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setpgid(pid, pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + (round * 7) % 30));
        ::kill(-pid, SIGKILL);
        int status = 0;
        while (::waitpid(-pid, &status, 0) > 0) {
        }
        seen = std::max(seen, static_cast<int>(test::temporary_files().size()));
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    RecordProperty("most_leftovers_seen", seen);

    FILE* out = ::popen((*prefix + " '" + writer + "' natal 42 1984 1").c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[32] = {};
    const bool got = std::fgets(line, sizeof line, out) != nullptr;
    EXPECT_EQ(WEXITSTATUS(::pclose(out)), 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::atol(line), 1) << "the writer did not run as process 1";
    EXPECT_EQ(test::read_bytes("42.LYS"), chart);
    EXPECT_TRUE(test::temporary_files().empty());
}

// A writer that finds the disk full removes a killed writer's leftover at once, however lately
// it searched the folder, and writes in the room it held.
TEST(Leftovers, AFullDiskHasTheLeftoversRemovedAtOnce) {
    test::ScratchDir dir("leftovers_full");
    test::write_host_settings();
    reset_process_state();
    platform::reset_file_operations();
    ASSERT_EQ(HostCall{}.natal(), 0);  // the folder searched just now
    const std::string killed = leftover("42.LYS", ended_process(), hex16(0xf011));
    test::write_text(killed, std::string(4096, 'x'));
    const auto old_chart = test::read_bytes("42.LYS");
    HostCall next;
    test::put_word(next.block, VELDA_BLK_DAY, 16);
    platform::fail_file_operation(FileOp::write, platform::file_operation_count(FileOp::write), ENOSPC);
    EXPECT_EQ(next.natal(), 0);
    platform::reset_file_operations();
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_NE(test::read_bytes("42.LYS"), old_chart);
    EXPECT_TRUE(test::temporary_files().empty());
}

// What the hooks below saw of the writer's temporary.
struct Seen {
    int calls = 0;
    unsigned mode = 0;
    int other_code = -1;  // the other writer's result
    pid_t locker = -1;
    std::vector<std::string> names;
};
Seen g_seen;

// Another writer in the folder, in a process of its own, while this one holds its temporary
// locked: the temporary is made to look as old as a killed writer's.
void race_while_stale(platform::TemporaryStage stage, const std::string& tmp) {
    if (stage != platform::TemporaryStage::locked || g_seen.calls++ > 0) return;
    struct stat st {};
    if (::stat(tmp.c_str(), &st) == 0) g_seen.mode = st.st_mode & 07777;
    age(tmp, std::chrono::minutes(10));
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::on_temporary_for_testing(nullptr);
        reset_process_state();
        platform::reset_file_operations();  // its own first search of the folder
        HostCall other;
        other.person = 7;
        ::_exit(other.natal() == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    g_seen.other_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A writer's temporary, created for its owner alone, is kept by another writer that finds it
// looking stale, as long as the writer holds it: the chart is stored.
TEST(Leftovers, AWriterRacedWhileItsTemporaryLooksStaleKeepsIt) {
    test::ScratchDir dir("leftovers_race");
    test::write_host_settings();
    g_seen = Seen{};
    reset_process_state();
    platform::on_temporary_for_testing(race_while_stale);
    const std::int16_t code = HostCall{}.natal();
    platform::on_temporary_for_testing(nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g_seen.other_code, 0);
    EXPECT_EQ(g_seen.mode, 0600u);
    EXPECT_TRUE(test::exists("42.LYS"));
    EXPECT_TRUE(test::exists("7.LYS"));
    EXPECT_TRUE(test::temporary_files().empty());
}

// Another program locks the writer's new temporary before the writer does, and keeps it.
void lock_first(platform::TemporaryStage stage, const std::string& tmp) {
    if (stage != platform::TemporaryStage::created || file_name(tmp).rfind("8.LYS.", 0) != 0) return;
    g_seen.names.push_back(tmp);
    if (g_seen.calls++ > 0) return;
    int ready[2];
    if (::pipe(ready) != 0) return;
    g_seen.locker = ::fork();
    if (g_seen.locker == 0) {
        ::alarm(5);  // never longer than this, should the writer wait for it
        const int fd = ::open(tmp.c_str(), O_RDONLY);
        const char c = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        for (;;) ::pause();
    }
    char c = 0;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::close(ready[1]);
}

// The writer does not wait for that program: it takes another name at once, and the first
// temporary is gone.
TEST(Leftovers, ALockOnANewTemporaryMakesTheWriterTakeAnotherName) {
    test::ScratchDir dir("leftovers_locked");
    test::write_host_settings();
    ASSERT_EQ(HostCall{}.natal(), 0);
    g_seen = Seen{};
    reset_process_state();
    platform::on_temporary_for_testing(lock_first);
    HostCall h;
    h.person = 8;
    const std::int16_t code = h.natal();
    platform::on_temporary_for_testing(nullptr);
    bool locker_alive = false;
    if (g_seen.locker > 0) {
        locker_alive = ::kill(g_seen.locker, 0) == 0;
        ::kill(g_seen.locker, SIGKILL);
        ::waitpid(g_seen.locker, nullptr, 0);
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(locker_alive) << "the writer waited for the other program";
    ASSERT_GE(g_seen.names.size(), 2u);
    EXPECT_NE(g_seen.names[0], g_seen.names[1]);
    EXPECT_FALSE(fs::exists(g_seen.names[0]));
    EXPECT_TRUE(test::exists("8.LYS"));
    EXPECT_TRUE(test::temporary_files().empty());
}
#endif

}  // namespace
}  // namespace velda
