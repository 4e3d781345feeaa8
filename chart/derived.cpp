#include "derived.h"

#include <array>
#include <cstdint>

#include <velda.h>

namespace velda::chart {

namespace {

// The Tiger house (寅) takes this stem; the stems follow round the houses from it.
struct TigerStem {
    std::array<std::uint8_t, 2> year_stems;
    std::uint8_t tiger_stem;
};
inline constexpr TigerStem kTigerStems[] = {
    {{1, 6}, 3},   // 甲/己 → 丙
    {{2, 7}, 5},   // 乙/庚 → 戊
    {{3, 8}, 7},   // 丙/辛 → 庚
    {{4, 9}, 9},   // 丁/壬 → 壬
    {{5, 10}, 1},  // 戊/癸 → 甲
};

struct Master {
    std::array<std::uint8_t, 2> branches;  // the same branch twice where it stands alone
    std::uint8_t star;
};
// 命主 by the life house's branch.
inline constexpr Master kLifeMasters[] = {
    {{1, 1}, 7},     // 子: 贪狼
    {{2, 12}, 17},   // 丑, 亥: 巨门
    {{3, 11}, 74},   // 寅, 戌: 禄存
    {{4, 10}, 21},   // 卯, 酉: 文曲
    {{5, 9}, 8},     // 辰, 申: 廉贞
    {{6, 8}, 3},     // 巳, 未: 武曲
    {{7, 7}, 6},     // 午: 破军
};
// 身主 by the year's branch.
inline constexpr Master kBodyMasters[] = {
    {{1, 7}, 27},    // 子, 午: 火星
    {{2, 8}, 4},     // 丑, 未: 天相
    {{3, 9}, 16},    // 寅, 申: 天梁
    {{4, 10}, 15},   // 卯, 酉: 天同
    {{6, 12}, 13},   // 巳, 亥: 天机
    {{5, 11}, 22},   // 辰, 戌: 文昌
};

constexpr bool tiger_ok() {
    for (int s = 1; s <= 10; ++s) {
        int rows = 0;
        for (const auto& t : kTigerStems) rows += t.year_stems[0] == s || t.year_stems[1] == s;
        if (rows != 1) return false;
    }
    return true;
}
constexpr bool masters_ok(const Master* rows, std::size_t n) {
    for (int b = 1; b <= 12; ++b) {
        int found = 0;
        for (std::size_t i = 0; i < n; ++i) found += rows[i].branches[0] == b || rows[i].branches[1] == b;
        if (found != 1) return false;
    }
    return true;
}
static_assert(tiger_ok(), "every year stem names one Tiger stem");
static_assert(masters_ok(kLifeMasters, std::size(kLifeMasters)), "every branch has one life master");
static_assert(masters_ok(kBodyMasters, std::size(kBodyMasters)), "every branch has one body master");

int master_of(const Master* rows, std::size_t n, int branch) {
    for (std::size_t i = 0; i < n; ++i)
        if (rows[i].branches[0] == branch || rows[i].branches[1] == branch) return rows[i].star;
    return 0;
}

}  // namespace

int house_stem(int year_stem, int house) {
    if (house < 1 || house > 12) return 0;
    for (const auto& t : kTigerStems)
        if (t.year_stems[0] == year_stem || t.year_stems[1] == year_stem)
            return (t.tiger_stem - 1 + (house - 3 + 12) % 12) % 10 + 1;
    return 0;
}
int life_master(int branch) { return master_of(kLifeMasters, std::size(kLifeMasters), branch); }
int body_master(int branch) { return master_of(kBodyMasters, std::size(kBodyMasters), branch); }
int transformed_star(int year_stem, int transformation) { return velda_transformed_star(year_stem, transformation); }
bool is_transformation(int code) { return code == 54 || code == 58 || code == 59 || code == 60; }

}  // namespace velda::chart
