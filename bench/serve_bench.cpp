// veldachart serve under load: natal charts by time-zone name and by offset over 1, 8, 32 and
// 128 concurrent loopback connections, kept alive or one per request, each beside the floor of
// the same load on a file of the page (the HTTP server alone). Reports requests per second, the
// 50th, 90th and 99th percentile latencies and the server's resident memory before and after.
// Targets: p99 under 10 ms at 32 connections and under 50 ms at 128; by zone, 32 connections at
// least 4 times one; memory flat within 10 MB.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace {

// Fewer without keep-alive: each request leaves a connection waiting out its close.
constexpr int kRequests = 10000, kRequestsOnePerConnection = 3000;

class Server {
public:
    Server() {
        int fd[2];
        if (pipe(fd) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fd[1], 1);
            close(fd[0]);
            close(fd[1]);
            execl(VELDACHART, VELDACHART, "serve", "--port", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fd[1]);
        std::string line;
        char c = 0;
        while (read(fd[0], &c, 1) == 1 && c != '\n') line += c;
        out_ = fd[0];  // open until the server has said it stopped
        std::smatch m;
        if (std::regex_search(line, m, std::regex(":([0-9]+)/"))) port_ = std::stoi(m[1]);
    }
    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGINT);
            waitpid(pid_, nullptr, 0);
            close(out_);
        }
    }
    int port() const { return port_; }
    // Resident memory in MB, from the kernel's account of the process.
    double rss_mb() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string key;
        while (in >> key) {
            if (key == "VmRSS:") {
                double kb = 0;
                in >> kb;
                return kb / 1024.0;
            }
            in.ignore(1 << 20, '\n');
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
};

Server& server() {
    static Server s;
    return s;
}

// Twenty births in turn, so that no two neighbouring requests are alike.
std::string natal_path(int i) {
    const int day = 1 + i % 28, hour = i % 24, year = 1950 + i % 20;
    char q[200];
    std::snprintf(q, sizeof q, "/api/natal?date=%04d-06-%02d&time=%02d:%02d&sex=%c&offset=%%2B8:00&lon=116E23&lat=39N54",
                  year, day, hour, (i * 7) % 60, i % 2 ? 'f' : 'm');
    return q;
}

// The same births by the zone of their place, whose offset the server looks up.
std::string zone_path(int i) {
    static const char* const zones[] = {"Asia/Shanghai", "Europe/Paris", "America/New_York", "Asia/Tokyo", "Europe/London"};
    const int day = 1 + i % 28, hour = i % 24, year = 1950 + i % 20;
    char q[200];
    std::snprintf(q, sizeof q, "/api/natal?date=%04d-06-%02d&time=%02d:%02d&sex=%c&tz=%s", year, day, hour, (i * 7) % 60,
                  i % 2 ? 'f' : 'm', zones[i % 5]);
    return q;
}

struct Load {
    double seconds = 0;
    std::vector<double> latencies_ms;
    int failures = 0;
};

template <class PathOf>
Load run_load(int requests, int connections, bool keep_alive, PathOf path_of) {
    std::vector<std::vector<double>> per(static_cast<std::size_t>(connections));
    std::atomic<int> next{0}, failures{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", server().port());
            c.set_keep_alive(keep_alive);
            c.set_tcp_nodelay(true);
            c.set_read_timeout(30, 0);
            for (int i = next++; i < requests; i = next++) {
                const std::string p = path_of(i);
                const auto a = std::chrono::steady_clock::now();
                const auto res = c.Get(p.c_str());
                const auto b = std::chrono::steady_clock::now();
                if (!res || res->status != 200 || res->body.empty()) ++failures;
                per[static_cast<std::size_t>(t)].push_back(std::chrono::duration<double, std::milli>(b - a).count());
            }
        });
    }
    for (auto& th : threads) th.join();
    Load out;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& v : per) out.latencies_ms.insert(out.latencies_ms.end(), v.begin(), v.end());
    std::sort(out.latencies_ms.begin(), out.latencies_ms.end());
    out.failures = failures;
    return out;
}

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const std::size_t i = std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())));
    return sorted[i];
}

template <class PathOf>
void load_benchmark(benchmark::State& st, PathOf path_of) {
    if (server().port() == 0) {
        st.SkipWithError("the server did not start");
        return;
    }
    const int connections = static_cast<int>(st.range(0));
    const bool keep_alive = st.range(1) != 0;
    const int requests = keep_alive ? kRequests : kRequestsOnePerConnection;
    // A warm-up brings the server's threads and buffers to their working size first.
    run_load(500, connections, keep_alive, path_of);
    const double before = server().rss_mb();
    Load l;
    for (auto _ : st) {
        l = run_load(requests, connections, keep_alive, path_of);
        st.SetIterationTime(l.seconds);
    }
    const double after = server().rss_mb();
    st.counters["requests_per_s"] = static_cast<double>(requests) / l.seconds;
    st.counters["p50_ms"] = percentile(l.latencies_ms, 0.50);
    st.counters["p90_ms"] = percentile(l.latencies_ms, 0.90);
    st.counters["p99_ms"] = percentile(l.latencies_ms, 0.99);
    st.counters["failures"] = l.failures;
    st.counters["rss_before_MB"] = before;
    st.counters["rss_after_MB"] = after;
    st.counters["rss_growth_MB"] = after - before;
    if (l.failures) st.SkipWithError("some requests failed");
}

void loads(benchmark::internal::Benchmark* b) {
    b->ArgNames({"connections", "keep_alive"})->ArgsProduct({{1, 8, 32, 128}, {1, 0}});
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_ServeNatalByZone(benchmark::State& st) { load_benchmark(st, zone_path); }
BENCHMARK(BM_ServeNatalByZone)->Apply(loads);

void BM_ServeNatal(benchmark::State& st) { load_benchmark(st, natal_path); }
BENCHMARK(BM_ServeNatal)->Apply(loads);

// The floor: the same load on the page's style sheet, which the server holds ready.
void BM_ServeStaticFloor(benchmark::State& st) {
    load_benchmark(st, [](int) { return std::string("/style.css"); });
}
BENCHMARK(BM_ServeStaticFloor)->Apply(loads);

}  // namespace

BENCHMARK_MAIN();
