// velda.hpp: the in-memory calls of velda.h for C++ (C++17), with their results owned on the
// heap (a forecast's result is about 38 KB). Nothing here adds to what velda.h computes; only
// the allocation of a result may throw (std::bad_alloc), the calls themselves do not.
#ifndef VELDA_HPP
#define VELDA_HPP

#include <cstdint>
#include <memory>
#include <string_view>

#include "velda.h"

namespace velda::memory {

inline velda_settings default_settings() noexcept {
    velda_settings s;
    velda_default_settings(&s);
    return s;
}

inline velda_settings profile_settings() noexcept {
    velda_settings s;
    velda_profile_settings(&s);
    return s;
}

struct NatalChart {
    std::unique_ptr<velda_natal_result> result;
    std::unique_ptr<velda_traces> traces;  // when asked for

    std::int32_t code() const { return result->code; }
    const unsigned char* chart() const { return result->chart; }
    // Empty for a chart made without traces.
    std::string_view basic_trace() const {
        return traces ? std::string_view(traces->basic, traces->basic_length) : std::string_view();
    }
    std::string_view hour_trace() const {
        return traces ? std::string_view(traces->hour, traces->hour_length) : std::string_view();
    }
};

inline NatalChart natal(const velda_birth& birth, const velda_settings& settings,
                        const std::int16_t* lunar_table, std::int32_t passe,
                        bool with_traces = false) {
    NatalChart n{std::make_unique<velda_natal_result>(),
                 with_traces ? std::make_unique<velda_traces>() : nullptr};
    velda_natal(&birth, &settings, lunar_table, passe, n.result.get(), n.traces.get());
    return n;
}

struct Forecast {
    std::unique_ptr<velda_forecast_result> result;

    std::int32_t code() const { return result->code; }
    const unsigned char* chart() const { return result->chart; }
    // What a fresh report file holds.
    std::string_view report() const {
        const std::size_t n = result->report.length;
        return {result->report.text, n < sizeof result->report.text ? n : 0};
    }
    // Value i of the report, in the file's order (velda_report_key(i)); empty outside
    // 0..VELDA_REPORT_KEYS-1.
    std::string_view value(int i) const {
        if (i < 0 || i >= VELDA_REPORT_KEYS) return {};
        const auto& v = result->report.values[i];
        const std::string_view text = report();
        if (v.offset > text.size()) return {};
        return text.substr(v.offset, v.length);
    }
};

inline Forecast forecast(const unsigned char* chart, const velda_moment& moment,
                         const velda_settings& settings, const std::int16_t* lunar_table,
                         std::int32_t passe) {
    Forecast f{std::make_unique<velda_forecast_result>()};
    velda_forecast(chart, &moment, &settings, lunar_table, passe, f.result.get());
    return f;
}

}  // namespace velda::memory

#endif  // VELDA_HPP
