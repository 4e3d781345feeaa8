// Cost of the library's calls against the bare cost of the files they must touch.
//
// Each call is measured in a folder holding a host's THM.INI and TMP.INI, on a disk folder and
// on tmpfs, and beside it, in the same run and folder, its floor: a replay with plain system
// calls of the least file work the call must do (each file it needs opened, read or written
// once, with the same sizes). The chart computation is measured without files. The in-memory
// calls of velda.h are measured beside the calls on tmpfs, and the in-memory natal chart on 1,
// 2, 4 and 8 threads. The ratios of each call to its floor, of each in-memory call to its call,
// and of each thread count's charts per second to one thread's are printed at the end of the
// run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calendar/julian.h"
#include "civiltime/dispatch.h"
#include "construction/placer_maisons.h"
#include "interface/pipeline.h"
#include "host_support.h"
#include "velda.h"
#include "lunar_table.h"
#include "records/records.h"
#include "state/state.h"
#include "veldalibd.h"

namespace {

namespace fs = std::filesystem;

constexpr long kTmpfsMagic = 0x01021994;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---- the least file work, in plain system calls ----

// Opened, checked to be a regular file, read whole, closed.
void read_whole(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) std::abort();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) std::abort();
    std::vector<char> buf(static_cast<std::size_t>(st.st_size));
    if (::read(fd, buf.data(), buf.size()) != static_cast<ssize_t>(buf.size())) std::abort();
    ::close(fd);
}

// A temporary of its own beside `name`, created exclusively under a name no other run draws,
// and locked while it is written.
int create_temporary(const char* name, char (&tmp)[256]) {
    static unsigned long long counter = 0x5eed;
    std::snprintf(tmp, sizeof tmp, "%s.%d-%016llx.tmp", name, static_cast<int>(::getpid()), counter++);
    const int fd = ::open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) std::abort();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink == 0) std::abort();
    return fd;
}

// A trace: the name looked at without following a link, then replaced whole by a temporary
// of its own renamed over it; not flushed.
void write_trace(const char* name, const std::string& bytes) {
    struct stat st {};
    if (::lstat(name, &st) == 0 && !S_ISREG(st.st_mode)) std::abort();
    char tmp[256];
    const int fd = create_temporary(name, tmp);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    if (::rename(tmp, name) != 0) std::abort();
    ::close(fd);
}

// The name a file replaces, looked at without following a link: a folder, FIFO or device there
// is refused rather than replaced.
void examine_target(const char* name) {
    struct stat st {};
    if (::lstat(name, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) std::abort();
}

// Durable replace: a temporary of its own, flushed to the disk, renamed over, and the folder
// flushed after the rename.
void replace_whole(const char* name, const std::string& bytes) {
    char tmp[256];
    const int fd = create_temporary(name, tmp);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    if (::fdatasync(fd) != 0) std::abort();
    if (::rename(tmp, name) != 0) std::abort();
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) std::abort();
    ::close(folder);
    ::close(fd);
}

// ---- the folders and the caller's data ----

struct Caller {
    velda::host::Block block = velda::host::block_of({.day = 15, .month = 6, .year = 1984, .offset_hours = -8,
                                                      .hour = 10, .minute = 30, .lat_degrees = 39,
                                                      .lng_degrees = 116, .lng_minutes = 23});
    std::array<std::int16_t, 73> birth_table{}, forecast_table{};
    const velda::host::Text name_text = velda::host::text15("ZHANG");
    const velda::host::Text first_text = velda::host::text15("WEI");
    const char* name = name_text.data();
    const char* first = first_text.data();
    char east = 'E', north = 'N';

    Caller() {
        std::ifstream tsv(fs::path(VELDA_DATA_DIR) / "lunar-months.tsv");
        const auto rows = velda::tools::parse_lunar_months(tsv);
        if (auto t = velda::tools::lunar_table_for(rows, 1984)) birth_table = *t;
        if (auto t = velda::tools::lunar_table_for(rows, 2024)) forecast_table = *t;
    }

    std::int32_t natal() const {
        auto blk = block;
        std::int32_t r = -1;
        VorpaneChin_M1B_DLL(blk.data(), birth_table.data(), 42, name, first, &east, &north, 1, &r);
        return r;
    }
    std::int32_t forecast() const {
        auto blk = block;
        std::int32_t r = -1;
        VorpaneChin_M1BPREV2_DLL(blk.data(), forecast_table.data(), 42, 15, 2, 2024, 9, 5, name,
                                 first, &east, &north, 0, 1, &r);
        return r;
    }
};

const Caller& caller() {
    static const Caller c;
    return c;
}

// A fresh folder of the given kind holding the host's two profile files, made current.
class Folder {
public:
    explicit Folder(const std::string& kind) {
        const char* env = std::getenv(kind == "tmpfs" ? "VELDA_BENCH_TMPFS" : "VELDA_BENCH_DISK");
        const fs::path base = env ? fs::path(env) : kind == "tmpfs" ? fs::path("/dev/shm") : fs::path(VELDA_BENCH_DISK_DIR);
        fs::create_directories(base);
        struct statfs sf {};
        if (::statfs(base.c_str(), &sf) != 0) {
            error_ = "cannot examine " + base.string();
            return;
        }
        const bool is_tmpfs = static_cast<long>(sf.f_type) == kTmpfsMagic;
        if (is_tmpfs != (kind == "tmpfs")) {
            error_ = base.string() + " is not a " + kind + " folder (set VELDA_BENCH_" +
                     (kind == "tmpfs" ? "TMPFS" : "DISK") + ")";
            return;
        }
        path_ = base / ("velda_bench_" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
        for (const char* f : {"THM.INI", "TMP.INI"})
            fs::copy_file(fs::path(VELDA_BENCH_PROFILES) / f, path_ / f);
        fs::current_path(path_);
    }
    ~Folder() {
        if (path_.empty()) return;
        std::error_code ec;
        fs::current_path(path_.parent_path(), ec);
        fs::remove_all(path_, ec);
    }
    const std::string& error() const { return error_; }
    std::string file(const char* name) const { return slurp(path_ / name); }

private:
    fs::path path_;
    std::string error_;
};

// The files a call left, read after a warm-up call so that the floor writes the same bytes.
struct Outputs {
    std::string veldabas, baschb, chart, report;
};

// The durable floor: the bare work of a sound replacement, none of the library's own checks.
// A file replaced by an exclusive temporary, written and renamed; `flush` puts its data on the
// disk before the rename and the folder's names after it.
void durable_write(const char* name, const std::string& bytes, bool flush) {
    static unsigned long long counter = 0xd0;
    char tmp[256];
    std::snprintf(tmp, sizeof tmp, "%s.%d-%016llx.velda-tmp", name, static_cast<int>(::getpid()), counter++);
    const int fd = ::open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    if (flush && ::fdatasync(fd) != 0) std::abort();
    if (::rename(tmp, name) != 0) std::abort();
    ::close(fd);
    if (!flush) return;
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) std::abort();
    ::close(folder);
}

void BM_NatalCall(benchmark::State& st, const std::string& kind) {
    Folder dir(kind);
    if (!dir.error().empty()) return st.SkipWithError(dir.error().c_str());
    if (caller().natal() != 0) return st.SkipWithError("the natal call failed");
    for (auto _ : st) benchmark::DoNotOptimize(caller().natal());
}

void BM_NatalFloor(benchmark::State& st, const std::string& kind) {
    Folder dir(kind);
    if (!dir.error().empty()) return st.SkipWithError(dir.error().c_str());
    if (caller().natal() != 0) return st.SkipWithError("the natal call failed");
    const Outputs out{dir.file("VELDABAS.OUT"), dir.file("BASCHB11.out"), dir.file("42.LYS"), {}};
    for (auto _ : st) {
        write_trace("VELDABAS.OUT", out.veldabas);
        read_whole("THM.INI");
        write_trace("BASCHB11.out", out.baschb);
        read_whole("TMP.INI");
        // Nothing of this call has read the chart file's name yet.
        examine_target("42.LYS");
        replace_whole("42.LYS", out.chart);
    }
}

void BM_NatalDurableFloor(benchmark::State& st, const std::string& kind) {
    Folder dir(kind);
    if (!dir.error().empty()) return st.SkipWithError(dir.error().c_str());
    if (caller().natal() != 0) return st.SkipWithError("the natal call failed");
    const Outputs out{dir.file("VELDABAS.OUT"), dir.file("BASCHB11.out"), dir.file("42.LYS"), {}};
    for (auto _ : st) {
        durable_write("VELDABAS.OUT", out.veldabas, false);
        read_whole("THM.INI");
        durable_write("BASCHB11.out", out.baschb, false);
        read_whole("TMP.INI");
        durable_write("42.LYS", out.chart, true);
    }
}

void BM_ForecastCall(benchmark::State& st, const std::string& kind) {
    Folder dir(kind);
    if (!dir.error().empty()) return st.SkipWithError(dir.error().c_str());
    if (caller().natal() != 0 || caller().forecast() != 0)
        return st.SkipWithError("the natal call or the forecast failed");
    for (auto _ : st) benchmark::DoNotOptimize(caller().forecast());
}

void BM_ForecastFloor(benchmark::State& st, const std::string& kind) {
    Folder dir(kind);
    if (!dir.error().empty()) return st.SkipWithError(dir.error().c_str());
    if (caller().natal() != 0 || caller().forecast() != 0)
        return st.SkipWithError("the natal call or the forecast failed");
    const Outputs out{{}, dir.file("BASCHB11.out"), dir.file("42.LYS"), dir.file("42.III")};
    for (auto _ : st) {
        read_whole("THM.INI");
        read_whole("42.LYS");
        write_trace("BASCHB11.out", out.baschb);
        replace_whole("42.LYS", out.chart);
        read_whole("42.III");
        replace_whole("42.III", out.report);
    }
}

void BM_ForecastDurableFloor(benchmark::State& st, const std::string& kind) {
    Folder dir(kind);
    if (!dir.error().empty()) return st.SkipWithError(dir.error().c_str());
    if (caller().natal() != 0 || caller().forecast() != 0)
        return st.SkipWithError("the natal call or the forecast failed");
    const Outputs out{{}, dir.file("BASCHB11.out"), dir.file("42.LYS"), dir.file("42.III")};
    for (auto _ : st) {
        read_whole("THM.INI");
        read_whole("42.LYS");
        durable_write("BASCHB11.out", out.baschb, false);
        durable_write("42.LYS", out.chart, true);
        read_whole("42.III");
        durable_write("42.III", out.report, true);
    }
}

// ---- the in-memory calls: the same birth, settings and tables, no file ----

struct Memory {
    velda_settings settings;
    velda_birth birth{};
    velda_moment when{2024, 2, 15, 9, 5, -8, 0};
    velda_natal_result natal;
    Memory() {
        const Caller& c = caller();
        velda_profile_settings(&settings);  // the host's THM.INI
        settings.langue = 33;               // and its TMP.INI
        velda_birth_from_block(&birth, c.block.data());
        birth.lng_letter = c.east;
        birth.lat_letter = c.north;
        birth.person = 42;
        std::memcpy(birth.name, c.name, VELDA_TEXT_SIZE);
        std::memcpy(birth.first_name, c.first, VELDA_TEXT_SIZE);
        velda_natal(&birth, &settings, c.birth_table.data(), 1, &natal, nullptr);
    }
};

const Memory& memory() {
    static const Memory m;
    return m;
}

void BM_MemoryNatal(benchmark::State& st) {
    const Memory& m = memory();
    auto out = std::make_unique<velda_natal_result>();
    if (velda_natal(&m.birth, &m.settings, caller().birth_table.data(), 1, out.get(), nullptr) != 0)
        return st.SkipWithError("the in-memory natal chart failed");
    for (auto _ : st) {
        velda_natal(&m.birth, &m.settings, caller().birth_table.data(), 1, out.get(), nullptr);
        benchmark::DoNotOptimize(out->chart);
    }
    st.SetItemsProcessed(st.iterations());
}

void BM_MemoryForecast(benchmark::State& st) {
    const Memory& m = memory();
    auto out = std::make_unique<velda_forecast_result>();
    if (velda_forecast(m.natal.chart, &m.when, &m.settings, caller().forecast_table.data(), 1, out.get()) != 0)
        return st.SkipWithError("the in-memory forecast failed");
    for (auto _ : st) {
        velda_forecast(m.natal.chart, &m.when, &m.settings, caller().forecast_table.data(), 1, out.get());
        benchmark::DoNotOptimize(out->report.text);
    }
}

// The houses and stars of a natal chart from the pipeline's result, without any file.
void BM_ChartComputation(benchmark::State& st) {
    Folder dir("tmpfs");
    if (!dir.error().empty()) return st.SkipWithError(dir.error().c_str());
    const Caller& c = caller();
    auto rec = velda::allocate_records();
    const velda::CallerData in{const_cast<std::uint8_t*>(c.block.data()), c.birth_table.data(), 42,
                               {}, {}, c.east, c.north, 1};
    velda::fill_records(*rec, in);
    bool ok = true;
    velda::Settings settings;
    settings.HeureDuRat = settings.Niveau = settings.Lgv = settings.Methode = 1;
    settings.Systeme = "PEKIN";
    velda::derive_meridian(settings);
    velda::BlocLunaire bl{};
    velda::Calculation calc{settings, bl};
    if (velda::CalculChinois(rec->birth, rec->chart, 1, true, ok, c.birth_table.data(), calc) != 0 || !ok)
        return st.SkipWithError("the pipeline failed");
    const velda::BD_Chin computed = rec->chart;
    velda::BD_Chin r;
    for (auto _ : st) {
        r = computed;
        velda::PlacerMaisons(r, 33, 1);
        benchmark::DoNotOptimize(r.b.data());
    }
}
BENCHMARK(BM_ChartComputation);

// What the command-line host pays on every run: the calendar file parsed and one table built.
void BM_CalendarFile(benchmark::State& st) {
    for (auto _ : st) {
        std::ifstream tsv(fs::path(VELDA_DATA_DIR) / "lunar-months.tsv");
        const auto rows = velda::tools::parse_lunar_months(tsv);
        benchmark::DoNotOptimize(velda::tools::lunar_table_for(rows, 1984));
    }
}
BENCHMARK(BM_CalendarFile)->Unit(benchmark::kMillisecond);

void BM_JourJulien(benchmark::State& st) {
    int day = 1;
    for (auto _ : st) {
        std::int32_t cy, cm;
        velda::CorrigerAnneeMois(cy, cm, 1984, 2);
        velda::Extended jd, jd0;
        velda::JourJulien(jd, jd0, 1984, 2, cy, cm, day, 12, 12);
        benchmark::DoNotOptimize(jd);
        day = day % 28 + 1;
    }
}
BENCHMARK(BM_JourJulien);

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// Its floor: the same formula in the x87's own arithmetic, which gives the same bits here only.
void BM_JourJulienX87Floor(benchmark::State& st) {
    int day = 1;
    for (auto _ : st) {
        std::int32_t cy, cm;
        velda::CorrigerAnneeMois(cy, cm, 1984, 2);
        auto trunc = [](long double x) { return static_cast<long double>(static_cast<long long>(x)); };
        const long double f = (12.0L + 12.0L / 60.0L) / 24.0L;
        long double jd = trunc(365.25L * cy) + trunc(30.6001L * (cm + 1.0L)) + static_cast<long double>(day) + f +
                         1720994.5L;
        const std::int32_t a = cy / 100;
        jd = jd + 2.0L - static_cast<long double>(a) + static_cast<long double>(a / 4);
        long double jd0 = jd - f;
        benchmark::DoNotOptimize(jd);
        benchmark::DoNotOptimize(jd0);
        day = day % 28 + 1;
    }
}
BENCHMARK(BM_JourJulienX87Floor);
#endif

// The zone offset of one birth, by zone code: the lists written as text are read at compile time,
// so a call walks tables (code 2's list of 1916-1967 and code 11's of 1914-1946 are the longest;
// code 1 asks nothing in 1985; 1170 is a regional code with a row of its own). The floor: a code
// that no rule set serves, the dispatch alone. Target: every code within 0.5 µs.
void BM_CalculHeureBas(benchmark::State& st) {
    velda::BD_Ind bi;
    bi.zone_code = static_cast<std::int32_t>(st.range(0));
    bi.Annee = static_cast<std::int32_t>(st.range(1));
    bi.Mois = 7;
    bi.Jour = 1;
    bi.Heure = 12;
    for (auto _ : st) {
        bi.zone_code = static_cast<std::int32_t>(st.range(0));
        benchmark::DoNotOptimize(velda::CalculHeureBas(bi));
    }
}
BENCHMARK(BM_CalculHeureBas)
    ->Args({0, 1985})
    ->Args({1, 1985})
    ->Args({2, 1950})
    ->Args({11, 1946})
    ->Args({22, 1990})
    ->Args({204, 2020})
    ->Args({1170, 1950});

// Each call right beside its floor, per folder kind, and on tmpfs beside its in-memory form.
void register_pairs() {
    // Made before any thread runs.
    (void)memory();
    for (const std::string kind : {"disk", "tmpfs"}) {
        benchmark::RegisterBenchmark(("natal_call/" + kind).c_str(), BM_NatalCall, kind)
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("natal_floor/" + kind).c_str(), BM_NatalFloor, kind)
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("natal_durable/" + kind).c_str(), BM_NatalDurableFloor, kind)
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("forecast_call/" + kind).c_str(), BM_ForecastCall, kind)
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("forecast_floor/" + kind).c_str(), BM_ForecastFloor, kind)
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("forecast_durable/" + kind).c_str(), BM_ForecastDurableFloor, kind)
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("memory_natal", BM_MemoryNatal)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memory_forecast", BM_MemoryForecast)->UseRealTime()->Unit(benchmark::kMicrosecond);
    // Charts per second of all threads together: the scaling over one thread.
    benchmark::RegisterBenchmark("memory_natal_threads", BM_MemoryNatal)
        ->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

// The console output, then each call's time over its floor's (medians when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Iteration || median) {
                const std::string name = r.run_name.function_name;
                if (median || !medians_.count(name)) times_[name] = r.GetAdjustedRealTime();
                if (median) medians_[name] = true;
                const auto items = r.counters.find("items_per_second");
                if (name == "memory_natal_threads" && items != r.counters.end())
                    charts_per_second_[static_cast<int>(r.threads)] = items->second;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // The floor with the library's own checks, then the durable floor without them.
        for (const char* floor : {"floor", "durable"}) {
            std::printf("\n%-24s %12s %12s %8s\n", (std::string("call / ") + floor).c_str(), "call",
                        floor, "ratio");
            for (const char* call : {"natal", "forecast"})
                for (const char* kind : {"disk", "tmpfs"}) {
                    const std::string c = std::string(call) + "_call/" + kind;
                    const std::string f = std::string(call) + "_" + floor + "/" + kind;
                    if (!times_.count(c) || !times_.count(f)) continue;
                    std::printf("%-24s %9.1f us %9.1f us %7.2fx\n",
                                (std::string(call) + "/" + kind).c_str(), times_[c], times_[f],
                                times_[c] / times_[f]);
                }
        }
        std::printf("\n%-24s %12s %12s %8s\n", "in memory / call", "in memory", "tmpfs call", "ratio");
        for (const char* call : {"natal", "forecast"}) {
            const std::string m = std::string("memory_") + call, c = std::string(call) + "_call/tmpfs";
            if (!times_.count(m) || !times_.count(c)) continue;
            std::printf("%-24s %9.2f us %9.1f us %7.3fx\n", call, times_[m], times_[c], times_[m] / times_[c]);
        }
        if (charts_per_second_.count(1)) {
            std::printf("\n%-24s %12s %8s\n", "in-memory natal", "charts/s", "scaling");
            for (const auto& [threads, rate] : charts_per_second_)
                std::printf("%-24s %12.0f %7.2fx\n", (std::to_string(threads) + " threads").c_str(), rate,
                            rate / charts_per_second_[1]);
        }
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
    std::map<int, double> charts_per_second_;
};

}  // namespace

int main(int argc, char** argv) {
    register_pairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
