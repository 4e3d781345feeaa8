// The zone codes the core dispatches, with the place their rules name. Whether the core serves
// a code, keeps the given offset or may ask, velda.h says from its dispatch table.
#include "chart.h"

namespace velda::chart {

namespace {

constexpr ZoneCodeInfo kZoneCodes[] = {
    {1, 1, "France"},
    {2, 2, "United Kingdom"},
    {3, 3, "the given offset; the reply is taken as yes"},
    {4, 4, "Germany"},
    {5, 5, "Spain"},
    {6, 6, "Portugal"},
    {7, 7, "Italy"},
    {8, 8, "a country of the national rules"},
    {9, 9, "Switzerland"},
    {10, 10, "Netherlands"},
    {11, 11, "a country of the national rules"},
    {12, 12, "a country of the national rules (the summer times of Germany)"},
    {13, 13, "Ireland"},
    {14, 14, "the given offset, unchanged"},
    {15, 15, "a country of the national rules"},
    {16, 16, "a country of the national rules"},
    {19, 19, "the given offset; the reply is taken as yes"},
    {21, 21, "Finland"},
    {22, 22, "New Zealand"},
    {23, 23, "a country of the national rules"},
    {24, 24, "a country of the national rules"},
    {25, 25, "a country of the national rules"},
    {26, 26, "a country of the national rules"},
    {201, 201, "Australia: a state or territory on ten hours, summer time"},
    {202, 202, "Australia: one of the two on nine and a half hours, summer time"},
    {203, 203, "Australia: the state on eight hours"},
    {204, 204, "Australia: a state or territory on ten hours, summer time"},
    {205, 205, "Australia: the one on ten hours without summer time after 1972"},
    {206, 206, "Australia: the one with summer time in 1916 and from 1967"},
    {207, 207, "Australia: a state or territory on ten hours, summer time"},
    {208, 208, "Australia: one of the two on nine and a half hours, none after 1944"},
    {1113, 1499, "an eastern region (standard time by longitude, 68 W)"},
    {1501, 1549, "a region, standard 7 h west"},
    {1551, 1599, "local mean time of the longitude"},
    {1601, 1649, "a region, standard 8 h west"},
    {1651, 1699, "a region, standard 3 h 30 min west"},
    {1701, 1749, "a region, standard 6 h west"},
    {1751, 1799, "a region, standard 4 h west"},
    {1801, 1809, "a region, standard 3 h 30 min west"},
    {1811, 1849, "a region, standard time by longitude (85, 102, 120 W)"},
    {1851, 1899, "a region, standard 4 h west"},
    {1901, 2399, "a region, standard time by longitude (90 W)"},
    {2401, 2499, "a region, standard 4 h west"},
    {2501, 2999, "a region, standard 7 h west"},
    {3001, 3009, "a region, standard 9 h west"},
};

}  // namespace

std::span<const ZoneCodeInfo> zone_codes() { return kZoneCodes; }

const ZoneCodeInfo* zone_code_info(int code) {
    for (const ZoneCodeInfo& z : kZoneCodes)
        if (code >= z.lo && code <= z.hi) return &z;
    return nullptr;
}

}  // namespace velda::chart

namespace velda::chart {

std::string zone_questions_text(int code) {
    const std::uint32_t bits = velda_zone_questions(code);
    std::string out;
    for (int q = 1; q <= 31; ++q) {
        if (!(bits >> q & 1u)) continue;
        int last = q;
        while (last < 31 && (bits >> (last + 1) & 1u)) ++last;
        out += (out.empty() ? "" : ", ") + std::to_string(q) + (last > q ? "-" + std::to_string(last) : "");
        q = last;
    }
    return out;
}

std::string offset_keeping_codes_text() {
    std::string out;
    for (const ZoneCodeInfo& z : zone_codes())
        for (int c = z.lo; c <= z.hi && z.hi - z.lo < 100; ++c)
            if (velda_zone_service(c) == VELDA_ZONE_KEEPS_OFFSET) out += (out.empty() ? "" : ", ") + std::to_string(c);
    return out;
}

}  // namespace velda::chart
