// The zone codes whose rule sets this build has, for the hosts' help texts. A test holds it
// against the dispatch table, so it cannot claim a code that is not served.
#pragma once

#include <string_view>

namespace velda::civil {

inline constexpr std::string_view kServedZoneCodes =
    "1-16, 19, 21-26, 201-208, 1113-1499, 1501-1549, 1551-1599, 1601-1649, 1651-1699, "
    "1701-1749, 1751-1799, 1801-1809, 1811-1849, 1851-1899, 1901-2399, 2401-2499, 2501-2999, "
    "3001-3009";

}  // namespace velda::civil
