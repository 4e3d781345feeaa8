// What a new user met next: output names that cannot be files refused alike by every option, a
// forecast before the birth charted, offsets half written taken, CLI11's own words, and a
// read-only folder refused without saying what natal keeps there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_support.h"

namespace {

namespace fs = std::filesystem;
using namespace cli_test;

// Runs veldachart with tables of argument lists and compares its exit code, its messages and the
// files left in the test's folder. Most tests loop over a local table in which one row is one
// command line and what it must say. Rows of natal start from a shared birth and add the options
// under test. Tests of forecast first run natal into folder d, because forecast reads the chart
// file 1.LYS from there and writes back to it. The fixture adds nothing to its base.
class UserWords : public Cli {};

// Holds neither an offset nor a folder, so a row must append --offset itself and may choose --dir.
// No --person is given either, and the chart is then number 1, hence the 1.LYS in the tests below.
const std::vector<std::string> kBirth = {"natal", "--date", "1990-05-17", "--time", "14:30", "--sex", "m",
                                         "--lon", "2E20", "--lat", "48N52"};

TEST_F(UserWords, AnOutputNameThatCannotBeWrittenAsNamedIsRefusedAsAValue) {
    fs::create_directories(root_ / "a-folder");
    std::ofstream(root_ / "plain") << "x";
    // The row is a valid birth, so a refusal of batch can come only from the name given to --out.
    std::ofstream(root_ / "in.csv") << "date,time,sex,offset,lon,lat\n1990-05-17,14:30,m,+1:00,2E20,48N52\n";
    // Folder d does not exist yet: a chart written there before --svg is refused would show up as
    // a difference in the snapshot.
    const std::vector<std::string> natal = with(kBirth, {"--offset", "+1:00", "--dir", "d"});
    // Taken after the three entries above are made and before any run. One snapshot serves all
    // rows, since no refused call may change the folder.
    const auto before = snapshot(root_);
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    // The texts are fragments. Where a message goes on with a full path, the row stops before it,
    // and the new-folder/ command stands twice to check the words on both sides of that path. For
    // plain/sub/out.jsonl the message must name plain, the part of the path that exists and is no
    // folder, and not plain/sub.
    const Case cases[] = {
        {{"batch", "in.csv", "--out", "a-folder"}, "--out: cannot write a-folder (it is a folder)"},
        {{"batch", "in.csv", "--out", "a-folder/"}, "--out: cannot write a-folder/ (it is a folder)"},
        {{"batch", "in.csv", "--out", "missing/out.jsonl"}, "--out: cannot write missing/out.jsonl (its folder "},
        // A file where a folder should be is named as what it is.
        {{"batch", "in.csv", "--out", "plain/out.jsonl"}, "--out: cannot write plain/out.jsonl (" + (root_ / "plain").string() + " is not a folder)"},
        {{"batch", "in.csv", "--out", "plain/sub/out.jsonl"}, "--out: cannot write plain/sub/out.jsonl (" + (root_ / "plain").string() + " is not a folder)"},
        {with(natal, {"--svg", "plain/x.svg"}), "--svg: cannot write plain/x.svg (" + (root_ / "plain").string() + " is not a folder)"},
        {{"batch", "in.csv", "--out", "new-folder/"}, "--out: cannot write new-folder/ (a name ending in / is a folder"},
        {{"batch", "in.csv", "--out", "new-folder/"}, "/new-folder is not there)"},
        {with(natal, {"--svg", "a-folder"}), "--svg: cannot write a-folder (it is a folder)"},
        {with(natal, {"--svg", "new-folder/"}), "--svg: cannot write new-folder/ (a name ending in / is a folder"},
        {with(kBirth, {"--offset", "+1:00", "--dir", "plain"}), "--dir: plain cannot be written ("},
        {with(kBirth, {"--offset", "+1:00", "--dir", "plain/sub"}), "is not a folder)"},
        {with(kBirth, {"--offset", "+1:00", "--dir", "missing/sub"}), "--dir: cannot make missing/sub (its folder "},
        {{"forecast", "--person", "1", "--date", "2024-01-01", "--offset", "+1:00", "--dir", "plain"}, "--dir: plain cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Result r = run(c.args);
        EXPECT_EQ(r.exit, 2) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(snapshot(root_), before);
    }
}

// The birth is 14:30 on UTC+1, 13:30 universal time: a forecast is compared with it as a moment,
// whatever the clocks of the two.
TEST_F(UserWords, AForecastBeforeTheBirthsMomentIsRefusedAndTheMomentItselfTaken) {
    ASSERT_EQ(run(with(kBirth, {"--offset", "+1:00", "--dir", "d"})).exit, 0);
    // The chart's bytes before any forecast, compared again once the loop is over.
    const std::string natal = slurp(root_ / "d" / "1.LYS");
    struct Case {
        const char* date;
        const char* time;
        const char* offset;
        const char* universal;  // of a refused forecast
    };
    // With the birth at 13:30 universal, 14:29 on +1:00 is 13:29 and refused, while 14:30 is the
    // birth's own minute and taken. 14:30 on +15:00 is 23:30 of 16 May, too early; 23:00 of 16 May
    // on -15:00 is 14:00 of 17 May, half an hour after the birth. A null last field marks a row
    // that must be taken.
    const Case cases[] = {
        {"1980-01-01", "12:00", "+1:00", "1980-01-01 11:00"},
        {"1990-05-16", "23:59", "+1:00", "1990-05-16 22:59"},
        {"1990-04-30", "12:00", "+1:00", "1990-04-30 11:00"},
        {"1990-05-17", "14:29", "+1:00", "1990-05-17 13:29"},
        {"1990-05-17", "14:30", "+1:00", nullptr},
        {"1990-05-18", "12:00", "+1:00", nullptr},
        // The birth's date on a clock far east is still a day before it; the day before on a
        // clock far west is after it.
        {"1990-05-17", "14:30", "+15:00", "1990-05-16 23:30"},
        {"1990-05-16", "23:00", "-15:00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time + " " + c.offset);
        // A forecast that is taken rewrites 1.LYS, so every turn keeps a copy first and puts it
        // back at its end. Overwriting must be allowed, because the copy of the turn before is
        // still there and copy_file would otherwise fail.
        fs::copy_file(root_ / "d" / "1.LYS", root_ / "d" / "1.LYS.kept", fs::copy_options::overwrite_existing);
        const Result r = run({"forecast", "--person", "1", "--date", c.date, "--time", c.time, "--offset", c.offset, "--dir", "d", "--json"});
        EXPECT_EQ(r.exit, c.universal ? 2 : 0) << r.err;
        if (c.universal) {
            // Compares the whole of standard error, so a second line or a changed word fails as
            // well.
            EXPECT_EQ(r.err, "veldachart: --date: \"" + std::string(c.date) + " " + c.time +
                                 "\" is not accepted; expected a moment from the birth on (1990-05-17 13:30 universal time; "
                                 "this one is " + c.universal + "): a forecast before the birth has no age\n");
            // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
            EXPECT_TRUE(slurp(root_ / "d" / "1.LYS") == slurp(root_ / "d" / "1.LYS.kept"));
            // Holds only because the report of an earlier, taken row is removed at the end of its
            // turn.
            EXPECT_FALSE(fs::exists(root_ / "d" / "1.III"));
        } else {
            // The ages of a forecast from the birth on are never negative.
            const json doc = json::parse(r.out);
            EXPECT_EQ(doc["forecast"]["date"], c.date);
            // The taken rows all lie within about a day of the birth, so the age is 0.
            EXPECT_EQ(doc["forecast"]["report"]["middle"]["age"], 0);
        }
        fs::copy_file(root_ / "d" / "1.LYS.kept", root_ / "d" / "1.LYS", fs::copy_options::overwrite_existing);
        fs::remove(root_ / "d" / "1.III");
    }
    EXPECT_TRUE(slurp(root_ / "d" / "1.LYS") == natal);
    // A chart that went through a forecast keeps the birth's universal clock, not its offset.
    ASSERT_EQ(run({"forecast", "--person", "1", "--date", "2000-01-01", "--offset", "-9:00", "--dir", "d"}).exit, 0);
    // The forecast just made used -9:00. These two runs bracket the birth's minute again, 13:29
    // refused and 13:30 taken, and so show that the comparison does not need the +1:00 of the
    // natal call.
    EXPECT_EQ(run({"forecast", "--person", "1", "--date", "1990-05-17", "--time", "14:29", "--offset", "+1:00", "--dir", "d"}).exit, 2);
    EXPECT_EQ(run({"forecast", "--person", "1", "--date", "1990-05-17", "--time", "14:30", "--offset", "+1:00", "--dir", "d"}).exit, 0);
    // Today before a birth yet to come is refused under its own option.
    ASSERT_EQ(run({"natal", "--date", "2090-01-01", "--time", "12:00", "--sex", "m", "--offset", "+1:00", "--lon", "2E20",
                   "--lat", "48N52", "--dir", "d", "--person", "2"})
                  .exit,
              0);
    const Result today = run({"forecast", "--person", "2", "--today", "--dir", "d"});
    EXPECT_EQ(today.exit, 2);
    // Today's date comes from the machine's clock, so only the start of the message is fixed;
    // rfind from position 0 tests for a prefix.
    EXPECT_EQ(today.err.rfind("veldachart: --today: \"", 0), 0u) << today.err;
}

TEST_F(UserWords, AnOffsetIsTakenOnlyAsWrittenAndItsRefusalGivesTheRange) {
    // The reference output: a row with a null text must print exactly the same document.
    const Result hour = run(with(kBirth, {"--offset", "+1:00", "--json"}));
    ASSERT_EQ(hour.exit, 0) << hour.err;
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* said;  // in the refusal; nothing: the chart of +1:00
    };
    // The text has three states: null for the same output as +1:00, empty for an offset that is
    // taken but gives another chart, and otherwise a fragment of the refusal. The limits are tried
    // on both sides, -15:00 taken and -15:01 refused. The last row uses a Paris time that occurs
    // twice, when summer time ends, which is where --choose-offset applies.
    const Case cases[] = {
        {with(kBirth, {"--offset", "+1", "--json"}), 0, nullptr},
        {with(kBirth, {"--offset", "+1:5", "--json"}), 2, "--offset: \"+1:5\" is not accepted"},
        {with(kBirth, {"--offset", "+1:050", "--json"}), 2, "--offset: \"+1:050\""},
        {with(kBirth, {"--offset", "+1:", "--json"}), 2, "--offset: \"+1:\""},
        {with(kBirth, {"--offset", "+18:00", "--json"}), 2, "from -15:00 to +15:00"},
        {with(kBirth, {"--offset", "-15:01", "--json"}), 2, "from -15:00 to +15:00"},
        {with(kBirth, {"--offset", "+15:00", "--json"}), 0, ""},
        {with(kBirth, {"--offset", "-15:00", "--json"}), 0, ""},
        {with(kBirth, {"--offset", "+1:60", "--json"}), 2, "--offset: \"+1:60\""},
        {{"natal", "--date", "1990-09-30", "--time", "02:30", "--sex", "m", "--tz", "Europe/Paris", "--choose-offset", "+1:0"},
         2, "--choose-offset: \"+1:0\" is not accepted; expected +H:MM or -H:MM (or whole hours, +H), from -15:00 to +15:00"},
    };
    for (const Case& c : cases) {
        // The last argument but one is the offset in rows ending in --json, and the option's name
        // in the --choose-offset row.
        SCOPED_TRACE(c.args[c.args.size() - 2]);
        const Result r = run(c.args);
        EXPECT_EQ(r.exit, c.exit) << r.err;
        // The text is searched for only in refusals; it may be null in the other rows, and find
        // cannot take a null pointer.
        if (c.exit == 2) {
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        }
        if (!c.said) {
            EXPECT_EQ(r.out, hour.out);
        }
    }
    // A forecast's clock and a batch row read it alike.
    ASSERT_EQ(run(with(kBirth, {"--offset", "+1:00", "--dir", "d"})).exit, 0);
    const Result f = run({"forecast", "--person", "1", "--date", "2024-01-01", "--offset", "+1:5", "--dir", "d"});
    EXPECT_EQ(f.exit, 2);
    EXPECT_NE(f.err.find("from -15:00 to +15:00"), std::string::npos) << f.err;
    for (const char* edge : {"+15:00", "-15:00"}) {
        const Result e = run({"forecast", "--person", "1", "--date", "2024-01-01", "--offset", edge, "--dir", "d"});
        EXPECT_EQ(e.exit, 0) << edge << ": " << e.err;
    }
    std::ofstream(root_ / "in.csv") << "date,time,sex,offset,lon,lat\n1990-05-17,14:30,m,+1:5,2E20,48N52\n1990-05-17,14:30,m,+1,2E20,48N52\n";
    const Result b = run({"batch", "in.csv", "--out", "out.jsonl"});
    // A refused row gives batch exit code 7, not the 2 of a single refused call.
    EXPECT_EQ(b.exit, 7) << b.err;
    EXPECT_NE(b.err.find("in.csv:2: --offset: \"+1:5\""), std::string::npos) << b.err;
    EXPECT_EQ(b.err.find("in.csv:3:"), std::string::npos) << b.err;
}

TEST_F(UserWords, ParsingRefusalsAndTheHelpReadAsTheProgramsOwn) {
    struct Case {
        std::vector<std::string> args;
        std::string said;  // the whole of standard error
    };
    // This test makes neither in.csv nor 1.LYS, so the rows naming them also show that the words
    // are refused before a missing file is reported.
    const Case cases[] = {
        {{"forecast", "--person", "1", "--date", "2024-01-01", "--method", "2"},
         "veldachart: forecast has no option --method (see veldachart forecast --help)\n"},
        {{"inspect", "1.LYS", "--method", "2", "--rat=0"},
         "veldachart: inspect has no options --method, --rat (see veldachart inspect --help)\n"},
        {with(kBirth, {"--offset", "+1:00", "tomorrow"}), "veldachart: natal takes no argument \"tomorrow\" (see veldachart natal --help)\n"},
        {{"batch", "in.csv", "--out", "-", "--jobs", "0"}, "veldachart: --jobs: \"0\" is not accepted; expected 1 to 64 threads"},
        {{"batch", "in.csv", "--out", "-", "--jobs", "four"}, "veldachart: --jobs: \"four\" is not accepted; expected 1 to 64 threads"},
        {with(kBirth, {"--offset", "+1:00", "--width", "wide"}), "veldachart: --width: \"wide\" is not accepted; expected 80 to 1000 columns"},
        {{"serve", "--port", "70000"}, "veldachart: --port: \"70000\" is not accepted; expected a TCP port from 0 to 65535"},
        {{"table", "soon"}, "veldachart: YEAR: \"soon\" is not accepted; expected a year, such as 2024"},
        {with(kBirth, {"--offset", "+1:00", "--json", "--svg", "x.svg"}), "veldachart: --json, --svg: give only one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Result r = run(c.args);
        EXPECT_EQ(r.exit, 2);
        // Cuts standard error to the length of the expected text. A row ending in a newline thus
        // fixes its whole first line, the others only the beginning. Shorter output gives a
        // mismatch, not an exception.
        EXPECT_EQ(r.err.substr(0, c.said.size()), c.said);
        // Part of CLI11's own message for arguments it did not expect, in the singular and the
        // plural.
        EXPECT_EQ(r.err.find("following argument"), std::string::npos) << r.err;
    }
    for (const char* command : {"natal", "forecast", "inspect"}) {
        const Result h = run({command, "--help"});
        ASSERT_EQ(h.exit, 0);
        EXPECT_NE(h.out.find("  --json[=record]"), std::string::npos) << h.out;
        // CLI11 shows a flag's preset value in braces; the help must use the [=record] form
        // instead.
        EXPECT_EQ(h.out.find('{'), std::string::npos) << h.out;
    }
    const Result b = run({"batch", "--help"});
    EXPECT_NE(b.out.find("  --jobs N  "), std::string::npos) << b.out;
    // The wording CLI11 gives to an integer range check.
    EXPECT_EQ(b.out.find("INT in ["), std::string::npos) << b.out;
}

TEST_F(UserWords, AReadOnlyFolderIsRefusedSayingWhatNatalKeepsThere) {
    // The user namespace makes the caller root inside it, so the mount needs no real privilege,
    // and it ends with the process. A read-only mount stops root too, which permission bits would
    // not. The words after the script become $0 and $@, so exec replaces the shell with the
    // wrapped command and its exit code comes through.
    const std::string wrap = "unshare --user --map-root-user --mount sh -c 'mount --bind -o ro src ro && exec \"$0\" \"$@\"'";
    // Tries the wrapper on the command true, and also makes src and ro, which the runs below need.
    if (std::system(("cd " + quote(root_.string()) + " && mkdir -p src ro && " + wrap + " true").c_str()) != 0)
        GTEST_SKIP() << "a mount namespace is not allowed on this machine: skipped";
    Surroundings s;
    s.wrap = wrap;
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // The file named in the message follows --person: 1 when it is absent, 7 when given. Person 3
    // has no chart, yet the refusal is about the folder, so that is checked before the chart is
    // looked for.
    const Case cases[] = {
        {with(kBirth, {"--offset", "+1:00", "--dir", "ro", "--svg", "-"}),
         "--dir: ro cannot be written (read-only file system): natal keeps the chart file 1.LYS there, whatever is shown; "
         "give --dir a folder you can write"},
        {with(kBirth, {"--offset", "+1:00", "--dir", "ro", "--json", "--person", "7"}), "natal keeps the chart file 7.LYS there"},
        {{"forecast", "--person", "3", "--date", "2024-01-01", "--offset", "+1:00", "--dir", "ro", "--svg", "-"},
         "forecast keeps the chart 3.LYS and its report 3.III there, whatever is shown; give --dir a folder you can write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = run(c.args, s);
        // A folder that cannot be written gives 6, while a --dir that names a plain file gives 2.
        EXPECT_EQ(r.exit, 6) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // With --svg - the drawing goes to standard output; a refusal must leave nothing there.
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
