#include "platform/profile_text.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace velda::platform {

namespace {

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

enum class Eol : std::uint8_t { none, crlf, lf, cr };

std::string_view eol_text(Eol e) {
    switch (e) {
        case Eol::crlf: return "\r\n";
        case Eol::lf: return "\n";
        case Eol::cr: return "\r";
        case Eol::none: break;
    }
    return {};
}

enum class Kind : std::uint8_t { other, header, key };

// One line without its line end, and what it is, found once when its text is set: the text
// points into the file as read or into a text the profile keeps.
struct Line {
    std::string_view text;
    Eol eol = Eol::none;
    Kind kind = Kind::other;
    bool blank = false;      // nothing but blanks
    bool split = false;      // a key line's key and value found
    std::string_view name;   // a header's section name, a key line's key (its text until split)
    std::string_view value;  // a key line's raw value
};

// What a line is: a section header (a "[" first), a key line (any other but a ";" first,
// the key ending at the first "=") or neither.
Line make_line(std::string_view text, Eol eol) {
    Line l;
    l.text = text;
    l.eol = eol;
    const std::string_view t = trim(text);
    l.blank = t.empty();
    if (l.blank || t.front() == ';') return l;
    if (t.front() == '[') {
        const std::string_view inner = t.substr(1);
        const std::size_t close = inner.find(']');
        l.name = trim(close == std::string_view::npos ? inner : inner.substr(0, close));
        l.kind = Kind::header;
        return l;
    }
    l.name = t;
    l.kind = Kind::key;
    return l;
}

// A key line's key and value, found when the line is first looked at.
const Line& split_key(Line& l) {
    if (l.split) return l;
    const std::string_view t = l.name;
    const std::size_t eq = t.find('=');
    if (eq != std::string_view::npos) {
        l.name = trim(t.substr(0, eq));
        l.value = trim(t.substr(eq + 1));
    }
    l.split = true;
    return l;
}

std::vector<Line> split_lines(std::string_view all) {
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t nl = all.find('\n', at);
        const bool has_lf = nl != std::string_view::npos;
        std::size_t end = has_lf ? nl : all.size();
        const bool has_cr = end > at && all[end - 1] == '\r';
        if (has_cr) --end;
        const Eol eol = has_cr ? (has_lf ? Eol::crlf : Eol::cr) : (has_lf ? Eol::lf : Eol::none);
        lines.push_back(make_line(all.substr(at, end - at), eol));
        at = has_lf ? nl + 1 : all.size();
    }
    return lines;
}

// A line that new lines will follow must end with a line feed (a file may end without one, or
// with a lone carriage return).
void end_line(Line& line) {
    if (line.eol == Eol::none || line.eol == Eol::cr) line.eol = Eol::crlf;
}

std::string unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// The Windows functions take C strings: a text ends at its first zero byte.
std::string_view c_string(std::string_view s) {
    const std::size_t nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

}  // namespace

struct ProfileText::State {
    std::string bytes;                            // the file as read, which the lines point into
    std::vector<std::unique_ptr<char[]>> blocks;  // the texts of lines written since
    char* next = nullptr;                         // the free end of the last block
    std::size_t room = 0;                         // and its size
    std::vector<Line> lines;
    std::vector<std::size_t> headers;  // where the section headers are, once found
    bool headers_known = false;

    // Index of the first header of `section`, or npos.
    std::size_t find_section(std::string_view section) {
        if (!headers_known) {
            headers.clear();
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i].kind == Kind::header) headers.push_back(i);
            headers_known = true;
        }
        for (std::size_t h : headers)
            if (same_name(lines[h].name, section)) return h;
        return std::string::npos;
    }

    // One past the last line of the section whose header is at `header`.
    std::size_t section_end(std::size_t header) const {
        for (std::size_t h : headers)
            if (h > header) return h;
        return lines.size();
    }

    // The first key line named `key` in the section at `header` (which ends at `end`), or npos.
    std::size_t find_key(std::size_t header, std::size_t end, std::string_view key) {
        for (std::size_t i = header + 1; i < end; ++i)
            if (lines[i].kind == Kind::key && same_name(split_key(lines[i]).name, key)) return i;
        return std::string::npos;
    }

    // Room for a text that stays where it is as long as the profile lives.
    char* reserve(std::size_t size) {
        if (size > room) {
            constexpr std::size_t kBlock = 4096;
            const std::size_t n = size > kBlock ? size : kBlock;
            std::unique_ptr<char[]> block(new char[n]);
            next = block.get();
            blocks.push_back(std::move(block));
            room = n;
        }
        char* const at = next;
        next += size;
        room -= size;
        return at;
    }

    std::string_view keep(std::initializer_list<std::string_view> parts) {
        std::size_t size = 0;
        for (std::string_view p : parts) size += p.size();
        char* const start = reserve(size);
        char* at = start;
        for (std::string_view p : parts) at = std::copy(p.begin(), p.end(), at);
        return {start, size};
    }
};

ProfileText::ProfileText() : s_(std::make_unique<State>()) {}

ProfileText::ProfileText(std::string bytes) : s_(std::make_unique<State>()) {
    s_->bytes = std::move(bytes);
    s_->lines = split_lines(s_->bytes);
}

ProfileText::~ProfileText() = default;
ProfileText::ProfileText(ProfileText&&) noexcept = default;
ProfileText& ProfileText::operator=(ProfileText&&) noexcept = default;

std::optional<std::string> ProfileText::find(std::string_view section, std::string_view key) const {
    State& st = *s_;
    const std::size_t header = st.find_section(section);
    if (header == std::string::npos) return std::nullopt;
    const std::size_t i = st.find_key(header, st.section_end(header), trim(key));
    if (i == std::string::npos) return std::nullopt;
    return unquote(st.lines[i].value);
}

std::string ProfileText::read(std::string_view section, std::string_view key,
                              std::string_view fallback, std::size_t buffer_size) const {
    std::string result = find(section, key).value_or(std::string(fallback));
    if (buffer_size > 0 && result.size() > buffer_size - 1) result.resize(buffer_size - 1);
    return result;
}

void ProfileText::write(std::string_view section, std::string_view key, std::string_view value) {
    section = c_string(section);
    key = c_string(key);
    value = c_string(value);
    State& st = *s_;
    std::vector<Line>& lines = st.lines;
    const std::string_view wanted_key = trim(key);
    const std::string_view wanted_section = trim(section);
    const std::size_t header = st.find_section(wanted_section);
    if (header == std::string::npos) {
        const Line h = make_line(st.keep({"[", wanted_section, "]"}), Eol::crlf);
        const Line k = make_line(st.keep({wanted_key, "=", value}), Eol::crlf);
        if (!lines.empty()) end_line(lines.back());
        st.headers_known = false;
        lines.push_back(h);
        lines.push_back(k);
        return;
    }
    const std::size_t end = st.section_end(header);
    if (const std::size_t i = st.find_key(header, end, wanted_key); i != std::string::npos) {
        Line& l = lines[i];
        l = make_line(st.keep({l.name, "=", value}), l.eol);
        if (l.kind != Kind::key) st.headers_known = false;
        return;
    }
    // After the section's last line that is not blank.
    std::size_t at = end;
    while (at > header + 1 && lines[at - 1].blank) --at;
    const Line k = make_line(st.keep({wanted_key, "=", value}), Eol::crlf);
    end_line(lines[at - 1]);
    st.headers_known = false;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), k);
}

std::string ProfileText::content() const {
    std::string out;
    std::size_t size = 0;
    for (const Line& l : s_->lines) size += l.text.size() + eol_text(l.eol).size();
    out.reserve(size);
    for (const Line& l : s_->lines) {
        out += l.text;
        out += eol_text(l.eol);
    }
    return out;
}

}  // namespace velda::platform
