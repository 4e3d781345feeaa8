#include "interface/result_code.h"

#include <cstdlib>

namespace velda {

std::int16_t map_result(std::int16_t code) {
    switch (code) {
        case 0: return 0;
        case 1: return 1;
        case 55: case -55: return 155;
        case 66: case -66: return 166;
        default: return static_cast<std::int16_t>(std::abs(static_cast<int>(code)));
    }
}

}  // namespace velda
