#include <gtest/gtest.h>

#include "calendar/julian.h"

namespace velda {
namespace {

struct JdCase {
    int y, m, d, h, min;
    long double jd, jd0;
};

TEST(JourJulien, WorkedValues) {
    const JdCase cases[] = {
        {2000, 1, 1, 12, 0, 2451545.0L, 2451544.5L},
        {1582, 10, 4, 0, 0, 2299159.5L, 2299159.5L},
        {1582, 10, 15, 0, 0, 2299160.5L, 2299160.5L},
        {1900, 3, 1, 0, 0, 2415079.5L, 2415079.5L},
        {1582, 10, 10, 0, 0, 2299165.5L, 2299165.5L},
    };
    for (const auto& c : cases) {
        std::int32_t cy, cm;
        CorrigerAnneeMois(cy, cm, c.y, c.m);
        long double jd, jd0;
        JourJulien(jd, jd0, c.y, c.m, cy, cm, c.d, c.h, c.min);
        EXPECT_EQ(jd, c.jd) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(jd0, c.jd0) << c.y << "-" << c.m << "-" << c.d;
    }
}

}  // namespace
}  // namespace velda
