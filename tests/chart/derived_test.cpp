// The derived values of a chart against the tradition's tables, written out here by hand.
#include <gtest/gtest.h>

#include <string>

#include "chart.h"
#include "derived.h"
#include "names.h"

namespace velda::chart {
namespace {

std::string star_hanzi(int code) {
    const StarName* n = star_name(code);
    return n ? n->hanzi : "?";
}

TEST(HouseStems, EachYearStemGivesTheTwelveHousesFromTheRat) {
    // Year stem, then the houses 子 to 亥 with their stems.
    const struct {
        int year_stem;
        const char* houses;
    } cases[] = {
        {1, "丙子丁丑丙寅丁卯戊辰己巳庚午辛未壬申癸酉甲戌乙亥"},
        {6, "丙子丁丑丙寅丁卯戊辰己巳庚午辛未壬申癸酉甲戌乙亥"},
        {2, "戊子己丑戊寅己卯庚辰辛巳壬午癸未甲申乙酉丙戌丁亥"},
        {7, "戊子己丑戊寅己卯庚辰辛巳壬午癸未甲申乙酉丙戌丁亥"},
        {3, "庚子辛丑庚寅辛卯壬辰癸巳甲午乙未丙申丁酉戊戌己亥"},
        {8, "庚子辛丑庚寅辛卯壬辰癸巳甲午乙未丙申丁酉戊戌己亥"},
        {4, "壬子癸丑壬寅癸卯甲辰乙巳丙午丁未戊申己酉庚戌辛亥"},
        {9, "壬子癸丑壬寅癸卯甲辰乙巳丙午丁未戊申己酉庚戌辛亥"},
        {5, "甲子乙丑甲寅乙卯丙辰丁巳戊午己未庚申辛酉壬戌癸亥"},
        {10, "甲子乙丑甲寅乙卯丙辰丁巳戊午己未庚申辛酉壬戌癸亥"},
    };
    for (const auto& c : cases) {
        std::string got;
        for (int h = 1; h <= 12; ++h) got += std::string(stem_hanzi(house_stem(c.year_stem, h))) + branch_hanzi(h);
        EXPECT_EQ(got, c.houses) << "year stem " << c.year_stem;
    }
    EXPECT_EQ(house_stem(0, 3), 0);
    EXPECT_EQ(house_stem(11, 3), 0);
    EXPECT_EQ(house_stem(1, 0), 0);
}

TEST(Masters, LifeByTheLifeHouseAndBodyByTheYearBranch) {
    // Branch 子 to 亥: life master, body master.
    const char* const life[12] = {"贪狼", "巨门", "禄存", "文曲", "廉贞", "武曲", "破军", "武曲", "廉贞", "文曲", "禄存", "巨门"};
    const char* const body[12] = {"火星", "天相", "天梁", "天同", "文昌", "天机", "火星", "天相", "天梁", "天同", "文昌", "天机"};
    for (int b = 1; b <= 12; ++b) {
        EXPECT_EQ(star_hanzi(life_master(b)), life[b - 1]) << "branch " << b;
        EXPECT_EQ(star_hanzi(body_master(b)), body[b - 1]) << "branch " << b;
    }
    EXPECT_EQ(life_master(0), 0);
    EXPECT_EQ(body_master(13), 0);
}

TEST(Transformations, EachYearStemTransformsItsFourStars) {
    // 禄, 权, 科, 忌 by the year stem, as this library's school has them (庚: 天同 科, 太阴 忌).
    const char* const table[10][4] = {
        {"廉贞", "破军", "武曲", "太阳"}, {"天机", "天梁", "紫微", "太阴"}, {"天同", "天机", "文昌", "廉贞"},
        {"太阴", "天同", "天机", "巨门"}, {"贪狼", "太阴", "右弼", "天机"}, {"武曲", "贪狼", "天梁", "文曲"},
        {"太阳", "武曲", "天同", "太阴"}, {"巨门", "太阳", "文曲", "文昌"}, {"天梁", "紫微", "左辅", "武曲"},
        {"破军", "巨门", "太阴", "贪狼"},
    };
    const char* const kinds[4] = {"化禄", "化权", "化科", "化忌"};
    for (int s = 1; s <= 10; ++s)
        for (int k = 0; k < 4; ++k) {
            int code = 0;
            for (int c : {54, 58, 59, 60})
                if (star_hanzi(c) == kinds[k]) code = c;
            ASSERT_NE(code, 0) << kinds[k];
            EXPECT_EQ(star_hanzi(transformed_star(s, code)), table[s - 1][k]) << "stem " << s << " " << kinds[k];
        }
    EXPECT_EQ(transformed_star(1, 1), 0);
    EXPECT_EQ(transformed_star(0, 58), 0);
}

}  // namespace
}  // namespace velda::chart
