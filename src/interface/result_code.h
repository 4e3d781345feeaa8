// The code an entry point returns for a driver's code.
#pragma once

#include <cstdint>

namespace velda {

// 0 and 1 unchanged, 55 and -55 give 155, 66 and -66 give 166, any other code its absolute value.
std::int16_t map_result(std::int16_t code);

}  // namespace velda
