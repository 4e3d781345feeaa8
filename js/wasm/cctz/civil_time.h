// The part of CCTZ's civil_time.h the chart library uses, for the WebAssembly build (Debian
// ships CCTZ for the build machine only): a civil second of the proleptic Gregorian calendar.
#ifndef VELDA_JS_CCTZ_CIVIL_TIME_H
#define VELDA_JS_CCTZ_CIVIL_TIME_H

#include <cstdint>

namespace cctz {

class civil_second {
public:
    constexpr civil_second(std::int64_t y = 1970, int mo = 1, int d = 1, int h = 0, int mi = 0, int s = 0)
        : y_(y), mo_(mo), d_(d), h_(h), mi_(mi), s_(s) {}
    constexpr std::int64_t year() const { return y_; }
    constexpr int month() const { return mo_; }
    constexpr int day() const { return d_; }
    constexpr int hour() const { return h_; }
    constexpr int minute() const { return mi_; }
    constexpr int second() const { return s_; }

private:
    std::int64_t y_;
    int mo_, d_, h_, mi_, s_;
};

}  // namespace cctz

#endif
