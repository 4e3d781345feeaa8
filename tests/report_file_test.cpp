// The forecast report "<person>.III": the values of its 26 keys and the file they make.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "construction/houses.h"
#include "platform/platform.h"
#include "records/records.h"
#include "report/report.h"
#include "test_support.h"

namespace velda {
namespace {

namespace fs = std::filesystem;

void place(BD_Chin& r, int h, int k, int value) {
    PlacerEtoile(r, h, k, static_cast<std::uint8_t>(value));
}

// A chart after a forecast, small enough to check the report against by hand: life house 3,
// ten-year periods from age 4, one longevity star in each of houses 1 to 11 and a second one
// in house 4, a few good and bad stars, the moving stars of a Dragon year of stem 1.
BD_Chin report_chart() {
    BD_Chin r;
    reset_chart(r);
    put_str(r, chart::Nom, "WANG          ");
    put_str(r, chart::Prenom, "LI            ");
    put(r, chart::Annee, 1975);
    put(r, chart::Mois, 3);
    put(r, chart::Jour, 5);
    put(r, chart::Heure, 21);
    put(r, chart::Minute, 0);
    put(r, chart::OffsetHours, 5);
    put(r, chart::OffsetMinutes, 0);
    put(r, chart::Sexe, 1);
    using chart::natal;
    put(r, natal.branch(), std::uint8_t{3});
    put(r, natal.stem(), std::uint8_t{2});
    put(r, natal.chinese_hour(), std::uint8_t{11});
    put(r, natal.lunar_day(), 23);
    put(r, natal.lunar_month(), std::uint8_t{1});
    put(r, natal.element(), std::uint8_t{4});
    put(r, natal.cycle30_minus1(), std::uint8_t{11});
    put(r, natal.polarity(), std::uint8_t{1});
    put(r, natal.Bureau(), 4);
    put(r, natal.Element_Bureau(), std::uint8_t{5});
    using chart::forecast;
    put(r, forecast.year(), 2024);
    put(r, forecast.month(), 2);
    put(r, forecast.day(), 14);
    put(r, forecast.hour(), 9);
    put(r, forecast.minute(), 5);
    const std::uint8_t results[5] = {2, 6, 7, 12, 4};
    for (int i = 0; i < 5; ++i) put(r, forecast.result(i), results[i]);

    for (int h = 1; h <= 12; ++h) {
        const int number = W(h - 2);
        put(r, chart::house(h).number(), number);
        put(r, chart::house(h).first_age(), 4 + 10 * (number - 1));
    }
    for (int i = 0; i <= 10; ++i) place(r, i + 1, 76 + i, 0);
    place(r, 4, 87, 0);
    place(r, 3, 71, 0);
    place(r, 9, 72, 0);
    place(r, 3, 1, 4);
    place(r, 3, 20, 2);
    place(r, 8, 119, 3);
    place(r, 8, 120, 0);
    place(r, 6, 122, 0);
    place(r, 10, 13, 1);
    place(r, 10, 14, 2);
    place(r, 10, 17, 0);
    place(r, 10, 18, 5);
    place(r, 1, 55, 1);
    place(r, 1, 10, 0);
    place(r, 7, 34, 2);
    place(r, 7, 107, 5);
    place(r, 5, 94, 0);
    place(r, 11, 95, 0);
    const int moving[9] = {5, 7, 1, 3, 11, 3, 4, 2, 3};
    for (int k = 110; k <= 118; ++k)
        put(r, chart::star(k).house(), static_cast<std::uint8_t>(moving[k - 110]));
    put(r, chart::star(110).Etat(), std::uint8_t{2});
    put(r, chart::star(115).Etat(), std::uint8_t{1});
    return r;
}

// The file's lines without line ends or blank lines: the profile service decides those.
std::string lines_of(const std::string& bytes) {
    std::string out;
    std::string line;
    for (char c : bytes + "\n") {
        if (c == '\r') continue;
        if (c == '\n') {
            if (!line.empty()) out += line + "\n";
            line.clear();
        } else {
            line += c;
        }
    }
    return out;
}

// The report written as a forecast writes it.
bool write_report(const BD_Chin& r, const std::string& path) { return prepare_report(r, path).write(); }

TEST(Report, FileMatchesTheHandCheckedGolden) {
    test::ScratchDir dir("report_golden");
    const std::string path = platform::in_current_directory("42.III");
    ASSERT_TRUE(write_report(report_chart(), path));
    // Byte for byte: the host reads the report as the library writes it, on Windows too.
    EXPECT_EQ(test::read_text(path), test::read_text(test::data_file("report-wang.III")));
}

TEST(Report, HouseThreeOfTheWorkedExample) {
    BD_Chin r;
    reset_chart(r);
    put(r, chart::house(3).number(), 3);
    put(r, chart::house(3).first_age(), 23);
    place(r, 3, 71, 0);
    place(r, 3, 80, 0);
    place(r, 3, 1, 4);
    place(r, 3, 20, 2);
    const ReportValues values = report_values(r);
    EXPECT_EQ(values.good(3), "71/BC/0/BN/144/MAISON/158/LONGEVITE/ 23- 32/1/4/20/2/");
    EXPECT_EQ(values.bad(3), "71/BC/0/BN/144/MAISON/158/LONGEVITE/ 23- 32/");
}

TEST(Report, HousePrefixAndMarkers) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> stars;  // code, value digit; all in house 5
        int number, first_age;
        const char* good;
    };
    const Case cases[] = {
        {"empty house", {}, 1, 5, "0/BC/0/BN/142/MAISON/154/LONGEVITE/  5- 14/"},
        {"both markers", {{71, 0}, {72, 0}}, 12, 14, "71/BC/72/BN/153/MAISON/154/LONGEVITE/ 14- 23/"},
        {"two longevity stars", {{87, 0}, {76, 0}}, 2, 0, "0/BC/0/BN/143/MAISON/165/LONGEVITE/  0-  9/"},
        {"the higher of two longevity stars placed after the lower", {{77, 0}, {84, 0}}, 2, 0,
         "0/BC/0/BN/143/MAISON/162/LONGEVITE/  0-  9/"},
        {"the first star past the longevity cycle", {{88, 0}}, 2, 0,
         "0/BC/0/BN/143/MAISON/154/LONGEVITE/  0-  9/"},
        {"markers 120 and 122 without 119", {{122, 0}, {2, 6}, {120, 0}}, 4, 95,
         "0/BC/0/BN/145/MAISON/154/LONGEVITE/ 95-104/119/7/119/7/2/6/"},
        {"good order, not placement order", {{17, 1}, {18, 2}, {119, 7}}, 4, 95,
         "0/BC/0/BN/145/MAISON/154/LONGEVITE/ 95-104/119/7/18/2/17/1/"},
        {"negative age", {}, 1, -5, "0/BC/0/BN/142/MAISON/154/LONGEVITE/ -5-  4/"},
        {"four-digit age cut", {}, 1, 1234, "0/BC/0/BN/142/MAISON/154/LONGEVITE/123-124/"},
    };
    for (const Case& c : cases) {
        BD_Chin r;
        reset_chart(r);
        put(r, chart::house(5).number(), c.number);
        put(r, chart::house(5).first_age(), c.first_age);
        put(r, chart::star(119).Etat(), std::uint8_t{7});  // star 119 itself lies in no house
        for (const auto& [k, v] : c.stars) place(r, 5, k, v);
        EXPECT_EQ(report_values(r).good(5), c.good) << c.what;
    }
}

// Numbers written plain (the bureau, an item of KMil) and in a width (the day and year of
// birth, the age in the forecast year), each as the general value shows it.
TEST(Report, NumberFormats) {
    const std::pair<std::int32_t, const char*> plain[] = {
        {0, "0"}, {5, "5"}, {142, "142"}, {1234, "123"}, {-55, "-55"}, {-100, "-10"},
    };
    for (const auto& [n, s] : plain) {
        BD_Chin r = report_chart();
        put(r, chart::natal.Bureau(), n);
        const std::string v(report_values(r).general());
        EXPECT_EQ(v.rfind(std::string("3/2/11/23/1/4/11/1/1/") + s + "/5/ 5/", 0), 0u) << n << " " << v;
    }
    struct InWidth {
        const char* what;
        I32 field;
        std::int32_t n;
        const char* item;
    };
    const InWidth widths[] = {
        {"day in 2", chart::Jour, 5, "/ 5/ 3/1975/ 21H  0 LEG "},
        {"day 0 in 2", chart::Jour, 0, "/ 0/ 3/1975/ 21H  0 LEG "},
        {"day cut to 2", chart::Jour, 123, "/12/ 3/1975/ 21H  0 LEG "},
        {"year in 4", chart::Annee, 999, "/ 5/ 3/ 999/ 21H  0 LEG "},
        {"year cut to 4", chart::Annee, 12345, "/ 5/ 3/1234/ 21H  0 LEG "},
        {"age in 3", chart::forecast.year(), 2024, "GMT)/ 49/WANG"},
        {"age of four digits", chart::forecast.year(), 1975 + 1234, "GMT)/1234/WANG"},
        {"negative age", chart::forecast.year(), 1970, "GMT)/ -5/WANG"},
        {"negative age cut to 4", chart::forecast.year(), 1975 - 1234, "GMT)/-123/WANG"},
    };
    for (const auto& c : widths) {
        BD_Chin r = report_chart();
        put(r, c.field, c.n);
        const std::string v(report_values(r).general());
        EXPECT_NE(v.find(c.item), std::string::npos) << c.what << ": " << v;
    }
}

TEST(Report, UniversalTimeOfBirthWrapsOnce) {
    struct Case {
        int hour, minute, offset_hours, offset_minutes;
        const char* item;
    };
    const Case cases[] = {
        {21, 0, 5, 0, "( 2H  0 GMT)/"},     // 1560 - 1440
        {0, 30, -1, 0, "(23H 30 GMT)/"},    // -30 + 1440
        {12, 0, -5, -30, "( 6H 30 GMT)/"},
        {23, 59, 0, 1, "( 0H  0 GMT)/"},    // exactly 1440
        {0, 0, 0, 0, "( 0H  0 GMT)/"},
    };
    for (const Case& c : cases) {
        BD_Chin r = report_chart();
        put(r, chart::Heure, c.hour);
        put(r, chart::Minute, c.minute);
        put(r, chart::OffsetHours, c.offset_hours);
        put(r, chart::OffsetMinutes, c.offset_minutes);
        const std::string v(report_values(r).general());
        EXPECT_NE(v.find(std::string(" LEG ") + c.item + " 49/"), std::string::npos)
            << c.hour << ":" << c.minute << " " << v;
    }
}

// Every code 1..122 has exactly one place in the report: the good or the bad order, or one
// of the items reserved for it.
TEST(Report, StarOrdersShareOutEveryCode) {
    std::set<int> good(std::begin(kGoodStarOrder), std::end(kGoodStarOrder));
    std::set<int> bad(std::begin(kBadStarOrder), std::end(kBadStarOrder));
    EXPECT_EQ(good.size(), std::size(kGoodStarOrder));
    EXPECT_EQ(bad.size(), std::size(kBadStarOrder));
    std::set<int> reserved = {71, 72, 120, 121, 122};
    for (int c = 76; c <= 87; ++c) reserved.insert(c);
    for (int c = 110; c <= 118; ++c) reserved.insert(c);
    for (int c = 1; c <= 122; ++c) {
        const int places = static_cast<int>(good.count(c) + bad.count(c) + reserved.count(c));
        EXPECT_EQ(places, 1) << c;
    }
}

TEST(Report, SecondReportReplacesValuesInPlaceAndKeepsTheHostsKeys) {
    test::ScratchDir dir("report_twice");
    const std::string path = platform::in_current_directory("42.III");
    BD_Chin r = report_chart();
    ASSERT_TRUE(write_report(r, path));
    ASSERT_TRUE(platform::profile_write(path, "Bonnes", "Note", "kept"));
    ASSERT_TRUE(platform::profile_write(path, "Hote", "Vu", "1"));
    const std::string first = lines_of(test::read_text(path));

    place(r, 12, 91, 3);
    put(r, chart::forecast.day(), 15);
    ASSERT_TRUE(write_report(r, path));

    std::string expected = first;
    auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("KB12=0/BC/0/BN/151/MAISON/154/LONGEVITE/ 94-103/\n",
            "KB12=0/BC/0/BN/151/MAISON/154/LONGEVITE/ 94-103/91/3/\n");
    replace("/14/ 2/2024/", "/15/ 2/2024/");
    EXPECT_EQ(lines_of(test::read_text(path)), expected);
    EXPECT_EQ(platform::profile_read(path, "Bonnes", "Note", ""), "kept");
    EXPECT_EQ(platform::profile_read(path, "Hote", "Vu", ""), "1");
}

// A name is as long as its length byte says, never longer than its field of 14: a chart file
// may hold any byte there.
TEST(Report, NamesAreCutToTheirField) {
    const struct {
        std::uint8_t name_length, first_length;
        const char* names;
    } cases[] = {
        {4, 2, "WANG LI/"},
        {0, 0, " /"},
        {14, 14, "WANG           LI            /"},
        {15, 14, "WANG           LI            /"},
        {200, 255, "WANG           LI            /"},
    };
    for (const auto& c : cases) {
        BD_Chin r = report_chart();
        set_str_length(r, chart::Nom, c.name_length);
        set_str_length(r, chart::Prenom, c.first_length);
        const std::string v(report_values(r).general());
        EXPECT_EQ(v.substr(v.find("GMT)/ 49/") + 9), c.names) << int{c.name_length};
    }
}

// A house holding many stars makes a value past 149 characters; it is written whole.
TEST(Report, LongValueIsWrittenWhole) {
    test::ScratchDir dir("report_long");
    const std::string path = platform::in_current_directory("7.III");
    BD_Chin r;
    reset_chart(r);
    for (int i = 1; i <= 30; ++i) place(r, 2, kGoodStarOrder[i], 1);
    const std::string value(report_values(r).good(2));
    ASSERT_GT(value.size(), 149u);
    ASSERT_TRUE(write_report(r, path));
    const std::string text = test::read_text(path);
    EXPECT_NE(text.find("KB2=" + value), std::string::npos);
    EXPECT_EQ(platform::profile_read(path, "Bonnes", "KB2", "", 1024), value);
}

std::string edited(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::string without_carriage_returns(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// The sections from "[Milieu]" on moved to the front.
std::string rotated(const std::string& s) {
    const auto at = s.find("[Milieu]");
    return s.substr(at) + s.substr(0, at);
}

// The report over an existing file: each of the 26 values replaced where its key stands,
// everything else kept, a missing key or section added, as the profile functions do. The
// shared rows are files of CR LF "key=value" lines without blank lines, where the Windows
// functions give the same bytes; the Win32 build runs them through the real functions.
TEST(Report, OverAnExistingFile) {
    const std::string now = test::read_text(test::data_file("report-wang.III"));
    // The report of an earlier forecast of the chart, which had one more star in house 12.
    const std::string kb12 = "KB12=0/BC/0/BN/151/MAISON/154/LONGEVITE/ 94-103/\r\n";
    const std::string earlier =
        edited(now, kb12, "KB12=0/BC/0/BN/151/MAISON/154/LONGEVITE/ 94-103/91/3/\r\n");
    const std::string km5 = "KM5=0/BC/0/BN/144/MAISON/158/LONGEVITE/ 24- 33/94/0/\r\n";
    const std::string km12 = "KM12=0/BC/0/BN/151/MAISON/154/LONGEVITE/ 94-103/\r\n";
    const std::string host = "[Hote]\r\nVu=1\r\n";
    const struct {
        const char* what;
        std::optional<std::string> before;
        std::string after;
        bool shared;
    } cases[] = {
        {"no file", std::nullopt, now, true},
        {"an earlier report", earlier, now, true},
        {"a host's key", edited(earlier, "[Milieu]\r\n", "[Milieu]\r\nNote=1\r\n"),
         edited(now, "[Milieu]\r\n", "[Milieu]\r\nNote=1\r\n"), true},
        {"a host's section first", host + earlier, host + now, true},
        {"a host's section last", earlier + host, now + host, true},
        {"the sections in another order", rotated(earlier), rotated(now), true},
        {"a key missing, added at the end of its section", edited(earlier, km5, ""),
         edited(edited(now, km5, ""), km12, km12 + km5), true},
        {"empty file", "", now, false},
        {"a key of other case, its spelling kept", edited(earlier, "KB3=", "kb3="),
         edited(now, "KB3=", "kb3="), false},
        {"a blank before the equals sign", edited(earlier, "KM2=", "KM2 ="), now, false},
        {"a blank line at the end", earlier + "\r\n", now + "\r\n", false},
        {"no line end at the end", earlier.substr(0, earlier.size() - 2),
         now.substr(0, now.size() - 2), false},
        {"line feeds only", without_carriage_returns(earlier), without_carriage_returns(now), false},
        {"a value holding an equals sign and a carriage return",
         edited(earlier, "KMob=", "KMob=a=b\rc"), now, false},
        {"a section twice, the first one written", earlier + "[Bonnes]\r\nKB1=x\r\n",
         now + "[Bonnes]\r\nKB1=x\r\n", false},
        {"a section of other case, its spelling kept", edited(earlier, "[Mobiles]", "[MOBILES]"),
         edited(now, "[Mobiles]", "[MOBILES]"), false},
    };
    test::ScratchDir dir("report_over_file");
    for (const auto& c : cases) {
#if defined(_WIN32)
        if (!c.shared) continue;
#endif
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove("42.III", ec);
        if (c.before) test::write_text("42.III", *c.before);
        ASSERT_TRUE(write_report(report_chart(), platform::in_current_directory("42.III")));
        EXPECT_EQ(test::read_text("42.III"), c.after);
    }
}

// A name holding a zero byte ends there, as every profile write ends its value.
TEST(Report, NameEndsAtItsZeroByte) {
    test::ScratchDir dir("report_zero_byte");
    BD_Chin r = report_chart();
    put_str(r, chart::Prenom, std::string("LI\0X", 4));
    ASSERT_TRUE(write_report(r, platform::in_current_directory("42.III")));
    EXPECT_EQ(test::read_text("42.III"),
              edited(test::read_text(test::data_file("report-wang.III")), "LI            /\r\n", "LI\r\n"));
}

}  // namespace
}  // namespace velda
