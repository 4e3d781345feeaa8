// The chart record: field positions, reset values, and the filling from the caller's data as
// it shows in the stored chart file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "state/state.h"
#include "platform/platform.h"
#include "records/records.h"
#include "host_block.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

using Image = std::vector<std::uint8_t>;

// ---- expected images, written from the record layout by plain offsets ----
void set_str(Image& im, std::size_t off, std::uint8_t length, std::string_view chars) {
    im[off] = length;
    std::memcpy(im.data() + off + 1, chars.data(), chars.size());
}
void set_i32(Image& im, std::size_t off, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (std::size_t i = 0; i < 4; ++i) im[off + i] = static_cast<std::uint8_t>(u >> (8 * i));
}
std::string spaces(std::size_t n) { return std::string(n, ' '); }

Image reset_image() {
    Image im(kChartSize, 0);
    set_str(im, 4, 14, spaces(14));      // Nom
    set_str(im, 19, 14, spaces(14));     // Prenom
    set_str(im, 144, 14, spaces(14));    // reserved str[14]
    set_str(im, 4586, 15, spaces(15));   // place name
    set_str(im, 4602, 15, spaces(15));   // second place text
    set_i32(im, 4620, 1);                // zone code
    im[4632] = 'N';
    im[4644] = 'E';
    set_str(im, 4645, 30, spaces(30));
    set_str(im, 4676, 5, spaces(5));
    set_str(im, 4682, 25, spaces(25));
    set_str(im, 4716, 0, spaces(12));    // yin file name
    return im;
}

TEST(ChartRecord, ResetWritesTheTableValuesAndZeroesTheRest) {
    BD_Chin r;
    r.b.fill(0xEE);
    reset_chart(r);
    const Image expected = reset_image();
    for (std::size_t i = 0; i < kChartSize; ++i) ASSERT_EQ(r.b[i], expected[i]) << "offset " << i;
}

TEST(ChartRecord, DescriptorsWriteLittleEndianAtTheirOffsets) {
    BD_Chin r;
    Image expected(kChartSize, 0);
    put(r, chart::QQQ, 0x01020304);
    set_i32(expected, 60, 0x01020304);
    put(r, chart::LunarDay, -2);
    set_i32(expected, 172, -2);
    put(r, chart::natal.Bureau(), 0x0A0B0C0D);
    set_i32(expected, 212, 0x0A0B0C0D);
    put(r, chart::forecast.chinese_hour(), 9);
    expected[344] = 9;
    put(r, chart::house(1).star_count(), 3);
    set_i32(expected, 548, 3);
    put(r, chart::house(12).star_at(125), 125);
    expected[2616] = 125;
    put(r, chart::forecast_entry(12).code_at(4), 44);
    expected[3051] = 44;
    put(r, chart::star(1).house(), 12);
    expected[3052] = 12;
    put(r, chart::star(125).Polarite(), 2);
    expected[4551] = 2;
    put(r, chart::LngLetter, 'O');
    expected[4644] = 'O';
    put(r, chart::Sexe, 1);
    set_i32(expected, 4708, 1);
    put_str(r, chart::Nom_Cle, "5.BNP");
    set_str(expected, 4744, 5, "5.BNP");
    for (std::size_t i = 0; i < kChartSize; ++i) ASSERT_EQ(r.b[i], expected[i]) << "offset " << i;
}

TEST(ChartRecord, SimulationIsTheUpperCaseWordWhateverTheLength) {
    BD_Chin r;
    reset_chart(r);
    std::memcpy(r.b.data() + 20, "SIMULATION", 10);
    set_str_length(r, chart::Prenom, 0);
    EXPECT_TRUE(is_simulation(r));
    set_str_char(r, chart::Prenom, 10, 'n');
    EXPECT_FALSE(is_simulation(r));
}

TEST(BirthRecord, ResetValues) {
    BD_Ind b;
    b.zone_code = 77;
    b.lat_letter = b.Lng_Ext = 'X';
    b.Annee = 1999;
    b.place_name.assign("BERLIN");
    reset_birth(b);
    EXPECT_EQ(b.Nom.len, 14);
    EXPECT_EQ(b.Nom.str(), spaces(14));
    EXPECT_EQ(b.Prenom.str(), spaces(14));
    EXPECT_EQ(b.place_name.len, 15);
    EXPECT_EQ(b.place_name.str(), spaces(15));
    EXPECT_EQ(b.place_text2.str(), spaces(15));
    EXPECT_EQ(b.zone_code, 1);
    EXPECT_EQ(b.lat_letter, 'N');
    EXPECT_EQ(b.Lng_Ext, 'E');
    EXPECT_EQ(b.Annee, 0);
    EXPECT_EQ(b.offset_hours, 0);
    EXPECT_EQ(b.Correct_Annee, 0);
}

TEST(ChartFile, StoreWritesOneRecordAndLoadReadsTheFirst) {
    test::ScratchDir dir("chart_file");
    BD_Chin r;
    for (std::size_t i = 0; i < kChartSize; ++i) r.b[i] = static_cast<std::uint8_t>(i * 31 + 7);
    // A longer file of another layout is replaced whole.
    test::write_text("42.LYS", std::string(2 * kChartSize, 'x'));
    store_chart(r, "42.LYS");
    const Image stored = test::read_bytes("42.LYS");
    EXPECT_EQ(stored, Image(r.b.begin(), r.b.end()));
    EXPECT_FALSE(test::exists("42.LYS.tmp"));

    // Bytes after the first record are not read.
    test::write_text("43.LYS", std::string(stored.begin(), stored.end()) + "trailer");
    BD_Chin back;
    load_chart(back, "43.LYS");
    EXPECT_EQ(back.b, r.b);
}

TEST(ChartFile, MissingOrShortFileIsAReadFailure) {
    test::ScratchDir dir("chart_file_short");
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, kChartSize - 1}) {
        SCOPED_TRACE(size);
        test::write_text("42.LYS", std::string(size, 'x'));
        BD_Chin r;
        EXPECT_THROW(load_chart(r, "42.LYS"), IoError);
    }
    BD_Chin r;
    EXPECT_THROW(load_chart(r, "7.LYS"), IoError);
}

// ---- the fill, through the natal entry point ----
using test::Block;
using test::put_word;
using test::Text;
using test::text;

struct Natal {
    Block block{};
    std::int32_t person = 42;
    Text name = text("DUPONT");
    Text prenom = text("JEAN");
    char lng = 'O';
    char lat = 'S';

    Natal() {
        put_word(block, 0, 15);      // day
        put_word(block, 2, 6);       // month
        put_word(block, 4, 1500);    // year: outside the accepted years, so no lunar values
        put_word(block, 6, 0x0101);  // sex, low byte only
        put_word(block, 12, -2);     // offset hours
        put_word(block, 14, -30);    // offset minutes
        put_word(block, 16, 0);      // zone code served by no rule set
        put_word(block, 18, 0x0117); // hour 23, low byte only
        put_word(block, 20, 0x023B); // minute 59, low byte only
        put_word(block, 356, 0x01C8);  // latitude 200 degrees: the low byte, zero-extended
        put_word(block, 358, 51);
        put_word(block, 360, 2);
        put_word(block, 362, 21);
    }

    // Calls the entry point in a fresh folder and returns the stored chart file.
    Image run_and_read(const std::string& folder) {
        test::ScratchDir dir(folder);
        reset_process_state();
        std::array<std::int16_t, VELDA_LUNAR_TABLE_WORDS> table{};
        std::int32_t result = -1;
        const std::int16_t code = VorpaneChin_M1B_DLL(block.data(), table.data(), person,
                                                      name.data(), prenom.data(), &lng, &lat, 1,
                                                      &result);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(result, 0);
        return test::read_bytes(std::to_string(person) + ".LYS");
    }
};

// What the fill writes for the Natal defaults, on top of the reset values.
Image filled_image(const Natal& n) {
    Image im = reset_image();
    std::memcpy(im.data() + 5, n.name.data(), 14);
    std::memcpy(im.data() + 20, n.prenom.data(), 14);
    set_i32(im, 68, 1500);
    set_i32(im, 72, 6);
    set_i32(im, 92, 15);
    set_i32(im, 96, 23);
    set_i32(im, 124, 0x3B);
    set_i32(im, 128, -2);
    set_i32(im, 132, -30);
    set_i32(im, 4620, 0);
    set_i32(im, 4624, 0xC8);
    set_i32(im, 4628, 51);
    im[4632] = static_cast<std::uint8_t>(n.lat);
    set_i32(im, 4636, 2);
    set_i32(im, 4640, 21);
    im[4644] = static_cast<std::uint8_t>(n.lng);
    set_i32(im, 4708, 1);
    im[64] = ' ';  // reply 0
    return im;
}

// The settings, the hours and the Chinese hour belong to the calculation, not to the fill.
bool written_by_the_calculation(std::size_t off) {
    return (off >= 100 && off < 124) || off == 170 || (off >= 452 && off < 492);
}

void expect_same_outside_calculation(const Image& got, const Image& want) {
    ASSERT_EQ(got.size(), kChartSize);
    for (std::size_t i = 0; i < kChartSize; ++i)
        if (!written_by_the_calculation(i)) {
            ASSERT_EQ(got[i], want[i]) << "offset " << i;
        }
}

TEST(ChartFill, StoredFileHoldsTheCallersDataAndDerivedNames) {
    struct Case {
        const char* what;
        std::string name;      // 15 bytes
        std::string yin;       // 12 characters at 4717
        std::string las;       // 14 characters at 4730
    };
    const Case cases[] = {
        {"six letters then spaces", "DUPONT         ", "DUPONT.YIN  ", "DUPONT.CHI    "},
        {"no space in the first eight", "ABCDEFGHIJKLMNO", "ABCDEFGH.YIN", "ABCDEFGH.CHIMN"},
        {"space at position 3", "AB DEFGHIJKLMNO", "AB.YINGHIJKL", "AB.CHIGHIJKLMN"},
        {"space at position 8", "ABCDEFG H      ", "ABCDEFG.YIN ", "ABCDEFG.CHI   "},
        {"zero bytes are no spaces", std::string("ABCDEF\0\0\0\0\0\0\0\0\0", 15),
         std::string("ABCDEF\0\0.YIN", 12), std::string("ABCDEF\0\0.CHI\0\0", 14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Natal n;
        n.name = text(c.name);
        Image want = filled_image(n);
        set_str(want, 4716, 12, c.yin);
        set_str(want, 4729, 14, c.las);
        set_str(want, 4744, 6, "42.BNP");
        expect_same_outside_calculation(n.run_and_read("fill_names"), want);
    }
}

TEST(ChartFill, KeyNameIsThePersonNumberCutTo14) {
    const std::pair<std::int32_t, std::string> cases[] = {
        {-2147483648, "-2147483648.BN"},
        {2147483647, "2147483647.BNP"},
        {5, "5.BNP"},
        {0, "0.BNP"},
        {-7, "-7.BNP"},
    };
    for (const auto& [person, key] : cases) {
        SCOPED_TRACE(person);
        Natal n;
        n.person = person;
        const Image got = n.run_and_read("fill_key");
        ASSERT_EQ(got.size(), kChartSize);
        Image want(15, 0);
        set_str(want, 0, static_cast<std::uint8_t>(key.size()), key);
        EXPECT_EQ(Image(got.begin() + 4744, got.begin() + 4759), want);
    }
}

TEST(ChartFill, QuestionAndReplyAsPassed) {
    struct Case {
        int question, reply;
        std::int32_t qqq;
        std::uint8_t rrr;
    };
    const Case cases[] = {
        {0, 0, 0, ' '}, {3, 1, 3, 'O'}, {4, 2, 4, 'N'},
        {0, 7, 0, 0},       // no reply letter for 7: RRR keeps its reset value
        {0, 257, 0, 0},     // the whole word counts
        {-2, 0, -2, ' '},   // the question word is sign-extended
        {260, 0, 260, ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.question << "/" << c.reply);
        Natal n;
        put_word(n.block, 8, c.question);
        put_word(n.block, 10, c.reply);
        Image want = filled_image(n);
        set_i32(want, 60, c.qqq);
        want[64] = c.rrr;
        set_str(want, 4716, 12, "DUPONT.YIN  ");
        set_str(want, 4729, 14, "DUPONT.CHI    ");
        set_str(want, 4744, 6, "42.BNP");
        expect_same_outside_calculation(n.run_and_read("fill_question"), want);
    }
}

TEST(ChartFill, SimulationOnlyForTheUpperCaseWord) {
    const std::pair<const char*, bool> cases[] = {
        {"SIMULATION", true},
        {"SIMULATIONxyz!", true},
        {"simulation", false},
        {"Simulation", false},
        {"SIMULATIOn", false},
        {" SIMULATION", false},
    };
    for (const auto& [prenom, simulated] : cases) {
        SCOPED_TRACE(prenom);
        Natal n;
        n.prenom = text(prenom);
        put_word(n.block, 136, 7);   // lunar month
        put_word(n.block, 138, 29);  // lunar day
        put_word(n.block, 140, 11);  // Chinese hour
        put_word(n.block, 142, 3);   // year branch
        put_word(n.block, 144, 5);   // year stem
        put_word(n.block, 150, 1);   // year polarity
        const Image got = n.run_and_read("fill_simulation");
        ASSERT_EQ(got.size(), kChartSize);
        EXPECT_EQ(state().simulation, simulated);
        EXPECT_EQ(got[176], simulated ? 7 : 0);
        EXPECT_EQ(got[172], simulated ? 29 : 0);
        if (simulated) {
            // The calculation did not run: no settings; the chart is built from the host's
            // values.
            EXPECT_EQ(got[170], 11);
            EXPECT_EQ(got[209], 5);
            EXPECT_EQ(got[210], 3);
            EXPECT_EQ(got[219], 1);
            EXPECT_TRUE(std::all_of(got.begin() + 452, got.begin() + 492,
                                    [](std::uint8_t v) { return v == 0; }));
        }
    }
}

}  // namespace
}  // namespace velda
