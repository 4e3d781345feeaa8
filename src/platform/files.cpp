// File code shared by both backends: the failure seam, and the names of temporary files and
// which of them a killed writer left.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

namespace velda::platform {

namespace {

struct Seam {
    int count[static_cast<int>(FileOp::count_)] = {};
    int fail_op = -1;
    int fail_at = -1;
    int fail_error = 0;
    bool recording = false;
    std::vector<FileOpRecord> record;
    std::optional<std::uint64_t> next_draw;
    TemporaryHook hook = nullptr;
};
Seam g_seam;

// The folders searched for leftovers lately, and when.
struct Searched {
    std::string key;
    std::chrono::steady_clock::time_point at;
};
std::vector<Searched> g_searched;

std::vector<std::string> g_held;  // names without folder

std::string_view without_folder(std::string_view path) {
    const std::size_t sep = path.find_last_of("/\\:");
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

}  // namespace

void fail_file_operation(FileOp op, int nth, int error) {
    g_seam.fail_op = static_cast<int>(op);
    g_seam.fail_at = nth;
    g_seam.fail_error = error;
}

int injected_error() { return g_seam.fail_error; }

void reset_file_operations() {
    const std::optional<std::uint64_t> draws = g_seam.next_draw;
    const TemporaryHook hook = g_seam.hook;
    g_seam = Seam{};
    g_seam.next_draw = draws;  // cleared by fix_temporary_draws only
    g_seam.hook = hook;        // and this by on_temporary_for_testing
    g_searched.clear();
}

bool leftover_search_due(const std::string& key, bool now_anyway) {
    const auto now = std::chrono::steady_clock::now();
    const auto since = std::chrono::seconds(kLeftoverSearchSeconds);
    for (Searched& s : g_searched)
        if (s.key == key) {
            if (now - s.at < since && !now_anyway) return false;
            s.at = now;
            return true;
        }
    // A few folders are remembered; one forgotten is only searched once more.
    constexpr std::size_t kRemembered = 16;
    if (g_searched.size() == kRemembered) g_searched.erase(g_searched.begin());
    g_searched.push_back({key, now});
    return true;
}

int file_operation_count(FileOp op) { return g_seam.count[static_cast<int>(op)]; }

bool injected_failure(FileOp op, std::string_view path) {
    const int i = static_cast<int>(op);
    const int n = g_seam.count[i]++;
    if (g_seam.recording) g_seam.record.push_back({op, std::string(path)});
    return g_seam.fail_op == i && g_seam.fail_at == n;
}

void record_file_operations() { g_seam.recording = true; }

const std::vector<FileOpRecord>& file_operations() { return g_seam.record; }

void fix_temporary_draws(std::optional<std::uint64_t> first) { g_seam.next_draw = first; }

void on_temporary_for_testing(TemporaryHook hook) { g_seam.hook = hook; }

void temporary_stage(TemporaryStage stage, const std::string& tmp) {
    if (g_seam.hook) g_seam.hook(stage, tmp);
}

std::uint64_t draw_temporary(int attempt) {
    if (g_seam.next_draw) return *g_seam.next_draw + static_cast<std::uint64_t>(attempt);
    return random_number();
}

void hold_temporary(const std::string& path) { g_held.emplace_back(without_folder(path)); }

void release_temporary(const std::string& path) {
    const std::string_view name = without_folder(path);
    for (auto it = g_held.begin(); it != g_held.end(); ++it)
        if (*it == name) {
            g_held.erase(it);
            return;
        }
}

bool held_temporary(std::string_view name) {
    return std::find(g_held.begin(), g_held.end(), name) != g_held.end();
}

bool stale_temporary(std::uint32_t process, long long age_seconds) {
    return age_seconds > kStaleTemporarySeconds || process == process_number() ||
           !process_alive(process);
}

std::string in_current_directory(std::string_view name) {
    std::string dir = current_directory();
    if (dir.empty() || dir.back() != kPathSeparator) dir.push_back(kPathSeparator);
    dir.append(name);
    return dir;
}

std::optional<std::vector<std::uint8_t>> read_prefix(const std::string& path, std::size_t size) {
    ReadResult r = read_file(path, size);
    if (r.kind == FileKind::other) throw IoError("not a regular file: " + path);
    if (r.kind == FileKind::missing || r.bytes.size() != size) return std::nullopt;
    return std::move(r.bytes);
}

std::string temporary_name(const std::string& path, std::uint64_t draw) {
    char process[16];
    const char* const process_end =
        std::to_chars(process, process + sizeof process, process_number()).ptr;
    static constexpr char kHex[] = "0123456789abcdef";
    char number[16];
    for (int i = 15; i >= 0; --i, draw >>= 4) number[i] = kHex[draw & 15];
    std::string name;
    name.reserve(path.size() + static_cast<std::size_t>(process_end - process) + 22);
    name.append(path).append(1, '.').append(process, static_cast<std::size_t>(process_end - process));
    name.append(1, '-').append(number, sizeof number).append(kTemporarySuffix);
    return name;
}

namespace {

bool ends_with_nocase(std::string_view s, std::string_view end) {
    if (s.size() < end.size()) return false;
    s = s.substr(s.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(s[i]) != lower(end[i])) return false;
    }
    return true;
}

// The names earlier versions replaced: charts, reports, traces and settings files.
bool library_file_name(std::string_view name) {
    for (std::string_view end : {".lys", ".iii", ".out", ".ini"})
        if (ends_with_nocase(name, end)) return true;
    return false;
}

}  // namespace

// Earlier versions ended the names in ".tmp", first counted from 0 (`<file>.<process>-<n>.tmp`),
// then drawn: their leftovers are recognised too, but only as temporaries of the library's own
// file names, and (draw_digits 0) only beside the file they stand for, so that a user's own
// "<name>.<number>-<hex>.tmp" is never taken for one.
bool parse_temporary(std::string_view name, std::string_view& target, std::uint32_t& process,
                     std::size_t& draw_digits) {
    constexpr std::string_view kEarlierEnd = ".tmp";
    const bool earlier = name.size() > kEarlierEnd.size() &&
                         name.substr(name.size() - kEarlierEnd.size()) == kEarlierEnd;
    if (!earlier && (name.size() <= kTemporarySuffix.size() ||
                     name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix))
        return false;
    name.remove_suffix(earlier ? kEarlierEnd.size() : kTemporarySuffix.size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    target = name.substr(0, dot);
    const std::string_view tail = name.substr(dot + 1);
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10) return false;
    const auto [end, ec] = std::from_chars(tail.data(), tail.data() + dash, process);
    if (ec != std::errc() || end != tail.data() + dash) return false;
    const std::string_view draw = tail.substr(dash + 1);
    draw_digits = earlier ? 0 : draw.size();
    if (draw.empty() || draw.size() > 16 || (!earlier && draw.size() != 16)) return false;
    if (earlier && !library_file_name(target)) return false;
    return std::all_of(draw.begin(), draw.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

bool try_replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                      Target target) noexcept {
    try {
        replace_file(path, bytes, size, target);
        return true;
    } catch (...) {
        return false;
    }
}

std::string profile_read(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view fallback, std::size_t buffer_size) {
    try {
        return Profile(path).read(section, key, fallback, buffer_size);
    } catch (const IoError&) {
        // An unreadable file holds no key.
        std::string v(fallback);
        if (buffer_size > 0 && v.size() > buffer_size - 1) v.resize(buffer_size - 1);
        return v;
    }
}

bool profile_write(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
    try {
        Profile p(path);
        if (p.kind() == FileKind::other) return false;
        p.write(section, key, value);
        p.prepare();
        return p.commit();
    } catch (const IoError&) {
        return false;
    }
}

}  // namespace velda::platform
