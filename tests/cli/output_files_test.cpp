// The files veldachart writes into the user's folders: devices and FIFOs written, never replaced;
// links followed; regular files flushed, renamed and their folder flushed, the chart before the
// report; and nothing left behind by a killed run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cli_support.h"

namespace {

namespace fs = std::filesystem;
using namespace cli_test;

const std::string kRows = "date,time,sex,offset,lon,lat,person\n1990-09-05,14:35,f,+8:00,116E23,39N54,905\n";
const std::string kNatal = "natal --date 1990-09-05 --time 14:35 --sex f --offset +8:00 --lon 116E23 --lat 39N54 --person 905 --dir w";

class Outputs : public Cli {
protected:
    // A bash script run in the test's folder, with $V the program; its exit status.
    int sh(const std::string& script) {
        const std::string cmd = "cd " + quote(root_.string()) + " || exit 99\nV=" + quote(VELDACHART) + "\n" + script;
        const int status = std::system(("bash -c " + quote(cmd)).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool is_type(const std::string& name, mode_t type) {
        struct stat st {};
        return ::lstat((root_ / name).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
    }
    // The entries of a folder whose names match `pattern`.
    std::vector<std::string> matching(const fs::path& dir, const std::string& pattern) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (std::regex_match(e.path().filename().string(), std::regex(pattern))) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Each command that writes a file named by the user, with the first bytes of what it writes.
struct Writer {
    const char* what;
    std::string command;  // the target's name is appended
    const char* begins;
};
const Writer kWriters[] = {
    {"batch --out", "$V batch in.csv --rat 0 --out ", "{\"line\":2,"},
    {"natal --svg", "$V " + kNatal + " --svg ", "<?xml"},
};

TEST_F(Outputs, AFifoIsWrittenAndStaysAFifo) {
    std::ofstream(root_ / "in.csv") << kRows;
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.what);
        fs::remove(root_ / "got");
        ASSERT_EQ(sh("mkfifo -m 600 out.fifo && { timeout 10 cat out.fifo > got & } && " + w.command + "out.fifo >/dev/null 2>err; s=$?; wait; exit $s"), 0)
            << slurp(root_ / "err");
        EXPECT_TRUE(is_type("out.fifo", S_IFIFO));
        EXPECT_EQ(slurp(root_ / "got").rfind(w.begins, 0), 0u) << slurp(root_ / "got").substr(0, 40);
        fs::remove(root_ / "out.fifo");
    }
}

TEST_F(Outputs, ACharacterDeviceIsWrittenAndStaysADevice) {
    std::ofstream(root_ / "in.csv") << kRows;
    // The null device's numbers, in the test's own folder: never a system path.
    if (sh("mknod -m 666 null c 1 3 2>/dev/null") != 0) GTEST_SKIP() << "making a device node is not permitted here";
    struct stat before {};
    ASSERT_EQ(::stat((root_ / "null").c_str(), &before), 0);
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.what);
        EXPECT_EQ(sh(w.command + "null >/dev/null 2>err"), 0) << slurp(root_ / "err");
        struct stat after {};
        ASSERT_EQ(::lstat((root_ / "null").c_str(), &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    // The device's folder need not take files.
    fs::create_directory(root_ / "ro");
    ASSERT_EQ(sh("mknod -m 666 ro/null c 1 3 && chmod 555 ro"), 0);
    EXPECT_EQ(sh("$V batch in.csv --out ro/null 2>err"), 0) << slurp(root_ / "err");
    fs::permissions(root_ / "ro", fs::perms::owner_all);
}

TEST_F(Outputs, ALinkIsFollowedAndStaysALink) {
    std::ofstream(root_ / "in.csv") << kRows;
    fs::create_directory(root_ / "elsewhere");
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.what);
        std::ofstream(root_ / "elsewhere" / "real") << "old";
        fs::remove(root_ / "out.link");
        fs::create_symlink("elsewhere/real", root_ / "out.link");
        ASSERT_EQ(sh(w.command + "out.link >/dev/null 2>err"), 0) << slurp(root_ / "err");
        EXPECT_TRUE(is_type("out.link", S_IFLNK));
        EXPECT_EQ(slurp(root_ / "elsewhere" / "real").rfind(w.begins, 0), 0u);
        // A dangling link: the file it names is made.
        fs::remove(root_ / "elsewhere" / "real");
        ASSERT_EQ(sh(w.command + "out.link >/dev/null 2>err"), 0) << slurp(root_ / "err");
        EXPECT_EQ(slurp(root_ / "elsewhere" / "real").rfind(w.begins, 0), 0u);
        EXPECT_TRUE(matching(root_ / "elsewhere", "\\..*").empty());
    }
}

// A name of one of the process's own descriptors writes that descriptor, as "-" writes the
// standard output: a file opened for appending keeps what it held, a pipe receives the output.
TEST_F(Outputs, ANameOfAnOwnDescriptorWritesTheDescriptor) {
    std::ofstream(root_ / "in.csv") << kRows;
    fs::create_symlink("/dev/stdout", root_ / "to-stdout");
    struct Name {
        const char* name;
        const char* redirection;  // of the descriptor it names
    } names[] = {{"/dev/stdout", ">>"},      {"/dev/fd/1", ">>"}, {"/proc/self/fd/1", ">>"}, {"to-stdout", ">>"},
                 {"/dev/stderr", "2>>"},     {"/dev/fd/2", "2>>"}, {"/dev/fd/7", "7>>"},     {"/proc/self/fd/7", "7>>"}};
    for (const Writer& w : kWriters) {
        for (const Name& n : names) {
            SCOPED_TRACE(std::string(w.what) + " " + n.name);
            std::ofstream(root_ / "log") << "earlier line\n";
            const bool to_err = std::string(n.redirection) == "2>>";
            ASSERT_EQ(sh(w.command + n.name + " " + n.redirection + " log" + (to_err ? "" : " 2>err")), 0) << slurp(root_ / "err");
            const std::string log = slurp(root_ / "log");
            EXPECT_EQ(log.rfind(std::string("earlier line\n") + w.begins, 0), 0u) << log.substr(0, 60);
            EXPECT_TRUE(matching(root_, "\\..*tmp").empty());
        }
        // Behind a pipe: the whole output, and on the standard output nothing else.
        ASSERT_EQ(sh("set -o pipefail; " + w.command + "/dev/stdout 2>err | cat > got"), 0) << slurp(root_ / "err");
        const std::string got = slurp(root_ / "got");
        EXPECT_EQ(got.rfind(w.begins, 0), 0u) << got.substr(0, 60);
        EXPECT_EQ(got.find("wrote "), std::string::npos);
        const std::string dash_command = "set -o pipefail; " + w.command + "- 2>err | cat > dash";
        ASSERT_EQ(sh(dash_command), 0) << slurp(root_ / "err");
        EXPECT_EQ(got, slurp(root_ / "dash"));
        // A descriptor that is not open is a failed write, and nothing is computed into the folder.
        fs::remove_all(root_ / "w");
        EXPECT_EQ(sh(w.command + "/dev/fd/8 >/dev/null 8>&- 2>err"), 6);
        EXPECT_NE(slurp(root_ / "err").find("cannot write /dev/fd/8: Bad file descriptor"), std::string::npos) << slurp(root_ / "err");
        EXPECT_FALSE(fs::exists(root_ / "w"));
    }
}

// The calls that move files into the user's folder, as strace sees them: each file flushed,
// renamed, then its folder flushed, the chart before the report.
TEST_F(Outputs, EachFileIsFlushedRenamedAndItsFolderFlushedTheChartFirst) {
    if (sh("strace -o /dev/null true 2>/dev/null") != 0) GTEST_SKIP() << "strace cannot trace here";
    std::ofstream(root_ / "in.csv") << kRows;
    ASSERT_EQ(sh("$V " + kNatal + " >/dev/null"), 0);
    struct Case {
        const char* what;
        std::string command;
        std::vector<std::string> files;  // in the folder "w", in the order they must land
    };
    const Case cases[] = {
        {"natal", "$V " + kNatal, {"905.LYS"}},
        {"forecast", "$V forecast --person 905 --dir w --date 2024-02-15 --time 09:05 --offset +8:00", {"905.LYS", "905.III"}},
        {"batch", "$V batch in.csv --out w/out.jsonl", {"out.jsonl"}},
        {"svg", "$V forecast --person 905 --dir w --date 2024-02-15 --time 09:05 --offset +8:00 --svg w/f.svg", {"905.LYS", "905.III", "f.svg"}},
    };
    const std::string folder = fs::canonical(root_ / "w").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // LeakSanitizer cannot run under ptrace: a sanitized build is traced without it.
        ASSERT_EQ(sh("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -y -qq -e trace=fsync,fdatasync,rename,renameat,renameat2 -o trace.txt " + c.command + " >/dev/null"), 0);
        // The calls on the user's folder and on the files renamed into it, in order.
        std::vector<std::string> seen;
        std::ifstream in(root_ / "trace.txt");
        for (std::string line; std::getline(in, line);) {
            const std::size_t end = line.rfind(") = 0");
            if (end == std::string::npos) continue;
            if (line.find("rename") != std::string::npos) {
                // rename("from", "to"): the target's folder and name.
                const std::size_t open = line.rfind("\"", end - 2);
                const fs::path to = line.substr(open + 1, end - 1 - (open + 1));
                if (to.parent_path() == folder) seen.push_back("rename " + to.filename().string());
            } else if (line.find("sync(") != std::string::npos) {
                // fsync(4</the/file>)
                const std::size_t open = line.find('<');
                const fs::path file = line.substr(open + 1, end - 1 - (open + 1));
                seen.push_back(file == folder ? "flush folder" : "flush " + file.filename().string());
            }
        }
        // Each landing: the file flushed under its temporary name, renamed, the folder flushed.
        std::size_t at = 0;
        for (const std::string& f : c.files) {
            bool flushed = false;
            for (; at < seen.size() && seen[at] != "rename " + f; ++at)
                if (seen[at].rfind("flush ", 0) == 0) flushed = true;
            ASSERT_LT(at, seen.size()) << f << " never renamed into the folder";
            EXPECT_TRUE(flushed) << f;
            ASSERT_LT(at + 1, seen.size());
            EXPECT_EQ(seen[at + 1], "flush folder") << f;
            at += 2;
        }
    }
}

TEST_F(Outputs, AKilledBatchLeavesATemporaryTheNextOneRemoves) {
    std::string csv = "date,time,sex,offset,lon,lat,person\n";
    for (int i = 0; i < 4000; ++i) csv += "1990-09-05,14:35,f,+8:00,116E23,39N54," + std::to_string(i) + "\n";
    std::ofstream(root_ / "big.csv") << csv;
    std::ofstream(root_ / "in.csv") << kRows;
    // Killed once its temporary holds something.
    ASSERT_EQ(sh("$V batch big.csv --out out.jsonl --jobs 1 2>/dev/null & p=$!; "
                 "for i in $(seq 200); do [ -s \"$(ls -A | grep veldachart-tmp | head -1)\" ] && break; sleep 0.05; done; "
                 "kill -9 $p; wait $p; exit 0"),
              0);
    const std::string temp = "\\.out\\.jsonl\\.[0-9a-f]{16}\\.veldachart-tmp";
    ASSERT_EQ(matching(root_, temp).size(), 1u);
    // Beside it, what the next batch must leave alone: a live writer's temporary, a FIFO and a
    // user's file under names of the same shape, another output's temporary.
    std::ofstream(root_ / ".out.jsonl.00000000000000aa.veldachart-tmp") << "live";
    std::ofstream(root_ / ".other.jsonl.00000000000000bb.veldachart-tmp") << "another output's";
    std::ofstream(root_ / ".out.jsonl.notes.veldachart-tmp") << "mine";
    ASSERT_EQ(sh("mkfifo .out.jsonl.00000000000000cc.veldachart-tmp"), 0);
    ASSERT_EQ(sh("{ flock -o .out.jsonl.00000000000000aa.veldachart-tmp sleep 5 & f=$!; } ; sleep 0.3; "
                 "$V batch in.csv --out out.jsonl 2>err; s=$?; kill $f; exit $s"),
              0)
        << slurp(root_ / "err");
    EXPECT_EQ(matching(root_, temp), (std::vector<std::string>{".out.jsonl.00000000000000aa.veldachart-tmp",
                                                               ".out.jsonl.00000000000000cc.veldachart-tmp"}))
        ;
    EXPECT_TRUE(fs::exists(root_ / ".other.jsonl.00000000000000bb.veldachart-tmp"));
    EXPECT_TRUE(fs::exists(root_ / ".out.jsonl.notes.veldachart-tmp"));
    EXPECT_EQ(slurp(root_ / "out.jsonl").rfind("{\"line\":2,", 0), 0u);
}

TEST_F(Outputs, KilledNatalCallsLeaveScratchFoldersTheNextCallRemoves) {
    // Killed at every few milliseconds of their run: some die inside their scratch folder.
    ASSERT_EQ(sh("for i in $(seq 0 40); do $V " + kNatal + " >/dev/null 2>&1 & p=$!; sleep 0.$(printf %04d $((2 * i))); "
                 "kill -9 $p 2>/dev/null; wait $p; done; exit 0"),
              0);
    fs::create_directories(root_ / "w");
    // Beside them: a live call's folder, and a folder of the same shape that holds a folder (not
    // the program's).
    fs::create_directories(root_ / "w" / ".veldachart-live00");
    fs::create_directories(root_ / "w" / ".veldachart-user00" / "photos");
    fs::create_directories(root_ / "w" / ".veldachart-dead00");
    std::ofstream(root_ / "w" / ".veldachart-dead00" / "THM.INI") << "[CHINOIS]\n";
    ASSERT_EQ(sh("{ flock -o w/.veldachart-live00 sleep 5 & f=$!; } ; sleep 0.3; $V " + kNatal + " >/dev/null 2>err; s=$?; kill $f; exit $s"), 0)
        << slurp(root_ / "err");
    EXPECT_EQ(matching(root_ / "w", "\\.veldachart-.*"), (std::vector<std::string>{".veldachart-live00", ".veldachart-user00"}));
    EXPECT_TRUE(fs::exists(root_ / "w" / ".veldachart-user00" / "photos"));
    EXPECT_EQ(fs::file_size(root_ / "w" / "905.LYS"), static_cast<std::uintmax_t>(VELDA_CHART_RECORD_SIZE));
}

}  // namespace
