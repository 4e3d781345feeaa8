#include "serve_request.h"

namespace veldachart {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX decoded; a % not followed by two hex digits is kept as written.
std::string decode(std::string_view s, bool plus_is_space) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
            i += 2;
        } else {
            out += plus_is_space && c == '+' ? ' ' : c;
        }
    }
    return out;
}

}  // namespace

Target parse_target(std::string_view target) {
    Target t;
    const std::size_t q = target.find('?');
    t.path = decode(target.substr(0, q), false);
    if (q == std::string_view::npos) return t;
    std::string_view rest = target.substr(q + 1);
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view part = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        QueryField f;
        f.name = decode(part.substr(0, eq), true);
        if (eq != std::string_view::npos) {
            const std::string_view raw = part.substr(eq + 1);
            f.raw_equals = raw.find('=') != std::string_view::npos;
            f.value = decode(raw, true);
        }
        t.query.push_back(std::move(f));
    }
    return t;
}

bool printable_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
            continue;
        }
        int n = 0;
        char32_t cp = 0, least = 0;
        if ((c & 0xE0) == 0xC0) n = 1, cp = c & 0x1F, least = 0x80;
        else if ((c & 0xF0) == 0xE0) n = 2, cp = c & 0x0F, least = 0x800;
        else if ((c & 0xF8) == 0xF0) n = 3, cp = c & 0x07, least = 0x10000;
        else return false;
        if (i + static_cast<std::size_t>(n) >= s.size()) return false;
        for (int k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
        if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF || (cp >= 0x80 && cp <= 0x9F)) return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

}  // namespace veldachart
