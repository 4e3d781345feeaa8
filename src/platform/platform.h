// What the library needs of the operating system: the current directory, private-profile
// (INI) files, plain files and the local clock. One interface, a POSIX and a Win32 backend.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velda {

// An input/output failure: a file could not be created, opened, read or written. It ends the
// call; the entry points turn it into VELDA_IO_ERROR and never let it reach the host.
struct IoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace platform {

// ---- current directory and paths ----
std::string current_directory();
inline constexpr char kPathSeparator =
#if defined(_WIN32)
    '\\';
#else
    '/';
#endif
// The current directory, the separator and a file name.
std::string in_current_directory(std::string_view name);
bool file_exists(const std::string& path);

// ---- private-profile files ----
// Reads the value of key in section; `fallback` when the file, section or key is missing.
// The value is cut to buffer_size - 1 characters, as a fixed buffer would.
std::string profile_read(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view fallback, std::size_t buffer_size = 80);
// Writes key = value into section, creating what is missing; false on failure.
bool profile_write(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value);

// ---- files ----
// A text or record file being written; created (or truncated) when opened.
class OutputFile {
public:
    // Throws IoError when the file cannot be created.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);  // throws IoError
    void flush();                        // throws IoError
    void close();                        // throws IoError; idempotent

private:
    std::FILE* f_ = nullptr;
    std::string path_;
};

// Reads the first `size` bytes; nullopt when the file is missing or shorter.
std::optional<std::vector<std::uint8_t>> read_prefix(const std::string& path, std::size_t size);

// Replaces the file with exactly `bytes`: written to a temporary file in the same folder and
// renamed over the target, so a failure leaves the previous file as it was. Throws IoError.
void replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size);

// Renames `from` over `to`, replacing it; false on failure.
bool rename_replace(const std::string& from, const std::string& to);

// ---- local clock ----
struct LocalDateTime {
    int year, month, day, hour, minute;
};
LocalDateTime local_now();
// Tests fix the clock; nullopt gives the real one back.
void set_clock_for_testing(std::optional<LocalDateTime> t);

}  // namespace platform
}  // namespace velda
