// The text of a private-profile (INI) file, read and changed as the Windows profile functions
// do with the files this library and its hosts keep: names compared without regard to case,
// blanks around names and values ignored, one pair of quotes around a value removed, first
// matching section and key win, ";" lines are comments, CR LF and LF both read. A write changes
// one line or adds lines and leaves the rest alone. No file is touched here: the library's
// POSIX backend and veldachart read and write the bytes themselves.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velda::platform {

class ProfileText {
public:
    // A file without a byte.
    ProfileText();
    // The file's bytes, kept as they are.
    explicit ProfileText(std::string bytes);
    ~ProfileText();
    ProfileText(ProfileText&&) noexcept;
    ProfileText& operator=(ProfileText&&) noexcept;

    // The value of key in section, its quotes removed; nullopt when the section or key is
    // missing.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    // The same, `fallback` when missing, cut to buffer_size - 1 characters as a fixed buffer
    // would (buffer_size 0: not cut).
    std::string read(std::string_view section, std::string_view key, std::string_view fallback,
                     std::size_t buffer_size = 80) const;
    // key = value in section, creating what is missing; a text ends at its first zero byte.
    void write(std::string_view section, std::string_view key, std::string_view value);
    // The whole text, with what was written.
    std::string content() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace velda::platform
