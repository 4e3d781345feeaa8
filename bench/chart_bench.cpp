// The chart library per call, beside its floor in the same run: the in-memory natal call of
// velda.h that every chart makes at least once. A chart by tz name, by zone code and by offset;
// the document's JSON of a chart; and a batch row (a chart by offset and its one-line
// document), whose target is 40 us on one thread. The ratios to the floor are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "chart.h"
#include "velda_chart.h"

namespace {

velda_chart_request paris() {
    velda_chart_request r = VELDA_CHART_REQUEST_INIT;
    r.name = "DUPONT";
    r.first_name = "MARIE";
    r.sex = 1;
    r.year = 1990, r.month = 5, r.day = 17, r.hour = 14, r.minute = 30;
    r.place = VELDA_PLACE_TZ;
    r.tz = "Europe/Paris";
    return r;
}

velda_chart_request by_code() {
    velda_chart_request r = paris();
    r.place = VELDA_PLACE_ZONE_CODE;
    r.zone_code = 1;
    r.has_coordinates = 1;
    r.lng_degrees = 2, r.lng_minutes = 20, r.lng_letter = 'E';
    r.lat_degrees = 48, r.lat_minutes = 52, r.lat_letter = 'N';
    return r;
}

velda_chart_request by_offset() {
    velda_chart_request r = by_code();
    r.place = VELDA_PLACE_OFFSET;
    r.offset_minutes_east = 120;
    return r;
}

void BM_MemoryNatalFloor(benchmark::State& state) {
    velda_birth b{};
    b.year = 1990, b.month = 5, b.day = 17, b.hour = 14, b.minute = 30, b.sex = 1;
    b.offset_hours = -2;
    b.lng_degrees = 2, b.lng_minutes = 20, b.lat_degrees = 48, b.lat_minutes = 52;
    b.lng_letter = 'E', b.lat_letter = 'N';
    b.person = 1;
    std::memcpy(b.name, "DUPONT         ", 15);
    std::memcpy(b.first_name, "MARIE          ", 15);
    velda_settings s;
    velda_profile_settings(&s);
    s.heure_du_rat = 0;
    const std::int16_t* table = velda::chart::lunar_table(1990);
    velda_natal_result result;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velda_natal(&b, &s, table, 1, &result, nullptr));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemoryNatalFloor);

template <velda_chart_request (*Make)()>
void chart_of(benchmark::State& state) {
    const velda_chart_request r = Make();
    for (auto _ : state) {
        velda_chart* c = nullptr;
        if (velda_chart_compute(&r, &c, nullptr) != VELDA_STATUS_OK) state.SkipWithError("no chart");
        velda_chart_free(c);
    }
}
void BM_ChartByTzName(benchmark::State& state) { chart_of<paris>(state); }
void BM_ChartByZoneCode(benchmark::State& state) { chart_of<by_code>(state); }
void BM_ChartByOffset(benchmark::State& state) { chart_of<by_offset>(state); }
BENCHMARK(BM_ChartByTzName);
BENCHMARK(BM_ChartByZoneCode);
BENCHMARK(BM_ChartByOffset);

void BM_DocumentJson(benchmark::State& state) {
    const velda_chart_request r = paris();
    velda_chart* c = nullptr;
    velda_chart_compute(&r, &c, nullptr);
    velda_chart_view compact = VELDA_CHART_VIEW_INIT;
    compact.compact = 1;
    std::size_t bytes = 0;
    for (auto _ : state) {
        char* text = nullptr;
        if (velda_chart_document(c, &compact, &text, &bytes, nullptr) != VELDA_STATUS_OK) state.SkipWithError("no document");
        velda_chart_text_free(text);
    }
    velda_chart_free(c);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DocumentJson);

// A batch row: the chart by offset and its document on one line. Target: 40 us on one thread.
void BM_BatchRow(benchmark::State& state) {
    const velda_chart_request r = by_offset();
    velda_chart_view compact = VELDA_CHART_VIEW_INIT;
    compact.compact = 1;
    for (auto _ : state) {
        velda_chart* c = nullptr;
        char* text = nullptr;
        std::size_t n = 0;
        if (velda_chart_compute(&r, &c, nullptr) != VELDA_STATUS_OK ||
            velda_chart_document(c, &compact, &text, &n, nullptr) != VELDA_STATUS_OK)
            state.SkipWithError("no row");
        velda_chart_text_free(text);
        velda_chart_free(c);
    }
}
BENCHMARK(BM_BatchRow);

// Keeps each benchmark's time per iteration, to print the ratios to the floor at the end.
class Ratios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                ns_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double floor = ns_["BM_MemoryNatalFloor"];
        if (floor <= 0) return;
        for (const auto& [name, ns] : ns_)
            std::printf("%-22s %10.0f ns  %6.1f x the in-memory natal call\n", name.c_str(), ns, ns / floor);
        const auto row = ns_.find("BM_BatchRow");
        if (row != ns_.end())
            std::printf("batch row: %.1f us on one thread (target 40 us): %s\n", row->second / 1000,
                        row->second <= 40000 ? "met" : "missed");
    }

private:
    std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
