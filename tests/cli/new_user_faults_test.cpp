// What a new user met on the command line: another person's chart replaced silently, answers the
// terminal takes refused as options, a column given twice, a UTF-16 input, a read-only folder, a
// zone code of no named country, a square wider than its terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "cli_support.h"
#include "veldalibd_chart.h"

namespace {

namespace fs = std::filesystem;
using namespace cli_test;

// Puts the program in situations where a silent or vague result would mislead, and requires a
// clear refusal or note instead. Most tests walk a table of cases: each case gives arguments,
// often the exit code, and a text to look for in the error output or the normal output. The class
// adds nothing to Cli except its own suite name, which goes into the name of the scratch folder.
// The cases of one test share that folder, so files left by one case are seen by the next, and
// some tables rely on their order.
class NewUserFaults : public Cli {};

std::vector<std::string> birth(const std::string& name, const std::string& first) {
    // The two births compared differ in name alone, so a refusal can only come from the name.
    // Person 5 gives the files d/5.LYS and, after a forecast, d/5.III.
    return {"natal", "--date", "1984-06-15", "--time", "10:30", "--sex", "m", "--offset", "+8:00", "--lon", "116E23",
            "--lat", "39N54", "--person", "5", "--name", name, "--first-name", first, "--dir", "d"};
}

TEST_F(NewUserFaults, AnotherPersonsChartIsReplacedOnlyWhenAsked) {
    ASSERT_EQ(run(birth("DUPONT", "MARIE")).exit, 0);
    ASSERT_EQ(run({"forecast", "--person", "5", "--dir", "d", "--date", "2024-02-15", "--offset", "+8:00"}).exit, 0);
    std::string marie = slurp(root_ / "d" / "5.LYS");
    const std::string report = slurp(root_ / "d" / "5.III");
    ASSERT_FALSE(report.empty());
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exit;
        bool replaced, report_kept;
    };
    // The order matters: the last case replaces the chart and removes the report, which the cases
    // before it still need in place.
    const Case cases[] = {
        {"the same person again, in other capitals", birth("Dupont", "Marie"), 0, false, true},
        {"another first name", birth("DUPONT", "PAUL"), 2, false, true},
        {"another name", birth("MARTIN", "MARIE"), 2, false, true},
        {"another person, asked", with(birth("MARTIN", "PAUL"), {"--replace"}), 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(c.args);
        EXPECT_EQ(r.exit, c.exit) << r.err;
        // A refusal has to name the option that would allow the replacement and the person whose
        // chart is in the way, and leave that chart byte for byte as it was.
        if (c.exit == 2) {
            EXPECT_NE(r.err.find("--replace"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("Dupont Marie"), std::string::npos) << r.err;
            EXPECT_TRUE(slurp(root_ / "d" / "5.LYS") == marie);
        }
        // Read again after every case, since an accepted run may rewrite the file. The next
        // refusal is then compared with the chart as it stands, not with the first one.
        marie = slurp(root_ / "d" / "5.LYS");
        const std::string now = slurp(root_ / "d" / "5.LYS");
        // The name field begins with a length byte, so its letters start one byte further on; 6 is
        // the length of MARTIN.
        EXPECT_EQ(now.substr(VELDA_LYS_NOM + 1, 6) == "MARTIN", c.replaced);
        EXPECT_EQ(fs::exists(root_ / "d" / "5.III"), c.report_kept);
    }
}

TEST_F(NewUserFaults, TheTerminalsAnswersAreTakenAsOptions) {
    // France before 1918 asks question 1: German time or Paris time.
    const std::vector<std::string> args = {"natal", "--date", "1900-07-01", "--time", "12:00", "--sex", "m", "--zone-code",
                                           "1", "--lon", "2E20", "--lat", "48N52", "--dir", "q"};
    std::string yes, no;
    // Both runs write q/1.LYS, so each chart is read before the next run. The character at index 2
    // of the answer, the one after "1=", decides which string receives it.
    for (const char* answer : {"1=yes", "1=no"}) {
        ASSERT_EQ(run(with(args, {"--answer", answer})).exit, 0);
        (answer[2] == 'y' ? yes : no) = slurp(root_ / "q" / "1.LYS");
    }
    // If both answers gave the same chart, the comparisons below would pass whichever way a French
    // answer was understood.
    ASSERT_NE(yes, no);
    struct Case {
        const char* answer;
        const std::string* chart;
    };
    const Case cases[] = {{"1=oui", &yes}, {"1=OUI", &yes}, {"1=o", &yes}, {"1=non", &no}, {"1=Non", &no}};
    for (const Case& c : cases) {
        const Result r = run(with(args, {"--answer", c.answer}));
        ASSERT_EQ(r.exit, 0) << c.answer << r.err;
        EXPECT_TRUE(slurp(root_ / "q" / "1.LYS") == *c.chart) << c.answer;
    }
    // "o" and "oui" are accepted but "ouais" is not, so a right first letter is not enough.
    EXPECT_EQ(run(with(args, {"--answer", "1=ouais"})).exit, 2);
}

TEST_F(NewUserFaults, ABatchHeaderThatCannotBeReadRightIsRefused) {
    struct Case {
        const char* what;
        std::string header;
        int exit;
        const char* said;
    };
    // Six fields, matching the columns from date to lat. The loop below adds what the seventh
    // column and beyond need.
    const std::string row = "1990-09-05,14:35,f,+8:00,116E23,39N54\n";
    // The UTF-16 headers hold zero bytes, so their lengths are given: 2 bytes of mark and 4
    // letters of 2 bytes make 10, or 8 without the mark. A std::string built from the bare literal
    // would stop at the first zero. The literal is split after \xFE because the "d" would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"a column twice", "date,time,sex,offset,lon,lat,offset\n", 2, "given twice"},
        {"answers may repeat", "date,time,sex,offset,lon,lat,answer,answer\n", 0, ""},
        {"UTF-16, little end first", std::string("\xFF\xFE" "d\0a\0t\0e\0", 10) + "\n", 2, "UTF-16"},
        {"UTF-16 without its mark", std::string("d\0a\0t\0e\0", 8) + "\n", 2, "UTF-16"},
        {"a name that is not UTF-8", "d\xFFte,time,sex,offset,lon,lat,offset\n", 2, "unknown column \"d\\xFFte\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool answers = c.header.find("answer") != std::string::npos;
        // With two answer columns the row ends in two empty fields. Otherwise the newline is cut
        // off and a seventh field added, so that "...,39N54" becomes "...,39N54,+8:00" and the row
        // has as many fields as a seven-column header.
        std::ofstream(root_ / "in.csv", std::ios::binary) << c.header << (answers ? "1990-09-05,14:35,f,+8:00,116E23,39N54,,\n" : row.substr(0, row.size() - 1) + ",+8:00\n");
        const Result r = run({"batch", "in.csv", "--out", "out.jsonl"});
        EXPECT_EQ(r.exit, c.exit) << r.err;
        if (c.exit == 2) {
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
            // The header is judged before the output file is made, so a refused batch leaves
            // nothing behind.
            EXPECT_FALSE(fs::exists(root_ / "out.jsonl"));
            // Nothing but text reaches the terminal.
            EXPECT_EQ(r.err.find('\xFF'), std::string::npos);
        }
        // The accepted case writes this file; left in place, it would make the next refusal look
        // as if it had produced output.
        fs::remove(root_ / "out.jsonl");
    }
}

TEST_F(NewUserFaults, AMachineZoneThatCannotBeReadIsRefusedNotReplaced) {
    ASSERT_EQ(run(birth("DUPONT", "MARIE")).exit, 0);
    // Neither --tz nor --offset is given, so the forecast's clock has to come from the machine's
    // zone, which each case sets through TZ.
    const std::vector<std::string> forecast = {"forecast", "--person", "5", "--dir", "d", "--date", "2025-03-01", "--time", "12:00"};
    struct Case {
        const char* tz;
        std::vector<std::string> more;
        int exit;
        const char* said;  // in the notes or the refusal
    };
    const Case cases[] = {
        {"Invalid/Zone", {}, 2, "TZ: \"Invalid/Zone\" is not a zone"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", {}, 2, "a POSIX rule is not read"},
        {"Europe/Paris", {}, 0, "Europe/Paris CET UTC+01:00"},
        {":Asia/Tokyo", {}, 0, "Asia/Tokyo JST UTC+09:00"},
        // An offset names the clock: the machine's zone is not asked.
        {"Invalid/Zone", {"--offset", "+8:00"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        // run() pastes the env text into the shell command as it is, so the value is quoted here.
        const Result r = run(with(forecast, with(c.more, {"--json"})), with_env("TZ=" + quote(c.tz)));
        EXPECT_EQ(r.exit, c.exit) << r.err;
        // A refusal is read from the error output, a success from the normal output. The empty
        // text of the last case is found in anything, so that case checks the exit code alone.
        EXPECT_NE((c.exit ? r.err : r.out).find(c.said), std::string::npos) << r.err << r.out.substr(0, 300);
    }
}

TEST_F(NewUserFaults, AnEmptyNameAndAnUnusedOffsetChoiceAreSaid) {
    const std::vector<std::string> paris = {"natal", "--date", "1990-06-10", "--time", "12:00", "--sex", "f", "--tz",
                                            "Europe/Paris", "--dir", "p", "--json"};
    struct Case {
        std::vector<std::string> more;
        int exit;
        const char* said;  // in the notes or the refusal
    };
    // Paris was on summer time, UTC+2, on 10 June 1990. The choice of +1:00 therefore matches
    // nothing and is reported as unused, while +2:00 agrees with the clock in force.
    const Case cases[] = {
        {{"--name", ""}, 2, "--name: a name must not be empty"},
        {{"--name", " "}, 2, "--name: a name must not be empty"},
        {{"--choose-offset", "+1:00"}, 0, "--choose-offset +01:00 was not used"},
        // The offset in force chosen: nothing to say.
        {{"--choose-offset", "+2:00"}, 0, "Europe/Paris CEST UTC+02:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.more[1]);
        const Result r = run(with(paris, c.more));
        EXPECT_EQ(r.exit, c.exit) << r.err;
        EXPECT_NE((c.exit ? r.err : r.out).find(c.said), std::string::npos) << r.err;
        // more[1] is the option's value. The offset that was in force must not also be reported as
        // unused.
        if (c.exit == 0 && c.more[1] == "+2:00") {
            EXPECT_EQ(r.out.find("was not used"), std::string::npos);
        }
    }
}

TEST_F(NewUserFaults, AReadOnlyFileSystemIsNamedAsSuch) {
    // A read-only view of a folder holding a picture, in a mount namespace of the run's own.
    const std::string wrap = "unshare --user --map-root-user --mount sh -c 'mount --bind -o ro src ro && exec \"$0\" \"$@\"'";
    // A trial with `true` in place of the program: it makes both folders and shows whether the
    // machine allows the mount at all. Without it, a machine that forbids namespaces would fail
    // every case below.
    if (std::system(("cd " + quote(root_.string()) + " && mkdir -p src ro && " + wrap + " true").c_str()) != 0)
        GTEST_SKIP() << "a mount namespace is not allowed on this machine: skipped";
    // Written through src, which stays writable outside the namespace; a run sees the same file
    // under ro. It makes ro/a.svg an existing file, while ro/b.svg is a new one.
    std::ofstream(root_ / "src" / "a.svg") << "x";
    std::ofstream(root_ / "in.csv") << "date,time,sex,offset,lon,lat\n1990-01-01,12:00,m,+0:00,0E00,51N30\n";
    const std::vector<std::string> natal = {"natal", "--date", "1990-01-01", "--time", "12:00", "--sex", "m",
                                            "--offset", "+0:00", "--lon", "0E00", "--lat", "51N30"};
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // The wording depends on the target. An existing file is itself reported as unwritable, but
    // for a file still to be made the message blames its folder.
    const Case cases[] = {
        {with(natal, {"--dir", "ro"}), "--dir: ro cannot be written (read-only file system)"},
        {with(natal, {"--dir", "ro/new"}), "--dir: ro/new cannot be written (read-only file system)"},
        {with(natal, {"--svg", "ro/a.svg"}), "--svg: cannot write ro/a.svg (read-only file system)"},
        {with(natal, {"--svg", "ro/b.svg"}), "--svg: cannot write ro/b.svg (its folder cannot be written: read-only file system)"},
        {{"batch", "in.csv", "--out", "ro/out.jsonl"}, "--out: cannot write ro/out.jsonl (its folder cannot be written: read-only file system)"},
    };
    Surroundings s;
    s.wrap = wrap;
    for (const Case& c : cases) {
        const Result r = run(c.args, s);
        EXPECT_EQ(r.exit, 6) << c.args[0] << " " << c.args.back() << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // The cause is the file system and not access rights, so a message about permission would
        // send the user the wrong way.
        EXPECT_EQ(r.err.find("permission"), std::string::npos) << r.err;
    }
    EXPECT_EQ(slurp(root_ / "src" / "a.svg"), "x");
}

TEST_F(NewUserFaults, ZoneCodesOfNoNamedCountrySayTheClockTheirRulesGive) {
    const Result z = run({"zones"});
    ASSERT_EQ(z.exit, 0);
    EXPECT_EQ(z.out.find("national rules"), std::string::npos) << z.out;
    struct Case {
        const char* code;
        // Positive to the east here, whereas the chart file stores the opposite sign.
        int standard_east;  // hours, as the line says it
        bool summer;        // in 2000
    };
    // Codes 15 and 16 have no summer change in 2000 either, but the check below expects the words
    // "without summer time" for code 25 alone.
    const Case cases[] = {{"8", 1, true},  {"11", 1, true},  {"12", 1, true},  {"15", -4, false}, {"16", -4, false},
                          {"23", 1, true}, {"24", 1, true},  {"25", 2, false}, {"26", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::istringstream in(z.out);
        std::string line;
        // The condition does the work: it reads on until a line starts with two spaces, the code
        // and a space. The last space keeps one code from matching a longer one that begins with
        // the same digits.
        while (std::getline(in, line) && line.rfind("  " + std::string(c.code) + " ", 0) != 0) {
        }
        // std::to_string writes a minus sign but no plus, so only the plus is added: 1 gives "on
        // UTC+1" and -4 gives "on UTC-4".
        const std::string utc = std::string("on UTC") + (c.standard_east > 0 ? "+" : "") + std::to_string(c.standard_east);
        EXPECT_NE(line.find(utc), std::string::npos) << line;
        EXPECT_EQ(line.find("without summer time") != std::string::npos, std::string(c.code) == "25") << line;
        // The clock the library gives a birth there in winter and in summer.
        for (const char* date : {"2000-01-15", "2000-07-15"}) {
            // Index 6 is the second digit of the month, '7' for July and '1' for January.
            const bool in_summer = date[6] == '7' && c.summer;
            const Result r = run({"natal", "--date", date, "--time", "12:00", "--sex", "m", "--zone-code", c.code, "--lon",
                                  "10E00", "--lat", "45N00", "--dir", "z"});
            ASSERT_EQ(r.exit, 0) << r.err;
            const std::string lys = slurp(root_ / "z" / "1.LYS");
            // The sign is turned to count hours east. For code 8 in July the file holds -2, which
            // becomes 2, the sum of standard_east 1 and one summer hour.
            EXPECT_EQ(-i32(lys, VELDA_LYS_OFFSET_HOURS), c.standard_east + (in_summer ? 1 : 0)) << date;
        }
    }
}

TEST_F(NewUserFaults, ASquareWiderThanItsTerminalSaysWhatHelps) {
    if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "script(1) is not installed: skipped";
    const std::string natal = quote(VELDACHART) + " natal --date 1990-01-01 --time 12:00 --sex m --offset +0:00 --lon 0E00 "
                              "--lat 51N30 --dir d";
    struct Case {
        int columns;
        const char* more;
        const char* said;  // nothing: no hint
    };
    // The limit is exact: 77 columns in a terminal of 77 give no hint, and the same holds for 117
    // in 117.
    const Case cases[] = {
        {60, "", "the square takes 77 columns, the terminal 60, so its lines wrap: widen the terminal, or give --width N"},
        {77, "", nullptr},
        {100, "--width 117", "the square takes 117 columns, the terminal 100"},
        {117, "--width 117", nullptr},
        {200, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        // The program's standard output is a terminal of that width; its standard error a file.
        const std::string inner = "stty cols " + std::to_string(c.columns) + " rows 50; " + natal + " " + c.more + " 2>err";
        // The inner command already holds quoted parts and is quoted again as one argument for
        // script. With -e, script returns the command's own exit code, which the next line checks.
        const std::string cmd = "cd " + quote(root_.string()) + " && script -qec " + quote(inner) + " square </dev/null >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const std::string err = slurp(root_ / "err");
        ASSERT_NE(slurp(root_ / "square").find("┌"), std::string::npos);  // the square reached the terminal
        // Where no hint is expected, the error output has to be completely empty.
        if (c.said) EXPECT_NE(err.find(c.said), std::string::npos) << err;
        else EXPECT_EQ(err, "");
    }
    // Not a terminal: nothing is said.
    EXPECT_EQ(run({"natal", "--date", "1990-01-01", "--time", "12:00", "--sex", "m", "--offset", "+0:00", "--lon", "0E00",
                   "--lat", "51N30", "--dir", "d"})
                  .err,
              "");
}

}  // namespace
