// Private-profile (INI) files for systems without the Windows profile functions. Reads and
// writes behave as the Windows functions do on the files this library reads and writes:
// names compared without regard to case, blanks around names and values ignored, one pair of
// quotes around a value removed, first matching section and key win, ";" lines are comments,
// CR LF and LF both read. A write changes one line or adds lines and leaves the rest alone.
#include <cstdint>
#include <memory>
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

std::vector<Line> split_lines(const std::vector<std::uint8_t>& bytes) {
    std::vector<Line> lines;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t nl = all.find('\n', at);
        const bool has_lf = nl != std::string_view::npos;
        std::size_t end = has_lf ? nl : all.size();
        const bool has_cr = end > at && all[end - 1] == '\r';
        if (has_cr) --end;
        Line line;
        line.text.assign(all.substr(at, end - at));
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

// The Windows functions take C strings: a text ends at its first zero byte.
std::string_view c_string(std::string_view s) {
    const std::size_t nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

}  // namespace

struct Profile::Impl {
    std::string path;
    FileKind kind = FileKind::missing;
    std::vector<Line> lines;
    bool changed = false;
    bool prepared = false;
    std::string out;  // the new content, once prepared
};

Profile::Profile(std::string path) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    if (impl_->path.empty()) return;
    ReadResult r = read_file(impl_->path, kProfileMaxBytes);
    if (r.more) throw IoError("profile file too large: " + impl_->path);
    impl_->kind = r.kind;
    if (r.kind == FileKind::regular) impl_->lines = split_lines(r.bytes);
}

Profile::~Profile() = default;
Profile::Profile(Profile&&) noexcept = default;
Profile& Profile::operator=(Profile&&) noexcept = default;

FileKind Profile::kind() const { return impl_->kind; }

std::string Profile::read(std::string_view section, std::string_view key,
                          std::string_view fallback, std::size_t buffer_size) const {
    const std::vector<Line>& lines = impl_->lines;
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

void Profile::write(std::string_view section, std::string_view key, std::string_view value) {
    section = c_string(section);
    key = c_string(key);
    value = c_string(value);
    std::vector<Line>& lines = impl_->lines;
    impl_->changed = true;
    impl_->prepared = false;
    const std::string wanted_key(trim(key));
    const std::string wanted_section(trim(section));
    std::size_t header = find_section(lines, wanted_section);
    if (header == std::string::npos) {
        if (!lines.empty()) end_line(lines.back());
        lines.push_back({"[" + wanted_section + "]", "\r\n"});
        lines.push_back({wanted_key + "=" + std::string(value), "\r\n"});
        return;
    }
    const std::size_t end = section_end(lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        std::string_view k, v;
        if (key_line(lines[i].text, k, v) && same_name(k, wanted_key)) {
            lines[i].text = std::string(k) + "=" + std::string(value);
            return;
        }
    }
    // After the section's last line that is not blank.
    std::size_t at = end;
    while (at > header + 1 && trim(lines[at - 1].text).empty()) --at;
    end_line(lines[at - 1]);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                 Line{wanted_key + "=" + std::string(value), "\r\n"});
}

void Profile::prepare() {
    std::string& out = impl_->out;
    out.clear();
    std::size_t size = 0;
    for (const Line& l : impl_->lines) size += l.text.size() + l.eol.size();
    out.reserve(size);
    for (const Line& l : impl_->lines) {
        out += l.text;
        out += l.eol;
    }
    impl_->prepared = true;
}

bool Profile::commit() noexcept {
    if (!impl_->changed) return true;
    if (impl_->kind == FileKind::other) return false;
    if (!impl_->prepared) {
        try {
            prepare();
        } catch (...) {
            return false;
        }
    }
    return try_replace_file(impl_->path, reinterpret_cast<const std::uint8_t*>(impl_->out.data()),
                            impl_->out.size());
}

}  // namespace velda::platform
