/*
 * Turns the chart's numeric codes into names and reads star lists out of the chart record and a
 * forecast's report. The name lookups take numbers counted from 1, index constant tables with the
 * number less one, and give a fallback text when the number is out of range. The readers take a
 * house number, find that house's block or report entry, and return its stars as code and value
 * pairs. No function here keeps state, so calls may come in any order.
 */
#include "names.h"

#include <sstream>

namespace velda::chart {

namespace {

// Ordered by the number counted from the life house, not by the animal: entry 0 is house number 1.
// The three house tables must keep the same order.
constexpr const char* kHouseEn[12] = {"Life", "Parents", "Fortune", "Property", "Career", "Friends",
                                      "Travel", "Health", "Wealth", "Children", "Spouse", "Siblings"};
constexpr const char* kHouseFr[12] = {"Vie", "Parents", "Félicité", "Patrimoine", "Carrière", "Amis",
                                      "Voyages", "Santé", "Richesse", "Enfants", "Conjoint", "Fratrie"};
constexpr const char* kHouseHanzi[12] = {"命宫", "父母", "福德", "田宅", "官禄", "交友",
                                         "迁移", "疾厄", "财帛", "子女", "夫妻", "兄弟"};
// Ordered from the Rat, like the animal tables below, so one number picks matching entries in all
// of them.
constexpr const char* kBranchHanzi[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
constexpr const char* kBranchPinyin[12] = {"Zi", "Chou", "Yin", "Mao", "Chen", "Si",
                                           "Wu", "Wei", "Shen", "You", "Xu", "Hai"};
constexpr const char* kStemHanzi[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr const char* kStemPinyin[10] = {"Jia", "Yi", "Bing", "Ding", "Wu", "Ji", "Geng", "Xin", "Ren", "Gui"};
constexpr const char* kElementEn[5] = {"Fire", "Wood", "Earth", "Water", "Metal"};
constexpr const char* kElementFr[5] = {"Feu", "Bois", "Terre", "Eau", "Métal"};
constexpr const char* kAnimalEn[12] = {"Rat", "Buffalo", "Tiger", "Cat", "Dragon", "Serpent",
                                       "Horse", "Goat", "Monkey", "Rooster", "Dog", "Boar"};
constexpr const char* kAnimalFr[12] = {"Rat", "Buffle", "Tigre", "Chat", "Dragon", "Serpent",
                                       "Cheval", "Chèvre", "Singe", "Coq", "Chien", "Sanglier"};
// Top row Serpent..Monkey, right column Rooster and Dog, bottom row Boar..Tiger from the right,
// left column Cat and Dragon from the bottom.
constexpr Cell kCells[12] = {{3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0},
                             {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}};

}  // namespace

std::string house_name(int n, int lang) {
    if (n < 1 || n > 12) return "?";
    // Only 33 selects French; every other language value gets English.
    return lang == 33 ? kHouseFr[n - 1] : kHouseEn[n - 1];
}
const char* house_hanzi(int n) { return n >= 1 && n <= 12 ? kHouseHanzi[n - 1] : "?"; }
const char* branch_hanzi(int b) { return b >= 1 && b <= 12 ? kBranchHanzi[b - 1] : "?"; }
const char* branch_pinyin(int b) { return b >= 1 && b <= 12 ? kBranchPinyin[b - 1] : "?"; }
// Month 1 has its own word, and months 11 and 12 are ten plus a digit. A leap month 12, day 21
// gives "闰十二月廿一". A month or day out of range gives an empty string, not "?".
std::string lunar_date_hanzi(int month, bool leap, int day) {
    static const char* const kDigit[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    if (month < 1 || month > 12 || day < 1 || day > 30) return "";
    std::string m = month == 1 ? "正" : month <= 10 ? kDigit[month] : std::string("十") + kDigit[month - 10];
    // Days 1 to 10 take 初, so day 10 is 初十 and day 15 is 十五. Day 20 needs its own case because the
    // 廿 form serves 21 to 29 only.
    std::string d = day <= 10 ? std::string("初") + kDigit[day]
                    : day < 20 ? std::string("十") + kDigit[day - 10]
                    : day == 20 ? "二十"
                    : day < 30 ? std::string("廿") + kDigit[day - 20]
                               : "三十";
    return (leap ? "闰" : "") + m + "月" + d;
}
const char* stem_hanzi(int s) { return s >= 1 && s <= 10 ? kStemHanzi[s - 1] : "?"; }
const char* stem_pinyin(int s) { return s >= 1 && s <= 10 ? kStemPinyin[s - 1] : "?"; }
std::string element_name(int c, int lang) {
    // The fallback here is the word "none" in both languages, unlike the "?" of the other names.
    if (c < 1 || c > 5) return "none";
    return lang == 33 ? kElementFr[c - 1] : kElementEn[c - 1];
}
std::string animal_name(int h, int lang) {
    if (h < 1 || h > 12) return "?";
    return lang == 33 ? kAnimalFr[h - 1] : kAnimalEn[h - 1];
}

// There is no range check: h must be 1 to 12, or the read falls outside the table. House 6, the
// Serpent, gives {0, 0}, the top left cell.
Cell house_cell(int h) { return kCells[h - 1]; }

std::vector<PlacedStar> house_stars(const Record& r, int h) {
    std::vector<PlacedStar> out;
    const int base = VELDA_LYS_HOUSE(h);
    // The stored count is held between 0 and the list's capacity, so a bad count cannot carry the
    // loop past the list.
    const int n = std::min<int>(std::max<int>(i32(r, base + VELDA_HS_STAR_COUNT), 0), VELDA_HS_STAR_CAPACITY);
    for (int i = 0; i < n; ++i) {
        const int code = u8(r, base + VELDA_HS_STAR_LIST + i);
        // The state is looked up in the star's own entry, not in the house. A code outside the
        // star table stays in the result with state 0, since it has no entry to read.
        const int state = code >= 1 && code <= VELDA_STAR_COUNT ? u8(r, VELDA_LYS_STAR(code) + VELDA_SE_ETAT) : 0;
        out.push_back({code, state});
    }
    return out;
}

ReportHouse report_house(const Report& report, int h) {
    ReportHouse out;
    // A missing key leaves the list empty. With 13 items, the pairs are items 9 and 10, then 11
    // and 12; a last code without its value is dropped.
    auto parse = [&](const std::string& key, std::vector<PlacedStar>& into) {
        auto it = report.find(key);
        if (it == report.end()) return;
        std::vector<std::string> items;
        std::istringstream in(it->second);
        std::string item;
        while (std::getline(in, item, '/')) items.push_back(item);
        // The house prefix takes nine items; code and value pairs follow.
        for (std::size_t i = 9; i + 1 < items.size(); i += 2) {
            // std::stoi throws on text that is not a number or does not fit an int. That pair
            // alone is skipped, and the pairs after it are still read.
            try {
                into.push_back({std::stoi(items[i]), std::stoi(items[i + 1])});
            } catch (const std::exception&) {
            }
        }
    };
    parse("Bonnes/KB" + std::to_string(h), out.good);
    parse("Mauvaises/KM" + std::to_string(h), out.bad);
    return out;
}

ForecastHouses forecast_houses(const Record& r) {
    const int b = VELDA_LYS_FORECAST_BLOCK + VELDA_DB_RESULTS;
    // Filled by position, so the order must match the fields of ForecastHouses. The byte at offset
    // 1 is passed over, and the values are returned unchecked.
    return {u8(r, b), u8(r, b + 2), u8(r, b + 3), u8(r, b + 4)};
}

}  // namespace velda::chart

namespace velda::chart {

// A digit from 1 to 5 ends a syllable and is itself dropped: "hao3" becomes "hǎo" and "gui4"
// becomes "guì".
std::string pinyin_marks(const std::string& numbered) {
    // The marked vowels of tones 1 to 4, for a e i o u ü and their capitals.
    static const char* const kMarks[8][4] = {
        {"ā", "á", "ǎ", "à"}, {"ē", "é", "ě", "è"}, {"ī", "í", "ǐ", "ì"}, {"ō", "ó", "ǒ", "ò"},
        {"ū", "ú", "ǔ", "ù"}, {"Ā", "Á", "Ǎ", "À"}, {"Ē", "É", "Ě", "È"}, {"Ō", "Ó", "Ǒ", "Ò"}};
    auto slot = [](char c) {
        switch (c) {
            case 'a': return 0;
            case 'e': return 1;
            case 'i': return 2;
            case 'o': return 3;
            case 'u': return 4;
            case 'A': return 5;
            case 'E': return 6;
            case 'O': return 7;
            default: return -1;
        }
    };
    std::string out;
    // Holds everything since the last tone digit, spaces included. Each syllable therefore needs
    // its digit, 5 when it has no mark, or it is treated as one with the next.
    std::string syllable;
    for (char c : numbered) {
        if (c >= '1' && c <= '5') {
            // The mark goes on a or e, on the o of ou, else on the last vowel.
            std::size_t at = std::string::npos;
            for (std::size_t i = 0; i < syllable.size() && at == std::string::npos; ++i)
                if (std::string("aeAE").find(syllable[i]) != std::string::npos) at = i;
            if (at == std::string::npos) {
                // Without this step the last-vowel rule would mark the u: "zhou1" must give
                // "zhōu".
                const std::size_t ou = syllable.find("ou");
                if (ou != std::string::npos) at = ou;
            }
            if (at == std::string::npos)
                for (std::size_t i = syllable.size(); i-- > 0 && at == std::string::npos;)
                    if (slot(syllable[i]) >= 0) at = i;
            // One byte is replaced by a longer UTF-8 sequence, so positions found before this no
            // longer hold after it.
            if (c != '5' && at != std::string::npos && slot(syllable[at]) >= 0)
                syllable.replace(at, 1, kMarks[slot(syllable[at])][c - '1']);
            out += syllable;
            syllable.clear();
        } else {
            syllable += c;
        }
    }
    // Text after the last digit is returned as it came, without a mark.
    return out + syllable;
}

}  // namespace velda::chart
