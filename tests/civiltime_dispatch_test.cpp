#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "birth_fill.h"
#include "civiltime/dispatch.h"
#include "velda.h"

namespace velda {
namespace {

using civil::Dispatch;

BD_Ind caller_birth(std::int32_t zone) {
    BD_Ind bi = test::birth_at(zone, 1950, 7, 1, 12, 0);
    test::set_offset(bi, 3, 17);
    test::set_question(bi, 0, ' ');
    test::set_longitude(bi, 2, 20, 'E');
    return bi;
}

TEST(CalculHeureBas, UnservedCodesBecomeMinusOneAndKeepTheCallersOffset) {
    const std::int32_t unserved[] = {0,    17,   18,   20,   27,   200,  209,  1111, 1112, 1500, 1550, 1600,
                                     1650, 1700, 1750, 1800, 1810, 1850, 1900, 2400, 2500, 3000, 3010, 3011,
                                     -1,   -5,   99999};
    for (std::int32_t zone : unserved) {
        BD_Ind bi = caller_birth(zone);
        EXPECT_EQ(CalculHeureBas(bi), 0) << zone;
        EXPECT_EQ(bi.zone_code, -1) << zone;
        EXPECT_EQ(bi.offset_hours, 3) << zone;
        EXPECT_EQ(bi.offset_minutes, 17) << zone;
        EXPECT_EQ(bi.QQQ, 0) << zone;
        EXPECT_EQ(bi.RRR, ' ') << zone;
    }
}

TEST(CalculHeureBas, Codes3And19AnswerYesAndKeepTheOffset) {
    for (std::int32_t zone : {3, 19}) {
        for (char reply : {' ', 'N', 'O'}) {
            BD_Ind bi = caller_birth(zone);
            bi.RRR = reply;
            EXPECT_EQ(CalculHeureBas(bi), 0);
            EXPECT_EQ(bi.RRR, 'O') << zone;
            EXPECT_EQ(bi.zone_code, zone);
            EXPECT_EQ(bi.offset_hours, 3);
            EXPECT_EQ(bi.offset_minutes, 17);
            EXPECT_EQ(bi.QQQ, 0);
        }
    }
}

TEST(CalculHeureBas, Code14ChangesNothing) {
    BD_Ind bi = caller_birth(14);
    bi.QQQ = 2;
    bi.RRR = 'N';
    EXPECT_EQ(CalculHeureBas(bi), 0);
    EXPECT_EQ(bi.zone_code, 14);
    EXPECT_EQ(bi.offset_hours, 3);
    EXPECT_EQ(bi.offset_minutes, 17);
    EXPECT_EQ(bi.QQQ, 2);
    EXPECT_EQ(bi.RRR, 'N');
}

TEST(CalculHeureBas, Codes1551To1599AreLocalMeanTime) {
    struct Case {
        std::int32_t zone;
        int degrees, minutes;
        char letter;
        int hours, mins;
    };
    const Case cases[] = {
        {1551, 2, 20, 'E', 0, -9}, {1575, 73, 34, 'O', 4, 54}, {1599, 0, 0, 'E', 0, 0}, {1560, 15, 15, 'E', -1, -1}};
    for (const auto& c : cases) {
        BD_Ind bi = caller_birth(c.zone);
        bi.lng_degrees = c.degrees;
        bi.lng_minutes = c.minutes;
        bi.Lng_Ext = c.letter;
        EXPECT_EQ(CalculHeureBas(bi), 0);
        EXPECT_EQ(bi.zone_code, c.zone);
        EXPECT_EQ(bi.offset_hours, c.hours) << c.zone;
        EXPECT_EQ(bi.offset_minutes, c.mins) << c.zone;
    }
}

// The lines of the table take exactly their codes: single codes each their own line, 201 to 208
// one line, and every region open at both bounds.
TEST(DispatchTable, EachCodeFindsItsLine) {
    for (std::int32_t c : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 21, 22, 23, 24, 25, 26}) {
        const Dispatch* d = civil::dispatch_entry(c);
        ASSERT_NE(d, nullptr) << c;
        EXPECT_EQ(d->match, Dispatch::Match::Code) << c;
        EXPECT_EQ(d->lo, c);
        EXPECT_EQ(d->action, Dispatch::Action::Rules) << c;
    }
    const std::int32_t regions[][2] = {{1112, 1500}, {1500, 1550}, {1550, 1600}, {1600, 1650}, {1650, 1700},
                                       {1700, 1750}, {1750, 1800}, {1800, 1810}, {1810, 1850}, {1850, 1900},
                                       {1900, 2400}, {2400, 2500}, {2500, 3000}, {3000, 3010}};
    for (const auto& r : regions) {
        for (std::int32_t c : {r[0] + 1, (r[0] + r[1]) / 2, r[1] - 1}) {
            const Dispatch* d = civil::dispatch_entry(c);
            ASSERT_NE(d, nullptr) << c;
            EXPECT_EQ(d->match, Dispatch::Match::Open) << c;
            EXPECT_EQ(d->lo, r[0]) << c;
            EXPECT_EQ(d->hi, r[1]) << c;
        }
        EXPECT_EQ(civil::dispatch_entry(r[0]), nullptr) << r[0];
        EXPECT_EQ(civil::dispatch_entry(r[1]), nullptr) << r[1];
    }
    for (std::int32_t c = 201; c <= 208; ++c) {
        const Dispatch* d = civil::dispatch_entry(c);
        ASSERT_NE(d, nullptr) << c;
        EXPECT_EQ(d->match, Dispatch::Match::Closed);
        EXPECT_EQ(d->lo, 201);
        EXPECT_EQ(d->hi, 208);
    }
    // Each code is taken by one line only.
    for (std::int32_t c = -2; c <= 3012; ++c) {
        int lines = 0;
        for (const Dispatch& d : civil::dispatch_table()) {
            const bool takes = d.match == Dispatch::Match::Code     ? c == d.lo
                               : d.match == Dispatch::Match::Closed ? (c >= d.lo && c <= d.hi)
                                                                    : (c > d.lo && c < d.hi);
            lines += takes ? 1 : 0;
        }
        EXPECT_LE(lines, 1) << c;
    }
}

}  // namespace
}  // namespace velda

namespace velda {
namespace {

// The served codes, the codes that keep the given offset and the questions each code may put,
// as the rule sets of the zones say them.
constexpr std::string_view kServed =
    "1-16, 19, 21-26, 201-208, 1113-1499, 1501-1549, 1551-1599, 1601-1649, 1651-1699, "
    "1701-1749, 1751-1799, 1801-1809, 1811-1849, 1851-1899, 1901-2399, 2401-2499, 2501-2999, "
    "3001-3009";
constexpr std::string_view kKeepsOffset = "3, 14, 19";
constexpr std::pair<std::int32_t, std::uint32_t> kAsking[] = {
    {1, (1u << 1) | (1u << 2)}, {4, 1u << 4}, {5, 1u << 6}, {7, 1u << 3}};

TEST(DispatchTable, ThePublicCallsSayWhatTheDispatchDoes) {
    for (std::int32_t c = -2; c <= 3012; ++c) {
        const bool served = civil::text::list_holds(kServed, c);
        EXPECT_EQ(served, civil::serves(c)) << c;
        const int service = !served ? VELDA_ZONE_UNSERVED
                            : civil::text::list_holds(kKeepsOffset, c) ? VELDA_ZONE_KEEPS_OFFSET
                                                                       : VELDA_ZONE_RULES;
        EXPECT_EQ(velda_zone_service(c), service) << c;
        std::uint32_t asked = 0;
        for (const auto& [code, questions] : kAsking)
            if (code == c) asked = questions;
        EXPECT_EQ(velda_zone_questions(c), asked) << c;
        // The lines velda_zone_code_range lists take the code exactly when the table has it.
        int lines = 0;
        std::int32_t lo = 0, hi = 0;
        for (std::int32_t i = 0; velda_zone_code_range(i, &lo, &hi); ++i) lines += c >= lo && c <= hi;
        EXPECT_EQ(lines, civil::dispatch_entry(c) ? 1 : 0) << c;
    }
}

}  // namespace
}  // namespace velda
