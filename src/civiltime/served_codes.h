// The zone codes whose rule sets this build has, for the hosts' help texts and checks. Tests
// hold these lists against the dispatch table, so they cannot claim what it does not do.
#pragma once

#include <cstdint>
#include <string_view>

#include "civiltime/rule_set.h"

namespace velda::civil {

inline constexpr std::string_view kServedZoneCodes =
    "1-16, 19, 21-26, 201-208, 1113-1499, 1501-1549, 1551-1599, 1601-1649, 1651-1699, "
    "1701-1749, 1751-1799, 1801-1809, 1811-1849, 1851-1899, 1901-2399, 2401-2499, 2501-2999, "
    "3001-3009";

// Served codes whose place keeps the offset the caller gives, whatever the date.
inline constexpr std::string_view kOffsetKeepingZoneCodes = "3, 14, 19";

// The served codes whose history may ask the caller a question, with the question numbers.
struct AskingZoneCode {
    std::int32_t code;
    std::string_view questions;
};
inline constexpr AskingZoneCode kAskingZoneCodes[] = {{1, "1-2"}, {4, "4"}, {5, "6"}, {7, "3"}};

enum class ZoneService : int { None, Rules, KeepsOffset };

// What this build does with a zone code.
constexpr ZoneService zone_service(std::int32_t code) {
    if (!text::list_holds(kServedZoneCodes, code)) return ZoneService::None;
    return text::list_holds(kOffsetKeepingZoneCodes, code) ? ZoneService::KeepsOffset : ZoneService::Rules;
}

// The questions a code may ask, as a list such as "1-2"; empty when it asks none.
constexpr std::string_view zone_questions(std::int32_t code) {
    for (const AskingZoneCode& a : kAskingZoneCodes)
        if (a.code == code) return a.questions;
    return {};
}

}  // namespace velda::civil
