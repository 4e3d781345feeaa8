// velda_chart.hpp: the chart library of velda_chart.h for C++ (C++17). A chart owns its C
// object; a failure comes back as a ChartError beside no chart, nothing is thrown but
// std::bad_alloc by the strings made here.
#ifndef VELDA_CHART_HPP
#define VELDA_CHART_HPP

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velda_chart.h"

namespace velda {

struct ChartError {
    std::int32_t status = VELDA_STATUS_OK;
    std::int32_t question = 0;
    std::string field, message;
};

class Chart {
public:
    // The chart of a request, or nothing with `error` (when given) saying why.
    static std::optional<Chart> compute(const velda_chart_request& request, ChartError* error = nullptr) {
        velda_chart_error e = VELDA_CHART_ERROR_INIT;
        velda_chart* c = nullptr;
        velda_chart_compute(&request, &c, &e);
        return made(c, e, error);
    }
    // The chart of a stored record and, for a forecast, its report file's text.
    static std::optional<Chart> from_record(std::string_view record, std::optional<std::string_view> report = {},
                                            ChartError* error = nullptr) {
        velda_chart_error e = VELDA_CHART_ERROR_INIT;
        velda_chart* c = nullptr;
        velda_chart_from_record(record.data(), record.size(), report ? report->data() : nullptr,
                                report ? report->size() : 0, &c, &e);
        return made(c, e, error);
    }

    std::string_view record() const {
        std::size_t n = 0;
        const unsigned char* r = velda_chart_record(chart_.get(), &n);
        return {reinterpret_cast<const char*>(r), n};
    }
    // In English whatever the chart's language; the views write them in the chart's.
    std::vector<std::string_view> notes() const {
        std::vector<std::string_view> out;
        for (std::size_t i = 0; i < velda_chart_note_count(chart_.get()); ++i) out.emplace_back(velda_chart_note(chart_.get(), i));
        return out;
    }
    // The views; empty with `error` set on a failure.
    std::string document(const velda_chart_view& view = VELDA_CHART_VIEW_INIT, ChartError* error = nullptr) const {
        return text(velda_chart_document, view, error);
    }
    std::string svg(const velda_chart_view& view = VELDA_CHART_VIEW_INIT, ChartError* error = nullptr) const {
        return text(velda_chart_svg, view, error);
    }
    std::string square(const velda_chart_view& view = VELDA_CHART_VIEW_INIT, ChartError* error = nullptr) const {
        return text(velda_chart_square, view, error);
    }
    std::string record_view(const velda_chart_view& view = VELDA_CHART_VIEW_INIT, ChartError* error = nullptr) const {
        return text(velda_chart_record_view, view, error);
    }
    const velda_chart* get() const { return chart_.get(); }

private:
    struct Free {
        void operator()(velda_chart* c) const { velda_chart_free(c); }
    };
    explicit Chart(velda_chart* c) : chart_(c) {}

    static void copy(const velda_chart_error& e, ChartError* error) {
        if (error) *error = ChartError{e.status, e.question, e.field, e.message};
    }
    static std::optional<Chart> made(velda_chart* c, const velda_chart_error& e, ChartError* error) {
        copy(e, error);
        if (!c) return std::nullopt;
        return Chart(c);
    }
    using View = std::int32_t (*)(const velda_chart*, const velda_chart_view*, char**, std::size_t*, velda_chart_error*);
    std::string text(View make, const velda_chart_view& view, ChartError* error) const {
        velda_chart_error e = VELDA_CHART_ERROR_INIT;
        char* t = nullptr;
        std::size_t n = 0;
        make(chart_.get(), &view, &t, &n, &e);
        copy(e, error);
        std::unique_ptr<char, void (*)(char*)> owned(t, velda_chart_text_free);
        return t ? std::string(t, n) : std::string();
    }

    std::unique_ptr<velda_chart, Free> chart_;
};

}  // namespace velda

#endif  // VELDA_CHART_HPP
