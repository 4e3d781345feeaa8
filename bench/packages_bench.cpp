// The packages per chart beside the chart library called in this process: Python (natal one at a
// time, batch on 1 and 4 threads), Node, a browser page (headless Chromium), and Dask workers
// beside veldachart batch on one thread. Each package runs in a process of its own that times
// its own loop (its start-up left out); the time per chart is reported as the iteration's.
#include <benchmark/benchmark.h>

#include <velda_chart.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

const std::string kSource = VELDA_SOURCE_DIR;
const std::string kPython = env_or("VELDA_PYTHON", kSource + "/build-python/bin/python");
const std::string kPackage = env_or("VELDA_JS_PACKAGE", kSource + "/build-wasm/js/wasm/package");
const std::string kScripts = kSource + "/bench/packages";

// The last line a command prints, as a number of nanoseconds; an error stops the benchmark.
double run_ns(benchmark::State& st, const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = p ? pclose(p) : -1;
    const std::size_t digits = out.find_last_of("0123456789");
    const std::size_t start = digits == std::string::npos ? 0 : out.find_last_not_of("0123456789", digits) + 1;
    if (status != 0 || digits == std::string::npos) {
        st.SkipWithError(("failed: " + command).c_str());
        return 0;
    }
    return std::stod(out.substr(start, digits + 1 - start));
}

// Iterations of `count` charts each, reported per chart.
template <class Command>
void per_chart(benchmark::State& st, int count, Command command) {
    for (auto _ : st) {
        const double ns = run_ns(st, command());
        st.SetIterationTime(ns / 1e9 / count);
    }
    st.counters["charts_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// The floor: the chart by tz name and its one-line document, in this process.
void BM_ChartLibraryNatalDocument(benchmark::State& st) {
    const char* zones[] = {"Europe/Paris", "Asia/Shanghai", "America/New_York"};
    int i = 0;
    for (auto _ : st) {
        velda_chart_request r = VELDA_CHART_REQUEST_INIT;
        r.year = 1950 + i % 50;
        r.month = 1 + i % 9;
        r.day = 10 + i % 10;
        r.hour = i % 24;
        r.minute = i % 60;
        r.sex = i % 2;
        r.place = VELDA_PLACE_TZ;
        r.tz = zones[i % 3];
        velda_chart* chart = nullptr;
        velda_chart_view v = VELDA_CHART_VIEW_INIT;
        v.compact = 1;
        char* text = nullptr;
        std::size_t length = 0;
        if (velda_chart_compute(&r, &chart, nullptr) != VELDA_STATUS_OK ||
            velda_chart_document(chart, &v, &text, &length, nullptr) != VELDA_STATUS_OK)
            st.SkipWithError("chart refused");
        benchmark::DoNotOptimize(text);
        velda_chart_text_free(text);
        velda_chart_free(chart);
        ++i;
    }
    st.counters["charts_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChartLibraryNatalDocument);

constexpr int kCharts = 5000;

void BM_PythonNatal(benchmark::State& st) {
    per_chart(st, kCharts, [] { return kPython + " " + kScripts + "/python_natal.py natal " + std::to_string(kCharts); });
}
BENCHMARK(BM_PythonNatal)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

void BM_PythonBatch(benchmark::State& st) {
    const std::string threads = std::to_string(st.range(0));
    per_chart(st, 4 * kCharts, [&] {
        return kPython + " " + kScripts + "/python_natal.py " + threads + " " + std::to_string(4 * kCharts);
    });
}
BENCHMARK(BM_PythonBatch)->ArgName("threads")->Arg(1)->Arg(4)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// The same with each document's text (written on the batch's threads) instead of its dict.
void BM_PythonBatchText(benchmark::State& st) {
    const std::string threads = std::to_string(st.range(0));
    per_chart(st, 4 * kCharts, [&] {
        return kPython + " " + kScripts + "/python_natal.py " + threads + " " + std::to_string(4 * kCharts) + " text";
    });
}
BENCHMARK(BM_PythonBatchText)->ArgName("threads")->Arg(1)->Arg(4)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

void BM_NodeNatal(benchmark::State& st) {
    per_chart(st, kCharts, [] { return "node " + kScripts + "/node_natal.js " + kPackage + "/index.js " + std::to_string(kCharts); });
}
BENCHMARK(BM_NodeNatal)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// The page test's puppeteer-core (tests/web: npm ci) drives the system's Chromium.
void BM_BrowserNatal(benchmark::State& st) {
    per_chart(st, kCharts, [] {
        return "node " + kScripts + "/browser_natal.mjs " + kPackage + " " + std::to_string(kCharts) + " 2>/dev/null";
    });
}
BENCHMARK(BM_BrowserNatal)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// A CSV of births in veldachart batch's columns, made once.
const std::string& births_csv() {
    static const std::string path = [] {
        const std::string p = env_or("TMPDIR", "/tmp") + "/velda-bench-births.csv";
        std::ofstream out(p);
        out << "date,time,sex,tz,offset,lon,lat\n";
        for (int i = 0; i < 20000; ++i) {
            char row[128];
            if (i % 2)
                std::snprintf(row, sizeof row, "19%02d-0%d-1%d,%02d:%02d,%c,%s,,,\n", 50 + i % 50, 1 + i % 9, i % 10,
                              i % 24, i % 60, "mf"[i % 2], (i % 4 == 1) ? "Europe/Paris" : "Asia/Shanghai");
            else
                std::snprintf(row, sizeof row, "19%02d-0%d-1%d,%02d:%02d,%c,,+8:00,116E23,39N54\n", 50 + i % 50, 1 + i % 9,
                              i % 10, i % 24, i % 60, "mf"[i % 2]);
            out << row;
        }
        return p;
    }();
    return path;
}

void BM_VeldachartBatchOneThread(benchmark::State& st) {
    const std::string csv = births_csv();
    for (auto _ : st) {
        const auto start = std::chrono::steady_clock::now();
        const std::string cmd = std::string(VELDACHART) + " batch " + csv + " --out " + csv + ".cli.jsonl --jobs 1 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) st.SkipWithError("veldachart batch failed");
        st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 20000);
    }
    st.counters["charts_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VeldachartBatchOneThread)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// Per chart of the whole cluster; charts_per_s_per_worker divides by the workers.
void BM_DaskWorkers(benchmark::State& st) {
    const std::string csv = births_csv();
    const int workers = static_cast<int>(st.range(0));
    for (auto _ : st) {
        const double ns = run_ns(st, kPython + " " + kScripts + "/dask_rate.py " + kSource + "/python/examples/dask_batch.py " +
                                         csv + " " + csv + ".dask.jsonl " + std::to_string(workers) + " 2>/dev/null");
        st.SetIterationTime(ns / 1e9 / 20000);
    }
    st.counters["charts_per_s_per_worker"] =
        benchmark::Counter(static_cast<double>(st.iterations()) / workers, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DaskWorkers)->ArgName("workers")->Arg(1)->Arg(2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
