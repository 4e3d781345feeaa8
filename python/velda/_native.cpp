// The chart library's C surface for Python: requests from dicts the Python side has checked,
// charts as handles, and a batch computed on threads of its own with the GIL released.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <velda_chart.h>
#include <velda_chart_fields.hpp>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace py = pybind11;

namespace {

// A request whose texts it owns, so that it outlives the dict it was read from.
struct OwnedRequest {
    // Points into the strings beside it. Moving or copying the object would leave those pointers
    // on the old strings, so request_of builds it on the heap and hands over only the unique_ptr.
    velda_chart_request r = VELDA_CHART_REQUEST_INIT;
    std::string name, first_name, tz, system, forecast_tz;
};

// The failure as the Python side raises it: status, question, field, message.
using Failure = std::tuple<int, int, std::string, std::string>;

// Copies field and message into strings, so the failure outlives the error struct.
Failure failure_of(const velda_chart_error& e) { return {e.status, e.question, e.field, e.message}; }

// A missing key counts as 0; a value that does not convert raises in Python.
int32_t int_of(const py::dict& d, const char* key) {
    return d.contains(key) ? d[key].cast<int32_t>() : 0;
}

// The pointer returned is into keep, which has to stay alive and unchanged as long as the request
// is used. None counts as a missing key, but an empty string is passed on as one.
const char* text_of(const py::dict& d, const char* key, std::string& keep) {
    if (!d.contains(key) || d[key].is_none()) return nullptr;
    keep = d[key].cast<std::string>();
    return keep.c_str();
}

// Reads Python objects, so it needs the GIL; compute and batch call it before they release it.
std::unique_ptr<OwnedRequest> request_of(const py::dict& d) {
    auto o = std::make_unique<OwnedRequest>();
    velda_chart_request& r = o->r;
    r.name = text_of(d, "name", o->name);
    r.first_name = text_of(d, "first_name", o->first_name);
    r.tz = text_of(d, "tz", o->tz);
    r.system = text_of(d, "system", o->system);
    r.forecast_tz = text_of(d, "forecast_tz", o->forecast_tz);
    // Sets the whole table of integer fields, so a key missing from the dict overwrites the
    // initial value with 0.
    for (const velda::RequestIntField& f : velda::kRequestIntFields) r.*(f.member) = int_of(d, f.key);
    // at(0) throws on an empty string, which Python sees as an IndexError.
    if (d.contains("lng_letter")) r.lng_letter = d["lng_letter"].cast<std::string>().at(0);
    if (d.contains("lat_letter")) r.lat_letter = d["lat_letter"].cast<std::string>().at(0);
    if (d.contains("answers"))
        for (const auto& [q, a] : d["answers"].cast<py::dict>()) {
            const int n = q.cast<int>();
            // Question numbers outside the array are dropped without an error.
            if (n > 0 && n < VELDA_CHART_QUESTIONS) r.answers[n] = static_cast<int8_t>(a.cast<int>());
        }
    return o;
}

struct TextDeleter {
    void operator()(char* t) const { velda_chart_text_free(t); }
};

class Chart {
public:
    // Takes ownership of the handle: copies of a Chart share it, and the last one gone frees it.
    explicit Chart(velda_chart* c) : chart_(c, velda_chart_free) {}

    // The document as one line (for json.loads) or indented as veldachart prints it.
    std::string document(bool compact) const {
        velda_chart_view v = VELDA_CHART_VIEW_INIT;
        v.compact = compact ? 1 : 0;
        return render(velda_chart_document, v);
    }
    std::string svg(bool inline_svg) const {
        velda_chart_view v = VELDA_CHART_VIEW_INIT;
        v.inline_svg = inline_svg ? 1 : 0;
        return render(velda_chart_svg, v);
    }
    std::string square(int width, bool ascii) const {
        velda_chart_view v = VELDA_CHART_VIEW_INIT;
        v.width = width;
        v.ascii = ascii ? 1 : 0;
        return render(velda_chart_square, v);
    }
    py::bytes record() const {
        // The bytes object gets its own copy of the n bytes, so it does not depend on the chart's
        // life.
        std::size_t n = 0;
        const unsigned char* p = velda_chart_record(chart_.get(), &n);
        return py::bytes(reinterpret_cast<const char*>(p), n);
    }
    std::vector<std::string> notes() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < velda_chart_note_count(chart_.get()); ++i) out.emplace_back(velda_chart_note(chart_.get(), i));
        return out;
    }

private:
    using View = int32_t (*)(const velda_chart*, const velda_chart_view*, char**, size_t*, velda_chart_error*);
    // The shared path of document, svg and square, which differ only in the library function and
    // the view fields they set.
    std::string render(View make, const velda_chart_view& v) const {
        char* text = nullptr;
        std::size_t length = 0;
        velda_chart_error e = VELDA_CHART_ERROR_INIT;
        int32_t status;
        {
            // Other Python threads run while the library draws, so nothing in this block may touch
            // a Python object. The GIL is back before the throw below.
            py::gil_scoped_release free;
            status = make(chart_.get(), &v, &text, &length, &e);
        }
        // Takes the text before the status is tested, so it is released on the throwing path too.
        std::unique_ptr<char, TextDeleter> keep(text);
        if (status != VELDA_STATUS_OK) throw std::runtime_error(e.message);
        return std::string(text, length);
    }
    std::shared_ptr<velda_chart> chart_;
};

// A chart, or the failure that stopped it.
py::object compute(const py::dict& d) {
    const auto o = request_of(d);
    velda_chart* c = nullptr;
    velda_chart_error e = VELDA_CHART_ERROR_INIT;
    int32_t status;
    {
        py::gil_scoped_release free;
        status = velda_chart_compute(&o->r, &c, &e);
    }
    // The failure is returned as a tuple, not thrown; the Python side tells it from a Chart and
    // raises.
    if (status != VELDA_STATUS_OK) return py::cast(failure_of(e));
    return py::cast(Chart(c));
}

// One result of a batch: the chart and its compact document, or the failure.
struct Done {
    // A plain owning pointer with no destructor behind it: batch has to hand it to a Chart or free
    // it.
    velda_chart* chart = nullptr;
    std::string document;
    velda_chart_error error = VELDA_CHART_ERROR_INIT;
};

// Runs on threads without the GIL, so it works on plain C++ data only.
void compute_one(const OwnedRequest& o, bool with_document, Done& out) {
    if (velda_chart_compute(&o.r, &out.chart, &out.error) != VELDA_STATUS_OK || !with_document) return;
    velda_chart_view v = VELDA_CHART_VIEW_INIT;
    v.compact = 1;
    char* text = nullptr;
    std::size_t length = 0;
    // When the document fails, out.error is set while out.chart stays, and batch has to look at
    // both.
    if (velda_chart_document(out.chart, &v, &text, &length, &out.error) == VELDA_STATUS_OK) out.document.assign(text, length);
    velda_chart_text_free(text);
}

// The charts of many requests on `threads` threads, the GIL released while they run; the
// results in the order of the requests: (chart, document) or a failure.
py::list batch(const py::list& requests, int threads, bool with_document) {
    std::vector<std::unique_ptr<OwnedRequest>> owned;
    owned.reserve(requests.size());
    // The dicts are all converted here under the GIL, so a bad one raises before a thread has
    // started.
    for (const auto& r : requests) owned.push_back(request_of(r.cast<py::dict>()));
    // One slot per request, sized in advance: threads write to different elements without a lock,
    // and the results keep the order of the requests whichever finishes first.
    std::vector<Done> done(owned.size());
    {
        py::gil_scoped_release free;
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            // fetch_add gives out an index once, so a thread that finishes early takes the next
            // request instead of waiting on a fixed share.
            for (std::size_t i; (i = next.fetch_add(1)) < owned.size();) compute_one(*owned[i], with_document, done[i]);
        };
        // No more threads than requests, and at least one: 8 threads for 3 requests gives 3, and 0
        // or a negative number gives 1.
        const int n = std::max(1, std::min<int>(threads, static_cast<int>(owned.size())));
        std::vector<std::thread> pool;
        // Starts from 1 because the calling thread does its share through work() below.
        for (int t = 1; t < n; ++t) pool.emplace_back(work);
        work();
        // The joins come before done is read and before next and the lambda, which the threads use
        // by reference, go out of scope.
        for (auto& t : pool) t.join();
    }
    py::list out;
    for (Done& d : done) {
        // Ownership of the handle passes to the Chart here. Without with_document the second item
        // is an empty string.
        if (d.chart && d.error.status == VELDA_STATUS_OK) out.append(py::make_tuple(Chart(d.chart), py::str(d.document)));
        else {
            // A chart whose document failed is not returned, so it is released here.
            if (d.chart) velda_chart_free(d.chart);
            out.append(py::cast(failure_of(d.error)));
        }
    }
    return out;
}

// An unknown question gives None; a missing yes or no text becomes an empty string, so the tuple
// holds three strings.
py::object question_text(int q) {
    const char* yes = nullptr;
    const char* no = nullptr;
    const char* text = velda_chart_question_text(q, &yes, &no);
    if (!text) return py::none();
    return py::make_tuple(text, yes ? yes : "", no ? no : "");
}

}  // namespace

PYBIND11_MODULE(_native, m) {
    m.doc() = "The chart library's C surface (use the velda module)";
    // No constructor is bound, so Python gets a Chart only from compute or batch.
    py::class_<Chart>(m, "Chart")
        .def("document", &Chart::document, py::arg("compact"))
        .def("svg", &Chart::svg, py::arg("inline_svg"))
        .def("square", &Chart::square, py::arg("width"), py::arg("ascii"))
        .def("record", &Chart::record)
        .def("notes", &Chart::notes);
    m.def("compute", &compute);
    m.def("batch", &batch, py::arg("requests"), py::arg("threads"), py::arg("with_document"));
    m.def("question_text", &question_text);
    m.def("style_sheet", [] { return std::string(velda_chart_style_sheet()); });
    m.def("version", [] { return velda_chart_version(); });
    m.def("status_text", [](int s) { return std::string(velda_status_text(s)); });
}
