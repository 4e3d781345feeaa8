// The settings read from THM.INI and the language read from TMP.INI or CARTE.INI.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "interface/configuration.h"
#include "state/state.h"
#include "test_support.h"

namespace velda {
namespace {

class Configuration : public ::testing::Test {
protected:
    void SetUp() override { reset_process_state(); }
    const Settings& settings() const { return state().settings; }
};

std::string chinois(const std::string& lines) { return "[CHINOIS]\r\n" + lines; }

TEST_F(Configuration, LoadTimeValuesAreZeroAndEmpty) {
    state().settings = Settings{1, 2, 3, 4, "HANOI", 7, 3, 33};
    state().simulation = true;
    state().bloc_lunaire.b.fill(9);
    reset_process_state();
    EXPECT_EQ(settings().HeureDuRat, 0);
    EXPECT_EQ(settings().Niveau, 0);
    EXPECT_EQ(settings().Lgv, 0);
    EXPECT_EQ(settings().Methode, 0);
    EXPECT_EQ(settings().Systeme, "");
    EXPECT_EQ(settings().HPek, 0);
    EXPECT_EQ(settings().MPek, 0);
    EXPECT_EQ(settings().Langue, 0);
    EXPECT_FALSE(state().simulation);
    EXPECT_EQ(state().bloc_lunaire.b, BlocLunaire{}.b);
}

TEST_F(Configuration, NoFileAtTheFirstReadKeepsTheLoadTimeValues) {
    test::ScratchDir dir("config_no_file");
    LecturIniKos();
    EXPECT_EQ(settings().HeureDuRat, 0);
    EXPECT_EQ(settings().Niveau, 0);
    EXPECT_EQ(settings().Lgv, 0);
    EXPECT_EQ(settings().Methode, 0);
    EXPECT_EQ(settings().Systeme, "");
    EXPECT_EQ(settings().HPek, 7);
    EXPECT_EQ(settings().MPek, 45);
}

TEST_F(Configuration, MissingKeysGiveTheirDefaults) {
    test::ScratchDir dir("config_defaults");
    test::write_text("THM.INI", chinois("NIVEAU=913\r\n") + "[AUTRE]\r\nMETHODE=3\r\n");
    LecturIniKos();
    EXPECT_EQ(settings().HeureDuRat, 1);
    EXPECT_EQ(settings().Niveau, 913);
    EXPECT_EQ(settings().Lgv, 1);
    EXPECT_EQ(settings().Methode, 1);
    EXPECT_EQ(settings().Systeme, "PEKIN");
    EXPECT_EQ(settings().HPek, 7);
    EXPECT_EQ(settings().MPek, 45);
}

TEST_F(Configuration, AllKeysRead) {
    test::ScratchDir dir("config_all");
    test::write_text("THM.INI", chinois("HEURE_DU_RAT=2\r\nNIVEAU=3\r\nLGV=4\r\nMETHODE=5\r\n"
                                        "SYSTEME=TOKYO\r\n"));
    LecturIniKos();
    EXPECT_EQ(settings().HeureDuRat, 2);
    EXPECT_EQ(settings().Niveau, 3);
    EXPECT_EQ(settings().Lgv, 4);
    EXPECT_EQ(settings().Methode, 5);
    EXPECT_EQ(settings().Systeme, "TOKYO");
}

// Whole numbers of every length, with blanks around them, and the 32-bit limits.
TEST(IniNumber, WholeNumbers) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"0", 0},
        {"-0", 0},
        {"0012", 12},
        {"7 ", 7},
        {" -12\t", -12},
        {"999999999", 999999999},
        {"-999999999", -999999999},
        {"1234567890", 1234567890},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
        {"99999999999999999999", 2147483647},
        {"12a", 0},
        {"1 2", 0},
        {"-", 0},
        {" ", 0},
    };
    for (const auto& [value, number] : cases) EXPECT_EQ(ini_number(value), number) << value;
}

// Decimals read exactly and truncated once: long digit runs that round up to the next whole
// number in extended precision, exponents that move the point, and exponents too large for any
// floating-point type.
TEST(IniNumber, ExactDecimalTruncation) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"1.000", 1},
        {"5.", 5},
        {".5", 0},
        {"0.9999999999999999999", 0},
        {"1.9999999999999999999", 1},
        {"-1.9999999999999999999", -1},
        {"913.99999999999999999999", 913},
        {"0.99999999999999999999e1", 9},
        {"99999999999999999999e-19", 9},
        {"123456789012345678901234567890e-25", 12345},
        {"0.0000000000000000000000000000000000001e37", 1},
        {"100e-2", 1},
        {"1.1e1", 11},
        {"25e-1", 2},
        {"-25e-1", -2},
        {"4.35", 4},
        {"3e9", 2147483647},
        {"-3e9", -2147483647 - 1},
        {"2147483647.9999999999", 2147483647},
        {"-2147483648.9", -2147483647 - 1},
        {"0e5000", 0},
        {"1e5000", 2147483647},
        {"-1e5000", -2147483647 - 1},
        {"1e-5000", 0},
        {"1e99999999999999999999", 2147483647},
        {"1e", 0},
        {"1e+", 0},
        {"e5", 0},
        {".", 0},
        {"- 1", 0},
    };
    for (const auto& [value, number] : cases) EXPECT_EQ(ini_number(value), number) << value;
}

TEST_F(Configuration, NumbersAreTruncatedTowardZero) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12.9", 12}, {"-3.7", -3}, {"", 0},     {"abc", 0},   {"  7", 7},
        {"+4", 4},    {"-0.5", 0},  {"1e2", 100}, {"2.5E1", 25}, {"913", 913},
    };
    for (const auto& [value, number] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ini_number(value), number);
        // The same text met in the file.
        test::ScratchDir dir("config_numbers");
        test::write_text("THM.INI", chinois(std::string("METHODE=") + value + "\r\n"));
        LecturIniKos();
        EXPECT_EQ(settings().Methode, number);
    }
}

TEST_F(Configuration, OnlyHanoiInCapitalsSelectsItsMeridian) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"SYSTEME=HANOI\r\n", 3},
        {"SYSTEME=Hanoi\r\n", 45},
        {"SYSTEME=HANOI2\r\n", 45},
        {"SYSTEME=PEKIN\r\n", 45},
        {"SYSTEME=\r\n", 45},
        {"", 45},
    };
    for (const auto& [line, mpek] : cases) {
        SCOPED_TRACE(line);
        test::ScratchDir dir("config_hanoi");
        test::write_text("THM.INI", chinois(line));
        LecturIniKos();
        EXPECT_EQ(settings().HPek, 7);
        EXPECT_EQ(settings().MPek, mpek);
    }
}

TEST_F(Configuration, EmptySystemIsKeptEmpty) {
    test::ScratchDir dir("config_empty_system");
    test::write_text("THM.INI", chinois("SYSTEME=\r\n"));
    LecturIniKos();
    EXPECT_EQ(settings().Systeme, "");
}

TEST_F(Configuration, LongValueIsCutTo79Characters) {
    test::ScratchDir dir("config_long");
    const std::string longer(100, 'S');
    test::write_text("THM.INI", chinois("SYSTEME=" + longer + "\r\n"));
    LecturIniKos();
    EXPECT_EQ(settings().Systeme, longer.substr(0, 79));
}

TEST_F(Configuration, FileDeletedBetweenTwoReadsKeepsTheFirstValues) {
    test::ScratchDir dir("config_deleted");
    test::write_text("THM.INI", chinois("HEURE_DU_RAT=2\r\nNIVEAU=3\r\nLGV=4\r\nMETHODE=5\r\n"
                                        "SYSTEME=HANOI\r\n"));
    LecturIniKos();
    std::filesystem::remove("THM.INI");
    LecturIniKos();
    EXPECT_EQ(settings().HeureDuRat, 2);
    EXPECT_EQ(settings().Niveau, 3);
    EXPECT_EQ(settings().Lgv, 4);
    EXPECT_EQ(settings().Methode, 5);
    EXPECT_EQ(settings().Systeme, "HANOI");
    EXPECT_EQ(settings().MPek, 3);
}

TEST_F(Configuration, LanguageComesFromTheFirstFileFound) {
    struct Case {
        const char* what;
        const char* tmp;    // nullptr: no TMP.INI
        const char* carte;  // nullptr: no CARTE.INI
        std::int32_t expected;
    };
    const Case cases[] = {
        {"TMP.INI wins", "[ANALYSES]\r\nLangue=33\r\n", "[ANALYSES]\r\nLangue=44\r\n", 33},
        {"TMP.INI without Langue beats CARTE.INI", "[ANALYSES]\r\nAutre=2\r\n",
         "[ANALYSES]\r\nLangue=33\r\n", 1},
        {"CARTE.INI when TMP.INI is absent", nullptr, "[ANALYSES]\r\nLangue=33\r\n", 33},
        {"Langue in another section", nullptr, "[AUTRE]\r\nLangue=33\r\n", 1},
        {"neither file: value kept", nullptr, nullptr, 5},
        {"fraction truncated", "[ANALYSES]\r\nLangue=33.9\r\n", nullptr, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir("config_language");
        if (c.tmp) test::write_text("TMP.INI", c.tmp);
        if (c.carte) test::write_text("CARTE.INI", c.carte);
        std::int32_t langue = 5;
        LectureLangue(langue);
        EXPECT_EQ(langue, c.expected);
    }
}

TEST_F(Configuration, FolderNamedLikeTheFileIsNoFile) {
    test::ScratchDir dir("config_folder");
    std::filesystem::create_directory("THM.INI");
    std::filesystem::create_directory("TMP.INI");
    test::write_text("CARTE.INI", "[ANALYSES]\r\nLangue=33\r\n");
    LecturIniKos();
    EXPECT_EQ(settings().Methode, 0);
    std::int32_t langue = 0;
    LectureLangue(langue);
    EXPECT_EQ(langue, 33);
}

}  // namespace
}  // namespace velda
