// Private-profile (INI) files for systems without the Windows profile functions. Reads and
// writes behave as the Windows functions do on the files this library reads and writes:
// names compared without regard to case, blanks around names and values ignored, one pair of
// quotes around a value removed, first matching section and key win, ";" lines are comments,
// CR LF and LF both read. A write changes one line or adds lines and leaves the rest alone.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velda::platform {

namespace {

struct Line {
    std::string text;  // without its line end
    std::string eol;   // "\r\n", "\n" or "" for a last line without one
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (is_blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::vector<Line> load(const std::string& path, bool& exists) {
    std::vector<Line> lines;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    exists = f != nullptr;
    if (!f) return lines;
    std::string all;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
    std::fclose(f);
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t nl = all.find('\n', at);
        const bool has_lf = nl != std::string::npos;
        std::size_t end = has_lf ? nl : all.size();
        const bool has_cr = end > at && all[end - 1] == '\r';
        if (has_cr) --end;
        Line line;
        line.text.assign(all, at, end - at);
        line.eol = has_cr ? (has_lf ? "\r\n" : "\r") : (has_lf ? "\n" : "");
        at = has_lf ? nl + 1 : all.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

// A section header's name, or false when the line is not one.
bool section_name(const std::string& text, std::string_view& name) {
    std::string_view t = trim(text);
    if (t.empty() || t.front() != '[') return false;
    t.remove_prefix(1);
    std::size_t close = t.find(']');
    name = trim(close == std::string_view::npos ? t : t.substr(0, close));
    return true;
}

// A key line's key and raw value, or false for comments, blanks and headers.
bool key_line(const std::string& text, std::string_view& key, std::string_view& value) {
    std::string_view t = trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        key = t;
        value = {};
    } else {
        key = trim(t.substr(0, eq));
        value = trim(t.substr(eq + 1));
    }
    return true;
}

// A line that new lines will follow must end with a line feed (a file may end without one, or
// with a lone carriage return).
void end_line(Line& line) {
    if (line.eol.empty() || line.eol.back() != '\n') line.eol += line.eol.empty() ? "\r\n" : "\n";
}

std::string unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Index of the first header of `section`, or npos.
std::size_t find_section(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (section_name(lines[i].text, name) && same_name(name, section)) return i;
    }
    return std::string::npos;
}

// One past the last line of the section whose header is at `header`.
std::size_t section_end(const std::vector<Line>& lines, std::size_t header) {
    std::size_t i = header + 1;
    std::string_view name;
    while (i < lines.size() && !section_name(lines[i].text, name)) ++i;
    return i;
}

}  // namespace

std::string profile_read(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view fallback, std::size_t buffer_size) {
    bool exists = false;
    const std::vector<Line> lines = load(path, exists);
    std::string result(fallback);
    const std::size_t header = find_section(lines, section);
    if (header != std::string::npos) {
        const std::size_t end = section_end(lines, header);
        for (std::size_t i = header + 1; i < end; ++i) {
            std::string_view k, v;
            if (key_line(lines[i].text, k, v) && same_name(k, trim(key))) {
                result = unquote(v);
                break;
            }
        }
    }
    if (buffer_size > 0 && result.size() > buffer_size - 1) result.resize(buffer_size - 1);
    return result;
}

namespace {
// The Windows functions take C strings: a text ends at its first zero byte.
std::string_view c_string(std::string_view s) {
    const std::size_t nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

}  // namespace

bool profile_write(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
    section = c_string(section);
    key = c_string(key);
    value = c_string(value);
    bool exists = false;
    std::vector<Line> lines = load(path, exists);
    const std::string wanted_key(trim(key));
    const std::string wanted_section(trim(section));
    std::size_t header = find_section(lines, wanted_section);
    if (header == std::string::npos) {
        if (!lines.empty()) end_line(lines.back());
        lines.push_back({"[" + wanted_section + "]", "\r\n"});
        lines.push_back({wanted_key + "=" + std::string(value), "\r\n"});
    } else {
        const std::size_t end = section_end(lines, header);
        bool replaced = false;
        for (std::size_t i = header + 1; i < end && !replaced; ++i) {
            std::string_view k, v;
            if (key_line(lines[i].text, k, v) && same_name(k, wanted_key)) {
                lines[i].text = std::string(k) + "=" + std::string(value);
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last line that is not blank.
            std::size_t at = end;
            while (at > header + 1 && trim(lines[at - 1].text).empty()) --at;
            end_line(lines[at - 1]);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                         Line{wanted_key + "=" + std::string(value), "\r\n"});
        }
    }
    std::string out;
    for (const Line& l : lines) {
        out += l.text;
        out += l.eol;
    }
    try {
        replace_file(path, reinterpret_cast<const std::uint8_t*>(out.data()), out.size());
    } catch (const IoError&) {
        return false;
    }
    return true;
}

}  // namespace velda::platform
