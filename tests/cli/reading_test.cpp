// The chart as a reader of this tradition reads it: each transformation on its star, the dates
// the chart is counted from, and one forecast in every view.
#include <regex>
#include <tuple>

#include "cli_support.h"

namespace cli_test {
namespace {

// The <text> elements of one box of a drawing, each as written (tags and all).
std::vector<std::string> svg_texts(const std::string& svg, const std::string& box) {
    std::vector<std::string> out;
    const std::string open = "<text data-box=\"" + box + "\"";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1))
        out.push_back(svg.substr(at, svg.find("</text>", at) - at));
    return out;
}

// A text element's characters without its tags.
std::string plain(const std::string& element) {
    std::string out;
    bool tag = false;
    for (char c : element) {
        if (c == '<') tag = true;
        else if (c == '>') tag = false;
        else if (!tag) out += c;
    }
    return out;
}

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The birth of each year stem (jia 1984 .. gui 1993) whose four transformations all stand in
// houses holding two or more of the stars a transformation can sit with; the star each sits
// with as the tradition's table for that stem names it (geng: 天同 科, 太阴 忌).
struct StemCase {
    const char* date;
    const char* time;
    const char* lu;
    const char* quan;
    const char* ke;
    const char* ji;
};
const StemCase kStemCases[] = {
    {"1984-05-03", "05:30", "廉贞", "破军", "武曲", "太阳"}, {"1985-05-03", "01:30", "天机", "天梁", "紫微", "太阴"},
    {"1986-05-03", "17:30", "天同", "天机", "文昌", "廉贞"}, {"1987-05-03", "05:30", "太阴", "天同", "天机", "巨门"},
    {"1988-05-03", "01:30", "贪狼", "太阴", "右弼", "天机"}, {"1989-05-03", "05:30", "武曲", "贪狼", "天梁", "文曲"},
    {"1990-05-03", "09:30", "太阳", "武曲", "天同", "太阴"}, {"1991-05-03", "01:30", "巨门", "太阳", "文曲", "文昌"},
    {"1992-05-03", "05:30", "天梁", "紫微", "左辅", "武曲"}, {"1993-05-03", "13:30", "破军", "巨门", "太阴", "贪狼"},
};

std::vector<std::string> beijing(const char* date, const char* time) {
    return {"natal", "--date", date, "--time", time, "--sex", "m", "--offset", "+8:00", "--lon", "116E23", "--lat", "39N54"};
}

TEST_F(Cli, EachTransformationIsTiedToItsStarInEveryView) {
    // The stars a transformation may sit with: the fourteen main stars, 文曲 文昌 左辅 右弼.
    const std::vector<int> may = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24};
    for (const StemCase& c : kStemCases) {
        const auto birth = beijing(c.date, c.time);
        const Result j = run(with(birth, {"--json"}));
        ASSERT_EQ(j.exit, 0) << j.err;
        const json d = json::parse(j.out);
        const Result sq = run(with(birth, {"--width", "117"}));
        const Result svg = run(with(birth, {"--svg", "-"}));
        ASSERT_EQ(sq.exit, 0) << sq.err;
        ASSERT_EQ(svg.exit, 0) << svg.err;
        const std::map<std::string, std::string> want = {{"化禄", c.lu}, {"化权", c.quan}, {"化科", c.ke}, {"化忌", c.ji}};
        int seen = 0;
        for (const json& h : d["houses"]) {
            const auto texts = svg_texts(svg.out, "h" + std::to_string(h["house"].get<int>()));
            for (const json& t : h["stars"]) {
                if (!t["transformation"]) continue;
                ++seen;
                const std::string kind = t["hanzi"], at = std::string(c.date) + " " + kind;
                std::size_t sharing = 0;
                for (const json& s : h["stars"]) sharing += static_cast<std::size_t>(std::count(may.begin(), may.end(), s["code"].get<int>()));
                EXPECT_GE(sharing, 2u) << at << ": the house leaves no doubt to settle";
                const json* target = nullptr;
                for (const json& s : h["stars"])
                    if (s["code"] == t.value("transforms", 0)) target = &s;
                ASSERT_NE(target, nullptr) << at;
                EXPECT_EQ((*target)["hanzi"], want.at(kind)) << at;
                EXPECT_EQ(target->at("transformed_by").at(0)["code"], t["code"]) << at;
                // Drawn beside its star with its own state value, after the star's, in the picture
                // and in the square; not on a line of its own.
                const std::string short_kind = kind.substr(std::string("化").size());
                const std::string star = (*target)["hanzi"];
                const bool drawn = std::any_of(texts.begin(), texts.end(), [&](const std::string& e) {
                    return plain(e).rfind(star, 0) == 0 &&
                           has(e, "<tspan class=\"transformation\" dx=\"4\">" + short_kind + "</tspan><tspan class=\"state\" dx=\"1\">" +
                                      std::to_string(t["state"].get<int>()) + "</tspan>");
                });
                EXPECT_TRUE(drawn) << at << "\n" << svg.out;
                EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [&](const std::string& e) { return plain(e).rfind(kind, 0) == 0; }))
                    << at;
                const std::string in_square = (*target)["pinyin"].get<std::string>() + " " + star + " " +
                                              std::to_string((*target)["state"].get<int>()) + " " + short_kind +
                                              std::to_string(t["state"].get<int>());
                EXPECT_TRUE(has(sq.out, in_square)) << at << ": " << in_square << "\n" << sq.out;
                EXPECT_FALSE(has(sq.out, " " + kind + " ")) << at;
            }
        }
        EXPECT_EQ(seen, 4) << c.date;
    }
}

TEST_F(Cli, TheTrueLunarDateAndTheChartsOwnDateAreShown) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* lunar_hanzi;
        int month, chart_month;
        bool leap;
        const char* chart_date;  // nullptr: the civil date
        const char* solar;       // the solar date and time
    };
    const Case cases[] = {
        // The leap second month of gui mao began on 22 March 2023.
        {"leap month, first half", beijing("2023-03-25", "12:00"), "闰二月初四", 2, 2, true, nullptr, "2023-03-25 11:45"},
        {"leap month, second half", beijing("2023-04-10", "12:00"), "闰二月二十", 2, 3, true, nullptr, "2023-04-10 11:45"},
        // Kashgar on Beijing time: half past midnight is 21:33 of the day before by the sun.
        {"Kashgar", {"natal", "--date", "2000-03-10", "--time", "00:30", "--sex", "m", "--offset", "+8:00", "--lon", "75E59", "--lat",
                     "39N28"},
         "二月初四", 2, 2, false, "2000-03-09", "2000-03-09 21:33"},
        // Method 2 counts from the civil date on the reference meridian's clock (7 h 45 east):
        // 0:15 of the 10th, the fifth of the second month, whatever the sun at Kashgar.
        {"Kashgar, method 2", {"natal", "--date", "2000-03-10", "--time", "00:30", "--sex", "m", "--offset", "+8:00", "--lon", "75E59",
                               "--lat", "39N28", "--method", "2"},
         "二月初五", 2, 2, false, nullptr, "2000-03-09 21:33"},
        // Fuyuan on Beijing time, 23:50: by the sun 00:47 of the next day, the tenth of the twelfth
        // month (which began on 7 January 2000).
        {"Fuyuan", {"natal", "--date", "2000-01-15", "--time", "23:50", "--sex", "f", "--offset", "+8:00", "--lon", "134E17",
                    "--lat", "47N21"},
         "十二月初十", 12, 12, false, "2000-01-16", "2000-01-16 00:47"},
        // Lisbon on UTC+0, 0:20 of 15 January 2000: by the sun 23:43 of the 14th, the Rat of the
        // 8th, as 23:50 of the 14th (solar 23:13) is.
        {"Lisbon after universal midnight", {"natal", "--date", "2000-01-15", "--time", "00:20", "--sex", "m", "--offset", "+0:00",
                                             "--lon", "9W08", "--lat", "38N43"},
         "十二月初八", 12, 12, false, "2000-01-14", "2000-01-14 23:43"},
        {"Lisbon before universal midnight", {"natal", "--date", "2000-01-14", "--time", "23:50", "--sex", "m", "--offset", "+0:00",
                                              "--lon", "9W08", "--lat", "38N43"},
         "十二月初八", 12, 12, false, nullptr, "2000-01-14 23:13"},
    };
    for (const Case& c : cases) {
        const Result j = run(with(c.args, {"--json"}));
        ASSERT_EQ(j.exit, 0) << c.what << j.err;
        const json d = json::parse(j.out);
        const json& l = d["lunar_date"];
        EXPECT_EQ(l["hanzi"], c.lunar_hanzi) << c.what;
        EXPECT_EQ(l["month"], c.month) << c.what;
        EXPECT_EQ(l["chart_month"], c.chart_month) << c.what;
        EXPECT_EQ(l["leap"], c.leap) << c.what;
        const std::string civil = d["birth"]["date"], chart = c.chart_date ? c.chart_date : civil;
        EXPECT_EQ(d["birth"]["chart_date"], chart) << c.what;
        EXPECT_EQ(d["birth"]["chart_date_differs"], c.chart_date != nullptr) << c.what;
        EXPECT_EQ(d["birth"]["solar"]["date"].get<std::string>() + " " + d["birth"]["solar"]["time"].get<std::string>(), c.solar)
            << c.what;
        const Result sq = run(c.args), svg = run(with(c.args, {"--svg", "-"}));
        ASSERT_EQ(sq.exit, 0) << sq.err;
        for (const std::string& view : {sq.out, svg.out}) {
            EXPECT_TRUE(has(view, c.lunar_hanzi)) << c.what << "\n" << view;
            const std::string solar_time = std::string(c.solar).substr(11);
            EXPECT_EQ(has(view, chart + ", solar time " + solar_time), c.chart_date != nullptr) << c.what << "\n" << view;
            EXPECT_EQ(has(view, "counted as month " + std::to_string(c.chart_month)) ||
                          has(view, "counts it as month " + std::to_string(c.chart_month)),
                      c.leap)
                << c.what << "\n" << view;
        }
    }
}

TEST_F(Cli, AForecastCountedOnAnotherDayShowsItsChartDate) {
    // A Beijing chart forecast on a Buenos Aires clock: 23:30 of 10 February 2031 there is
    // 10:15 of the 11th by the sun at Beijing, the 20th of the first month (new year 23 January).
    ASSERT_EQ(run(kWang).exit, 0);
    const std::vector<std::string> forecast = {"forecast", "--person", "905", "--date", "2031-02-10", "--time", "23:30",
                                               "--offset", "-3:00", "--dir", "wang"};
    const Result j = run(with(forecast, {"--json"}));
    ASSERT_EQ(j.exit, 0) << j.err;
    const json f = json::parse(j.out)["forecast"];
    EXPECT_EQ(f["universal"], json({{"date", "2031-02-11"}, {"time", "02:30"}}));
    EXPECT_EQ(f["solar"], json({{"date", "2031-02-11"}, {"time", "10:15"}}));
    EXPECT_EQ(f["chart_date"], "2031-02-11");
    EXPECT_EQ(f["lunar_date"]["hanzi"], "正月二十");
    const Result sq = run(with(forecast, {"--width", "117"})), svg = run(with(forecast, {"--svg", "-"}));
    ASSERT_EQ(sq.exit, 0) << sq.err;
    EXPECT_TRUE(has(sq.out, "Chart date 2031-02-11, solar time 10:15")) << sq.out;
    EXPECT_TRUE(has(svg.out, "2031-02-11, solar time 10:15 (civil date 2031-02-10)")) << svg.out;
}

// Under method 3 the chart time is the reference meridian's, universal time plus its east
// longitude, for a birth and a forecast west of Greenwich as east of it.
TEST_F(Cli, TheReferenceMeridianTimeIgnoresTheBirthsHemisphere) {
    for (const char* lon : {"74W00", "74E00"}) {
        SCOPED_TRACE(lon);
        fs::remove_all(root_ / "ny");
        const Result n = run({"natal", "--date", "1990-05-17", "--time", "12:00", "--sex", "m", "--offset", "-5:00",
                              "--lon", lon, "--lat", "40N43", "--method", "3", "--person", "7", "--dir", "ny",
                              "--json"});
        ASSERT_EQ(n.exit, 0) << n.err;
        // 17:00 universal + 7 h 45 min 40 s at Beijing's meridian.
        EXPECT_EQ(json::parse(n.out)["birth"]["solar"], json({{"date", "1990-05-18"}, {"time", "00:45"}}));
        const Result f = run({"forecast", "--person", "7", "--date", "2024-03-01", "--time", "18:30", "--offset",
                              "-5:00", "--dir", "ny", "--json"});
        ASSERT_EQ(f.exit, 0) << f.err;
        EXPECT_EQ(json::parse(f.out)["forecast"]["solar"], json({{"date", "2024-03-02"}, {"time", "07:15"}}));
    }
}

// The stars of each house of the full square, read back from its text: (hanzi with the series'
// mark, the rating group it stands in), moving stars left out.
std::map<int, std::multiset<std::pair<std::string, std::string>>> square_stars(const std::string& square) {
    static const int kCol[12] = {2, 1, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, kRow[12] = {3, 3, 3, 2, 1, 0, 0, 0, 0, 1, 2, 3};
    std::map<std::pair<int, int>, std::vector<std::string>> cells;
    int row = 0;
    std::istringstream in(square);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("├", 0) == 0) ++row;
        if (line.rfind("│", 0) != 0) continue;
        std::vector<std::string> parts;
        for (std::size_t at = 0, next; (next = line.find("│", at)) != std::string::npos; at = next + std::string("│").size())
            parts.push_back(line.substr(at, next - at));
        // │a│b│c│d│ or │a│centre│d│: the part before the first bar is empty.
        if (parts.size() == 5)
            for (int col = 0; col < 4; ++col) cells[{row, col}].push_back(parts[static_cast<std::size_t>(col + 1)]);
        else if (parts.size() == 4)
            cells[{row, 0}].push_back(parts[1]), cells[{row, 3}].push_back(parts[3]);
    }
    std::map<int, std::multiset<std::pair<std::string, std::string>>> out;
    for (int h = 1; h <= 12; ++h) {
        std::string group;
        for (const std::string& raw : cells[{kRow[h - 1], kCol[h - 1]}]) {
            const std::string l = raw.substr(1);
            if (l.rfind("+ ", 0) == 0) group = "good";
            else if (l.rfind("- ", 0) == 0) group = "bad";
            else if (l.rfind("· ", 0) == 0) group = "none";
            else if (l.rfind("~ ", 0) == 0 || l.rfind(">> ", 0) == 0) group = "";
            else if (l.rfind("  ", 0) != 0) continue;  // the house's own lines
            if (group.empty()) continue;
            // Items two spaces apart, each its pinyin, its hanzi, its state and transformations.
            const std::string items = l.substr(2);
            for (std::size_t at = 0; at < items.size();) {
                std::size_t end = items.find("  ", at);
                if (end == std::string::npos) end = items.size();
                std::istringstream item(items.substr(at, end - at));
                std::string pinyin, hanzi;
                if (item >> pinyin >> hanzi) out[h].insert({hanzi, group});
                at = end + 2;
            }
        }
    }
    return out;
}

TEST_F(Cli, TheForecastSquareAndDrawingListTheSameStarsAndMarks) {
    ASSERT_EQ(run(kWang).exit, 0);
    for (const char* date : {"2024-02-15", "2031-02-10", "2040-08-01"}) {
        const std::vector<std::string> forecast = {"forecast", "--person", "905", "--date", date, "--time", "09:05",
                                                   "--offset", "+8:00", "--dir", "wang"};
        const Result j = run(with(forecast, {"--json"}));
        ASSERT_EQ(j.exit, 0) << j.err;
        const json d = json::parse(j.out);
        const Result sq = run(with(forecast, {"--width", "117"})), svg = run(with(forecast, {"--svg", "-"}));
        ASSERT_EQ(sq.exit, 0) << sq.err;
        ASSERT_EQ(svg.exit, 0) << svg.err;
        const auto in_square = square_stars(sq.out);
        for (const json& h : d["houses"]) {
            const int n = h["house"];
            const std::string at = std::string(date) + " house " + std::to_string(n);
            // The document: every star of the house with the report's rating.
            std::multiset<std::pair<std::string, std::string>> want;
            const json& ratings = h["forecast"]["ratings"];
            ASSERT_EQ(ratings.size(), h["stars"].size()) << at;
            for (std::size_t i = 0; i < h["stars"].size(); ++i) {
                const json& s = h["stars"][i];
                if (s.contains("transforms")) continue;  // drawn beside its star
                std::string name = s["hanzi"];
                if (s.contains("series_mark")) name += "·" + s["series_mark"]["hanzi"].get<std::string>();
                want.insert({name, ratings[i]});
                // A star the report lists as good or bad is rated so.
                for (const char* list : {"good", "bad"})
                    for (const json& r : h["forecast"][list])
                        if (r["code"] == s["code"]) {
                            EXPECT_EQ(ratings[i], list) << at << " " << name;
                        }
            }
            // The drawing: the star lines of the house, each with its mark before it.
            std::multiset<std::pair<std::string, std::string>> drawn;
            for (const std::string& e : svg_texts(svg.out, "h" + std::to_string(n))) {
                if (!(has(e, "class=\"main\"") || has(e, "class=\"mutagen\"") || has(e, "class=\"minor\"") || has(e, "class=\"empty\"")))
                    continue;
                std::string text = plain(e), mark = "none";
                if (text.rfind("+ ", 0) == 0) mark = "good", text = text.substr(2);
                else if (text.rfind("− ", 0) == 0) mark = "bad", text = text.substr(std::string("− ").size());
                drawn.insert({text.substr(0, text.find(' ')), mark});
            }
            EXPECT_EQ(drawn, want) << at;
            EXPECT_EQ(in_square.count(n) ? in_square.at(n) : decltype(want){}, want) << at << "\n" << sq.out;
        }
    }
}

// 19:45 on UTC-4:15 is 24:00 universal time: the chart file keeps 24:00 of the civil date, the
// views read it as midnight of the next day.
TEST_F(Cli, AUniversalTimeOnTheEndOfTheDayIsTheNextDaysMidnight) {
    const std::vector<std::string> birth = {"natal", "--date", "1984-08-23", "--time", "19:45", "--sex", "m",
                                            "--offset", "-4:15", "--lon", "69W53", "--lat", "45N00"};
    const Result j = run(with(birth, {"--json"}));
    ASSERT_EQ(j.exit, 0) << j.err;
    EXPECT_EQ(json::parse(j.out)["birth"]["universal"], json({{"date", "1984-08-24"}, {"time", "00:00"}}));
    const Result sq = run(birth), svg = run(with(birth, {"--svg", "-"})), record = run(with(birth, {"--json=record"}));
    ASSERT_EQ(record.exit, 0) << record.err;
    EXPECT_TRUE(has(sq.out, "Universal 00:00, solar 19:20")) << sq.out;
    EXPECT_TRUE(has(svg.out, ">00:00, 19:20<")) << svg.out;
    for (const std::string& view : {sq.out, svg.out}) EXPECT_FALSE(has(view, "24:00")) << view;
    EXPECT_EQ(json::parse(record.out)["record"]["HGMT"], 24);
}

// Universal midnight of 11 March 2000 on longitude 0 (the 6th of the second lunar month, from
// 6 March), on two clocks: the file of each holds the same solar date and lunar day.
TEST_F(Cli, UniversalMidnightOnLongitudeZeroTakesTheNextDayOnEveryClock) {
    for (const auto& [date, time, offset] : {std::tuple{"2000-03-11", "00:00", "+0:00"}, std::tuple{"2000-03-10", "23:00", "-1:00"}}) {
        SCOPED_TRACE(offset);
        const Result r = run({"natal", "--date", date, "--time", time, "--sex", "m", "--offset", offset, "--lon", "0E00",
                              "--lat", "40N00", "--json=record"});
        ASSERT_EQ(r.exit, 0) << r.err;
        const json rec = json::parse(r.out)["record"];
        EXPECT_EQ(rec["HSL"], 0);
        EXPECT_EQ(rec["MHSL"], 0);
        EXPECT_EQ(rec["lunar_day"], 6);
        EXPECT_EQ(rec["lunar_month"], 2);
        const json doc = json::parse(run({"inspect", "1.LYS", "--json"}).out);
        EXPECT_EQ(doc["birth"]["chart_date"], "2000-03-11");
        EXPECT_EQ(doc["birth"]["solar"], json({{"date", "2000-03-11"}, {"time", "00:00"}}));
    }
}

// The forecast's year mark is the house of the year's branch counted from the start house (小限),
// and every view says so, in both languages; the mark stands on the document's year house.
TEST_F(Cli, TheYearMarkSaysItIsCountedFromTheStartHouse) {
    const std::vector<std::string> forecast = {"forecast", "--person", "905", "--date", "2024-02-15", "--time", "09:05",
                                               "--offset", "+8:00", "--dir", "wang"};
    for (const char* lang : {"en", "fr"}) {
        const bool fr = std::string(lang) == "fr";
        ASSERT_EQ(run(with(kWang, {"--lang", lang, "--replace"})).exit, 0);
        const Result j = run(with(forecast, {"--json"}));
        ASSERT_EQ(j.exit, 0) << j.err;
        const int year_house = json::parse(j.out)["forecast"]["year_house"];
        const Result sq = run(with(forecast, {"--width", "117"})), ascii = run(with(forecast, {"--width", "117", "--ascii"}));
        const Result svg = run(with(forecast, {"--svg", "-"}));
        EXPECT_TRUE(has(sq.out, fr ? ">> 小限 année" : ">> 小限 year")) << sq.out;
        // The centre's legend (wrapped at its width).
        EXPECT_TRUE(has(sq.out, fr ? "l'année 小限 (comptée depuis la maison de" : "小限 year house (counted from the start house)"))
            << sq.out;
        EXPECT_TRUE(has(ascii.out, fr ? ">> xiaoxian annee" : ">> xiaoxian year")) << ascii.out;
        EXPECT_TRUE(has(svg.out, fr ? "(comptée depuis la maison de départ" : "(counted from the start house")) << svg.out;
        int marked = 0;
        for (int h = 1; h <= 12; ++h)
            for (const std::string& e : svg_texts(svg.out, "h" + std::to_string(h)))
                if (has(e, "class=\"mark\"") && has(e, fr ? "小限 année" : "小限 year")) {
                    EXPECT_EQ(h, year_house) << lang;
                    ++marked;
                }
        EXPECT_EQ(marked, 1) << lang;
    }
}

// A transformation that does not fit beside its star in a narrow house goes on the next line
// further in than the stars, so that it does not read as a star of its own.
TEST_F(Cli, ATransformationCutFromItsStarIsIndentedUnderIt) {
    const std::regex at_a_star_place(R"(\| \[(Lu4|Quan2|Ke1|Ji4)\][0-9])"), at_a_rated_place(R"(\| {1,3}\[(Lu4|Quan2|Ke1|Ji4)\][0-9])");
    // 贪狼 化权 and 天梁 化科 in the 80-column square of a woman born in 1889.
    const Result natal = run({"natal", "--date", "1889-08-18", "--time", "21:32", "--sex", "f", "--offset", "+4:45", "--lon", "156W38",
                              "--lat", "20N00", "--width", "80", "--ascii"});
    ASSERT_EQ(natal.exit, 0) << natal.err;
    EXPECT_TRUE(has(natal.out, "| Tan1lang2 3      |")) << natal.out;
    EXPECT_TRUE(has(natal.out, "|   [Quan2]0       |")) << natal.out;
    EXPECT_TRUE(has(natal.out, "|   [Ke1]0         |")) << natal.out;
    EXPECT_FALSE(std::regex_search(natal.out, at_a_star_place)) << natal.out;
    // A forecast's rated stars stand two columns in: 武曲 化权 goes two further.
    ASSERT_EQ(run({"natal", "--date", "1990-05-17", "--time", "12:00", "--sex", "f", "--offset", "+8:00", "--lon", "120E00", "--lat",
                   "30N00", "--dir", "w80"})
                  .exit,
              0);
    const Result f = run({"forecast", "--person", "1", "--date", "2027-01-04", "--time", "12:00", "--offset", "+8:00", "--dir", "w80",
                          "--width", "80", "--ascii"});
    ASSERT_EQ(f.exit, 0) << f.err;
    EXPECT_TRUE(has(f.out, "| + Wu3qu3 3       |")) << f.out;
    EXPECT_TRUE(has(f.out, "|     [Quan2]0     |")) << f.out;
    EXPECT_FALSE(std::regex_search(f.out, at_a_rated_place)) << f.out;
}

}  // namespace
}  // namespace cli_test
