// CCTZ's pluggable zone data source, as the chart library gives its own (zone data from memory).
#ifndef VELDA_JS_CCTZ_ZONE_INFO_SOURCE_H
#define VELDA_JS_CCTZ_ZONE_INFO_SOURCE_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace cctz {

class ZoneInfoSource {
public:
    virtual ~ZoneInfoSource() = default;
    virtual std::size_t Read(void* ptr, std::size_t size) = 0;
    virtual int Skip(std::size_t offset) = 0;
};

}  // namespace cctz

namespace cctz_extension {

using ZoneInfoSourceFactory = std::unique_ptr<cctz::ZoneInfoSource> (*)(
    const std::string&, const std::function<std::unique_ptr<cctz::ZoneInfoSource>(const std::string&)>&);
extern ZoneInfoSourceFactory zone_info_source_factory;

}  // namespace cctz_extension

#endif
