// What a failing disk, a lack of memory and a damaged chart file leave behind: every failure
// gives its documented code, and where the code says nothing was written, the chart, the
// report and the block are exactly as they were and no temporary file is left.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "host_calls.h"
#include "state/state.h"
#include "platform/platform.h"
#include "records/layout.h"
#include "test_support.h"
#include "velda.h"
#include "veldalibd.h"

// Allocation failures on demand: while armed, the allocation numbered `g_fail_at` (from 0)
// fails, as in a 32-bit host whose address space is used up.
namespace {
long g_allocations = 0;
long g_fail_at = -1;
bool g_armed = false;
}  // namespace

// Kept out of line: inlined beside a delete, the compiler would take malloc and free for a
// mismatched pair.
#if defined(__GNUC__)
#define VELDA_OUT_OF_LINE __attribute__((noinline))
#else
#define VELDA_OUT_OF_LINE
#endif
// Whether the armed failure happened, and whether it came before the chart was stored (before
// the rename of the chart's replacement, which follows `g_renames_before_chart` renames of the
// traces). Which allocation comes where depends on what earlier calls left reserved, so each
// run tells for itself.
bool g_failed = false;
bool g_failed_before_store = false;
int g_renames_before_chart = 0;
int renames();

VELDA_OUT_OF_LINE void* operator new(std::size_t n) {
    if (g_armed && g_allocations++ == g_fail_at) {
        g_failed = true;
        g_failed_before_store = renames() <= g_renames_before_chart;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
VELDA_OUT_OF_LINE void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
int renames() { return velda::platform::file_operation_count(velda::platform::FileOp::rename); }

namespace velda {
namespace {

using platform::FileOp;
using test::Block;
using test::HostCall;
using Files = std::map<std::string, std::vector<std::uint8_t>>;

// Each of these, failing before the chart is stored, refuses the call. On POSIX systems a
// written file is checked by flushing it, and closed only once it is renamed.
constexpr FileOp kOps[] = {FileOp::open,  FileOp::read, FileOp::write,
#if defined(_WIN32)
                           FileOp::close,
#endif
                           FileOp::flush, FileOp::rename};
const char* op_name(FileOp op) {
    switch (op) {
        case FileOp::open: return "open";
        case FileOp::read: return "read";
        case FileOp::write: return "write";
        case FileOp::close: return "close";
        case FileOp::rename: return "rename";
        case FileOp::flush: return "flush";
        default: return "?";
    }
}

// The files whose bytes a result promises something about.
constexpr const char* kKept[] = {"42.LYS", "42.III", "THM.INI", "TMP.INI"};

std::vector<std::uint8_t> bytes_of(const Files& f, const std::string& name) {
    const auto it = f.find(name);
    return it == f.end() ? std::vector<std::uint8_t>{} : it->second;
}

// A folder as a host leaves it after a natal chart of another birth of person 42 and a
// forecast of it, with a key of the host's own in the report.
Files host_folder() {
    test::write_host_settings();
    HostCall earlier;
    test::put_word(earlier.block, VELDA_BLK_YEAR, 1990);
    EXPECT_EQ(earlier.natal(), 0);
    EXPECT_EQ(earlier.forecast(1, 3, 2023, 12, 0), 0);
    EXPECT_TRUE(platform::profile_write(platform::in_current_directory("42.III"), "Hote", "Vu", "1"));
    return test::folder_files();
}

struct Outcome {
    std::int16_t code;
    Block block;
    Files files;
};

// Every way one call may end: the good run, or the refusal code with everything as before it.
class FailureCheck {
public:
    FailureCheck(Files before, Block block_before, Outcome good, std::int16_t refusal)
        : before_(std::move(before)), block_before_(block_before), good_(std::move(good)),
          refusal_(refusal) {}

    // True when the call wrote nothing it promises to keep.
    bool check(const Outcome& o, const std::string& what) const {
        SCOPED_TRACE(what);
        EXPECT_TRUE(test::temporary_files().empty());
        if (o.code == refusal_) {
            EXPECT_EQ(o.block, block_before_);
            for (const char* f : kKept) EXPECT_EQ(bytes_of(o.files, f), bytes_of(before_, f)) << f;
            return true;
        }
        EXPECT_EQ(o.code, good_.code);
        EXPECT_EQ(o.block, good_.block);
        EXPECT_EQ(bytes_of(o.files, "42.LYS"), bytes_of(good_.files, "42.LYS"));
        // The report is written last and its outcome is not examined: old or new, never torn.
        const auto report = bytes_of(o.files, "42.III");
        EXPECT_TRUE(report == bytes_of(before_, "42.III") || report == bytes_of(good_.files, "42.III"));
        return false;
    }

private:
    Files before_;
    Block block_before_;
    Outcome good_;
    std::int16_t refusal_;
};

using Call = std::function<std::int16_t(HostCall&)>;

struct CallCase {
    const char* name;
    Call call;
    int opens;    // each file the call needs, opened once
    int renames;  // each file it replaces, replaced once
    int renames_before_chart;  // those of the traces, which come before the chart's
};

// The natal call of a birth other than the stored one, and a forecast of the stored chart.
std::vector<CallCase> call_cases() {
    const test::LunarTable t1984 = test::lunar_table_of(1984), t2024 = test::lunar_table_of(2024);
    return {
        // The temporaries of VELDABAS.OUT, BASCHB11.out and the chart, THM.INI and TMP.INI;
        // the three renamed.
        {"natal", [t1984](HostCall& c) { return c.natal(t1984); }, 5, 3, 2},
#if defined(_WIN32)
        // THM.INI, the chart, the report, and the temporaries of BASCHB11.out, the chart and
        // the report; the report's opened twice: written, then, once the system's profile
        // functions have set its keys, measured and flushed. The three renamed.
        {"forecast", [t2024](HostCall& c) { return c.forecast(t2024, 15, 2, 2024, 9, 5); }, 7, 3, 1},
#else
        // THM.INI, the chart, the report and the temporaries of BASCHB11.out, the chart and
        // the report; the three renamed.
        {"forecast", [t2024](HostCall& c) { return c.forecast(t2024, 15, 2, 2024, 9, 5); }, 6, 3, 1},
#endif
    };
}

class FileFailures : public ::testing::Test {
protected:
    void SetUp() override { reset_process_state(); }
    void TearDown() override { platform::reset_file_operations(); }
};

TEST_F(FileFailures, EachFileIsTouchedOnce) {
    for (const CallCase& c : call_cases()) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir(std::string("files_once_") + c.name);
        host_folder();
        HostCall call;
        platform::reset_file_operations();
        ASSERT_EQ(c.call(call), 0);
        EXPECT_EQ(platform::file_operation_count(FileOp::open), c.opens);
        EXPECT_EQ(platform::file_operation_count(FileOp::rename), c.renames);
    }
}

TEST_F(FileFailures, EveryFailingFileOperationKeepsItsPromise) {
    for (const CallCase& c : call_cases()) {
        test::ScratchDir dir(std::string("files_failing_") + c.name);
        const Files before = host_folder();
        const Block block_before = HostCall{}.block;

        test::restore_folder(before);
        reset_process_state();
        HostCall good_call;
        platform::reset_file_operations();
        Outcome good{c.call(good_call), good_call.block, {}};
        good.files = test::folder_files();
        ASSERT_EQ(good.code, 0);
        int counts[std::size(kOps)];
        for (std::size_t i = 0; i < std::size(kOps); ++i)
            counts[i] = platform::file_operation_count(kOps[i]);
        const FailureCheck check(before, block_before, good, VELDA_IO_ERROR);

        // The operations of each kind that come before the chart is stored: those of a call
        // whose chart, replaced after the traces, cannot be renamed into place.
        int before_store[std::size(kOps)];
        {
            test::restore_folder(before);
            reset_process_state();
            HostCall call;
            test::FailingFileOperation fail(FileOp::rename, c.renames_before_chart);
            ASSERT_EQ(c.call(call), VELDA_IO_ERROR) << c.name;
            for (std::size_t i = 0; i < std::size(kOps); ++i)
                before_store[i] = platform::file_operation_count(kOps[i]);
        }

        for (std::size_t i = 0; i < std::size(kOps); ++i) {
            ASSERT_GT(counts[i], 0) << c.name << " " << op_name(kOps[i]);
            for (int n = 0; n < counts[i]; ++n) {
                test::restore_folder(before);
                reset_process_state();
                HostCall call;
                std::int16_t code;
                {
                    test::FailingFileOperation fail(kOps[i], n);
                    code = c.call(call);
                }
                EXPECT_EQ(call.result, code);
                const std::string what =
                    std::string(c.name) + " " + op_name(kOps[i]) + " #" + std::to_string(n);
                // A failure before the chart is stored is always reported; after it, only the
                // report's write remains, whose outcome is not.
                EXPECT_EQ(check.check({code, call.block, test::folder_files()}, what),
                          n < before_store[i])
                    << what;
            }
        }
    }
}

#if !defined(_WIN32)
// A report that cannot be replaced changes nothing of the forecast: its result, the block and
// the chart it stored are those of a good run, and the old report stays whole. (On Windows the
// report goes through the system's profile functions, which this layer does not see.)
TEST_F(FileFailures, FailedReportWriteLeavesTheForecastAndTheOldReport) {
    test::ScratchDir dir("files_report_write");
    const test::LunarTable t2024 = test::lunar_table_of(2024);
    const Call forecast = [t2024](HostCall& c) { return c.forecast(t2024, 15, 2, 2024, 9, 5); };
    const Files before = host_folder();

    test::restore_folder(before);
    reset_process_state();
    HostCall good;
    platform::reset_file_operations();
    ASSERT_EQ(forecast(good), 0);
    const Files good_files = test::folder_files();
    ASSERT_NE(bytes_of(good_files, "42.III"), bytes_of(before, "42.III"));
    const FileOp last_ops[] = {FileOp::open, FileOp::write, FileOp::flush, FileOp::rename};
    int counts[std::size(last_ops)];
    for (std::size_t i = 0; i < std::size(last_ops); ++i)
        counts[i] = platform::file_operation_count(last_ops[i]);
    // The report's temporary is the last file the call opens, writes, flushes and renames.
    for (std::size_t i = 0; i < std::size(last_ops); ++i) {
        const FileOp op = last_ops[i];
        SCOPED_TRACE(op_name(op));
        const int last = counts[i] - 1;
        test::restore_folder(before);
        reset_process_state();
        HostCall call;
        std::int16_t code;
        {
            test::FailingFileOperation fail(op, last);
            code = forecast(call);
        }
        EXPECT_EQ(code, 0);
        EXPECT_EQ(call.result, 0);
        EXPECT_EQ(call.block, good.block);
        const Files after = test::folder_files();
        EXPECT_EQ(bytes_of(after, "42.LYS"), bytes_of(good_files, "42.LYS"));
        EXPECT_EQ(bytes_of(after, "42.III"), bytes_of(before, "42.III"));
        EXPECT_TRUE(test::temporary_files().empty());
    }
}
#endif

TEST_F(FileFailures, EveryFailingAllocationKeepsItsPromise) {
    for (const CallCase& c : call_cases()) {
        test::ScratchDir dir(std::string("files_alloc_") + c.name);
        const Files before = host_folder();
        const Block block_before = HostCall{}.block;

        test::restore_folder(before);
        reset_process_state();
        HostCall good_call;
        g_allocations = 0;
        g_fail_at = -1;
        g_armed = true;
        Outcome good{c.call(good_call), good_call.block, {}};
        g_armed = false;
        const long allocations = g_allocations;
        good.files = test::folder_files();
        ASSERT_EQ(good.code, 0);
        ASSERT_GT(allocations, 0);
        // Memory running out is no input/output failure: it has a code of its own.
        const FailureCheck check(before, block_before, good, VELDA_INTERNAL_ERROR);
        g_renames_before_chart = c.renames_before_chart;

        int refused = 0;
        for (long n = 0; n < allocations; ++n) {
            test::restore_folder(before);
            reset_process_state();
            platform::reset_file_operations();
            HostCall call;
            g_allocations = 0;
            g_fail_at = n;
            g_failed = false;
            g_armed = true;
            const std::int16_t code = c.call(call);
            g_armed = false;
            EXPECT_EQ(call.result, code);
            const std::string what = std::string(c.name) + " allocation #" + std::to_string(n);
            // A failure before the chart is stored is always reported; after it, only the
            // report's write remains, whose outcome is not.
            const bool was_refused = check.check({code, call.block, test::folder_files()}, what);
            EXPECT_EQ(was_refused, g_failed && g_failed_before_store) << what;
            refused += was_refused;
        }
        EXPECT_GT(refused, 0) << c.name;
    }
}

// A forecast reads the birth date and time back from the chart file; values beyond what a
// natal call stores, or that name no civil date and time, are refused before any arithmetic is
// done on them. Method 2 takes the hour
// and minute through its second pass.
TEST_F(FileFailures, ChartDateTimeAtItsExtremes) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* field;
        std::size_t offset;
        std::int32_t value;
        bool refused;
    };
    const Case cases[] = {
        {"year", 68, -32768, false},   {"year", 68, 32767, false},  {"year", 68, -32769, true},
        {"year", 68, 32768, true},     {"year", 68, kMin, true},    {"year", 68, kMax, true},
        // Within a word, a month or day that names no date is no chart a natal call stores.
        {"month", 72, 1, false},       {"month", 72, 12, false},    {"month", 72, 0, true},
        {"month", 72, 13, true},       {"month", 72, -32768, true}, {"month", 72, 32767, true},
        {"month", 72, -32769, true},   {"month", 72, kMin, true},   {"month", 72, kMax, true},
        {"day", 92, 1, false},         {"day", 92, 0, true},        {"day", 92, 32, true},
        {"day", 92, -32768, true},     {"day", 92, 32767, true},    {"day", 92, -32769, true},
        {"day", 92, 32768, true},      {"day", 92, kMin, true},     {"day", 92, kMax, true},
        {"hour", 96, 0, false},        {"hour", 96, 23, false},     {"hour", 96, 24, true},
        {"hour", 96, 255, true},       {"hour", 96, -1, true},      {"hour", 96, 256, true},
        {"hour", 96, kMin, true},      {"hour", 96, kMax, true},
        {"minute", 124, 0, false},     {"minute", 124, 59, false},  {"minute", 124, 60, true},
        {"minute", 124, 255, true},    {"minute", 124, -1, true},   {"minute", 124, 256, true},
        {"minute", 124, kMin, true},   {"minute", 124, kMax, true},
    };
    test::ScratchDir dir("files_chart_range");
    test::write_host_settings(/*methode=*/2);
    HostCall natal;
    ASSERT_EQ(natal.natal(), 0);
    const auto natal_chart = test::read_bytes("42.LYS");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        reset_process_state();
        std::remove("42.III");
        auto chart = natal_chart;
        for (int i = 0; i < 4; ++i)
            chart[c.offset + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.value) >> (8 * i));
        test::write_text("42.LYS", std::string(chart.begin(), chart.end()));
        HostCall call;
        const Block before = call.block;
        const std::int16_t code = call.forecast(15, 2, 2024, 23, 50);
        if (c.refused) {
            EXPECT_EQ(code, VELDA_CHART_OUT_OF_RANGE);
            EXPECT_EQ(call.result, VELDA_CHART_OUT_OF_RANGE);
            EXPECT_EQ(call.block, before);
            EXPECT_EQ(test::read_bytes("42.LYS"), chart);
            EXPECT_FALSE(test::exists("42.III"));
        } else {
            EXPECT_TRUE(code == 0 || code == VELDA_LUNAR_NOT_FOUND) << code;
            EXPECT_TRUE(test::exists("42.III"));
        }
    }
}

// A file of exactly `size` bytes that holds the settings a host keeps, then filler keys.
std::string profile_of(const std::string& head, std::size_t size) {
    std::string text = head + "[FILLER]\r\n";
    for (int i = 0; text.size() + 40 < size; ++i) text += "k" + std::to_string(i) + "=x\r\n";
    text += "last=";
    text += std::string(size - text.size() - 2, 'y');
    text += "\r\n";
    return text;
}

// A profile file is read whole up to 1 MiB; beyond that the call is refused before anything
// is stored. A report of just 1 MiB is refused too: the report's keys would take it past.
TEST_F(FileFailures, ProfileFilesBeyondTheBoundAreRefused) {
    const std::string thm =
        "[CHINOIS]\r\nHEURE_DU_RAT=1\r\nNIVEAU=1\r\nLGV=1\r\nMETHODE=1\r\nSYSTEME=PEKIN\r\n";
    const std::string tmp = "[ANALYSES]\r\nLangue=33\r\n";
    const std::string report = "[Hote]\r\nVu=1\r\n";
    struct Case {
        const char* file;
        const std::string* head;
        bool forecast;
    };
    const Case cases[] = {{"THM.INI", &thm, false}, {"TMP.INI", &tmp, false},
                          {"THM.INI", &thm, true},  {"42.III", &report, true}};
    for (const Case& c : cases) {
        for (const std::size_t size : {platform::kProfileMaxBytes, platform::kProfileMaxBytes + 1}) {
            const bool refused = size > platform::kProfileMaxBytes || std::string(c.file) == "42.III";
            SCOPED_TRACE(std::string(c.file) + (c.forecast ? " forecast " : " natal ") +
                         std::to_string(size));
            test::ScratchDir dir("files_profile_bound");
            reset_process_state();
            test::write_host_settings();
            HostCall first;  // another birth, so that a new chart shows
            test::put_word(first.block, VELDA_BLK_YEAR, 1990);
            ASSERT_EQ(first.natal(), 0);
            const std::string big = profile_of(*c.head, size);
            ASSERT_EQ(big.size(), size);
            test::write_text(c.file, big);
            const auto chart = test::read_bytes("42.LYS");
            HostCall call;
            const Block before = call.block;
            const std::int16_t code = c.forecast ? call.forecast(15, 2, 2024, 9, 5) : call.natal();
            EXPECT_EQ(code, refused ? VELDA_IO_ERROR : 0);
            if (refused) {
                EXPECT_EQ(call.block, before);
            }
            EXPECT_EQ(test::read_bytes("42.LYS") == chart, refused);
            EXPECT_EQ(test::read_text(c.file) == big, refused || std::string(c.file) != "42.III");
            EXPECT_TRUE(test::temporary_files().empty());
        }
    }
}

// A report the library writes stays one it can read: a forecast whose report would pass the
// bound is refused before anything is written, and so is the next; one that stays within it
// is written, and the next forecast reads it.
TEST_F(FileFailures, ReportThatWouldPassTheBoundIsRefusedBeforeAnythingIsWritten) {
    const std::string head = "[Hote]\r\nVu=1\r\n";
    struct Case {
        std::size_t size;
        bool refused;
    };
    const Case cases[] = {{platform::kProfileMaxBytes, true},
                          {platform::kProfileMaxBytes - 64 * 1024, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        test::ScratchDir dir("files_report_bound");
        reset_process_state();
        test::write_host_settings();
        ASSERT_EQ(HostCall{}.natal(), 0);
        const std::string big = profile_of(head, c.size);
        test::write_text("42.III", big);
        for (const int day : {14, 20}) {
            SCOPED_TRACE(day);
            const auto chart = test::read_bytes("42.LYS");
            HostCall call;
            const Block before = call.block;
            const std::int16_t code = call.forecast(day, 2, 2024, 9, 5);
            const std::string report = test::read_text("42.III");
            EXPECT_LE(report.size(), platform::kProfileMaxBytes);
            EXPECT_TRUE(test::temporary_files().empty());
            if (c.refused) {
                EXPECT_EQ(code, VELDA_IO_ERROR);
                EXPECT_EQ(call.block, before);
                EXPECT_EQ(test::read_bytes("42.LYS"), chart);
                EXPECT_EQ(report, big);
            } else {
                EXPECT_EQ(code, 0);
                EXPECT_NE(test::read_bytes("42.LYS"), chart);
                EXPECT_NE(report.find("[Mobiles]"), std::string::npos);
                EXPECT_NE(report.find("Vu=1"), std::string::npos);
            }
        }
    }
}

}  // namespace
}  // namespace velda

namespace velda {
namespace {

// The in-memory calls under every failing allocation: the internal-error code, or exactly the
// result of a call with memory to spare; nothing thrown.
TEST(InMemoryAllocations, EveryFailingAllocationGivesTheInternalErrorOrTheGoodResult) {
    velda_settings s;
    velda_profile_settings(&s);
    s.langue = 33;
    velda_birth b{};
    const test::HostCall host;
    velda_birth_from_block(&b, host.block.data());
    b.lng_letter = host.lng;
    b.lat_letter = host.lat;
    b.person = host.person;
    std::memcpy(b.name, host.name.data(), VELDA_TEXT_SIZE);
    std::memcpy(b.first_name, host.prenom.data(), VELDA_TEXT_SIZE);
    const test::LunarTable t1984 = test::lunar_table_of(1984), t2024 = test::lunar_table_of(2024);
    const velda_moment when{2024, 2, 15, 9, 5, -8, 0};

    auto good_natal = std::make_unique<velda_natal_result>();
    auto good_traces = std::make_unique<velda_traces>();
    auto good_forecast = std::make_unique<velda_forecast_result>();
    auto natal = std::make_unique<velda_natal_result>();
    auto traces = std::make_unique<velda_traces>();
    auto forecast = std::make_unique<velda_forecast_result>();
    const auto run = [&](velda_natal_result& n, velda_traces& t, velda_forecast_result& f) {
        return std::pair{velda_natal(&b, &s, t1984.data(), 1, &n, &t),
                         velda_forecast(good_natal->chart, &when, &s, t2024.data(), 1, &f)};
    };
    g_allocations = 0;
    g_fail_at = -1;
    g_armed = true;
    const auto good = run(*good_natal, *good_traces, *good_forecast);
    g_armed = false;
    const long allocations = g_allocations;
    ASSERT_EQ(good, std::pair(0, 0));
    ASSERT_GT(allocations, 10);

    int refused = 0;
    for (long n = 0; n < allocations; ++n) {
        SCOPED_TRACE("allocation #" + std::to_string(n));
        g_allocations = 0;
        g_fail_at = n;
        g_armed = true;
        const auto codes = run(*natal, *traces, *forecast);
        g_armed = false;
        for (const auto& [code, result] : {std::pair{codes.first, natal->code},
                                          std::pair{codes.second, forecast->code}}) {
            EXPECT_TRUE(code == 0 || code == VELDA_INTERNAL_ERROR) << code;
            EXPECT_EQ(result, code);
            refused += code == VELDA_INTERNAL_ERROR;
        }
        if (codes.first == 0) {
            EXPECT_EQ(0, std::memcmp(natal->chart, good_natal->chart, sizeof natal->chart));
            EXPECT_EQ(std::string(traces->hour, traces->hour_length),
                      std::string(good_traces->hour, good_traces->hour_length));
        }
        if (codes.second == 0) {
            EXPECT_EQ(std::string(forecast->report.text, forecast->report.length),
                      std::string(good_forecast->report.text, good_forecast->report.length));
        }
    }
    EXPECT_EQ(refused, allocations);
}

}  // namespace
}  // namespace velda
