// The part of CCTZ's time_zone.h the chart library uses, for the WebAssembly build: zones read
// from TZif data (the footer's rule past the last transition), looked up by instant or by civil
// time. tzif.cpp implements it.
#ifndef VELDA_JS_CCTZ_TIME_ZONE_H
#define VELDA_JS_CCTZ_TIME_ZONE_H

#include <chrono>
#include <memory>
#include <string>

#include "civil_time.h"

namespace cctz {

using seconds = std::chrono::duration<std::int64_t>;
template <class D>
using time_point = std::chrono::time_point<std::chrono::system_clock, D>;

class time_zone {
public:
    struct absolute_lookup {
        civil_second cs;
        int offset;  // seconds east of UTC
        bool is_dst;
        std::string abbr;
    };
    struct civil_lookup {
        enum civil_kind { UNIQUE, SKIPPED, REPEATED } kind;
        time_point<seconds> pre, trans, post;
    };
    class Impl;

    absolute_lookup lookup(const time_point<seconds>& tp) const;
    civil_lookup lookup(const civil_second& cs) const;

    std::shared_ptr<const Impl> impl_;
};

bool load_time_zone(const std::string& name, time_zone* tz);

}  // namespace cctz

#endif
