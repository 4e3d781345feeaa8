// What a host hands the entry points, built the way a host builds it (the helpers every host of
// this project shares), under the names the tests use.
#pragma once

#include <string_view>

#include "host_support.h"

namespace velda::test {

using host::Block;
using host::block_of;
using host::HostBirth;
using host::put_word;
using host::Text;
using host::word;

inline Text text(std::string_view s) { return host::text15(s); }

}  // namespace velda::test
