// veldachart as a new user tries it: settings that hold for one call only, the default Chinese
// hour, "-" for the standard streams, failed writes, interruptions, the refusals of doubtful
// values, and the zone codes.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "cli_support.h"

namespace {

using namespace cli_test;

// Tries the program as someone new to it would, from one-off settings and mistyped commands to
// full disks and an interrupted question. Most tests run a command and then look at three things:
// the exit code, what the message says, and what is left in the folder. Chart files are read as
// raw bytes at the VELDA_LYS offsets, and folders are compared as snapshots taken before and after
// a call. Cases that share a folder often clear it between runs, so that a file found there is
// known to come from the run being checked. The last test needs a terminal it can write to and
// signal, so it starts the program itself with fork instead of through run().
std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += a + " ";
    return s;
}

// A birth on the Greenwich meridian at offset 0: the solar time is the clock time.
std::vector<std::string> greenwich(const char* date, const char* time) {
    // Without --person and --dir the chart becomes 1.LYS in the test's own folder. Callers append
    // options to change that.
    return {"natal", "--date", date, "--time", time, "--sex", "m", "--offset", "+0:00", "--lon", "0E00", "--lat", "51N28"};
}

TEST_F(Cli, SettingsOfOneCallDoNotChangeTheNext) {
    const Result fresh = run(with(kWang, {"--json"}));
    ASSERT_EQ(fresh.exit, 0) << fresh.err;
    // Kept in memory because the next two runs write the same file.
    const std::string default_chart = slurp(root_ / "wang" / "905.LYS");
    // One call with other settings, then the default command again in the same folder.
    ASSERT_EQ(run(with(kWang, {"--rat", "0", "--longevity", "2", "--method", "3", "--system", "HANOI"})).exit, 0);
    // Shows that the other settings really reached the chart; otherwise the equal files at the end
    // would prove nothing.
    EXPECT_EQ(i32(slurp(root_ / "wang" / "905.LYS"), VELDA_LYS_METHODE), 3);
    const Result again = run(with(kWang, {"--json"}));
    ASSERT_EQ(again.exit, 0) << again.err;
    // Both the stored chart and the printed document have to match the first call byte for byte,
    // so a setting remembered anywhere would show up.
    EXPECT_EQ(slurp(root_ / "wang" / "905.LYS"), default_chart);
    EXPECT_EQ(again.out, fresh.out);
}

TEST_F(Cli, FolderSettingsAreUsedAsTheyStandOnlyWhenAsked) {
    fs::create_directories(root_ / "wang");
    // Method 3 and HEURE_DU_RAT=1 differ from the defaults checked further down, which are 1 and
    // 0, so the record shows whether this file was read.
    const std::string thm = "[CHINOIS]\r\nHEURE_DU_RAT=1\r\nNIVEAU=1\r\nLGV=2\r\nMETHODE=3\r\nSYSTEME=HANOI\r\n";
    std::ofstream(root_ / "wang" / "THM.INI", std::ios::binary) << thm;
    std::ofstream(root_ / "wang" / "TMP.INI", std::ios::binary) << "[ANALYSES]\r\nLangue=33\r\n";
    const Result own = run(with(kWang, {"--folder-settings", "--json=record"}));
    ASSERT_EQ(own.exit, 0) << own.err;
    const json j = json::parse(own.out);
    EXPECT_EQ(j["record"]["Methode"], 3);
    EXPECT_EQ(j["record"]["Option_Longevite"], 2);
    EXPECT_EQ(j["record"]["HeureduRat"], 1);
    EXPECT_EQ(j["record"]["HSyst"]["text"], "HANOI");
    EXPECT_EQ(j["names"]["houses"][3]["animal"], "CHAT");
    // The settings are read and not written back: the file keeps its exact bytes.
    EXPECT_EQ(slurp(root_ / "wang" / "THM.INI"), thm);
    // A forecast keeps the chart's own settings, or takes the folder's when asked.
    const std::vector<std::string> forecast = {"forecast", "--person", "905", "--date", "2024-02-15", "--offset", "+8:00",
                                               "--dir", "wang", "--json=record"};
    const Result kept = run(forecast);
    ASSERT_EQ(kept.exit, 0) << kept.err;
    EXPECT_EQ(json::parse(kept.out)["record"]["Methode"], 3);
    // Without the option the folder's files are not read.
    const Result plain = run(with(kWang, {"--json=record"}));
    ASSERT_EQ(plain.exit, 0) << plain.err;
    EXPECT_EQ(json::parse(plain.out)["record"]["Methode"], 1);
    EXPECT_EQ(json::parse(plain.out)["record"]["HeureduRat"], 0);
    // Refused: setting options beside it, or a folder without THM.INI.
    const auto before = snapshot(root_);
    const Result both = run(with(kWang, {"--folder-settings", "--rat", "0"}));
    EXPECT_EQ(both.exit, 2);
    EXPECT_NE(both.err.find("--folder-settings"), std::string::npos) << both.err;
    fs::create_directories(root_ / "empty");
    // The last element of kWang is the value of --dir, so changing it sends the same birth to
    // another folder.
    std::vector<std::string> elsewhere = kWang;
    elsewhere.back() = "empty";
    const Result none = run(with(elsewhere, {"--folder-settings"}));
    EXPECT_EQ(none.exit, 2);
    EXPECT_NE(none.err.find("THM.INI"), std::string::npos) << none.err;
    // fs::remove throws on a folder that still holds something, so this line also fails the test
    // if the refused call left a file there.
    fs::remove(root_ / "empty");
    EXPECT_EQ(snapshot(root_), before);
}

TEST_F(Cli, TheHourOfTheRatBeginsAt23ByDefault) {
    struct Case {
        const char *date, *time;
        std::vector<std::string> options;
        int chinese_hour, day;
        const char* rule;
    };
    // Solar time = clock time. The usual double hours: the Rat 23:00-1:00, the Horse 11:00-13:00.
    const Case cases[] = {
        {"1990-06-10", "11:40", {}, 7, 10, "from 23:00"},
        {"1990-06-10", "10:59", {}, 6, 10, "from 23:00"},
        {"1990-06-10", "00:30", {}, 1, 10, "from 23:00"},
        {"1990-06-10", "22:59", {}, 12, 10, "from 23:00"},
        {"1990-06-10", "23:30", {}, 1, 10, "from 23:00"},
        // The other rule on request: the Rat from 0:00 to 2:00.
        {"1990-06-10", "11:40", {"--rat", "0"}, 6, 10, "from 0:00"},
        {"1990-06-10", "23:30", {"--rat", "0"}, 12, 10, "from 0:00"},
        {"1990-06-10", "00:30", {"--rat", "0"}, 1, 10, "from 0:00"},
    };
    for (const Case& c : cases) {
        const auto args = with(with(greenwich(c.date, c.time), c.options), {"--json"});
        // Each run writes the same 1.LYS, so the file is read straight after this run, before the
        // square is asked for.
        const Result r = run(args);
        ASSERT_EQ(r.exit, 0) << joined(args) << r.err;
        const std::string lys = slurp(root_ / "1.LYS");
        // The double hours count from 1, the Rat. At 11:40 the default rule gives 7, since the
        // seventh runs from 11:00 to 13:00. With --rat 0 every limit moves one hour later, so
        // 11:40 still lies in the sixth, from 10:00 to 12:00.
        EXPECT_EQ(static_cast<unsigned char>(lys[VELDA_LYS_CHINESE_HOUR]), c.chinese_hour) << joined(args);
        // The day remains 10 even at 23:30, where the default rule has already begun a new Rat
        // hour: the stored date does not move to the next day.
        EXPECT_EQ(i32(lys, VELDA_LYS_JOUR), c.day) << joined(args);
        // Every output names the rule it used.
        EXPECT_NE(r.out.find(std::string("the hour of the Rat ") + c.rule), std::string::npos) << joined(args);
        // Run again without --json, because the square words the rule differently and is checked
        // by the shorter "Rat from ...".
        const Result square = run(with(greenwich(c.date, c.time), c.options));
        EXPECT_NE(square.out.find(std::string("Rat ") + c.rule), std::string::npos) << joined(args);
    }
}

// The tz database's version, from its own zone files, named by --version and by the note of a
// chart computed through --tz (the square's notes, the document's and the page's); a database
// whose files name none is named without one.
TEST_F(Cli, OutputsNameTheTzDatabaseVersion) {
    // A database of the test's own with a single zone, so the version file can be changed without
    // touching the machine's. The zone itself is copied from the system, and copy_file throws if
    // it is not there.
    const fs::path tz = root_ / "zoneinfo";
    fs::create_directories(tz / "America");
    fs::copy_file("/usr/share/zoneinfo/America/Vancouver", tz / "America" / "Vancouver");
    const std::vector<std::string> natal = {"natal", "--date", "2026-12-15", "--time", "12:00", "--sex", "f",
                                            "--tz", "America/Vancouver", "--lon", "123W07", "--lat", "49N15", "--json"};
    struct Case {
        const char* first_line;  // of tzdata.zi; nullptr: no such file
        const char* named;
    };
    const Case cases[] = {{"# version 2099z", "tz database 2099z"}, {nullptr, "tz database)"}, {"# nothing", "tz database)"}};
    for (const Case& c : cases) {
        // Clears the file left by the case before, or the case without a version file would still
        // find one. Removing a file that does not exist is no error, so the first turn passes too.
        fs::remove(tz / "tzdata.zi");
        if (c.first_line) std::ofstream(tz / "tzdata.zi") << c.first_line << "\n# the rules\n";
        const Surroundings env = with_env("TZDIR=" + quote(tz.string()));
        const Result v = run({"--version"}, env);
        EXPECT_EQ(v.exit, 0);
        const Result r = run(natal, env);
        ASSERT_EQ(r.exit, 0) << r.err;
        const auto doc = nlohmann::json::parse(r.out);
        // December 2026: seven hours behind all year since 1 November.
        EXPECT_EQ(doc["birth"]["utc_offset_minutes"], -420);
        // The parenthesis right after "tz database" in the two unnamed cases proves that no
        // version, not even an empty one with a space, was put in.
        EXPECT_NE(doc["notes"][0].get<std::string>().find(std::string("(") + c.named), std::string::npos) << doc["notes"];
        const bool versioned = std::string(c.named) == "tz database 2099z";
        // In the --version text an opening parenthesis follows directly when no version is known,
        // so the two forms cannot be confused.
        EXPECT_NE(v.out.find(versioned ? "tz database 2099z" : "tz database ("), std::string::npos) << v.out;
    }
}

TEST_F(Cli, VersionAndMistypedSubcommands) {
    const Result v = run({"--version"});
    EXPECT_EQ(v.exit, 0);
    // rfind with position 0 looks at the start of the text only, so this tests for a prefix.
    EXPECT_EQ(v.out.rfind("veldachart ", 0), 0u) << v.out;
    struct Case {
        const char *typed, *nearest;
    };
    const Case cases[] = {{"natl", "natal"}, {"forcast", "forecast"}, {"zone", "zones"}, {"inspet", "inspect"}, {"bach", "batch"}};
    for (const Case& c : cases) {
        // The option after the mistyped word must not draw the complaint to itself: the message
        // has to quote the word and offer the nearest subcommand.
        const Result r = run({c.typed, "--date", "1990-01-01"});
        EXPECT_EQ(r.exit, 2) << c.typed;
        EXPECT_NE(r.err.find(std::string("\"") + c.typed + "\""), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(std::string("did you mean \"") + c.nearest + "\""), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(Cli, DashIsTheStandardInputOrOutput) {
    const Result svg = run(with(kWang, {"--svg", "-"}));
    ASSERT_EQ(svg.exit, 0) << svg.err;
    // The XML declaration has to be the very first thing printed, since a square or note before it
    // would spoil a picture sent down a pipe.
    EXPECT_EQ(svg.out.rfind("<?xml", 0), 0u) << svg.out.substr(0, 80);
    EXPECT_NE(svg.out.find("</svg>"), std::string::npos);
    // A dash taken as a file name would leave a file called "-" behind.
    EXPECT_FALSE(fs::exists(root_ / "-"));

    std::ofstream(root_ / "rows.csv") << "date,time,sex,offset,lon,lat,person\n"
                                         "1990-09-05,14:35,f,+8:00,116E23,39N54,905\n"
                                         "1984-06-15,10:30,m,+8:00,116E23,39N54,42\n";
    // The path is absolute because the command changes into the test's folder before the shell
    // opens its input.
    const Result b = run({"batch", "-", "--out", "-", "--jobs", "1"}, input_from((root_ / "rows.csv").string()));
    ASSERT_EQ(b.exit, 0) << b.err;
    std::istringstream lines(b.out);
    std::vector<json> rows;
    // json::parse throws on anything that is not JSON, so a progress or summary line mixed into
    // the output would fail here.
    for (std::string l; std::getline(lines, l);) rows.push_back(json::parse(l));
    ASSERT_EQ(rows.size(), 2u) << b.out;
    EXPECT_EQ(rows[0]["ok"], true);
    EXPECT_EQ(rows[1]["line"], 3);
    EXPECT_FALSE(fs::exists(root_ / "-"));
    // Writing to the standard output must not leave a temporary file beside a target named "-"
    // either.
    EXPECT_FALSE(fs::exists(root_ / "-.veldachart-tmp"));
}

TEST_F(Cli, AFailedWriteOfTheStandardOutputIsAnError) {
    // Makes the chart that the inspect and forecast commands below need to read.
    ASSERT_EQ(run(kWang).exit, 0);
    const std::vector<std::vector<std::string>> commands = {
        kWang, with(kWang, {"--json"}), with(kWang, {"--svg", "-"}), {"zones"}, {"table", "1990"},
        {"inspect", "wang/905.LYS"},
        {"forecast", "--person", "905", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "wang"},
        {"--help"}, {"natal", "--help"}, {"--version"},
    };
    for (const auto& args : commands) {
        // Writes to /dev/full fail as on a full disk. The output may sit in a buffer until the
        // program ends, so a program that does not check its last flush would still report
        // success.
        const Result r = run(args, output_to("/dev/full"));
        EXPECT_EQ(r.exit, 6) << joined(args);
        EXPECT_NE(r.err.find("standard output"), std::string::npos) << joined(args) << r.err;
    }
    // The files a call keeps though it could not show them are named.
    const std::vector<std::string> forecast = {"forecast", "--person", "905", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "wang"};
    // The message lists exactly what the call left on the disk: the chart alone, the chart and its
    // picture, or the chart and the forecast's report.
    const std::pair<std::vector<std::string>, const char*> kept[] = {
        {kWang, "the chart was written to wang/905.LYS (kept) but could not be shown"},
        {with(kWang, {"--svg", "w.svg", "--replace"}), "the chart was written to wang/905.LYS and w.svg (kept)"},
        {forecast, "the chart was written to wang/905.LYS and wang/905.III (kept)"},
    };
    for (const auto& [args, said] : kept) {
        // Starts each case from nothing, so the chart found afterwards is not one left by an
        // earlier case.
        fs::remove_all(root_ / "wang");
        // A forecast needs a stored chart, and the folder has just been removed. This run prints
        // normally, so only the forecast meets the full device.
        if (args[0] == "forecast") ASSERT_EQ(run(kWang).exit, 0);
        const Result r = run(args, output_to("/dev/full"));
        EXPECT_EQ(r.exit, 6) << joined(args);
        EXPECT_NE(r.err.find(said), std::string::npos) << joined(args) << r.err;
        EXPECT_TRUE(fs::exists(root_ / "wang" / "905.LYS"));
    }
    // Holds because the forecast is the last case: no later turn removes the folder with its
    // report.
    EXPECT_TRUE(fs::exists(root_ / "wang" / "905.III"));
}

TEST_F(Cli, AFailedWriteOfThePictureNamesTheChartKept) {
    const std::vector<std::string> forecast = {"forecast", "--person", "905", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "wang"};
    // Here the standard output works and the picture is what cannot be written, so the message
    // says "drawn" where the test before has "shown".
    const std::pair<std::vector<std::string>, const char*> kept[] = {
        {with(kWang, {"--svg", "/dev/full"}), "the chart was written to wang/905.LYS (kept) but could not be drawn"},
        {with(forecast, {"--svg", "/dev/full"}), "the chart was written to wang/905.LYS and wang/905.III (kept) but could not be drawn"},
    };
    for (const auto& [args, said] : kept) {
        fs::remove_all(root_ / "wang");
        // The forecast reads a chart that was removed a line earlier, so it is made again first.
        if (args[0] == "forecast") {
            ASSERT_EQ(run(kWang).exit, 0);
        }
        const Result r = run(args);
        EXPECT_EQ(r.exit, 6) << joined(args);
        EXPECT_NE(r.err.find("--svg: cannot write /dev/full"), std::string::npos) << joined(args) << r.err;
        EXPECT_NE(r.err.find(said), std::string::npos) << joined(args) << r.err;
        EXPECT_TRUE(fs::exists(root_ / "wang" / "905.LYS"));
    }
    EXPECT_TRUE(fs::exists(root_ / "wang" / "905.III"));
}

TEST_F(Cli, OutputTargetsAreCheckedBeforeAnythingIsWritten) {
    // Chart 905 exists before the refusals begin, so a call that wrote its chart first and checked
    // --svg afterwards would change the snapshot.
    ASSERT_EQ(run(kWang).exit, 0);
    fs::create_directories(root_ / "a-folder");
    std::ofstream(root_ / "plain") << "x";
    // The snapshot lists folders as well as files, so even an empty folder made by a refused call
    // would be noticed.
    const auto before = snapshot(root_);
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // A birth that would replace 905.LYS with another chart if it ran.
    const std::vector<std::string> other = {"natal", "--date", "1984-06-15", "--time", "10:30", "--sex", "m", "--offset",
                                            "+8:00", "--lon", "116E23", "--lat", "39N54", "--person", "905", "--dir", "wang"};
    // The last two cases name the same folder in two spellings. Both have to be recognised
    // although the folder does not exist yet.
    const Case cases[] = {
        {with(other, {"--svg", "a-folder"}), "a folder"},
        {with(other, {"--svg", "missing/chart.svg"}), "is not there"},
        {with(other, {"--svg", "plain/chart.svg"}), "/plain is not a folder)"},
        {{"forecast", "--person", "905", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "wang", "--svg", "a-folder"},
         "a folder"},
        // The folder the call would make for the chart.
        {with(greenwich("1990-06-10", "12:00"), {"--dir", "fresh", "--svg", "fresh"}), "the chart's folder"},
        {with(greenwich("1990-06-10", "12:00"), {"--dir", "fresh", "--svg", "./fresh/"}), "the chart's folder"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exit, 2) << joined(c.args) << r.err;
        EXPECT_NE(r.err.find("--svg"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // Compared after each case, which shows which call touched the folder.
        EXPECT_EQ(snapshot(root_), before) << joined(c.args);
    }
    // An SVG file is replaced whole, and an SVG beside the chart keeps the chart's folder clean.
    ASSERT_EQ(run(with(other, {"--svg", "chart.svg", "--replace"})).exit, 0);
    // Draws a second picture over the first. Anything of the earlier picture left behind would
    // make the comparison with the stored file fail.
    ASSERT_EQ(run(with(kWang, {"--svg", "chart.svg", "--replace"})).exit, 0);
    EXPECT_EQ(slurp(root_ / "chart.svg"), slurp(fs::path(VELDA_TEST_DATA) / "cli" / "natal-wang.svg"));
    // One entry, the chart itself: no temporary file and no settings file stays beside it.
    EXPECT_EQ(snapshot(root_ / "wang").size(), 1u);
    // A picture may go into the chart's folder that the call makes.
    ASSERT_EQ(run(with(greenwich("1990-06-10", "12:00"), {"--dir", "fresh", "--svg", "fresh/chart.svg"})).exit, 0);
    EXPECT_TRUE(fs::exists(root_ / "fresh" / "1.LYS"));
    EXPECT_TRUE(fs::exists(root_ / "fresh" / "chart.svg"));
}

TEST_F(Cli, AnswersInAnyCaseAndNoAnswerGivenTwice) {
    struct Case {
        std::vector<std::string> answers;
        int exit, offset_minutes;
    };
    // France in 1900: yes is German time (one hour ahead), no is Paris time (9 minutes ahead).
    const Case cases[] = {
        {{"1=YES"}, 0, 0},          {{"1=Yes"}, 0, 0},         {{"1=y"}, 0, 0},
        {{"1=N"}, 0, -9},           {{"1=No"}, 0, -9},         {{"1=yes", "1=yes"}, 0, 0},
        {{"1=yes", "1=no"}, 2, 0},  {{"1=maybe"}, 2, 0},       {{"+1=yes"}, 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"natal", "--date", "1900-07-01", "--time", "12:00", "--sex", "m", "--zone-code", "1",
                                         "--lon", "2E20", "--lat", "48N52", "--dir", "q"};
        // Every answer gets its own --answer option, as a user would repeat it.
        for (const auto& a : c.answers) args = with(args, {"--answer", a});
        const Result r = run(args);
        EXPECT_EQ(r.exit, c.exit) << joined(args) << r.err;
        if (c.exit == 0) {
            EXPECT_EQ(i32(slurp(root_ / "q" / "1.LYS"), VELDA_LYS_OFFSET_MINUTES), c.offset_minutes) << joined(args);
        } else {
            EXPECT_NE(r.err.find("--answer"), std::string::npos) << r.err;
            // A refused answer has to be noticed before the chart's folder is made.
            EXPECT_FALSE(fs::exists(root_ / "q")) << joined(args);
        }
        // Without this, a folder left by an accepted case would break the check that a refusal
        // makes none.
        fs::remove_all(root_ / "q");
    }
    // At the terminal too: "YES" is an answer, not a reason to ask again.
    const std::string cmd = "cd " + quote(root_.string()) + " && printf 'YES\\n' | script -qec " +
                            quote(quote(VELDACHART) + " natal --date 1900-07-01 --time 12:00 --sex m --zone-code 1" +
                                  " --lon 2E20 --lat 48N52 --dir q --ascii") +
                            " /dev/null > transcript.txt";
    // script gives the program a terminal and passes the piped YES to it as if typed. Its own
    // record goes to /dev/null, and what the terminal showed goes to the transcript.
    const int status = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only when the shell ended normally, so this comes first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << slurp(root_ / "transcript.txt");
    const std::string t = slurp(root_ / "transcript.txt");
    // The first and the last match are at the same place only if the question appears no more than
    // once. The next check proves that the answer was taken.
    EXPECT_EQ(t.find("Answer yes or no"), t.rfind("Answer yes or no")) << t;
    EXPECT_NE(t.find("question 1 answered yes"), std::string::npos) << t;
}

TEST_F(Cli, PersonNumbersAreDigitsWithinTheirRange) {
    ASSERT_EQ(run(kWang).exit, 0);
    const auto before = snapshot(root_);
    // 2147483648 is one more than the largest signed 32-bit number. Forms such as "042", "+5" and
    // "0x2A" are refused rather than read as numbers, so that one person cannot be written in
    // several ways.
    for (const char* person : {"", "-1", "+5", "00042", "042", "99999999999", "2147483648", "4 2", "0x2A"}) {
        // Both subcommands must refuse the number and name its range. For natal a wrongly accepted
        // number would write a chart, and the snapshot would show it.
        for (const char* sub : {"natal", "forecast"}) {
            const std::vector<std::string> args =
                std::string(sub) == "natal"
                    ? with(greenwich("1990-06-10", "12:00"), {"--person", person, "--dir", "wang"})
                    : std::vector<std::string>{"forecast", "--person", person, "--date", "2024-02-15", "--offset", "+8:00",
                                               "--dir", "wang"};
            const Result r = run(args);
            EXPECT_EQ(r.exit, 2) << sub << " \"" << person << "\"";
            EXPECT_NE(r.err.find("0 to 2147483647"), std::string::npos) << r.err;
            EXPECT_EQ(snapshot(root_), before) << sub << " \"" << person << "\"";
        }
    }
    // Both ends of the range are accepted, and the number appears in the file name as it was
    // typed.
    for (const char* person : {"0", "42", "2147483647"}) {
        const Result r = run(with(greenwich("1990-06-10", "12:00"), {"--person", person, "--dir", "people"}));
        EXPECT_EQ(r.exit, 0) << person << r.err;
        EXPECT_TRUE(fs::exists(root_ / "people" / (std::string(person) + ".LYS"))) << person;
    }
}

TEST_F(Cli, NamesLongerThanTheRecordTakesAreRefused) {
    struct Case {
        const char *option, *value;
        int exit;
    };
    // The limit counts letters and not the bytes of UTF-8: an accented letter takes two bytes but
    // counts once. The last value is one letter too long.
    const Case cases[] = {
        {"--name", "ABCDEFGHIJKLMN", 0},          // 14: stored whole
        {"--name", "ABCDEFGHIJKLMNO", 2},         // 15
        {"--first-name", "MARIE-CHRISTINE", 2},   // 15
        {"--first-name", "ÉLÉONORE-ANAÏS", 0},    // 14 letters, 18 bytes of UTF-8
        {"--first-name", "ÉLÉONORE-ANAÏSE", 2},
    };
    for (const Case& c : cases) {
        const Result r = run(with(greenwich("1990-06-10", "12:00"), {c.option, c.value, "--dir", "n"}));
        EXPECT_EQ(r.exit, c.exit) << c.option << " " << c.value << " " << r.err;
        if (c.exit == 0) {
            const std::string lys = slurp(root_ / "n" / "1.LYS");
            // Each case fills one of the two name fields, so the option decides which one to look
            // at.
            const int field = std::string(c.option) == "--name" ? VELDA_LYS_NOM : VELDA_LYS_PRENOM;
            // The field's first byte is the length, read as unsigned. 14 shows that the whole name
            // was stored and that accents did not lengthen it.
            EXPECT_EQ(static_cast<unsigned char>(lys[static_cast<std::size_t>(field)]), 14) << c.value;
        } else {
            EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("at most 14"), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(root_ / "n")) << c.value;
        }
        // Also clears the folder for the next refusal, which must find that none was made.
        fs::remove_all(root_ / "n");
    }
}

TEST_F(Cli, MessagesSayWhatIsWrongWithAChartFile) {
    fs::create_directories(root_ / "d");
    // Has the name of a chart for person 42 but only 100 bytes, which is not the size of a record.
    std::ofstream(root_ / "d" / "42.LYS", std::ios::binary) << std::string(100, 'x');
    struct Case {
        std::vector<std::string> args;
        // The second text belongs to a different problem. It must be absent, so that a damaged
        // file is not called missing, nor a missing one damaged.
        const char *said, *not_said;
    };
    const Case cases[] = {
        {{"inspect", "d/missing.LYS"}, "no such file", "not a chart file"},
        {{"inspect", "d/42.LYS"}, "100 bytes", "no such file"},
        {{"inspect", "d"}, "a folder", "no such file"},
        {{"forecast", "--person", "42", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "d"}, "100 bytes",
         "has no chart file"},
        {{"forecast", "--person", "43", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "d"}, "has no chart file",
         "bytes"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        // A chart that is missing, has the wrong size or is a folder ends with the same exit code;
        // the message alone tells them apart.
        EXPECT_EQ(r.exit, 5) << joined(c.args);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(c.not_said), std::string::npos) << r.err;
    }
}

TEST_F(Cli, ControlBytesAreSpeltOutInMessages) {
    std::string csv = "date,time,sex,offset,lon,lat,name\n";
    using namespace std::string_literals;
    // The s suffix keeps the literal's full length. Appended as a plain C string, the row would
    // end at its zero byte.
    csv += "1990-09-05,14:35,f,+8:00,116E23,39N54,WA\0NG\n"s;
    // An octal escape takes at most three digits, so \000 is the zero byte and the 5 after it is
    // an ordinary character.
    csv += "1990-09-05,14:3\0005,f,+8:00,116E23,39N54,WANG\n"s;
    std::ofstream(root_ / "nul.csv", std::ios::binary) << csv;
    // The zero bytes have to come through a file, because a command-line argument ends at its
    // first zero byte.
    const Result b = run({"batch", "nul.csv", "--out", "nul.jsonl"});
    EXPECT_EQ(b.exit, 7) << b.err;
    // The byte itself must not reach the terminal: it is written out as \x00.
    EXPECT_EQ(b.err.find('\0'), std::string::npos) << b.err;
    EXPECT_NE(b.err.find("nul.csv:2: --name: holds the control byte \\x00"), std::string::npos) << b.err;
    EXPECT_NE(b.err.find("nul.csv:3: --time: \"14:3\\x005\""), std::string::npos) << b.err;
    // A tab can be passed as an argument, so this checks the same rule outside a batch.
    const Result tab = run(with(greenwich("1990-06-10", "12:00"), {"--first-name", "MA\tRIE"}));
    EXPECT_EQ(tab.exit, 2);
    EXPECT_NE(tab.err.find("--first-name: holds the control byte \\x09"), std::string::npos) << tab.err;
}

TEST_F(Cli, ZoneCodesThatKeepTheOffsetTakeItAndTheListSaysWhichMayAsk) {
    const Result z = run({"zones"});
    ASSERT_EQ(z.exit, 0);
    // Returns the list's line for a code, or an empty string if there is none. The space after the
    // code keeps "1" from matching "14" or "19". An empty result makes the positive checks below
    // fail, but would satisfy the check that something is absent.
    auto line_of = [&](const std::string& code) {
        std::istringstream in(z.out);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("  " + code + " ", 0) == 0) return l;
        return std::string();
    };
    struct Listed {
        const char *code, *says;
    };
    const Listed listed[] = {{"1", "may ask questions 1 and 2"}, {"4", "may ask question 4"}, {"5", "may ask question 6"},
                             {"7", "may ask question 3"},        {"3", "keeps the given offset"},
                             {"14", "keeps the given offset"},   {"19", "keeps the given offset"}};
    for (const Listed& l : listed) EXPECT_NE(line_of(l.code).find(l.says), std::string::npos) << line_of(l.code);
    EXPECT_EQ(line_of("2").find("may ask"), std::string::npos) << line_of("2");

    struct Case {
        const char *code, *offset;
        int exit, hours, minutes;
    };
    // The file stores the opposite sign in both fields: +5:45 becomes -5 and -45, and -3:30
    // becomes 3 and 30. Codes 3 and 14 have no offset of their own and are refused without one,
    // while codes 1 and 201 are refused with one.
    const Case cases[] = {
        {"3", "+2:00", 0, -2, 0},   {"14", "-3:30", 0, 3, 30}, {"19", "+5:45", 0, -5, -45},
        {"3", nullptr, 2, 0, 0},    {"14", nullptr, 2, 0, 0},  {"1", "+1:00", 2, 0, 0},
        {"201", "+10:00", 2, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"natal", "--date", "1990-07-01", "--time", "12:00", "--sex", "m", "--zone-code",
                                         c.code, "--lon", "10E00", "--lat", "45N00", "--dir", "z"};
        // The null pointer stands for a call without --offset, which the shared argument list
        // leaves out.
        if (c.offset) args = with(args, {"--offset", c.offset});
        const Result r = run(args);
        EXPECT_EQ(r.exit, c.exit) << joined(args) << r.err;
        if (c.exit == 0) {
            const std::string lys = slurp(root_ / "z" / "1.LYS");
            EXPECT_EQ(i32(lys, VELDA_LYS_OFFSET_HOURS), c.hours) << joined(args);
            EXPECT_EQ(i32(lys, VELDA_LYS_OFFSET_MINUTES), c.minutes) << joined(args);
            EXPECT_EQ(i32(lys, VELDA_LYS_ZONE_CODE), std::stoi(c.code)) << joined(args);
        } else {
            // The advice depends on the case: add the missing option, or look again at the one
            // given.
            EXPECT_NE(r.err.find(c.offset ? "--offset" : "add --offset"), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(root_ / "z"));
        }
        // The check for a missing folder in the refused cases needs each turn to start without it.
        fs::remove_all(root_ / "z");
    }
}

TEST_F(Cli, ZonesThatBecameLinksFindTheirPlaceAndWestIsSpelledOneWay) {
    const Result s = run({"natal", "--date", "1990-05-17", "--time", "14:30", "--sex", "f", "--tz", "Europe/Stockholm", "--json=record"});
    ASSERT_EQ(s.exit, 0) << s.err;
    const json j = json::parse(s.out);
    // No place was given, so these 18 degrees come from the one found for the zone, 18E03 in the
    // note checked next.
    EXPECT_EQ(j["record"]["lng_degrees"], 18) << s.out.substr(0, 400);
    EXPECT_NE(s.out.find("place: 18E03 59N20, the principal place of Europe/Stockholm in zone"), std::string::npos);
    const Result w = run({"natal", "--date", "1990-05-17", "--time", "14:30", "--sex", "f", "--tz", "America/New_York"});
    ASSERT_EQ(w.exit, 0) << w.err;
    EXPECT_NE(w.out.find("Place 74W00"), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("74W00"), w.out.rfind("Place 74W00")) << "the note and the centre agree";
    // West is written with W, and the French form with O for "ouest" must not appear anywhere in
    // an English square.
    EXPECT_EQ(w.out.find("74O00"), std::string::npos) << w.out;
}

TEST_F(Cli, ForecastForTodayIsTheCurrentInstantOnTheZonesClock) {
    ASSERT_EQ(run(kWang).exit, 0);
    struct Case {
        const char* machine;  // the machine's own zone
        std::vector<std::string> clock;
        int east;  // minutes
    };
    // The named zones keep one offset all year, so a fixed number of minutes is right on whatever
    // day the test runs. The machine's zone often has another date than the zone asked for:
    // Kiritimati is 21 hours ahead of Phoenix. The last case gives no clock, so the machine's own
    // zone has to be used.
    const Case cases[] = {
        {"TZ=UTC", {"--tz", "Asia/Tokyo"}, 9 * 60},
        {"TZ=UTC", {"--offset", "-5:00"}, -5 * 60},
        {"TZ=Pacific/Kiritimati", {"--tz", "America/Phoenix"}, -7 * 60},
        {"TZ=America/Phoenix", {"--tz", "Asia/Kolkata"}, 5 * 60 + 30},
        {"TZ=Asia/Kolkata", {}, 5 * 60 + 30},
    };
    for (const Case& c : cases) {
        const auto args = with({"forecast", "--person", "905", "--today", "--dir", "wang", "--json=record"}, c.clock);
        // The time is taken on both sides of the run, because the minute may change while the
        // program works. Either reading is then accepted.
        const std::time_t before = std::time(nullptr);
        const Result r = run(args, with_env(c.machine));
        const std::time_t after = std::time(nullptr);
        ASSERT_EQ(r.exit, 0) << joined(args) << r.err;
        const json d = json::parse(r.out)["record"]["forecast_date"];
        // The zone's clock at an instant, as "YYYY-MM-DD HH:MM".
        auto clock_at = [&](std::time_t t) {
            // Moves the instant by the offset and reads it as UTC, which gives the zone's clock
            // without asking a tz database. For +5:30, 20:00 UTC becomes 01:30 on the next day.
            const std::time_t shifted = t + c.east * 60;
            std::tm tm{};
            gmtime_r(&shifted, &tm);
            char b[32];
            std::strftime(b, sizeof b, "%Y-%m-%d %H:%M", &tm);
            return std::string(b);
        };
        char got[32];
        // Built in the same form as clock_at, so the two can be compared as plain text.
        std::snprintf(got, sizeof got, "%04d-%02d-%02d %02d:%02d", d["year"].get<int>(), d["month"].get<int>(),
                      d["day"].get<int>(), d["hour"].get<int>(), d["minute"].get<int>());
        EXPECT_TRUE(got == clock_at(before) || got == clock_at(after)) << c.machine << " " << joined(args) << ": " << got
                                                                     << " not " << clock_at(before);
        EXPECT_NE(r.out.find(std::string("today: ") + got), std::string::npos) << r.out.substr(r.out.size() - 300);
        // The forecast keeps only the chart and the report in the folder.
        EXPECT_EQ(snapshot(root_ / "wang").size(), 2u);
    }
}

// Runs veldachart on a pseudo-terminal until it asks its question, then sends `sig`.
int interrupt_at_question(const fs::path& dir, int sig, std::string& seen) {
    // O_NOCTTY keeps the terminal from becoming the test process's own controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // On this early return `seen` stays empty, so the caller stops at its check for the question
    // and does not read -1 as a status.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
    const std::string slave = ptsname(master);
    const pid_t pid = fork();
    if (pid == 0) {
        // A new session leaves the test's terminal, so the one opened next can become the child's
        // controlling terminal.
        setsid();
        const int s = open(slave.c_str(), O_RDWR);
        dup2(s, 0);
        dup2(s, 1);
        dup2(s, 2);
        // The --dir below is relative, so the child has to be in the test's folder. _exit leaves
        // without running the exit handlers and buffers copied from the test process.
        if (chdir(dir.c_str()) != 0) _exit(127);
        execl(VELDACHART, VELDACHART, "natal", "--date", "1900-07-01", "--time", "12:00", "--sex", "m", "--zone-code", "1",
              "--lon", "2E20", "--lat", "48N52", "--dir", "q", "--person", "42", static_cast<char*>(nullptr));
        // Reached only if the program could not be started, since a successful execl does not
        // return.
        _exit(127);
    }
    // Reading must not block, or a program that printed nothing would hold the loop past its
    // deadline.
    fcntl(master, F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The question may arrive in pieces, so the whole text collected so far is searched each time.
    // After 20 seconds the loop gives up and the signal is sent anyway; the caller sees from
    // `seen` that the question never came.
    while (seen.find("Answer yes or no") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        char buf[512];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) seen.append(buf, static_cast<std::size_t>(n));
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Sent to the program itself, not typed as a key, so signals that have no key work the same
    // way.
    kill(pid, sig);
    int status = 0;
    // Waits for the end before returning, so the caller looks at the folder when the program can
    // no longer change it. The raw status is passed on, because the caller needs to know which
    // signal ended it.
    waitpid(pid, &status, 0);
    close(master);
    return status;
}

TEST_F(Cli, InterruptedAtTheQuestionTheFolderStaysAsItWas) {
    fs::create_directories(root_ / "q");
    // Stands where the chart of person 42 would be written. It has the size of a record but
    // recognisable bytes, so an early overwrite would be seen.
    std::ofstream(root_ / "q" / "42.LYS", std::ios::binary) << std::string(VELDA_CHART_RECORD_SIZE, 'A');
    const auto before = snapshot(root_);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        std::string seen;
        const int status = interrupt_at_question(root_, sig, seen);
        // Without the question on the screen, the signal would have arrived at some other moment
        // and the unchanged folder would prove little.
        ASSERT_NE(seen.find("Answer yes or no"), std::string::npos) << seen;
        // The program has to end by the signal itself and not by an ordinary exit, so that the
        // shell or script that called it can tell it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " status " << status;
        // The same snapshot serves all three signals, so a temporary file left by one would be
        // noticed at once.
        EXPECT_EQ(snapshot(root_), before) << "signal " << sig;
    }
}

}  // namespace
