// The star names the host tools show: every code the construction places has one, and the codes
// whose names are read off their placement follow the traditional tables of those names.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "construction/placer_maisons.h"
#include "star_test_support.h"

namespace velda {
namespace {

struct Name {
    std::string hanzi, pinyin, group;
};

std::map<int, Name> read_names() {
    std::map<int, Name> names;
    std::ifstream in(VELDA_STAR_NAMES);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "code\thanzi\tpinyin\tgroup");
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string code;
        Name n;
        std::getline(f, code, '\t');
        std::getline(f, n.hanzi, '\t');
        std::getline(f, n.pinyin, '\t');
        std::getline(f, n.group, '\t');
        names[std::stoi(code)] = n;
    }
    return names;
}

// A natal chart's houses and stars for a consistent year (stem s, branch b of the same parity).
BD_Chin chart(int stem, int branch, int sexe, int month, int hour, int day) {
    BD_Chin r = test::chart_with({.stem = stem, .branch = branch, .polarity = test::polarity_of_stem(stem), .sexe = sexe,
                                  .month = month, .hour = hour, .day = day});
    PlacerMaisons(r, 1, 1);
    return r;
}

TEST(StarNames, EveryPlacedCodeHasANameAndEveryNameIsPlaced) {
    const auto names = read_names();
    ASSERT_FALSE(names.empty());
    std::set<int> placed;
    for (int stem = 1; stem <= 10; ++stem)
        for (int branch = stem % 2 ? 1 : 2; branch <= 12; branch += 2)
            for (int sexe = 0; sexe <= 1; ++sexe)
                for (int month = 1; month <= 12; ++month)
                    for (int hour = 1; hour <= 12; hour += (stem + month) % 3 + 1)
                        for (int day : {1, 2, 3, 4, 5, 6, 14, 29, 30}) {
                            const BD_Chin r = chart(stem, branch, sexe, month, hour, day);
                            for (int h = 1; h <= 12; ++h)
                                for (int k : test::list_of(r, h)) placed.insert(k);
                        }
    for (int k : placed) EXPECT_TRUE(names.count(k)) << "star " << k << " is placed but has no name";
    // The moving stars of a forecast are placed by the forecast, not by the chart construction.
    for (const auto& [k, n] : names)
        if (k < 110 || k > 118) {
            EXPECT_TRUE(placed.count(k)) << "star " << k << " is named but never placed";
        }
    // Pinyin with a tone number after every syllable, so that tones tell names apart.
    const std::regex syllables("([A-Z][a-z]*[1-5])([a-z]+[1-5])*( [A-Z][a-z]*[1-5]([a-z]+[1-5])*)*");
    for (const auto& [k, n] : names) {
        EXPECT_FALSE(n.hanzi.empty()) << k;
        EXPECT_FALSE(n.group.empty()) << k;
        EXPECT_TRUE(std::regex_match(n.pinyin, syllables)) << k << " " << n.pinyin;
    }
}

// The codes named from their rules, each held against the traditional table of its name.
TEST(StarNames, NamesReadFromPlacementFollowTheirTraditionalTables) {
    const auto names = read_names();
    // Year-stem tables, houses for stems 1 (jia) to 10 (gui); branches: 1 Zi (Rat) .. 12 Hai.
    struct StemStar {
        int code;
        const char* hanzi;
        int houses[10];
    };
    const StemStar stem_stars[] = {
        {11, "国印", {11, 12, 2, 3, 2, 3, 5, 6, 8, 9}},     // jia Xu, yi Hai, bing Chou, ding Yin, ...
        {105, "文星", {6, 7, 9, 10, 9, 10, 12, 1, 3, 4}},   // jia Si, yi Wu, bing Shen, ding You, ...
        {106, "堂符", {8, 9, 11, 12, 11, 12, 2, 3, 5, 6}},  // jia Wei, yi Shen, bing Xu, ding Hai, ...
        {88, "流霞", {10, 11, 8, 5, 6, 7, 9, 4, 12, 3}},    // jia You, yi Xu, bing Wei, ding Chen, ...
    };
    for (const StemStar& s : stem_stars) {
        EXPECT_EQ(names.at(s.code).hanzi, s.hanzi);
        for (int stem = 1; stem <= 10; ++stem)
            for (int sexe = 0; sexe <= 1; ++sexe) {
                const BD_Chin r = chart(stem, stem % 2 ? 1 : 2, sexe, 1, 1, 1);
                EXPECT_EQ(test::house_of(r, s.code), s.houses[stem - 1]) << s.hanzi << " stem " << stem;
            }
    }
    // Lunar-month stars: the house of month 1, then one house forward a month.
    struct MonthStar {
        int code;
        const char* hanzi;
        int first;
    };
    const MonthStar month_stars[] = {{63, "天解", 9}, {64, "地解", 8}, {57, "天医", 2}};
    for (const MonthStar& s : month_stars) {
        EXPECT_EQ(names.at(s.code).hanzi, s.hanzi);
        for (int month = 1; month <= 12; ++month) {
            const BD_Chin r = chart(1, 1, 0, month, 1, 1);
            EXPECT_EQ(test::house_of(r, s.code), (s.first + month - 2) % 12 + 1) << s.hanzi << " month " << month;
            // 天医 always stands with 天姚.
            if (s.code == 57) {
                EXPECT_EQ(test::house_of(r, 57), test::house_of(r, 56));
            }
        }
    }
}

}  // namespace
}  // namespace velda
