// veldachart as a whole process: one natal chart (the calendar compiled in, no text parsed),
// and the batch subcommand's throughput on four worker processes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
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
        if (spawn(args) != 0) st.SkipWithError("veldachart failed");
    }
    st.SetLabel(tz ? "--tz" : "--offset");
}
BENCHMARK(BM_NatalProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Batch(benchmark::State& st) {
    const fs::path dir = folder("veldachart_bench_batch");
    const int rows = static_cast<int>(st.range(0));
    {
        std::ofstream csv(dir / "in.csv");
        csv << "date,time,sex,offset,lon,lat,person\n";
        for (int i = 0; i < rows; ++i)
            csv << 1950 + i % 70 << "-" << (i % 12 < 9 ? "0" : "") << i % 12 + 1 << "-" << (i % 28 < 9 ? "0" : "")
                << i % 28 + 1 << "," << (i % 24 < 10 ? "0" : "") << i % 24 << ":30," << (i % 2 ? "f" : "m")
                << ",+8:00,116E23,39N54," << i + 1 << "\n";
    }
    for (auto _ : st) {
        if (spawn({VELDACHART, "batch", (dir / "in.csv").string(), "--out", (dir / "out.jsonl").string(), "--jobs", "4"}) != 0)
            st.SkipWithError("veldachart batch failed");
    }
    st.SetItemsProcessed(st.iterations() * rows);
}
BENCHMARK(BM_Batch)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
