// veldachart as a whole process: one natal chart (the calendar compiled in, no text parsed);
// the batch subcommand's rows per second on one and four threads beside the floor of a row (its
// chart in memory and its line, in this process), and the memory a large input takes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "batch.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Spawned {
    int status = -1;
    long max_rss_kb = 0;
};

Spawned spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Spawned out;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        rusage usage{};
        wait4(pid, &out.status, 0, &usage);
        out.max_rss_kb = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    return out;
}

fs::path folder(const char* name) {
    const fs::path p = fs::temp_directory_path() / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void BM_NatalProcess(benchmark::State& st) {
    const fs::path dir = folder("veldachart_bench_natal");
    const bool tz = st.range(0) != 0;
    std::vector<std::string> args = {VELDACHART, "natal", "--date", "1984-06-15", "--time", "10:30", "--sex", "m",
                                     "--dir", dir.string(), "--person", "42"};
    if (tz) {
        args.insert(args.end(), {"--tz", "Asia/Shanghai"});
    } else {
        args.insert(args.end(), {"--offset", "+8:00", "--lon", "116E23", "--lat", "39N54"});
    }
    for (auto _ : st) {
        if (spawn(args).status != 0) st.SkipWithError("veldachart failed");
    }
    st.SetLabel(tz ? "--tz" : "--offset");
}
BENCHMARK(BM_NatalProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The rows of the batch benchmarks: births all over the calendar, offsets and places given.
std::vector<std::string> birth_rows(int rows) {
    std::vector<std::string> out;
    for (int i = 0; i < rows; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "%04d-%02d-%02d,%02d:30,%c,+8:00,116E23,39N54,%d", 1950 + i % 70, i % 12 + 1,
                      i % 28 + 1, i % 24, i % 2 ? 'f' : 'm', i + 1);
        out.push_back(row);
    }
    return out;
}
constexpr const char* kBirthHeader = "date,time,sex,offset,lon,lat,person";

// A batch process on memory-backed files: rows per second, and the most memory it held.
void run_batch(benchmark::State& st, const fs::path& in, std::int64_t rows, const std::string& jobs) {
    const fs::path out = in.parent_path() / "out.jsonl";
    long most_kb = 0;
    for (auto _ : st) {
        st.PauseTiming();
        fs::remove(out);  // a replaced output's pages are freed by the rename, a cost of the last run
        st.ResumeTiming();
        const Spawned r = spawn({VELDACHART, "batch", in.string(), "--out", out.string(), "--jobs", jobs});
        if (r.status != 0 && !(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 7)) st.SkipWithError("veldachart batch failed");
        most_kb = std::max(most_kb, r.max_rss_kb);
    }
    st.SetItemsProcessed(st.iterations() * rows);
    st.counters["max_rss_MB"] = static_cast<double>(most_kb) / 1024.0;
    st.counters["input_MB"] = static_cast<double>(fs::file_size(in)) / 1e6;
    st.counters["output_MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
}

fs::path memory_folder(const char* name) {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path p = base / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void BM_Batch(benchmark::State& st) {
    // On disk, where the page cache takes the lines twice as fast as tmpfs on this machine.
    const fs::path dir = folder("veldachart_bench_batch");
    const int rows = static_cast<int>(st.range(1));
    {
        std::ofstream csv(dir / "in.csv");
        csv << kBirthHeader << "\n";
        for (const auto& r : birth_rows(rows)) csv << r << "\n";
    }
    run_batch(st, dir / "in.csv", rows, std::to_string(st.range(0)));
    st.SetLabel(std::to_string(st.range(0)) + " job(s)");
    fs::remove_all(dir);
}
BENCHMARK(BM_Batch)->Args({1, 20000})->Args({4, 20000})->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a batch row: the same rows' charts in memory, their documents and their lines,
// in this process.
void BM_BatchRowFloor(benchmark::State& st) {
    using namespace veldachart;
    const auto rows = birth_rows(1000);
    std::vector<std::pair<NatalArgs, Birth>> births;
    for (const auto& row : rows) {
        std::vector<std::string> cells;
        std::stringstream in(row);
        for (std::string c; std::getline(in, c, ',');) cells.push_back(c);
        NatalArgs a;
        a.date = cells[0];
        a.time = cells[1];
        a.sex = cells[2];
        a.offset = cells[3];
        a.lon = cells[4];
        a.lat = cells[5];
        Notes notes;
        Birth b = resolve_birth(a, notes);
        b.person = std::stoi(cells[6]);
        births.emplace_back(a, b);
    }
    std::size_t i = 0;
    std::string line;
    for (auto _ : st) {
        const auto& [a, b] = births[i++ % births.size()];
        line.clear();
        write_row_chart(line, 2, a, natal_in_memory(b, Settings{}), {});
        benchmark::DoNotOptimize(line.data());
    }
    st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()));
    st.counters["line_bytes"] = static_cast<double>(line.size());
    st.SetLabel("in-memory natal + its document + its line");
}
BENCHMARK(BM_BatchRowFloor)->Unit(benchmark::kMicrosecond);

// An input of 100 MB (rows of about 1 KB, refused for their date, as a large file may hold)
// streams through in bounded memory.
void BM_BatchLargeInput(benchmark::State& st) {
    const fs::path dir = memory_folder("veldachart_bench_large");
    const std::string filler(1000, 'x');
    std::int64_t rows = 0;
    {
        std::ofstream csv(dir / "in.csv");
        csv << "date,time,sex,offset,lon,lat\n";
        for (std::uint64_t bytes = 0; bytes < 100'000'000; ++rows) {
            const std::string row = "1990-02-30" + filler + ",10:30,m,+8:00,116E23,39N54\n";
            csv << row;
            bytes += row.size();
        }
    }
    run_batch(st, dir / "in.csv", rows, "4");
    fs::remove_all(dir);
}
BENCHMARK(BM_BatchLargeInput)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
