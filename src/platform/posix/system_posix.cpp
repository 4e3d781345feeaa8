// Current directory, file tests, rename and the local clock on POSIX systems.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/platform.h"

namespace velda::platform {

namespace {
std::optional<LocalDateTime> g_fixed_clock;
}

std::string current_directory() {
    std::string buf(256, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (buf.size() > (1u << 20)) throw IoError("cannot read the current directory");
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool rename_replace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

LocalDateTime local_now() {
    if (g_fixed_clock) return *g_fixed_clock;
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    ::localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

void set_clock_for_testing(std::optional<LocalDateTime> t) { g_fixed_clock = t; }

}  // namespace velda::platform
