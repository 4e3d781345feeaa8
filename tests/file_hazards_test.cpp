// A hostile or careless neighbourhood for the library's files: a second process writing the
// same person, links and FIFOs under the names the library uses, and a current folder whose
// path is longer than the system's path limit.
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host_calls.h"
#include "state/state.h"
#include "platform/platform.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

namespace fs = std::filesystem;
using test::HostCall;
using Bytes = std::vector<std::uint8_t>;

constexpr int kBirthA = 1984, kBirthB = 1990;

HostCall person_born(int year) {
    HostCall c;
    test::put_word(c.block, VELDA_BLK_YEAR, year);
    return c;
}

std::int16_t forecast_on(int day) { return person_born(kBirthA).forecast(day, 2, 2024, 9, 5); }

// Reads a file as a reader beside the library would, at any moment; empty when it is absent.
Bytes snapshot(const char* name) {
    std::error_code ec;
    if (!fs::exists(name, ec)) return {};
    try {
        return test::read_bytes(name);
    } catch (const std::exception&) {
        return {};  // renamed away between the test and the open
    }
}

// Runs `call` `rounds` times in a child process; the child's exit status says whether every
// call returned 0.
pid_t start_writer(int rounds, const std::function<std::int16_t()>& call) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int failures = 0;
        for (int i = 0; i < rounds; ++i) failures += call() != 0;
        ::_exit(failures == 0 ? 0 : 1);
    }
    return pid;
}

struct RaceResult {
    int reads = 0;
    int torn_charts = 0;
    int torn_reports = 0;
    bool writers_ok = true;
};

// Two writers at once while the parent reads the chart and the report as fast as it can.
RaceResult race(const std::function<std::int16_t()>& first, const std::function<std::int16_t()>& second,
                const std::set<Bytes>& charts, const std::set<Bytes>& reports) {
    constexpr int kRounds = 300;
    reset_process_state();
    const pid_t a = start_writer(kRounds, first);
    const pid_t b = start_writer(kRounds, second);
    RaceResult r;
    int alive = 2, status_a = 0, status_b = 0;
    while (alive > 0) {
        const Bytes chart = snapshot("42.LYS");
        const Bytes report = snapshot("42.III");
        ++r.reads;
        if (!chart.empty() && !charts.count(chart)) ++r.torn_charts;
        if (!report.empty() && !reports.count(report)) ++r.torn_reports;
        if (a > 0 && ::waitpid(a, &status_a, WNOHANG) == a) --alive;
        if (b > 0 && ::waitpid(b, &status_b, WNOHANG) == b) --alive;
    }
    r.writers_ok = WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0 && WIFEXITED(status_b) &&
                   WEXITSTATUS(status_b) == 0;
    return r;
}

TEST(FileHazards, TwoProcessesWritingOnePersonLeaveOneWholeChart) {
    // Each call's output, alone in a folder.
    test::ScratchDir alone("hazards_race_alone");
    test::write_host_settings();
    ASSERT_EQ(person_born(kBirthB).natal(), 0);
    const Bytes chart_b = test::read_bytes("42.LYS");
    ASSERT_EQ(person_born(kBirthA).natal(), 0);
    const Bytes chart_a = test::read_bytes("42.LYS");
    ASSERT_EQ(forecast_on(14), 0);
    const Bytes chart_14 = test::read_bytes("42.LYS"), report_14 = test::read_bytes("42.III");
    ASSERT_EQ(forecast_on(20), 0);
    const Bytes chart_20 = test::read_bytes("42.LYS"), report_20 = test::read_bytes("42.III");
    // A forecast leaves nothing of the one before: whatever order the two writers take, each
    // leaves its own output.
    ASSERT_EQ(forecast_on(14), 0);
    ASSERT_EQ(test::read_bytes("42.LYS"), chart_14);
    ASSERT_EQ(test::read_bytes("42.III"), report_14);
    ASSERT_NE(chart_a, chart_b);
    ASSERT_NE(report_14, report_20);

    {
        test::ScratchDir dir("hazards_race_natal");
        test::write_host_settings();
        const RaceResult r = race([] { return person_born(kBirthA).natal(); },
                                  [] { return person_born(kBirthB).natal(); },
                                  {chart_a, chart_b}, {});
        EXPECT_TRUE(r.writers_ok);
        EXPECT_GT(r.reads, 0);
        EXPECT_EQ(r.torn_charts, 0);
        const Bytes last = test::read_bytes("42.LYS");
        EXPECT_TRUE(last == chart_a || last == chart_b);
        EXPECT_TRUE(test::temporary_files().empty());
    }
    {
        test::ScratchDir dir("hazards_race_forecast");
        test::write_host_settings();
        test::write_text("42.LYS", std::string(chart_a.begin(), chart_a.end()));
        const RaceResult r = race([] { return forecast_on(14); }, [] { return forecast_on(20); },
                                  {chart_a, chart_14, chart_20}, {report_14, report_20});
        EXPECT_TRUE(r.writers_ok);
        EXPECT_GT(r.reads, 0);
        EXPECT_EQ(r.torn_charts, 0);
        EXPECT_EQ(r.torn_reports, 0);
        const Bytes chart = test::read_bytes("42.LYS"), report = test::read_bytes("42.III");
        EXPECT_TRUE((chart == chart_14 && report == report_14) ||
                    (chart == chart_20 && report == report_20) || chart == chart_14 ||
                    chart == chart_20);
        EXPECT_TRUE(report == report_14 || report == report_20);
        EXPECT_TRUE(test::temporary_files().empty());
    }
}

enum class Call { natal, forecast };

// The temporaries' names drawn from 0 on, so that a test can put something under them first.
struct FixedDraws {
    FixedDraws() { platform::fix_temporary_draws(0); }
    ~FixedDraws() { platform::fix_temporary_draws(std::nullopt); }
    FixedDraws(const FixedDraws&) = delete;
    FixedDraws& operator=(const FixedDraws&) = delete;
};

std::int16_t run(Call call) {
    reset_process_state();
    const FixedDraws draws;
    return call == Call::natal ? person_born(kBirthA).natal() : forecast_on(14);
}

// A folder holding the settings and a chart of another birth, and an outside folder beside
// it that the library must never touch.
struct Neighbourhood {
    test::ScratchDir dir;
    fs::path outside;
    Bytes chart;

    explicit Neighbourhood(const std::string& name) : dir(name) {
        outside = dir.path().parent_path() / (dir.path().filename().string() + "-outside");
        fs::remove_all(outside);
        fs::create_directories(outside);
        test::write_host_settings();
        EXPECT_EQ(person_born(kBirthB).natal(), 0);
        chart = test::read_bytes("42.LYS");
        // Written by earlier calls; each case puts its own object in place of one name.
        fs::remove("VELDABAS.OUT");
        fs::remove("BASCHB11.out");
    }
};

struct NameCase {
    std::string name;  // for a temporary, the file it stands for
    Call call;
    std::int16_t code;
    bool temporary = false;  // the name of this process's first temporary for that file
};

std::vector<NameCase> link_cases() {
    return {
        {"42.LYS.tmp", Call::natal, 0},
        {platform::temporary_name("42.LYS", 0), Call::natal, 0},
        {platform::temporary_name("42.LYS", 1), Call::forecast, 0},
        {platform::temporary_name("42.III", 0), Call::forecast, 0},
        {"VELDABAS.OUT", Call::natal, VELDA_IO_ERROR},
        {"BASCHB11.out", Call::natal, VELDA_IO_ERROR},
        {"BASCHB11.out", Call::forecast, VELDA_IO_ERROR},
        // Its content would be read through the link and a copy put in its place.
        {"42.III", Call::forecast, VELDA_IO_ERROR},
    };
}

TEST(FileHazards, LinksUnderTheLibrarysNamesAreNeverFollowed) {
    for (const NameCase& c : link_cases()) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(c.name + (c.call == Call::natal ? " natal" : " forecast") +
                         (dangling ? " dangling" : ""));
            Neighbourhood n("hazards_links");
            const fs::path target = n.outside / "target";
            if (!dangling) test::write_text(target, "precious\r\n");
            // The temporaries before this one are taken too, so that the library reaches it.
            fs::create_symlink(target, c.name);
            if (c.name == platform::temporary_name("42.LYS", 1))
                fs::create_symlink(target, platform::temporary_name("42.LYS", 0));

            EXPECT_EQ(run(c.call), c.code);
            if (dangling) {
                EXPECT_FALSE(fs::exists(target));
            } else {
                EXPECT_EQ(test::read_text(target), "precious\r\n");
            }
            EXPECT_TRUE(fs::is_symlink(c.name));
            EXPECT_EQ(std::distance(fs::directory_iterator(n.outside), fs::directory_iterator()),
                      dangling ? 0 : 1);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("42.LYS")));
            if (c.code != 0) {
                EXPECT_EQ(test::read_bytes("42.LYS"), n.chart);
            }
        }
    }
}

std::vector<NameCase> fifo_cases() {
    return {
        {"42.LYS", Call::natal, VELDA_IO_ERROR},
        {"42.LYS", Call::forecast, VELDA_IO_ERROR},
        {"42.III", Call::forecast, VELDA_IO_ERROR},
        {"VELDABAS.OUT", Call::natal, VELDA_IO_ERROR},
        {"BASCHB11.out", Call::natal, VELDA_IO_ERROR},
        {"BASCHB11.out", Call::forecast, VELDA_IO_ERROR},
        {"42.LYS.tmp", Call::natal, 0},
        {"42.LYS", Call::natal, 0, true},
        {"42.III", Call::forecast, 0, true},
        // A settings file that is no file counts as absent.
        {"THM.INI", Call::natal, 0},
        {"TMP.INI", Call::natal, 0},
    };
}

// Each call runs in a child that an alarm ends if the call blocks; the child reports the
// call's code.
TEST(FileHazards, FifosUnderTheLibrarysNamesNeverBlockACall) {
    for (const NameCase& c : fifo_cases()) {
        SCOPED_TRACE(c.name + (c.temporary ? " temporary" : "") +
                     (c.call == Call::natal ? " natal" : " forecast"));
        Neighbourhood n("hazards_fifos");
        if (!c.temporary) {
            fs::remove(c.name);
            ASSERT_EQ(::mkfifo(c.name.c_str(), 0600), 0);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(5);
            // The process number in a temporary's name is the child's own.
            platform::fix_temporary_draws(0);
            if (c.temporary && ::mkfifo(platform::temporary_name(c.name, 0).c_str(), 0600) != 0)
                ::_exit(3);
            const std::int16_t code = run(c.call);
            ::_exit(code == 0 ? 0 : code == VELDA_IO_ERROR ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "the call blocked or crashed";
        EXPECT_EQ(WEXITSTATUS(status), c.code == 0 ? 0 : 1);
        if (c.temporary) {
            EXPECT_TRUE(fs::is_regular_file(c.name));
        } else if (c.name == "42.LYS") {
            EXPECT_EQ(fs::symlink_status(c.name).type(), fs::file_type::fifo);
        } else if (c.code != 0) {
            EXPECT_EQ(test::read_bytes("42.LYS"), n.chart);
        }
    }
}

// Makes and enters a chain of folders whose path, from the root, exceeds the system's limit,
// one step at a time as only relative names can; leaves and removes it at the end.
class LongFolder {
public:
    LongFolder() {
        const std::string part(200, 'd');
        while (length_ <= 4096 + 200) {
            if (::mkdir(part.c_str(), 0700) != 0 || ::chdir(part.c_str()) != 0) break;
            ++depth_;
            length_ += part.size() + 1;
        }
    }
    ~LongFolder() {
        const std::string part(200, 'd');
        for (; depth_ > 0; --depth_) {
            for (const char* f : {"THM.INI", "TMP.INI", "42.LYS", "42.III", "VELDABAS.OUT",
                                  "BASCHB11.out"})
                ::unlink(f);
            if (::chdir("..") != 0) return;
            ::rmdir(part.c_str());
        }
    }
    std::size_t length() const { return length_; }

private:
    int depth_ = 0;
    std::size_t length_ = fs::current_path().string().size();
};

TEST(FileHazards, LongCurrentFolderKeepsTheSettingsAndTheReport) {
    test::ScratchDir dir("hazards_long_folder");
    {
        LongFolder deep;
        ASSERT_GT(deep.length(), 4096u);
        reset_process_state();
        test::write_text("THM.INI",
                         "[CHINOIS]\r\nHEURE_DU_RAT=0\r\nNIVEAU=913\r\nLGV=1\r\nMETHODE=3\r\n"
                         "SYSTEME=HANOI\r\n");
        HostCall natal = person_born(kBirthA);
        ASSERT_EQ(natal.natal(), 0);
        const Bytes chart = test::read_bytes("42.LYS");
        auto int_at = [&](std::size_t off) {
            return static_cast<std::int32_t>(chart[off] | chart[off + 1] << 8 |
                                             chart[off + 2] << 16 |
                                             static_cast<std::uint32_t>(chart[off + 3]) << 24);
        };
        EXPECT_EQ(int_at(460), 3);    // Methode
        EXPECT_EQ(int_at(464), 913);  // Niveau
        EXPECT_EQ(int_at(488), 3);    // MPek of HANOI
        ASSERT_EQ(forecast_on(14), 0);
        EXPECT_NE(test::read_text("42.III").find("[Mobiles]\r\nKMob="), std::string::npos);
    }
}

}  // namespace
}  // namespace velda

#endif
