// veldachart as a user runs it: the binary in temporary folders, its output against golden
// files, its files against the library's own golden chart, and every refusal with its exit code
// and an unchanged folder.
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
    const Result r = run(with(kWang, {"--json"}));
    ASSERT_EQ(r.exit, 0) << r.err;
    expect_golden("natal-wang.json", r.out);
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
    const Result i = run({"inspect", "wang/905.LYS", "--json"});
    ASSERT_EQ(i.exit, 0) << i.err;
    EXPECT_EQ(json::parse(i.out)["record"], rec);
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
    EXPECT_NE(svg.find("BUFFALO"), std::string::npos);
}

TEST_F(Cli, JanuaryBirthTakesThePreviousLunarYearsTable) {
    // 2 January 1991 lies in the eleventh month of lunar year 1990, which began on 17 December.
    const Result r = run({"natal", "--date", "1991-01-02", "--time", "12:00", "--sex", "m", "--offset", "+8:00", "--lon",
                       "116E23", "--lat", "39N54", "--json"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["record"]["lunar_month"], 11);
    EXPECT_EQ(j["record"]["lunar_day"], 17);
    EXPECT_EQ(j["record"]["natal_date"]["stem"], 7);  // the year geng wu, not xin wei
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
    EXPECT_EQ(j["record"]["Methode"], 3);
    EXPECT_EQ(j["record"]["HeureduRat"], 0);
    EXPECT_EQ(j["record"]["Option_Longevite"], 2);
    EXPECT_EQ(j["record"]["HSyst"]["text"], "HANOI");
    EXPECT_EQ(j["record"]["MPek"], 3);
    EXPECT_EQ(j["names"]["houses"][3]["animal"], "CHAT");
    // A birth after 2030: the host sets the level that takes every year.
    const Result late = run({"natal", "--date", "2040-03-01", "--time", "12:00", "--sex", "m", "--offset", "+8:00", "--lon",
                             "116E23", "--lat", "39N54", "--dir", "s", "--json"});
    ASSERT_EQ(late.exit, 0) << late.err;
    const json l = json::parse(late.out);
    EXPECT_EQ(l["record"]["Niveau"], 913);
    EXPECT_NE(l["record"]["lunar_month"], 0);
    EXPECT_NE(l["names"]["life_house"], 0);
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
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        ++listed;
        EXPECT_NE(line.find("served"), std::string::npos) << line;
        EXPECT_EQ(line.find("no rule set"), std::string::npos) << line;
    }
    EXPECT_EQ(listed, 45);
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
    EXPECT_EQ(j["record"]["forecast_date"]["year"], 2024);
    EXPECT_EQ(j["record"]["forecast_date"]["day"], 15);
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
    EXPECT_EQ(j["forecast"]["report"]["Bonnes/KB1"], iii.substr(kb1 + 4, iii.find('\r', kb1) - kb1 - 4));
    const Result t = run({"forecast", "--person", "905", "--date", "2024-02-15", "--time", "09:05", "--offset", "+8:00", "--dir", "wang"});
    ASSERT_EQ(t.exit, 0) << t.err;
    EXPECT_NE(t.out.find(">> year"), std::string::npos);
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
        const json& f = j["record"]["forecast_date"];
        EXPECT_EQ(f["lunar_month"], c.lunar_month) << c.date;
        EXPECT_EQ(f["lunar_day"], c.lunar_day) << c.date;
        EXPECT_EQ(f["stem"], c.stem) << c.date;
        EXPECT_EQ(f["branch"], c.branch) << c.date;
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
    // A row's chart: the chart file's bytes in hexadecimal, and the names.
    auto lys = [](const json& line) {
        const std::string h = line["chart"]["lys"].get<std::string>();
        std::string b;
        for (std::size_t i = 0; i + 1 < h.size(); i += 2) b += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
        return b;
    };
    EXPECT_EQ(lines[0]["line"], 2);
    EXPECT_TRUE(lys(lines[0]) == slurp(fs::path(VELDA_TEST_DATA) / "golden-natal-beijing-1990-09-05.LYS"));
    EXPECT_EQ(lines[0]["chart"]["names"]["life_house"], 2);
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
        {{"natal", "--date", "1990-02-10", "--time", "10:00", "--sex", "m", "--tz", "Europe/Paris", "--dir", "plain-file/sub"}, 6, "--dir"},
        {{"forecast", "--person", "77", "--date", "2024-02-15", "--offset", "+8:00", "--dir", "wang"}, 5, "--person"},
        {{"forecast", "--person", "905", "--date", "2024-02-31", "--offset", "+8:00", "--dir", "wang"}, 2, "--date"},
        {{"inspect", "wang/THM.INI"}, 5, "THM.INI"},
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
        EXPECT_EQ(j["record"]["lunar_month"], c.lunar_month) << c.date;
        EXPECT_EQ(j["record"]["lunar_day"], c.lunar_day) << c.date;
        EXPECT_NE(j["names"]["life_house"], 0) << c.date;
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

}  // namespace
