// The chart library's C surface for JavaScript: a request as "key=value" lines (values the
// JavaScript side has checked), a chart as a handle, texts the caller frees. WebAssembly runs
// one thread, so the last failure is kept here for the caller to read.
#include <velda_chart.h>
#include <velda_chart_fields.hpp>

#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>
#include <sstream>
#include <string>

namespace {

// Compute and view calls reset it, so the caller has to read a failure before making the next one.
velda_chart_error last_error = VELDA_CHART_ERROR_INIT;

// Owns the texts the request points into, and so has to live until velda_chart_compute returns.
struct Texts {
    std::string name, first_name, tz, system, forecast_tz;
};


// An unknown key is ignored, and so is an empty letter, which leaves the request's initial value
// in place.
void set(velda_chart_request& r, Texts& t, const std::string& key, const std::string& value) {
    std::string* text = key == "name" ? &t.name : key == "first_name" ? &t.first_name : key == "tz" ? &t.tz
                      : key == "system" ? &t.system : key == "forecast_tz" ? &t.forecast_tz : nullptr;
    if (text) {
        *text = value;
    } else if (key == "lng_letter" && !value.empty()) {
        r.lng_letter = value[0];
    } else if (key == "lat_letter" && !value.empty()) {
        r.lat_letter = value[0];
    } else if (key == "answer") {  // "q:reply"
        // atoi stops at the colon: "12:1" gives question 12, and the text after the colon gives
        // reply 1. A number outside 1 to VELDA_CHART_QUESTIONS - 1 is dropped, which keeps the
        // write inside answers.
        const int q = std::atoi(value.c_str());
        const std::size_t colon = value.find(':');
        if (q > 0 && q < VELDA_CHART_QUESTIONS && colon != std::string::npos)
            r.answers[q] = static_cast<int8_t>(std::atoi(value.c_str() + colon + 1));
    } else if (auto member = velda::request_int_field(key)) {
        // Text that is not a number becomes 0, as atoi reports no error.
        r.*member = std::atoi(value.c_str());
    }
}

// Allocates with malloc because velda_js_free_text releases with free; null when memory runs out.
char* copy(const char* s, std::size_t n) {
    char* out = static_cast<char*>(std::malloc(n + 1));
    if (!out) return nullptr;
    std::memcpy(out, s, n);
    out[n] = '\0';
    return out;
}

}  // namespace

extern "C" {

// The handle returned is the caller's to release with velda_js_free_chart.
EMSCRIPTEN_KEEPALIVE velda_chart* velda_js_compute(const char* lines) {
    velda_chart_request r = VELDA_CHART_REQUEST_INIT;
    Texts t;
    std::istringstream in(lines ? lines : "");
    for (std::string line; std::getline(in, line);) {
        // Splits at the first '=', so a value may hold more of them but no line break. A line
        // without '=' is skipped.
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) set(r, t, line.substr(0, eq), line.substr(eq + 1));
    }
    // The pointers are taken only after the last line is read, since assigning a text again could
    // move its characters. An empty text leaves the request's default.
    if (!t.name.empty()) r.name = t.name.c_str();
    if (!t.first_name.empty()) r.first_name = t.first_name.c_str();
    if (!t.tz.empty()) r.tz = t.tz.c_str();
    if (!t.system.empty()) r.system = t.system.c_str();
    if (!t.forecast_tz.empty()) r.forecast_tz = t.forecast_tz.c_str();
    velda_chart* chart = nullptr;
    // Cleared first, so that the status of an earlier call is not taken for this one's.
    last_error = VELDA_CHART_ERROR_INIT;
    velda_chart_compute(&r, &chart, &last_error);
    return chart;
}

EMSCRIPTEN_KEEPALIVE int velda_js_error_status() { return last_error.status; }
EMSCRIPTEN_KEEPALIVE int velda_js_error_question() { return last_error.question; }
EMSCRIPTEN_KEEPALIVE const char* velda_js_error_field() { return last_error.field; }
EMSCRIPTEN_KEEPALIVE const char* velda_js_error_message() { return last_error.message; }

// view: 0 the document, 1 the picture, 2 the square; the flags as velda_chart_view's.
EMSCRIPTEN_KEEPALIVE char* velda_js_view(const velda_chart* chart, int view, int compact, int ascii, int width,
                                         int inline_svg) {
    velda_chart_view v = VELDA_CHART_VIEW_INIT;
    v.compact = compact;
    v.ascii = ascii;
    v.width = width;
    v.inline_svg = inline_svg;
    char* text = nullptr;
    std::size_t length = 0;
    last_error = VELDA_CHART_ERROR_INIT;
    // A view other than 0 and 1 draws the square.
    const int32_t status = view == 0 ? velda_chart_document(chart, &v, &text, &length, &last_error)
                         : view == 1 ? velda_chart_svg(chart, &v, &text, &length, &last_error)
                                     : velda_chart_square(chart, &v, &text, &length, &last_error);
    if (status != VELDA_STATUS_OK) return nullptr;
    // The library's text has its own release function, so the caller gets a malloc copy and the
    // original goes back at once. A null result can also mean that this copy failed.
    char* out = copy(text, length);
    velda_chart_text_free(text);
    return out;
}

EMSCRIPTEN_KEEPALIVE const unsigned char* velda_js_record(const velda_chart* chart) {
    std::size_t n = 0;
    return velda_chart_record(chart, &n);
}
// Goes with velda_js_record, which returns the bytes but drops their count.
EMSCRIPTEN_KEEPALIVE int velda_js_record_size(const velda_chart* chart) {
    std::size_t n = 0;
    velda_chart_record(chart, &n);
    return static_cast<int>(n);
}
EMSCRIPTEN_KEEPALIVE void velda_js_free_chart(velda_chart* chart) { velda_chart_free(chart); }
// Only for texts from velda_js_view; the question, style sheet and error texts are not copies made
// for the caller.
EMSCRIPTEN_KEEPALIVE void velda_js_free_text(char* text) { std::free(text); }

// A question in words: 0 what it asks, 1 what yes means, 2 what no means.
EMSCRIPTEN_KEEPALIVE const char* velda_js_question(int question, int part) {
    const char* yes = nullptr;
    const char* no = nullptr;
    const char* ask = velda_chart_question_text(question, &yes, &no);
    // An unknown question gives an empty string, not null, so the caller can read the result
    // without a test.
    if (!ask) return "";
    return part == 0 ? ask : part == 1 ? (yes ? yes : "") : (no ? no : "");
}

EMSCRIPTEN_KEEPALIVE const char* velda_js_style_sheet() { return velda_chart_style_sheet(); }

}  // extern "C"
