// What the shared file code asks of each backend.
#pragma once

#include <cstdint>

namespace velda::platform {

// A number that no other running process shares.
std::uint32_t process_number();

}  // namespace velda::platform
