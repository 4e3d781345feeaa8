/*
 * Checks the software extended-precision type bit for bit. Fixed images are compared on any
 * platform; the tests against hardware are built only for x86 with a 64-bit long double
 * significand. Both sides are reduced to an Image, so a difference in the last bit counts. Random
 * operands go through the four operators and truncation on both sides, then the Julian day formula
 * runs through JourJulien and through long double, and the whole days between two dates are
 * compared.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "calendar/extended.h"
#include "calendar/julian.h"

namespace velda {
namespace {

// The value is significand * 2^(exponent - 16383 - 63), with the leading 1 stored explicitly. For
// example -3 is 1.5 * 2, so its exponent is 0x4000 and its significand 0xC000000000000000. Zero
// has exponent and significand both 0.
struct Image {
    bool negative;
    std::uint16_t exponent;
    std::uint64_t significand;
};
Image image(const Extended& x) { return {x.negative(), x.biased_exponent(), x.significand()}; }
// Images are compared as text in the fixed cases so that a failure prints both in hexadecimal. The
// text takes 22 characters, well within the buffer.
std::string text(const Image& i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c%04x:%016llx", i.negative ? '-' : '+', i.exponent,
                  static_cast<unsigned long long>(i.significand));
    return buf;
}

// Values of every platform, written independently of the type: whole numbers, halves, and the
// formula's constants as their 64-bit images, nearest to the decimal.
TEST(Extended, KnownImages) {
    struct Case {
        Extended x;
        Image expected;
    };
    // Worked case: 36525 / 100 is 365.25 = 1.4267578125 * 2^8, so the exponent is 0x3FFF + 8 =
    // 0x4007. One third ends in B rather than A because the bits cut off are more than half a
    // unit, which rounds up.
    const Case cases[] = {
        {Extended::whole(0), {false, 0, 0}},
        {Extended::whole(1), {false, 0x3FFF, 0x8000000000000000u}},
        {Extended::whole(-3), {true, 0x4000, 0xC000000000000000u}},
        {Extended::whole(INT64_MIN), {true, 0x403E, 0x8000000000000000u}},
        {Extended::whole(36525) / Extended::whole(100), {false, 0x4007, 0xB6A0000000000000u}},
        {Extended::whole(306001) / Extended::whole(10000), {false, 0x4003, 0xF4CD013A92A30553u}},
        {Extended::whole(3441989) / Extended::whole(2), {false, 0x4013, 0xD215140000000000u}},
        {Extended::whole(1) / Extended::whole(3), {false, 0x3FFD, 0xAAAAAAAAAAAAAAABu}},
        {Extended::whole(2) / Extended::whole(3), {false, 0x3FFE, 0xAAAAAAAAAAAAAAABu}},
        {Extended::whole(5) - Extended::whole(5), {false, 0, 0}},
        {Extended::whole(-5) + Extended::whole(5), {false, 0, 0}},
        {Extended::whole(INT64_MAX) + Extended::whole(1), {false, 0x403E, 0x8000000000000000u}},
        // 2^64 + 1 and 2^64 + 3 are ties: to the even neighbour, down and up.
        {Extended::whole(INT64_MAX) + Extended::whole(INT64_MAX) + Extended::whole(3), {false, 0x403F, 0x8000000000000000u}},
        {Extended::whole(INT64_MAX) + Extended::whole(INT64_MAX) + Extended::whole(5), {false, 0x403F, 0x8000000000000002u}},
    };
    for (const auto& c : cases) EXPECT_EQ(text(image(c.x)), text(c.expected));
    // Truncation toward zero, both signs, and the lunar day's whole days of a difference.
    const Extended third = Extended::whole(1) / Extended::whole(3);
    EXPECT_EQ((Extended::whole(7) + third).truncated(), 7);
    // Rounding down would give -8 here; truncation must drop the fraction on either side of zero.
    EXPECT_EQ((Extended::whole(-7) - third).truncated(), -7);
    EXPECT_EQ(third.truncated(), 0);
    // -2^63 is a legitimate result, although the same value also marks a number too large to
    // convert, as in the next check.
    EXPECT_EQ(Extended::whole(INT64_MIN).truncated(), INT64_MIN);
    EXPECT_EQ((Extended::whole(INT64_MAX) * Extended::whole(4)).truncated(), INT64_MIN);  // x87 indefinite
    EXPECT_EQ((Extended::whole(1) / Extended::whole(4)).to_double(), 0.25);
    EXPECT_EQ(third.to_double(), 1.0 / 3.0);
    EXPECT_EQ(Extended::from_bits(false, 0x4003, 0xF4CD013A92A30553u).to_double(), 30.6001);
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

// Compares fields rather than values, so +0 and -0 count as different, which a floating-point ==
// would hide.
bool same(const Image& a, const Image& b) {
    return a.negative == b.negative && a.exponent == b.exponent && a.significand == b.significand;
}

// The x87 format keeps the significand in bytes 0 to 7, lowest first, and the sign and 15-bit
// exponent in bytes 8 and 9. Any bytes after those are padding and are left out, since their
// content says nothing about the value.
Image image(long double x) {
    unsigned char b[sizeof(long double)] = {};
    std::memcpy(b, &x, sizeof x);
    Image i{(b[9] & 0x80) != 0, static_cast<std::uint16_t>((b[9] & 0x7F) << 8 | b[8]), 0};
    for (int k = 7; k >= 0; --k) i.significand = i.significand << 8 | b[k];
    return i;
}
// Inverse of the long double image(): the same bits reach the hardware and the software type
// without any decimal or double conversion in between. The padding stays zero.
long double hardware(const Image& i) {
    unsigned char b[sizeof(long double)] = {};
    for (int k = 0; k < 8; ++k) b[k] = static_cast<unsigned char>(i.significand >> (8 * k));
    b[8] = static_cast<unsigned char>(i.exponent);
    b[9] = static_cast<unsigned char>((i.exponent >> 8) | (i.negative ? 0x80 : 0));
    long double x;
    std::memcpy(&x, b, sizeof x);
    return x;
}

// Random operands around the calendar's magnitudes: exponents near each other (cancellation,
// carries) and far apart (sticky bits), significands random or with long runs of equal bits
// (ties), whole numbers.
class Operands {
public:
    Image next() {
        const unsigned kind = static_cast<unsigned>(rng_() % 4);
        const bool negative = rng_() & 1;
        if (kind == 0) {
            // Shifting by 0 to 62 bits spreads the sizes, so small whole numbers occur as well as
            // huge ones. This is the only kind that can yield zero; the others always have the top
            // bit set.
            const auto v = static_cast<std::int64_t>(rng_() >> (rng_() % 63));
            return image(Extended::whole(negative ? -v : v));
        }
        // The top bit must be set: with a nonzero exponent the x87 treats a clear one as an
        // invalid operand.
        std::uint64_t m = rng_() | 0x8000000000000000u;
        if (kind == 1) m = (m >> (rng_() % 64)) << (rng_() % 64) | 0x8000000000000000u;
        // A run of ones followed by zeros, from all ones (shift 0) down to a pure power of two
        // (shift 63).
        if (kind == 2) m = ~std::uint64_t{0} << (rng_() % 64);
        // Exponents from -80 to +79 around 1 keep products and quotients far from overflow and
        // from subnormal numbers.
        const auto exponent = static_cast<std::uint16_t>(0x3FFF - 80 + static_cast<int>(rng_() % 160));
        return {negative, exponent, m};
    }

private:
    // The fixed seed gives the same operands on every run, so a reported failure can be
    // reproduced.
    std::mt19937_64 rng_{20270104};
};

TEST(Extended, EqualsTheX87OnRandomOperands) {
    Operands operands;
    struct Op {
        const char* name;
        Extended (*soft)(const Extended&, const Extended&);
        long double (*hard)(long double, long double);
    };
    const Op ops[] = {
        {"+", [](const Extended& a, const Extended& b) { return a + b; }, [](long double a, long double b) { return a + b; }},
        {"-", [](const Extended& a, const Extended& b) { return a - b; }, [](long double a, long double b) { return a - b; }},
        {"*", [](const Extended& a, const Extended& b) { return a * b; }, [](long double a, long double b) { return a * b; }},
        {"/", [](const Extended& a, const Extended& b) { return a / b; }, [](long double a, long double b) { return a / b; }},
    };
    constexpr int kPairs = 2'000'000;
    for (const auto& op : ops) {
        int bad = 0;
        for (int n = 0; n < kPairs; ++n) {
            const Image a = operands.next(), b = operands.next();
            // Division by zero is left out. Both operands are already drawn, so the sequence
            // simply moves on.
            if (b.significand == 0 && op.name[0] == '/') continue;
            const auto sa = Extended::from_bits(a.negative, a.exponent, a.significand);
            const auto sb = Extended::from_bits(b.negative, b.exponent, b.significand);
            const Image soft = image(op.soft(sa, sb));
            const Image hard = image(op.hard(hardware(a), hardware(b)));
            // The count goes up for every mismatch, but only the first five are printed, which
            // keeps a broken operator from flooding the log.
            if (!same(soft, hard) && ++bad <= 5)
                ADD_FAILURE() << text(a) << " " << op.name << " " << text(b) << ": " << text(soft) << " x87 " << text(hard);
        }
        EXPECT_EQ(bad, 0) << op.name;
    }
    int bad = 0;
    for (int n = 0; n < kPairs; ++n) {
        const Image a = operands.next();
        const long double h = hardware(a);
        // Converting a long double outside the int64 range is undefined in C++, so the bounds stay
        // just inside 2^63, about 9.223e18.
        if (!(h > -9.2e18L && h < 9.2e18L)) continue;
        const std::int64_t soft = Extended::from_bits(a.negative, a.exponent, a.significand).truncated();
        if (soft != static_cast<std::int64_t>(h) && ++bad <= 5) ADD_FAILURE() << "trunc " << text(a) << ": " << soft;
    }
    EXPECT_EQ(bad, 0) << "truncation";
}

// The formula evaluated by the hardware, operation by operation in the same order.
long double x87_julian_day(std::int32_t y, std::int32_t m, std::int32_t d) {
    std::int32_t cy, cm;
    CorrigerAnneeMois(cy, cm, y, m);
    // Cuts toward zero, which matters for negative years: 365.25 * -5742 = -2097265.5 becomes
    // -2097265, not -2097266.
    auto trunc = [](long double x) { return static_cast<long double>(static_cast<long long>(x)); };
    // 12:12 as a fraction of a day, the same time the test passes to JourJulien. It has no exact
    // binary form, so the sum is rounded and the order of the additions can show in the last bit.
    const long double F = (12.0L + 12.0L / 60.0L) / 24.0L;
    long double s = trunc(365.25L * cy) + trunc(30.6001L * (cm + 1.0L)) + static_cast<long double>(d) + F + 1720994.5L;
    const bool julian = y < 1582 || (y == 1582 && m < 10) || (y == 1582 && m == 10 && d < 15);
    if (!julian) {
        // The century comes from the corrected year, so the correction changes on 1 March: January
        // 1900 gives 2 - 18 + 4 = -12, March 1900 gives 2 - 19 + 4 = -13.
        const std::int32_t a = cy / 100;
        s = s + 2.0L;
        s = s - static_cast<long double>(a);
        s = s + static_cast<long double>(a / 4);
    }
    return s;
}

// Near the years where the remainder of the day count crosses a threshold (where double or
// binary128 arithmetic gives other lunar days), every day against every month start of the
// 13 months before it.
TEST(Extended, LunarDayCountsEqualTheX87AtTheThresholdYears) {
    int bad = 0, compared = 0;
    for (const int year : {-11483, -5742, 1029, 1030, 6771, 6772, 18254, 18255}) {
        for (int m = 1; m <= 12; ++m) {
            // Days run to 31 in every month, even where no such date exists; the formula takes
            // them, and only agreement between both sides matters.
            for (int d = 1; d <= 31; d += 1) {
                std::int32_t cy, cm;
                CorrigerAnneeMois(cy, cm, year, m);
                Extended jd1, jd0;
                JourJulien(jd1, jd0, year, m, cy, cm, d, 12, 12);
                const long double h1 = x87_julian_day(year, m, d);
                bad += !same(image(jd1), image(h1));
                for (int back = 0; back <= 13; ++back) {
                    // Adding 23 keeps the left side of % positive. From January, 1 month back
                    // gives 23 % 12 + 1 = 12, and 13 months back gives 11 % 12 + 1 = 12, December
                    // two years earlier, where both year terms apply.
                    const int sm = (m - back + 23) % 12 + 1;
                    const int sy = year - (back >= m ? 1 : 0) - (back >= m + 12 ? 1 : 0);
                    for (const int sd : {1, 17, 29, 30}) {
                        CorrigerAnneeMois(cy, cm, sy, sm);
                        Extended jd2;
                        JourJulien(jd2, jd0, sy, sm, cy, cm, sd, 12, 12);
                        const long double h2 = x87_julian_day(sy, sm, sd);
                        ++compared;
                        // Both dates carry the same time, so the exact difference is whole. A
                        // rounding error that leaves it just below a whole number makes truncation
                        // lose a full day, and both sides must lose it on the same dates.
                        if ((jd1 - jd2).truncated() != static_cast<long long>(h1 - h2) && ++bad <= 5)
                            ADD_FAILURE() << year << "-" << m << "-" << d << " from " << sy << "-" << sm << "-" << sd;
                    }
                }
            }
        }
    }
    EXPECT_EQ(bad, 0);
    // The loops make 8 * 12 * 31 * 14 * 4 = 166656 comparisons; the bound guards against a loop
    // that quietly stops running.
    EXPECT_GT(compared, 150000);
}

#endif

}  // namespace
}  // namespace velda
