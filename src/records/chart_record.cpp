#include "records/chart_record.h"

namespace velda {

void put_str(BD_Chin& r, Str f, std::string_view text) {
    const std::size_t n = text.size() < f.cap ? text.size() : f.cap;
    r.b[f.off] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) r.b[f.off + 1 + i] = static_cast<std::uint8_t>(text[i]);
}

std::string get_str(const BD_Chin& r, Str f) {
    const std::size_t n = r.b[f.off] < f.cap ? r.b[f.off] : f.cap;
    return std::string(reinterpret_cast<const char*>(r.b.data() + f.off + 1), n);
}

}  // namespace velda
