// velda_chart_fields.hpp: the integer members of velda_chart_request by the names bindings give
// them (the member's own name), so that a binding reading a request by key (Python, JavaScript)
// has one list to keep, not one per language. C++17.
#ifndef VELDA_CHART_FIELDS_HPP
#define VELDA_CHART_FIELDS_HPP

#include <cstdint>
#include <string_view>

#include "velda_chart.h"

namespace velda {

struct RequestIntField {
    const char* key;
    int32_t velda_chart_request::*member;
};

inline constexpr RequestIntField kRequestIntFields[] = {
    {"person", &velda_chart_request::person}, {"sex", &velda_chart_request::sex},
    {"year", &velda_chart_request::year}, {"month", &velda_chart_request::month},
    {"day", &velda_chart_request::day}, {"hour", &velda_chart_request::hour},
    {"minute", &velda_chart_request::minute}, {"place", &velda_chart_request::place},
    {"zone_code", &velda_chart_request::zone_code}, {"has_offset", &velda_chart_request::has_offset},
    {"offset_minutes_east", &velda_chart_request::offset_minutes_east},
    {"has_chosen_offset", &velda_chart_request::has_chosen_offset},
    {"chosen_offset_minutes_east", &velda_chart_request::chosen_offset_minutes_east},
    {"has_coordinates", &velda_chart_request::has_coordinates},
    {"lng_degrees", &velda_chart_request::lng_degrees}, {"lng_minutes", &velda_chart_request::lng_minutes},
    {"lat_degrees", &velda_chart_request::lat_degrees}, {"lat_minutes", &velda_chart_request::lat_minutes},
    {"method", &velda_chart_request::method}, {"rat_midnight", &velda_chart_request::rat_midnight},
    {"longevity", &velda_chart_request::longevity}, {"language", &velda_chart_request::language},
    {"forecast", &velda_chart_request::forecast}, {"forecast_year", &velda_chart_request::forecast_year},
    {"forecast_month", &velda_chart_request::forecast_month}, {"forecast_day", &velda_chart_request::forecast_day},
    {"forecast_hour", &velda_chart_request::forecast_hour},
    {"forecast_minute", &velda_chart_request::forecast_minute},
    {"forecast_offset_minutes_east", &velda_chart_request::forecast_offset_minutes_east},
    {"forecast_has_chosen_offset", &velda_chart_request::forecast_has_chosen_offset},
    {"forecast_chosen_offset_minutes_east", &velda_chart_request::forecast_chosen_offset_minutes_east},
};

// The member a key names, or null.
inline int32_t velda_chart_request::*request_int_field(std::string_view key) {
    for (const RequestIntField& f : kRequestIntFields)
        if (key == f.key) return f.member;
    return nullptr;
}

}  // namespace velda

#endif
