// The Win32 backend: the real Windows functions for the profile files, the current directory,
// the file replace and the local clock.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace velda::platform {

namespace {
std::optional<LocalDateTime> g_fixed_clock;
}

std::string current_directory() {
    DWORD n = GetCurrentDirectoryA(0, nullptr);
    if (n == 0) throw IoError("cannot read the current directory");
    std::string buf(n, '\0');
    n = GetCurrentDirectoryA(static_cast<DWORD>(buf.size()), buf.data());
    if (n == 0 || n >= buf.size()) throw IoError("cannot read the current directory");
    buf.resize(n);
    return buf;
}

bool file_exists(const std::string& path) {
    const DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool rename_replace(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::string profile_read(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view fallback, std::size_t buffer_size) {
    std::vector<char> buf(buffer_size ? buffer_size : 1, '\0');
    const std::string s(section), k(key), d(fallback);
    const DWORD n = GetPrivateProfileStringA(s.c_str(), k.c_str(), d.c_str(), buf.data(),
                                             static_cast<DWORD>(buf.size()), path.c_str());
    return std::string(buf.data(), n);
}

bool profile_write(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
    const std::string s(section), k(key), v(value);
    return WritePrivateProfileStringA(s.c_str(), k.c_str(), v.c_str(), path.c_str()) != 0;
}

LocalDateTime local_now() {
    if (g_fixed_clock) return *g_fixed_clock;
    SYSTEMTIME st;
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute};
}

void set_clock_for_testing(std::optional<LocalDateTime> t) { g_fixed_clock = t; }

}  // namespace velda::platform
