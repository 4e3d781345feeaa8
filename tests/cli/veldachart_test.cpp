// veldachart as a user runs it: the binary in temporary folders, its output against golden
// files, its files against the library's own golden chart, and every refusal with its exit code
// and an unchanged folder.
#include <fstream>

#include "cli_support.h"

namespace {

using namespace cli_test;

TEST_F(Cli, NatalChartIsTheLibrarysGoldenChartAndShowsAsTheGoldenSquare) {
    // The library's golden chart was computed with the Rat from 0:00.
    const Result lib = run(with(kWang, {"--rat", "0"}));
    ASSERT_EQ(lib.exit, 0) << lib.err;
    EXPECT_EQ(slurp(root_ / "wang" / "905.LYS"), slurp(fs::path(VELDA_TEST_DATA) / "golden-natal-beijing-1990-09-05.LYS"));
    // The program's default is the Rat from 23:00; the chart says so and differs in that field
    // alone for this birth (14:20 solar time is the Goat under both rules).
    const Result r = run(kWang);
    ASSERT_EQ(r.exit, 0) << r.err;
    std::string lys = slurp(root_ / "wang" / "905.LYS");
    EXPECT_EQ(i32(lys, VELDA_LYS_HEURE_DU_RAT), 0);
    lys[VELDA_LYS_HEURE_DU_RAT] = 1;
    EXPECT_EQ(lys, slurp(fs::path(VELDA_TEST_DATA) / "golden-natal-beijing-1990-09-05.LYS"));
    expect_golden("natal-wang.txt", r.out);
    // The chart alone reaches the folder: the settings and traces were the call's own.
    EXPECT_EQ(snapshot(root_ / "wang").size(), 1u);
    const Result a = run(with(kWang, {"--ascii"}));
    ASSERT_EQ(a.exit, 0) << a.err;
    expect_golden("natal-wang-ascii.txt", a.out);
    for (unsigned char c : a.out) EXPECT_LT(c, 0x80);
}

TEST_F(Cli, JsonHoldsEveryFieldOfTheChartFile) {
    const Result r = run(with(kWang, {"--json=record"}));
    ASSERT_EQ(r.exit, 0) << r.err;
    expect_golden("natal-wang-record.json", r.out);
    const json j = json::parse(r.out);
    const std::string lys = slurp(root_ / "wang" / "905.LYS");
    ASSERT_EQ(lys.size(), static_cast<std::size_t>(VELDA_CHART_RECORD_SIZE));

    // Rebuild the record from the decoded fields alone, then compare byte for byte.
    std::string rebuilt(VELDA_CHART_RECORD_SIZE, '\xEE');
    auto put = [&](int off, const json& v, const velda_field& f) {
        auto hex = [&](const std::string& h) {
            for (std::size_t i = 0; i < h.size() / 2; ++i)
                rebuilt[static_cast<std::size_t>(off) + i] = static_cast<char>(std::stoi(h.substr(2 * i, 2), nullptr, 16));
        };
        switch (f.kind) {
            case VELDA_FIELD_I32:
                for (int i = 0; i < 4; ++i)
                    rebuilt[static_cast<std::size_t>(off + i)] = static_cast<char>((v.get<std::int64_t>() >> (8 * i)) & 0xFF);
                break;
            case VELDA_FIELD_U8: rebuilt[static_cast<std::size_t>(off)] = static_cast<char>(v.get<int>()); break;
            case VELDA_FIELD_CHR: rebuilt[static_cast<std::size_t>(off)] = v.get<std::string>()[0]; break;
            case VELDA_FIELD_STR:
                hex(v["hex"].get<std::string>());
                EXPECT_EQ(v["length"].get<int>(), static_cast<unsigned char>(lys[static_cast<std::size_t>(off)])) << f.name;
                break;
            case VELDA_FIELD_EXT: hex(v["hex"].get<std::string>()); break;
            case VELDA_FIELD_RAW: hex(v.get<std::string>()); break;
            default: break;
        }
    };
    auto put_all = [&](const json& obj, const auto& fields, int base) {
        for (const velda_field& f : fields) {
            ASSERT_TRUE(obj.contains(f.name)) << f.name;
            put(base + f.offset, obj[f.name], f);
        }
    };
    const json& rec = j["record"];
    for (const velda_field& f : velda_chart_fields) {
        ASSERT_TRUE(rec.contains(f.name)) << f.name;
        if (f.kind == VELDA_FIELD_DATE_BLOCK) put_all(rec[f.name], velda_date_block_fields, f.offset);
        else if (f.kind == VELDA_FIELD_HOUSE_SLOTS)
            for (int h = 1; h <= 12; ++h) put_all(rec[f.name][h - 1], velda_house_slot_fields, VELDA_LYS_HOUSE(h));
        else if (f.kind == VELDA_FIELD_FORECAST_ENTRIES)
            for (int h = 1; h <= 12; ++h) put_all(rec[f.name][h - 1], velda_forecast_entry_fields, VELDA_LYS_FORECAST_ENTRY(h));
        else if (f.kind == VELDA_FIELD_STAR_ENTRIES)
            for (int k = 1; k <= VELDA_STAR_COUNT; ++k) put_all(rec[f.name][k - 1], velda_star_entry_fields, VELDA_LYS_STAR(k));
        else put(f.offset, rec[f.name], f);
    }
    EXPECT_EQ(rebuilt, lys);
    // The names beside the record: the golden chart's life house is the Buffalo.
    EXPECT_EQ(j["names"]["life_house"], 2);
    EXPECT_EQ(j["names"]["houses"][1]["name"], "Life");
    // inspect decodes the file the same way.
    for (const char* how : {"--json=record", "--record"}) {
        const Result i = run({"inspect", "wang/905.LYS", how});
        ASSERT_EQ(i.exit, 0) << i.err;
        EXPECT_EQ(json::parse(i.out)["record"], rec) << how;
    }
}

TEST_F(Cli, SvgIsWellFormedAndRenders) {
    const Result r = run(with(kWang, {"--svg", "wang.svg"}));
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string svg = slurp(root_ / "wang.svg");
    expect_golden("natal-wang.svg", svg);
    const std::string dir = quote(root_.string());
    EXPECT_EQ(std::system(("xmllint --noout " + dir + "/wang.svg").c_str()), 0);
    EXPECT_EQ(std::system(("rsvg-convert " + dir + "/wang.svg -o " + dir + "/wang.png").c_str()), 0);
    EXPECT_GT(fs::file_size(root_ / "wang.png"), 10000u);
    EXPECT_NE(svg.find("Buffalo"), std::string::npos);
}

TEST_F(Cli, JanuaryBirthTakesThePreviousLunarYearsTable) {
    // 2 January 1991 lies in the eleventh month of lunar year 1990, which began on 17 December.
    const Result r = run({"natal", "--date", "1991-01-02", "--time", "12:00", "--sex", "m", "--offset", "+8:00", "--lon",
                       "116E23", "--lat", "39N54", "--json"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["lunar_date"]["month"], 11);
    EXPECT_EQ(j["lunar_date"]["day"], 17);
    EXPECT_EQ(j["lunar_date"]["year"]["stem"], 7);  // the year geng wu, not xin wei
    const Result s = run({"natal", "--date", "1991-01-02", "--time", "12:00", "--sex", "m", "--offset", "+8:00", "--lon",
                       "116E23", "--lat", "39N54"});
    EXPECT_NE(s.out.find("Passe 2"), std::string::npos);
}

TEST_F(Cli, TimeZoneGivesTheClockOffsetOfTheDate) {
    struct Case {
        const char *tz, *date, *time;
        int offset_hours, offset_minutes;
    };
    // Universal = local + offset, east negative; Paris keeps summer time, China did in 1986-1991.
    // After 2037 the zone's standing rule goes on: Paris is on summer time in July 2040 and 2099.
    const Case cases[] = {
        {"Europe/Paris", "1990-07-01", "12:00", -2, 0}, {"Europe/Paris", "1990-12-01", "12:00", -1, 0},
        {"Europe/Paris", "2040-07-01", "12:00", -2, 0}, {"Europe/Paris", "2099-12-01", "12:00", -1, 0},
        {"America/New_York", "2071-07-04", "12:00", 4, 0}, {"Europe/Paris", "1880-07-01", "12:00", 0, -9},
        {"Asia/Shanghai", "1990-09-05", "14:35", -9, 0}, {"Asia/Shanghai", "1990-12-05", "14:35", -8, 0},
        {"America/New_York", "1984-01-10", "08:00", 5, 0}, {"Asia/Kolkata", "1975-03-01", "09:00", -5, -30},
    };
    for (const Case& c : cases) {
        const Result r = run({"natal", "--date", c.date, "--time", c.time, "--sex", "m", "--tz", c.tz, "--dir", "tz"});
        ASSERT_EQ(r.exit, 0) << c.tz << " " << r.err;
        const std::string lys = slurp(root_ / "tz" / "1.LYS");
        EXPECT_EQ(i32(lys, VELDA_LYS_OFFSET_HOURS), c.offset_hours) << c.tz << " " << c.date;
        EXPECT_EQ(i32(lys, VELDA_LYS_OFFSET_MINUTES), c.offset_minutes) << c.tz << " " << c.date;
    }
    // Paris's place from the zone table: 48°52' N, 2°20' E.
    const Result p = run({"natal", "--date", "1990-07-01", "--time", "12:00", "--sex", "m", "--tz", "Europe/Paris", "--dir", "tz"});
    const std::string paris = slurp(root_ / "tz" / "1.LYS");
    EXPECT_EQ(i32(paris, VELDA_LYS_LNG_DEGREES), 2);
    EXPECT_EQ(i32(paris, VELDA_LYS_LNG_MINUTES), 20);
    EXPECT_EQ(i32(paris, VELDA_LYS_LAT_DEGREES), 48);
    EXPECT_EQ(i32(paris, VELDA_LYS_LAT_MINUTES), 52);
    EXPECT_NE(p.out.find("zone1970.tab"), std::string::npos);
    const Result pj = run({"natal", "--date", "1990-07-01", "--time", "12:00", "--sex", "m", "--tz", "Europe/Paris", "--dir", "tz", "--json"});
    ASSERT_EQ(pj.exit, 0) << pj.err;
    EXPECT_EQ(json::parse(pj.out)["notes"][1], "place: 2E20 48N52, the principal place of Europe/Paris in zone1970.tab");
    // A link names its target's place: Asia/Calcutta is Kolkata, 22°32' N, 88°22' E.
    ASSERT_EQ(run({"natal", "--date", "1990-07-01", "--time", "12:00", "--sex", "m", "--tz", "Asia/Calcutta", "--dir", "tz"}).exit, 0);
    const std::string kolkata = slurp(root_ / "tz" / "1.LYS");
    EXPECT_EQ(i32(kolkata, VELDA_LYS_LNG_DEGREES), 88);
    EXPECT_EQ(i32(kolkata, VELDA_LYS_LAT_MINUTES), 32);
}

// A longitude's letter reaches the chart as the library's ('O' for west), and the solar time
// of the birth follows it: four minutes of time a degree, west behind universal time.
TEST_F(Cli, LongitudeLetterAndSolarTimeOfTheBirth) {
    struct Case {
        const char *offset, *lon, *lat;
        char lng_letter, lat_letter;
        int degrees, minutes, solar_hour, solar_minute;
    };
    // 12:00 at -5:00 is 17:00 universal; 73 degrees 59 minutes west are 295.93 minutes behind it.
    // 12:00 at +8:00 is 4:00 universal; 116 degrees 23 minutes east are 465.53 minutes ahead.
    // 12:00 at -3:00 is 15:00 universal; 43 degrees 10 minutes west are 172.67 minutes behind.
    const Case cases[] = {
        {"-5:00", "73W59", "40N45", 'O', 'N', 73, 59, 12, 4},
        {"+8:00", "116E23", "39N54", 'E', 'N', 116, 23, 11, 45},
        {"-3:00", "43W10", "22S54", 'O', 'S', 43, 10, 12, 7},
    };
    for (const Case& c : cases) {
        const Result r = run({"natal", "--date", "1990-07-01", "--time", "12:00", "--sex", "m", "--offset", c.offset,
                              "--lon", c.lon, "--lat", c.lat, "--dir", "lon"});
        ASSERT_EQ(r.exit, 0) << c.lon << " " << r.err;
        const std::string lys = slurp(root_ / "lon" / "1.LYS");
        EXPECT_EQ(lys[VELDA_LYS_LNG_LETTER], c.lng_letter) << c.lon;
        EXPECT_EQ(lys[VELDA_LYS_LAT_LETTER], c.lat_letter) << c.lat;
        EXPECT_EQ(i32(lys, VELDA_LYS_LNG_DEGREES), c.degrees) << c.lon;
        EXPECT_EQ(i32(lys, VELDA_LYS_LNG_MINUTES), c.minutes) << c.lon;
        EXPECT_EQ(i32(lys, VELDA_LYS_HSL), c.solar_hour) << c.lon;
        EXPECT_EQ(i32(lys, VELDA_LYS_MHSL), c.solar_minute) << c.lon;
    }
}

TEST_F(Cli, SettingsGoIntoTheChartAndTheFoldersProfilesStayAsTheyAre) {
    // A THM.INI of the user's: neither read nor written by a call with setting options.
    fs::create_directories(root_ / "s");
    const std::string mine = "[CHINOIS]\r\nMETHODE=2\r\nMINE=7\r\n[OTHER]\r\nX=1\r\n";
    std::ofstream(root_ / "s" / "THM.INI", std::ios::binary) << mine;
    std::vector<std::string> args = kWang;
    args.back() = "s";  // --dir s
    const Result r = run(with(args, {"--method", "3", "--rat", "23", "--system", "HANOI", "--longevity", "2",
                                      "--lang", "fr", "--json"}));
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(slurp(root_ / "s" / "THM.INI"), mine);
    EXPECT_FALSE(fs::exists(root_ / "s" / "TMP.INI"));
    const json j = json::parse(r.out);
    EXPECT_EQ(j["settings"]["method"], 3);
    EXPECT_EQ(j["settings"]["rat_hour_starts"], 23);
    EXPECT_EQ(j["settings"]["longevity"], 2);
    EXPECT_EQ(j["settings"]["system"], "HANOI");
    EXPECT_EQ(j["settings"]["reference_offset"]["minutes"], 3);
    EXPECT_EQ(j["houses"][3]["animal"], "CHAT");
    EXPECT_EQ(j["language"], "fr");
    // A birth after 2030: the host sets the level that takes every year.
    const Result late = run({"natal", "--date", "2040-03-01", "--time", "12:00", "--sex", "m", "--offset", "+8:00", "--lon",
                             "116E23", "--lat", "39N54", "--dir", "s", "--json"});
    ASSERT_EQ(late.exit, 0) << late.err;
    const json l = json::parse(late.out);
    EXPECT_EQ(l["settings"]["level"], 913);
    // The first call's settings do not stick: the later call gets the program's defaults.
    EXPECT_EQ(l["settings"]["method"], 1);
    EXPECT_EQ(l["settings"]["rat_hour_starts"], 23);
    EXPECT_EQ(l["settings"]["system"], "PEKIN");
    EXPECT_NE(l["lunar_date"]["month"], 0);
    EXPECT_NE(l["life_house"], 0);
}

TEST_F(Cli, SkippedAndRepeatedLocalTimesAreRefusedUntilAnOffsetIsChosen) {
    struct Case {
        const char *date, *time, *before, *after;
    };
    const Case cases[] = {{"1990-03-25", "02:30", "+01:00", "+02:00"}, {"1990-09-30", "02:30", "+02:00", "+01:00"}};
    for (const Case& c : cases) {
        const std::vector<std::string> args = {"natal", "--date", c.date, "--time", c.time, "--sex", "f", "--tz", "Europe/Paris", "--dir", "dst"};
        const Result r = run(args);
        EXPECT_EQ(r.exit, 2);
        EXPECT_NE(r.err.find(c.before), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.after), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--choose-offset"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(root_ / "dst"));
        const Result ok = run(with(args, {"--choose-offset", c.after}));
        ASSERT_EQ(ok.exit, 0) << ok.err;
        const int want = c.after[2] == '2' ? -2 : -1;
        EXPECT_EQ(i32(slurp(root_ / "dst" / "1.LYS"), VELDA_LYS_OFFSET_HOURS), want);
        fs::remove_all(root_ / "dst");
    }
}

TEST_F(Cli, QuestionIsRefusedWithoutAnAnswerAndAnsweredByAnswer) {
    struct Case {
        const char *zone_code, *date, *lon, *lat;
        int question, hours_if_yes, minutes_if_yes, hours_if_no, minutes_if_no;
    };
    // Each question of the library, where its two answers put the clock on different offsets.
    const Case cases[] = {
        // France before 1918: German time (one hour ahead) or Paris time (9 minutes ahead).
        {"1", "1900-07-01", "2E20", "48N52", 1, -1, 0, 0, -9},
        // France in February 1941: the occupied zone two hours ahead, the other one hour.
        {"1", "1941-02-01", "2E20", "48N52", 2, -2, 0, -1, 0},
        // Italy in the summer of 1917: summer time or not.
        {"7", "1917-07-01", "12E29", "41N54", 3, -2, 0, -1, 0},
        // Germany in December 1920: French time (Greenwich) or German time.
        {"4", "1920-12-01", "7E06", "50N44", 4, 0, 0, -1, 0},
        // Spain in June 1938: the Republican zone two hours ahead, the other one hour.
        {"5", "1938-06-01", "3W42", "40N25", 6, -2, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const std::string q = std::to_string(c.question);
        const std::vector<std::string> args = {"natal", "--date", c.date, "--time", "12:00", "--sex", "m", "--zone-code",
                                               c.zone_code, "--lon", c.lon, "--lat", c.lat, "--dir", "q"};
        const Result none = run(args);
        EXPECT_EQ(none.exit, 3) << c.date << " " << none.err;
        EXPECT_NE(none.err.find("--answer " + q + "=yes|no"), std::string::npos) << none.err;
        EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << none.err;
        EXPECT_FALSE(fs::exists(root_ / "q")) << c.date;
        for (const bool yes : {true, false}) {
            const Result r = run(with(args, {"--answer", q + (yes ? "=yes" : "=no")}));
            ASSERT_EQ(r.exit, 0) << c.date << " " << r.err;
            const std::string lys = slurp(root_ / "q" / "1.LYS");
            EXPECT_EQ(i32(lys, VELDA_LYS_OFFSET_HOURS), yes ? c.hours_if_yes : c.hours_if_no) << c.date << " " << yes;
            EXPECT_EQ(i32(lys, VELDA_LYS_OFFSET_MINUTES), yes ? c.minutes_if_yes : c.minutes_if_no) << c.date << " " << yes;
            EXPECT_NE(r.out.find("question " + q + " answered " + (yes ? "yes" : "no")), std::string::npos) << r.out;
            fs::remove_all(root_ / "q");
        }
    }
}

TEST_F(Cli, QuestionIsAskedOnATerminal) {
    // On a terminal (a pseudo-terminal made by script) the question is asked in words, asked
    // again after an answer that is neither yes nor no, and the chart follows the answer.
    const std::string cmd = "cd " + quote(root_.string()) + " && printf 'maybe\\nno\\n' | script -qec " +
                            quote(quote(VELDACHART) + " natal --date 1900-07-01 --time 12:00 --sex m --zone-code 1" +
                                  " --lon 2E20 --lat 48N52 --dir q --ascii") +
                            " /dev/null > transcript.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    ASSERT_EQ(WEXITSTATUS(status), 0) << slurp(root_ / "transcript.txt");
    const std::string t = slurp(root_ / "transcript.txt");
    EXPECT_NE(t.find("did the birth place keep German time"), std::string::npos) << t;
    std::size_t asked = 0;
    for (std::size_t at = t.find("Answer yes or no"); at != std::string::npos; at = t.find("Answer yes or no", at + 1)) ++asked;
    EXPECT_EQ(asked, 2u) << t;
    EXPECT_NE(t.find("question 1 answered no"), std::string::npos) << t;
    EXPECT_EQ(i32(slurp(root_ / "q" / "1.LYS"), VELDA_LYS_OFFSET_MINUTES), -9);
}

TEST_F(Cli, ZoneCodesSayWhetherARuleSetServesThem) {
    const Result z = run({"zones"});
    ASSERT_EQ(z.exit, 0);
    // Every listed code has its rule set, asked of the library line by line.
    std::istringstream lines(z.out);
    int listed = 0;
    std::set<std::size_t> status_columns;  // one: the longest place leaves the column in line
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        ++listed;
        EXPECT_NE(line.find("served"), std::string::npos) << line;
        EXPECT_EQ(line.find("no rule set"), std::string::npos) << line;
        status_columns.insert(line.find("served"));
    }
    EXPECT_EQ(listed, 45);
    EXPECT_EQ(status_columns.size(), 1u) << z.out;
    // The countries the rules name.
    for (const char* place : {"France", "Switzerland", "Netherlands", "New Zealand", "Australia: the state on eight hours"})
        EXPECT_NE(z.out.find(place), std::string::npos) << place;
    // A code the library does not know is refused before anything is written.
    const Result r = run({"natal", "--date", "1990-07-01", "--time", "12:00", "--sex", "m", "--zone-code", "17", "--lon",
                          "2E20", "--lat", "48N52", "--dir", "z"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("--zone-code"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(root_ / "z"));

    struct Case {
        const char *code, *date, *lon, *lat;
        int hours, minutes;
    };
    // One code of each kind, the offset its rules give (universal = local + offset).
    const Case cases[] = {
        {"1", "1990-07-01", "2E20", "48N52", -2, 0},        // France, summer time
        {"13", "1990-07-01", "6W15", "53N20", -1, 0},       // Ireland, summer time
        {"22", "1990-07-01", "174E46", "41S17", -12, 0},    // New Zealand, its winter
        {"201", "1990-01-15", "151E12", "33S52", -11, 0},   // ten hours, summer time
        {"202", "1990-01-15", "138E36", "34S56", -10, -30}, // nine and a half hours, summer time
        {"203", "1990-07-01", "115E51", "31S57", -8, 0},    // eight hours
        {"205", "1990-01-15", "153E01", "27S28", -10, 0},   // no summer time after 1972
        {"1300", "1990-07-01", "64W00", "45N00", 3, 0},     // east of 68 W: 4 h, summer time
        {"1520", "1990-07-01", "114W04", "51N03", 7, 0},    // no summer time after 1945
        {"1560", "1990-07-01", "2E20", "48N52", 0, -9},     // local mean time of 2 20 E
        {"2000", "1990-07-01", "95W00", "45N00", 5, 0},     // west of 90 W: 6 h, summer time
        {"2000", "1990-12-01", "95W00", "45N00", 6, 0},
        {"3005", "1990-07-01", "135W00", "60N00", 9, 0},    // no summer time after 1945
    };
    for (const Case& c : cases) {
        const Result n = run({"natal", "--date", c.date, "--time", "12:00", "--sex", "m", "--zone-code", c.code, "--lon",
                              c.lon, "--lat", c.lat, "--dir", "z"});
        ASSERT_EQ(n.exit, 0) << c.code << " " << n.err;
        const std::string lys = slurp(root_ / "z" / "1.LYS");
        EXPECT_EQ(i32(lys, VELDA_LYS_OFFSET_HOURS), c.hours) << c.code << " " << c.date;
        EXPECT_EQ(i32(lys, VELDA_LYS_OFFSET_MINUTES), c.minutes) << c.code << " " << c.date;
    }
}

// The forecast's Chinese hour is the one a birth at the same moment and place would have: its
// solar time is taken at the birth place's longitude, not at Greenwich's.
TEST_F(Cli, ForecastHourIsTakenAtTheBirthPlace) {
    struct Case {
        std::string date, time;
    };
    for (const Case& c : std::vector<Case>{{"2027-02-03", "08:15"}, {"2026-12-25", "12:00"}, {"2030-06-01", "23:40"}}) {
        SCOPED_TRACE(c.date + " " + c.time);
        fs::remove_all(root_ / "wang");
        ASSERT_EQ(run(kWang).exit, 0);
        const Result f = run({"forecast", "--person", "905", "--date", c.date, "--time", c.time, "--offset", "+8:00",
                              "--dir", "wang", "--json"});
        ASSERT_EQ(f.exit, 0) << f.err;
        const Result n = run({"natal", "--date", c.date, "--time", c.time, "--sex", "f", "--offset", "+8:00", "--lon",
                              "116E23", "--lat", "39N54", "--dir", "then", "--json"});
        ASSERT_EQ(n.exit, 0) << n.err;
        EXPECT_EQ(json::parse(f.out)["record"]["forecast_date"]["chinese_hour"],
                  json::parse(n.out)["record"]["chinese_hour"]);
    }
}

TEST_F(Cli, ForecastAfterANatalChart) {
    ASSERT_EQ(run(kWang).exit, 0);
    const Result r = run({"forecast", "--person", "905", "--date", "2024-02-15", "--time", "09:05", "--offset", "+8:00",
                       "--dir", "wang", "--json"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const json j = json::parse(r.out);
    const std::string lys = slurp(root_ / "wang" / "905.LYS");
    EXPECT_EQ(j["kind"], "forecast");
    EXPECT_EQ(j["forecast"]["date"], "2024-02-15");
    EXPECT_EQ(j["forecast"]["time"], "09:05");
    EXPECT_EQ(j["forecast"]["year_house"], static_cast<unsigned char>(lys[356]));
    EXPECT_EQ(j["forecast"]["hour_house"], static_cast<unsigned char>(lys[360]));
    EXPECT_EQ(j["forecast"]["day_house"], static_cast<unsigned char>(lys[359]));
    EXPECT_GE(j["forecast"]["year_house"].get<int>(), 1);
    EXPECT_LE(j["forecast"]["year_house"].get<int>(), 12);
    EXPECT_TRUE(fs::exists(root_ / "wang" / "905.III"));
    // The report's values as the file holds them.
    const std::string iii = slurp(root_ / "wang" / "905.III");
    const std::size_t kb1 = iii.find("KB1=");
    ASSERT_NE(kb1, std::string::npos);
    // House 1's good stars: the code and value pairs after the house's nine prefix items.
    std::vector<int> codes, got;
    std::istringstream kb(iii.substr(kb1 + 4, iii.find('\r', kb1) - kb1 - 4));
    std::string item;
    for (int n = 0; std::getline(kb, item, '/'); ++n)
        if (n >= 9 && (n - 9) % 2 == 0) codes.push_back(std::stoi(item));
    for (const json& s : j["houses"][0]["forecast"]["good"]) got.push_back(s["code"].get<int>());
    EXPECT_EQ(got, codes);
    EXPECT_FALSE(codes.empty());
    const Result t = run({"forecast", "--person", "905", "--date", "2024-02-15", "--time", "09:05", "--offset", "+8:00", "--dir", "wang"});
    ASSERT_EQ(t.exit, 0) << t.err;
    EXPECT_NE(t.out.find(">> 小限 year"), std::string::npos);
    EXPECT_NE(t.out.find("Forecast 2024-02-15 09:05"), std::string::npos);
}

TEST_F(Cli, ForecastBeforeTheLunarNewYearTakesThePreviousYearsTable) {
    ASSERT_EQ(run(kWang).exit, 0);
    struct Case {
        const char* date;
        int lunar_month, lunar_day, stem, branch;
        bool second_pass;
    };
    // Lunar year 2024 (jia chen) began on 10 February; the twelfth month of 2023 (gui mao), on
    // 11 January 2024.
    const Case cases[] = {{"2024-01-20", 12, 10, 10, 4, true}, {"2024-02-09", 12, 30, 10, 4, true},
                          {"2024-02-10", 1, 1, 1, 5, false}};
    for (const Case& c : cases) {
        const Result r = run({"forecast", "--person", "905", "--date", c.date, "--time", "09:05", "--offset", "+8:00",
                              "--dir", "wang", "--json"});
        ASSERT_EQ(r.exit, 0) << c.date << " " << r.err;
        const json j = json::parse(r.out);
        const json& f = j["forecast"]["lunar_date"];
        EXPECT_EQ(f["month"], c.lunar_month) << c.date;
        EXPECT_EQ(f["day"], c.lunar_day) << c.date;
        EXPECT_EQ(f["year"]["stem"], c.stem) << c.date;
        EXPECT_EQ(f["year"]["branch"], c.branch) << c.date;
        EXPECT_EQ(j["notes"].dump().find("Passe 2") != std::string::npos, c.second_pass) << c.date << " " << j["notes"];
    }
}

TEST_F(Cli, LibraryResultsOtherThanAChartHaveTheirOwnExitCodes) {
    // A chart file whose birth year no natal call stores: the forecast is refused with 901.
    ASSERT_EQ(run(kWang).exit, 0);
    std::string lys = slurp(root_ / "wang" / "905.LYS");
    for (int i = 0; i < 4; ++i) lys[static_cast<std::size_t>(VELDA_LYS_ANNEE + i)] = static_cast<char>((70000 >> (8 * i)) & 0xFF);
    std::ofstream(root_ / "wang" / "905.LYS", std::ios::binary) << lys;
    const auto before = snapshot(root_);
    const Result r = run({"forecast", "--person", "905", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "wang"});
    EXPECT_EQ(r.exit, 8) << r.err;
    EXPECT_NE(r.err.find("901"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("unexpected"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(root_), before);
    // The exit codes are documented where a user looks for them.
    const Result h = run({"natal", "--help"});
    for (const char* code : {"8 forecast", "9 a call failed inside", "10 an unexpected failure"})
        EXPECT_NE(h.out.find(code), std::string::npos) << code;
}

TEST_F(Cli, BatchWritesOneLinePerRowAndReportsTheBadRow) {
    std::ofstream(root_ / "in.csv") << "date,time,sex,offset,lon,lat,name,first-name,person\n"
                                       "1990-09-05,14:35,f,+8:00,116E23,39N54,WANG,LI,905\n"
                                       "1984-06-15,10:30,m,+8:00,116E23,39N54,ZHANG,WEI,42\n"
                                       "1990-02-30,10:30,m,+8:00,116E23,39N54,BAD,ROW,43\n"
                                       "1991-01-02,12:00,m,+8:00,116E23,39N54,\"LI, JR\",MING,44\n";
    // The Rat from 0:00, as for the library's golden chart.
    const Result r = run({"batch", "in.csv", "--out", "out.jsonl", "--jobs", "2", "--rat", "0"});
    EXPECT_EQ(r.exit, 7);
    EXPECT_NE(r.err.find("in.csv:4"), std::string::npos) << r.err;
    std::istringstream out(slurp(root_ / "out.jsonl"));
    std::vector<json> lines;
    for (std::string l; std::getline(out, l);) lines.push_back(json::parse(l));
    ASSERT_EQ(lines.size(), 4u);
    // A row's chart: its document, and the chart file's bytes in hexadecimal.
    auto lys = [](const json& line) {
        const std::string h = line["lys"].get<std::string>();
        std::string b;
        for (std::size_t i = 0; i + 1 < h.size(); i += 2) b += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
        return b;
    };
    EXPECT_EQ(lines[0]["line"], 2);
    EXPECT_TRUE(lys(lines[0]) == slurp(fs::path(VELDA_TEST_DATA) / "golden-natal-beijing-1990-09-05.LYS"));
    EXPECT_EQ(lines[0]["chart"]["life_house"], 2);
    EXPECT_EQ(i32(lys(lines[1]), VELDA_LYS_ANNEE), 1984);
    EXPECT_EQ(lines[2]["ok"], false);
    EXPECT_EQ(lines[2]["line"], 4);
    EXPECT_EQ(lines[2]["exit"], 2);
    EXPECT_EQ(static_cast<unsigned char>(lys(lines[3])[VELDA_LYS_LUNAR_MONTH]), 11);
    EXPECT_EQ(lys(lines[3]).substr(VELDA_LYS_NOM + 1, 6), "LI, JR");
    // The batch's worker folders are gone; only the input and the output are left.
    EXPECT_EQ(snapshot(root_).size(), 2u);
}

TEST_F(Cli, BadInputIsRefusedWithItsExitCodeAndNothingWritten) {
    // A folder holding a chart and settings already: a refused call changes none of it.
    ASSERT_EQ(run(kWang).exit, 0);
    std::ofstream(root_ / "plain-file") << "x";
    std::ofstream(root_ / "zeros.LYS") << std::string(VELDA_CHART_RECORD_SIZE, '\0');
    const auto before = snapshot(root_);
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* option;
    };
    const std::vector<std::string> birth = {"--time", "10:00", "--sex", "m", "--dir", "wang", "--person", "905"};
    const std::vector<Case> cases = {
        {with({"natal", "--date", "1990-02-30", "--tz", "Europe/Paris"}, birth), 2, "--date"},
        {with({"natal", "--date", "1990-13-01", "--tz", "Europe/Paris"}, birth), 2, "--date"},
        {{"natal", "--date", "1990-02-10", "--time", "25:10", "--sex", "m", "--tz", "Europe/Paris", "--dir", "wang"}, 2, "--time"},
        {{"natal", "--date", "1990-02-10", "--time", "10:60", "--sex", "m", "--tz", "Europe/Paris", "--dir", "wang"}, 2, "--time"},
        {{"natal", "--date", "1990-02-10", "--time", "24:00", "--sex", "m", "--tz", "Europe/Paris", "--dir", "wang"}, 2, "--time"},
        {{"natal", "--date", "1990-02-10", "--time", "24:30", "--sex", "m", "--tz", "Europe/Paris", "--dir", "wang"}, 2, "--time"},
        {with({"natal", "--date", "1990-02-10", "--offset", "+1:00", "--lon", "200E00", "--lat", "10N00"}, birth), 2, "--lon"},
        {with({"natal", "--date", "1990-02-10", "--offset", "+1:00", "--lon", "2E00", "--lat", "91N00"}, birth), 2, "--lat"},
        {{"natal", "--date", "1990-02-10", "--time", "10:00", "--sex", "7", "--tz", "Europe/Paris", "--dir", "wang"}, 2, "--sex"},
        {with({"natal", "--date", "1990-02-10", "--tz", "Europe/Nowhere"}, birth), 2, "--tz"},
        {with({"natal", "--date", "1990-02-10", "--tz", "zone1970.tab"}, birth), 2, "--tz"},
        {with({"natal", "--date", "1990-02-10", "--tz", "../zoneinfo/Europe/Paris"}, birth), 2, "--tz"},
        {with({"natal", "--date", "1990-02-10", "--tz", "Europe"}, birth), 2, "--tz"},
        {with({"natal", "--date", "1990-02-10", "--tz", "Europe/Paris", "--offset", "+1:00"}, birth), 2, "--tz"},
        {with({"natal", "--date", "1990-02-10"}, birth), 2, "--tz"},
        {with({"natal", "--date", "2140-05-01", "--tz", "Europe/Paris"}, birth), 4, "--date"},
        {with({"natal", "--date", "1580-05-01", "--offset", "+1:00", "--lon", "2E00", "--lat", "48N00"}, birth), 4, "--date"},
        {with({"natal", "--date", "1990-02-10", "--tz", "Europe/Paris", "--method", "4"}, birth), 2, "--method"},
        {with({"natal", "--date", "1990-02-10", "--tz", "Europe/Paris", "--zone-code", "1"}, birth), 2, "--tz"},
        {{"natal", "--date", "1990-02-10", "--time", "10:00", "--sex", "m", "--tz", "Europe/Paris", "--dir", "plain-file/sub"}, 2, "--dir"},
        {{"forecast", "--person", "77", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "wang"}, 5, "--person"},
        {{"forecast", "--person", "905", "--date", "2024-02-31", "--offset", "+8:00", "--dir", "wang"}, 2, "--date"},
        {{"inspect", "wang/THM.INI"}, 5, "THM.INI"},
        // A file of zeros has a chart's size and no birth: no document is made of it.
        {{"inspect", "zeros.LYS", "--json"}, 5, "not a chart record: the birth date is 0-0-0"},
        // Only the last folder of --dir is made: a mistyped path makes none.
        {{"natal", "--date", "1990-02-10", "--time", "10:00", "--sex", "m", "--tz", "Europe/Paris", "--dir", "missing/sub"},
         2, "--dir: cannot make missing/sub (its folder " },
        {{"forecast", "--person", "905", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "missing/sub"}, 2, "missing is not there)"},
        {with({"natal", "--date", "1990-02-10", "--offset", "+1:00", "--lon", "2X20", "--lat", "48N52"}, birth), 2, "--lon"},
        {with({"natal", "--date", "1990-02-10", "--offset", "+1:00", "--lon", "2E20", "--lat", "48N60"}, birth), 2, "--lat"},
        {with({"natal", "--date", "1990-02-10", "--offset", "+25:00", "--lon", "2E20", "--lat", "48N52"}, birth), 2, "--offset"},
        {with({"natal", "--date", "1990-02-10", "--offset", "+1:00"}, birth), 2, "--lon"},
        {with({"natal", "--date", "1990-02-10", "--tz", "Europe/Paris", "--answer", "1=maybe"}, birth), 2, "--answer"},
        {with({"natal", "--date", "1990-02-10", "--tz", "Europe/Paris", "--lang", "de"}, birth), 2, "--lang"},
        {with({"natal", "--date", "1990-2-10", "--tz", "Europe/Paris"}, birth), 2, "--date"},
        {{"natal", "--date", "1990-02-10", "--time", "7:5", "--sex", "m", "--tz", "Europe/Paris", "--dir", "wang"}, 2, "--time"},
        {with({"natal", "--date", "1990-02-10", "--tz", "Europe/Paris", "--name", " LEADING"}, birth), 2, "--name"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(r.exit, c.exit) << line << "\n" << r.err;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << line << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << line;
        EXPECT_EQ(snapshot(root_), before) << line;
    }
}

TEST_F(Cli, FirstAndLastDaysOfTheDataGiveCharts) {
    struct Case {
        const char* date;
        int lunar_month, lunar_day;
    };
    // 1 January 1600 lies in the eleventh month of lunar year 1599 (from 17 December 1599);
    // 31 December 2100 is the first day of the twelfth month of lunar year 2100.
    const Case cases[] = {{"1600-01-01", 11, 16}, {"2100-12-31", 12, 1}};
    for (const Case& c : cases) {
        const Result r = run({"natal", "--date", c.date, "--time", "12:00", "--sex", "m", "--offset", "+8:00", "--lon",
                              "116E23", "--lat", "39N54", "--json"});
        ASSERT_EQ(r.exit, 0) << c.date << " " << r.err;
        const json j = json::parse(r.out);
        EXPECT_EQ(j["lunar_date"]["month"], c.lunar_month) << c.date;
        EXPECT_EQ(j["lunar_date"]["day"], c.lunar_day) << c.date;
        EXPECT_NE(j["life_house"], 0) << c.date;
    }
}

TEST_F(Cli, LunarTableWordsOfAYear) {
    const Result r = run({"table", "1990", "--json"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const json j = json::parse(r.out);
    ASSERT_EQ(j["words"].size(), 73u);
    // Lunar year 1990 (geng wu): begins 27 January, Horse, stem 7, Metal; leap fifth month.
    EXPECT_EQ(j["words"][0]["value"], 1990);
    EXPECT_EQ(j["words"][1]["value"], 7);
    EXPECT_EQ(j["words"][2]["value"], 7);
    EXPECT_EQ(j["words"][3]["value"], 5);
    EXPECT_EQ(j["words"][6]["value"], 27);
    EXPECT_EQ(j["words"][8]["value"], 1);
    EXPECT_EQ(j["words"][71]["value"], 5);
    EXPECT_EQ(j["words"][72]["value"], 2);
    EXPECT_EQ(run({"table", "2140"}).exit, 4);
}

// ---- the chart document ----

// Columns a terminal gives a UTF-8 line: the CJK ideographs (U+4E00..U+9FFF here) count two.
int columns(const std::string& s) {
    int w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++w;
            ++i;
        } else if (c >= 0xE0 && c < 0xF0) {
            const unsigned cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                                (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            w += cp >= 0x4E00 && cp <= 0x9FFF ? 2 : 1;
            i += 3;
        } else {
            ++w;
            i += c >= 0xF0 ? 4 : 2;
        }
    }
    return w;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(Cli, DocumentOfTheGoldenBirthHoldsTheChartFilesValues) {
    // The golden chart was computed with the Rat from 0:00.
    const Result r = run(with(kWang, {"--rat", "0", "--json"}));
    ASSERT_EQ(r.exit, 0) << r.err;
    const json d = json::parse(r.out);
    // Read off the golden chart file (and the birth that made it).
    EXPECT_EQ(d["kind"], "natal");
    EXPECT_EQ(d["person"], json({{"name", "WANG"}, {"first_name", "LI"}, {"sex", "female"}}));
    EXPECT_EQ(d["birth"]["date"], "1990-09-05");
    EXPECT_EQ(d["birth"]["time"], "14:35");
    EXPECT_EQ(d["birth"]["utc_offset_minutes"], 480);
    EXPECT_EQ(d["birth"]["utc_offset_source"], "given");
    EXPECT_EQ(d["birth"]["universal"], json({{"date", "1990-09-05"}, {"time", "06:35"}}));
    EXPECT_EQ(d["birth"]["solar"], json({{"date", "1990-09-05"}, {"time", "14:20"}}));
    EXPECT_EQ(d["birth"]["chart_date"], "1990-09-05");
    EXPECT_EQ(d["birth"]["chart_date_differs"], false);
    EXPECT_EQ(d["birth"]["place"]["longitude"], json({{"degrees", 116}, {"minutes", 23}, {"direction", "E"}}));
    EXPECT_EQ(d["birth"]["place"]["latitude"], json({{"degrees", 39}, {"minutes", 54}, {"direction", "N"}}));
    EXPECT_EQ(d["lunar_date"]["year"], json({{"stem", 7}, {"stem_hanzi", "庚"}, {"branch", 7}, {"branch_hanzi", "午"},
                                             {"name", "Geng-Wu"}, {"hanzi", "庚午"}}));
    EXPECT_EQ(d["lunar_date"]["month"], 7);
    EXPECT_EQ(d["lunar_date"]["leap"], false);
    EXPECT_EQ(d["lunar_date"]["day"], 17);
    EXPECT_EQ(d["lunar_date"]["chart_month"], 7);
    EXPECT_EQ(d["lunar_date"]["hanzi"], "七月十七");
    EXPECT_EQ(d["lunar_date"]["hour"], json({{"branch", 8}, {"branch_hanzi", "未"}}));
    EXPECT_EQ(d["year"], json({{"element", "metal"}, {"polarity", "yang"}}));
    EXPECT_EQ(d["bureau"], json({{"number", 6}, {"element", "fire"}}));
    EXPECT_EQ(d["life_house"], 2);
    EXPECT_EQ(d["body_house"], 4);
    EXPECT_EQ(d["settings"]["method"], 1);
    EXPECT_EQ(d["settings"]["rat_hour_starts"], 0);
    EXPECT_EQ(d["forecast"], nullptr);
    ASSERT_EQ(d["houses"].size(), 12u);

    struct House {
        int house;
        const char* animal;
        int number;
        const char* name;
        int first_age;
        const char* polarity;
        const char* element;
        std::vector<int> codes;   // the file's list, main stars moved to the front
        std::vector<int> states;  // in that order
        const char* stem_branch;  // a geng year: the Tiger house takes wu, the stems follow
    };
    const House houses[] = {
        {2, "BUFFALO", 1, "Life", 5, "yin", "earth", {2, 52, 106, 19, 39, 64, 102, 81}, {5, 0, 0, 0, 0, 0, 1, 0}, "己丑"},
        {4, "CAT", 3, "Fortune", 105, "yin", "wood", {1, 7, 104, 50, 53, 42, 62, 12, 22, 79}, {5, 4, 0, 0, 0, 0, 0, 1, 5, 0}, "己卯"},
        {7, "HORSE", 6, "Friends", 75, "yang", "fire", {16, 96, 67, 91, 71, 31, 29, 27, 76, 68}, {3, 0, 0, 0, 0, 0, 4, 1, 0, 0}, "壬午"},
        {9, "MONKEY", 8, "Health", 55, "yang", "metal", {97, 119, 74, 75, 88, 73, 35, 92, 86, 69}, {0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "甲申"},
    };
    for (const House& h : houses) {
        const json& o = d["houses"][static_cast<std::size_t>(h.house - 1)];
        EXPECT_EQ(o["house"], h.house);
        EXPECT_EQ(o["animal"], h.animal) << h.house;
        EXPECT_EQ(o["number"], h.number) << h.house;
        EXPECT_EQ(o["name"], h.name) << h.house;
        EXPECT_EQ(o["period"]["first_age"], h.first_age) << h.house;
        EXPECT_EQ(o["period"]["last_age"], h.first_age + 9) << h.house;
        EXPECT_EQ(o["stem_hanzi"].get<std::string>() + o["branch_hanzi"].get<std::string>(), h.stem_branch) << h.house;
        EXPECT_EQ(o["period"]["hanzi"], h.stem_branch) << h.house;
        EXPECT_EQ(o["polarity"], h.polarity) << h.house;
        EXPECT_EQ(o["element"], h.element) << h.house;
        EXPECT_EQ(o["life"], h.house == 2) << h.house;
        EXPECT_EQ(o["body"], h.house == 4) << h.house;
        std::vector<int> codes, states;
        for (const json& st : o["stars"]) {
            codes.push_back(st["code"]);
            states.push_back(st["state"]);
        }
        EXPECT_EQ(codes, h.codes) << h.house;
        EXPECT_EQ(states, h.states) << h.house;
    }
    // Stars with their names, attributes and marks, as the file's star entries and the names hold them.
    struct Star {
        int house, index;
        int code;
        const char* hanzi;
        const char* pinyin;
        const char* ascii;
        const char* group;
        int star_class;
        const char* element;
        const char* polarity;
        bool main, transformation;
    };
    const Star stars[] = {
        {2, 0, 2, "天府", "Tiānfǔ", "Tian1fu3", "main", 1, "earth", "yang", true, false},
        {2, 2, 106, "堂符", "Tángfú", "Tang2fu2", "stem", 0, "wood", "none", false, false},
        {4, 0, 1, "紫微", "Zǐwēi", "Zi3wei1", "main", 2, "earth", "none", true, false},
        {7, 2, 67, "天福", "Tiānfú", "Tian1fu2", "stem", 0, "none", "none", false, false},
        {9, 4, 88, "流霞", "Liúxiá", "Liu2xia2", "stem", 0, "water", "none", false, false},
        {9, 1, 119, "空宫", "Kōnggōng", "Kong1gong1", "empty-house marker", 0, "none", "none", false, false},
    };
    for (const Star& st : stars) {
        const json& o = d["houses"][static_cast<std::size_t>(st.house - 1)]["stars"][static_cast<std::size_t>(st.index)];
        EXPECT_EQ(o["code"], st.code);
        EXPECT_EQ(o["hanzi"], st.hanzi) << st.code;
        EXPECT_EQ(o["pinyin"], st.pinyin) << st.code;
        EXPECT_EQ(o["ascii"], st.ascii) << st.code;
        EXPECT_EQ(o["group"], st.group) << st.code;
        EXPECT_EQ(o["class"], st.star_class) << st.code;
        EXPECT_EQ(o["element"], st.element) << st.code;
        EXPECT_EQ(o["polarity"], st.polarity) << st.code;
        EXPECT_EQ(o["main"], st.main) << st.code;
        EXPECT_EQ(o["transformation"], st.transformation) << st.code;
    }
    // The four transformations of a geng year, each tied to its star: 太阳 化禄, 武曲 化权, 天同 化科,
    // 太阴 化忌.
    const std::map<std::string, std::string> on = {{"化禄", "太阳"}, {"化权", "武曲"}, {"化科", "天同"}, {"化忌", "太阴"}};
    int transformations = 0;
    for (const json& h : d["houses"])
        for (const json& st : h["stars"])
            if (st["transformation"]) {
                ++transformations;
                EXPECT_EQ(st["group"], "transformation");
                std::string target;
                for (const json& x : h["stars"])
                    if (x["code"] == st.value("transforms", 0)) {
                        target = x["hanzi"];
                        EXPECT_EQ(x.at("transformed_by"), json::array({json{{"code", st["code"]}, {"hanzi", st["hanzi"]}, {"state", st["state"]}}}));
                    }
                EXPECT_EQ(target, on.at(st["hanzi"].get<std::string>()));
            }
    EXPECT_EQ(transformations, 4);
    // The masters: 命主 by the life house 丑, 身主 by the year's branch 午.
    EXPECT_EQ(d["masters"]["life"]["hanzi"], "巨门");
    EXPECT_EQ(d["masters"]["body"]["hanzi"], "火星");
    // inspect makes the same document of the file.
    const Result i = run({"inspect", "wang/905.LYS", "--json"});
    ASSERT_EQ(i.exit, 0) << i.err;
    json from_file = json::parse(i.out);
    // The file does not say where the offset came from, and inspect has no notes to add.
    EXPECT_TRUE(from_file["birth"]["utc_offset_source"].is_null());
    from_file["birth"]["utc_offset_source"] = "given";
    from_file["notes"] = d["notes"];
    EXPECT_EQ(from_file, d);
}

TEST_F(Cli, ForecastDocumentHoldsTheForecastOfTheChartFile) {
    ASSERT_EQ(run(kWang).exit, 0);
    const Result r = run({"forecast", "--person", "905", "--date", "2024-02-15", "--time", "09:05", "--offset", "+8:00",
                          "--dir", "wang", "--json"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const json d = json::parse(r.out);
    const std::string lys = slurp(root_ / "wang" / "905.LYS");
    auto byte = [&](int off) { return static_cast<int>(static_cast<unsigned char>(lys[static_cast<std::size_t>(off)])); };
    EXPECT_EQ(d["kind"], "forecast");
    const json& f = d["forecast"];
    EXPECT_EQ(f["date"], "2024-02-15");
    EXPECT_EQ(f["time"], "09:05");
    // 15 February 2024 is the sixth day of the first month of jia chen (new year on 10 February).
    EXPECT_EQ(f["lunar_date"]["year"]["name"], "Jia-Chen");
    EXPECT_EQ(f["lunar_date"]["month"], 1);
    EXPECT_EQ(f["lunar_date"]["day"], 6);
    EXPECT_EQ(f["lunar_date"]["leap"], false);
    EXPECT_EQ(f["report_age"], 34);
    EXPECT_EQ(f["completed_age"], 33);  // before the birthday of 5 September
    EXPECT_EQ(f["year_house"], byte(356));
    EXPECT_EQ(f["month_house"], byte(358));
    EXPECT_EQ(f["day_house"], byte(359));
    EXPECT_EQ(f["hour_house"], byte(360));
    EXPECT_EQ(f["start_house"], byte(4552));
    ASSERT_EQ(f["moving_stars"].size(), 9u);
    for (int c = 110; c <= 118; ++c) {
        const json& m = f["moving_stars"][static_cast<std::size_t>(c - 110)];
        EXPECT_EQ(m["code"], c);
        EXPECT_EQ(m["house"], byte(3040 + 12 * c)) << c;
        if (byte(3040 + 12 * c) >= 1) {
            const json& marks = d["houses"][static_cast<std::size_t>(byte(3040 + 12 * c) - 1)]["forecast"]["moving"];
            EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](const json& s) { return s["code"] == c; })) << c;
        }
    }
    EXPECT_EQ(f["moving_stars"][0]["pinyin"], "Liú Suìjiàn");
    // The year house carries its mark; the birth keeps its date, and no offset the file lost.
    const json& marks = d["houses"][static_cast<std::size_t>(byte(356) - 1)]["forecast"]["marks"];
    EXPECT_NE(std::find(marks.begin(), marks.end(), "year"), marks.end());
    EXPECT_EQ(d["birth"]["date"], "1990-09-05");
    EXPECT_EQ(d["birth"]["utc_offset_minutes"], nullptr);
    const json& middle = f["report"]["middle"];
    EXPECT_NE(middle["text"].get<std::string>().find("WANG"), std::string::npos);
    // Decoded: the birth's year branch and stem (geng wu), hour of the Goat, 17th of the 7th month.
    EXPECT_EQ(middle["year_branch"], 7);
    EXPECT_EQ(middle["year_stem"], 7);
    EXPECT_EQ(middle["chinese_hour"], 8);
    EXPECT_EQ(middle["lunar_day"], 17);
    EXPECT_EQ(middle["lunar_month"], 7);
    EXPECT_EQ(middle["age"], 34);
    // The file alone: the same forecast, without the report the file does not hold.
    const Result i = run({"inspect", "wang/905.LYS", "--json"});
    ASSERT_EQ(i.exit, 0) << i.err;
    const json fi = json::parse(i.out);
    EXPECT_EQ(fi["kind"], "forecast");
    EXPECT_EQ(fi["forecast"]["report"], nullptr);
    EXPECT_EQ(fi["forecast"]["moving_stars"], f["moving_stars"]);
    EXPECT_EQ(fi["houses"][0]["forecast"]["good"], json::array());
}

TEST_F(Cli, LeapMonthIsShown) {
    struct Case {
        const char* date;
        int month, day;
        bool leap;
        int chart_month;
        const char* hanzi;
    };
    // Lunar year 2020 (geng zi): fourth month from 23 April (30 days), leap fourth month from
    // 23 May (29 days), fifth month from 21 June. Past its fifteenth day a leap month counts as the
    // month after the one it repeats.
    const Case cases[] = {{"2020-05-22", 4, 30, false, 4, "四月三十"}, {"2020-05-23", 4, 1, true, 4, "闰四月初一"},
                          {"2020-06-01", 4, 10, true, 4, "闰四月初十"},  {"2020-06-07", 4, 16, true, 5, "闰四月十六"},
                          {"2020-06-20", 4, 29, true, 5, "闰四月廿九"},  {"2020-06-21", 5, 1, false, 5, "五月初一"}};
    for (const Case& c : cases) {
        const std::vector<std::string> birth = {"natal", "--date", c.date, "--time", "12:00", "--sex", "m", "--offset",
                                                "+8:00", "--lon", "116E23", "--lat", "39N54", "--dir", "leap"};
        const Result r = run(with(birth, {"--json"}));
        ASSERT_EQ(r.exit, 0) << c.date << " " << r.err;
        const json d = json::parse(r.out);
        EXPECT_EQ(d["lunar_date"]["month"], c.month) << c.date;
        EXPECT_EQ(d["lunar_date"]["day"], c.day) << c.date;
        EXPECT_EQ(d["lunar_date"]["leap"], c.leap) << c.date;
        EXPECT_EQ(d["lunar_date"]["chart_month"], c.chart_month) << c.date;
        EXPECT_EQ(d["lunar_date"]["hanzi"], c.hanzi) << c.date;
        const Result sq = run(birth);
        ASSERT_EQ(sq.exit, 0) << sq.err;
        const std::string shown = std::string(c.leap ? "Lunar leap month " : "Lunar month ") + std::to_string(c.month) + ", day " +
                                  std::to_string(c.day) + " " + c.hanzi;
        EXPECT_NE(sq.out.find(shown), std::string::npos) << c.date << "\n" << sq.out;
        const std::string counted = "The chart counts it as month " + std::to_string(c.chart_month);
        EXPECT_EQ(sq.out.find(counted) != std::string::npos, c.leap) << c.date << "\n" << sq.out;
    }
}

TEST_F(Cli, SquareFitsTheWidthAndShowsEveryStar) {
    ASSERT_EQ(run(kWang).exit, 0);
    const std::vector<std::string> forecast = {"forecast", "--person", "905", "--date", "2024-02-15", "--time", "09:05",
                                               "--offset", "+8:00", "--dir", "wang"};
    struct Chart {
        const char* what;
        std::vector<std::string> args;
    };
    const Chart charts[] = {{"natal", with(kWang, {})}, {"forecast", forecast}};
    for (const Chart& c : charts) {
        const Result dj = run(with(c.args, {"--json"}));
        ASSERT_EQ(dj.exit, 0) << dj.err;
        const json d = json::parse(dj.out);
        for (int width : {80, 100, 120}) {
            for (bool ascii : {false, true}) {
                std::vector<std::string> args = with(c.args, {"--width", std::to_string(width)});
                if (ascii) args.push_back("--ascii");
                const Result r = run(args);
                ASSERT_EQ(r.exit, 0) << r.err;
                const std::string at = std::string(c.what) + " width " + std::to_string(width) + (ascii ? " ascii" : "");
                const auto lines = lines_of(r.out);
                ASSERT_GT(lines.size(), 30u) << at;
                for (const auto& l : lines) EXPECT_LE(columns(l), width) << at << ": " << l;
                if (ascii) {
                    for (unsigned char ch : r.out) ASSERT_LT(ch, 0x80) << at;
                }
                // Each star as often as the document holds it, with its series' mark, its state and
                // the transformations it takes with theirs (a transformation shows only there). The full square
                // (from 117 columns) gives a star its hanzi too.
                const bool with_hanzi = !ascii && width >= 117;
                auto token = [&](const json& st, const json& house) {
                    std::string t = st[ascii ? "ascii" : "pinyin"].get<std::string>() +
                                    (with_hanzi ? " " + st["hanzi"].get<std::string>() : "");
                    if (st.contains("series_mark"))
                        t += ascii ? "(" + st["series_mark"]["ascii"].get<std::string>() + ")" : "·" + st["series_mark"]["hanzi"].get<std::string>();
                    // An empty-house marker rates nothing and shows no figure.
                    if (st["group"] != "empty-house marker") t += " " + std::to_string(st["state"].get<int>());
                    for (const json& by : st.value("transformed_by", json::array()))
                        for (const json& x : house["stars"])
                            if (x["code"] == by["code"]) {
                                // "Hua4lu4" shows as "[Lu4]", "化禄" as "禄".
                                std::string a = x["ascii"].get<std::string>().substr(4);
                                a[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(a[0])));
                                t += (ascii ? " [" + a + "]" : " " + x["hanzi"].get<std::string>().substr(3)) +
                                     std::to_string(x["state"].get<int>());
                            }
                    return t;
                };
                std::map<std::string, std::size_t> want;
                for (const json& h : d["houses"])
                    for (const json& st : h["stars"])
                        if (!st.contains("transforms")) ++want[token(st, h)];
                ASSERT_FALSE(want.empty());
                // A star with its transformation wider than a narrow house (less a forecast's "+ "
                // lead) is set on two lines.
                const int cell = (width >= 117 ? 26 : (width - 5) / 4 - 2) - (c.what == std::string("natal") ? 0 : 2);
                for (const auto& [name, n] : want) {
                    const std::size_t cut = name.rfind(' ');
                    if (columns(name) > cell && name.find_first_of("[", cut) != std::string::npos) {
                        EXPECT_GE(occurrences(r.out, name.substr(0, cut)), n) << at << ": " << name;
                        EXPECT_GE(occurrences(r.out, name.substr(cut + 1)), n) << at << ": " << name;
                    } else {
                        EXPECT_GE(occurrences(r.out, name), n) << at << ": " << name;
                    }
                }
                for (const char* marker : {"Kong1gong1 0", "Kōnggōng 0", "Kōnggōng 空宫 0"})
                    EXPECT_EQ(occurrences(r.out, marker), 0u) << at << "\n" << r.out;
            }
        }
    }
    // The full square from 117 columns; piped output gets it without --width.
    const Result full = run(kWang);
    EXPECT_EQ(columns(lines_of(full.out)[0]), 117);
    EXPECT_EQ(run(with(kWang, {"--width", "117"})).out, full.out);
    EXPECT_NE(run(with(kWang, {"--width", "116"})).out, full.out);
    // Too narrow a width is refused.
    EXPECT_EQ(run(with(kWang, {"--width", "79"})).exit, 2);
    EXPECT_EQ(run(with(kWang, {"--json=tree"})).exit, 2);
}

// Every row of the square is as wide as the others: a house line too long for its box, such as
// a French house name beside its animal or a moving star's ASCII name after its mark in the
// narrowest square, would push that row's borders out of line.
TEST_F(Cli, SquareRowsKeepTheirBordersInLine) {
    const std::vector<std::string> dupont = {"natal", "--date", "1990-05-17", "--time", "14:30", "--sex", "f", "--tz",
                                             "Europe/Paris", "--person", "42", "--dir", "dupont"};
    ASSERT_EQ(run(dupont).exit, 0);
    const std::vector<std::string> forecast = {"forecast", "--person", "42", "--date", "2026-12-25", "--time", "09:00",
                                               "--tz", "Europe/Paris", "--dir", "dupont"};
    const std::vector<std::string> chatham = {"natal", "--date", "2021-10-31", "--time", "23:59", "--sex", "m", "--tz",
                                              "Pacific/Chatham", "--lang", "fr", "--dir", "chatham"};
    struct Case {
        std::vector<std::string> args;
        const char* shown;  // a text the square must still hold whole or broken at its space
    };
    const Case cases[] = {
        {with(forecast, {"--width", "80", "--ascii"}), "Qing2yang2"},
        {with(forecast, {"--width", "80"}), "Qíngyáng"},
        {with(chatham, {"--width", "117"}), "Patrimoine 田宅"},
        {with(chatham, {"--width", "80"}), "Patrimoine"},
        {with(chatham, {"--width", "80", "--ascii"}), "Patrimoine"},
        {with(chatham, {"--width", "100"}), "Patrimoine"},
        {with(dupont, {"--width", "117"}), "Property 田宅"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        ASSERT_EQ(r.exit, 0) << r.err;
        std::string at;
        for (const auto& a : c.args) at += a + " ";
        const auto lines = lines_of(r.out);
        ASSERT_GT(lines.size(), 30u) << at;
        for (const auto& l : lines) EXPECT_EQ(columns(l), columns(lines[0])) << at << "\n" << l;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << at;
    }
}

TEST_F(Cli, AsciiKeepsStarsApartAndMapsEveryLatin1Letter) {
    // Names that only tones tell apart.
    const Result r = run(with(kWang, {"--ascii"}));
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::pair<const char*, const char*> pairs[] = {
        {"Tian1fu3 5", "Tian1fu2 0"}, {"Di4wang4 0", "Di4wang3 0"}, {"Guan1fu3 0", "Guan1fu2 0"}};
    for (const auto& [a, b] : pairs) {
        EXPECT_NE(r.out.find(a), std::string::npos) << a;
        EXPECT_NE(r.out.find(b), std::string::npos) << b;
    }
    struct Case {
        const char* name;
        const char* ascii;
    };
    const Case cases[] = {{"LEFÈVRE", "LEFEVRE"},       {"ÀÁÂÃÄÅÆÇÈÉÊË", "AAAAAAAECEEEE"}, {"ÌÍÎÏÐÑÒÓÔÕÖØ", "IIIIDNOOOOOO"},
                          {"ÙÚÛÜÝÞß", "UUUUYTHss"},     {"àáâãäåæçèéêë", "aaaaaaaeceeee"}, {"ìíîïðñòóôõöø", "iiiidnoooooo"},
                          {"ùúûüýþÿ", "uuuuythy"}};
    for (const Case& c : cases) {
        const Result a = run({"natal", "--date", "1990-09-05", "--time", "14:35", "--sex", "f", "--offset", "+8:00", "--lon",
                              "116E23", "--lat", "39N54", "--name", c.name, "--first-name", "X", "--dir", "l", "--ascii",
                              "--replace"});
        ASSERT_EQ(a.exit, 0) << a.err;
        EXPECT_NE(a.out.find(std::string("| ") + c.ascii + " X, woman"), std::string::npos) << c.name << "\n" << a.out;
    }
}

TEST_F(Cli, DocumentSaysWhereTheOffsetCameFrom) {
    struct Case {
        std::vector<std::string> zone;
        int east;
        const char* source;
        json time_zone;
    };
    const Case cases[] = {
        {{"--offset", "+8:00", "--lon", "116E23", "--lat", "39N54"}, 480, "given", nullptr},
        // Buenos Aires kept UTC-03:00 all of 1985.
        {{"--tz", "America/Argentina/Buenos_Aires"}, -180, "time_zone", "America/Argentina/Buenos_Aires"},
        // France on summer time in July 1990, by the library's own rules.
        {{"--zone-code", "1", "--lon", "2E20", "--lat", "48N52"}, 120, "zone_code", nullptr},
    };
    for (const Case& c : cases) {
        const std::string date = c.east == 120 ? "1990-07-01" : "1985-03-10";
        const Result r = run(with(with({"natal", "--date", date, "--time", "12:00", "--sex", "m", "--json"}, c.zone), {}));
        ASSERT_EQ(r.exit, 0) << c.source << " " << r.err;
        const json b = json::parse(r.out)["birth"];
        EXPECT_EQ(b["utc_offset_minutes"], c.east) << c.source;
        EXPECT_EQ(b["utc_offset_source"], c.source);
        EXPECT_EQ(b["time_zone"], c.time_zone) << c.source;
    }
}

TEST_F(Cli, NamesWithMarkupCharactersStayText) {
    // Quotes, backslashes and markup in a name: the JSON and the SVG still parse and hold it.
    const std::string name = "A<B&\"C\\D'E>";
    const std::vector<std::string> birth = {"natal", "--date", "1990-09-05", "--time", "14:35", "--sex", "f", "--offset", "+8:00",
                                            "--lon", "116E23", "--lat", "39N54", "--name", name, "--first-name", "X"};
    const Result j = run(with(birth, {"--json"}));
    ASSERT_EQ(j.exit, 0) << j.err;
    EXPECT_EQ(json::parse(j.out)["person"]["name"], name);
    const Result s = run(with(birth, {"--svg", "odd.svg"}));
    ASSERT_EQ(s.exit, 0) << s.err;
    EXPECT_EQ(std::system(("xmllint --noout " + quote((root_ / "odd.svg").string())).c_str()), 0);
    EXPECT_NE(slurp(root_ / "odd.svg").find("A&lt;B&amp;&quot;C\\D'E&gt;"), std::string::npos);
}

// The 10-byte reals of a chart file are read from their x87 images by hand, alike on every
// platform: a rounded constant, a negative number, an infinity (null in JSON).
TEST_F(Cli, TenByteRealsAreDecodedFromTheirImages) {
    std::string lys = slurp(fs::path(VELDA_TEST_DATA) / "golden-natal-beijing-1990-09-05.LYS");
    struct Case {
        const char* field;
        int offset;
        const char* image;  // the significand, then sign and exponent, little-endian
        json value;
    };
    const Case cases[] = {
        {"reserved_160", 160, "5305a3923a01cdf40340", 30.6001},
        {"reserved_4560", 4560, "00000000000000a000c0", -2.5},
        {"reserved_4576", 4576, "0000000000000080ff7f", nullptr},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 10; ++i)
            lys[static_cast<std::size_t>(c.offset + i)] = static_cast<char>(std::stoi(std::string(c.image + 2 * i, 2), nullptr, 16));
    fs::create_directories(root_ / "reals");
    std::ofstream(root_ / "reals" / "7.LYS", std::ios::binary) << lys;
    const Result r = run({"inspect", "reals/7.LYS", "--json=record"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const json rec = json::parse(r.out)["record"];
    for (const Case& c : cases) {
        EXPECT_EQ(rec[c.field]["value"], c.value) << c.field;
        EXPECT_EQ(rec[c.field]["hex"], c.image) << c.field;
    }
}

TEST_F(Cli, OnATerminalTheSquareTakesItsWidth) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to make a terminal";
    std::string cmd = "cd " + quote(root_.string()) + " && script -qc " +
                      quote("stty cols 84 rows 60; " + quote(VELDACHART) + " natal --date 1990-09-05 --time 14:35 --sex f "
                            "--offset +8:00 --lon 116E23 --lat 39N54 --dir t") +
                      " /dev/null </dev/null >" + quote((root_ / "tty.out").string()) + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string out = slurp(root_ / "tty.out");
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    const auto lines = lines_of(out);
    ASSERT_GT(lines.size(), 30u) << out;
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, columns(l));
    EXPECT_LE(widest, 84) << out;
    EXPECT_GE(widest, 80) << out;
}

}  // namespace
