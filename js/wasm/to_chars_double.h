// emscripten 3.1.6's libc++ has std::to_chars for integers only. The chart library's JSON writer
// asks it for a double's shortest digits in scientific form (printf's %e layout); this gives the
// same: the fewest significant digits, correctly rounded, that read back as the same double.
#ifndef VELDA_JS_TO_CHARS_DOUBLE_H
#define VELDA_JS_TO_CHARS_DOUBLE_H

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
    char buf[40];
    int n = 0;
    for (int precision = 0; precision <= 17; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*e", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    if (last - first < n) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc{}};
}

}  // namespace std

#endif
