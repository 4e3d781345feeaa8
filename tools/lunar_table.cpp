#include "lunar_table.h"

namespace velda::tools {

std::vector<LunarMonthRow> parse_lunar_months(std::istream&) { return {}; }

std::optional<std::array<std::int16_t, 73>> lunar_table_for(const std::vector<LunarMonthRow>&, int) {
    return std::nullopt;
}

}  // namespace velda::tools
