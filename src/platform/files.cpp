// File code shared by both backends: the failure seam and the names of temporary files.
#include <charconv>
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
};
Seam g_seam;

}  // namespace

void fail_file_operation(FileOp op, int nth) {
    g_seam.fail_op = static_cast<int>(op);
    g_seam.fail_at = nth;
}

void reset_file_operations() { g_seam = Seam{}; }

int file_operation_count(FileOp op) { return g_seam.count[static_cast<int>(op)]; }

bool injected_failure(FileOp op) {
    const int i = static_cast<int>(op);
    const int n = g_seam.count[i]++;
    return g_seam.fail_op == i && g_seam.fail_at == n;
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

std::string temporary_name(const std::string& path, unsigned attempt) {
    char process[16], number[16];
    const char* const process_end = std::to_chars(process, process + sizeof process, process_number()).ptr;
    const char* const number_end = std::to_chars(number, number + sizeof number, attempt).ptr;
    std::string name;
    name.reserve(path.size() + static_cast<std::size_t>(process_end - process) +
                 static_cast<std::size_t>(number_end - number) + 6);
    name.append(path).append(1, '.').append(process, static_cast<std::size_t>(process_end - process));
    name.append(1, '-').append(number, static_cast<std::size_t>(number_end - number)).append(".tmp");
    return name;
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
