// The zone codes whose rule sets this build has, for the hosts' help texts. A test holds it
// against the dispatch table, so it cannot claim a code that is not served.
#pragma once

#include <string_view>

namespace velda::civil {

inline constexpr std::string_view kServedZoneCodes = "1-16, 19, 21-26, 201-208, 1551-1599";

}  // namespace velda::civil
