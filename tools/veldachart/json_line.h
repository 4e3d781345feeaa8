// JSON written straight into a string, compact, with the escapes nlohmann/json's dump uses, so
// that a line written here reads exactly as one dumped from a JSON value; bytes that are not
// UTF-8 become U+FFFD instead of failing the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veldachart {

class JsonLine {
public:
    explicit JsonLine(std::string& out) : out_(out) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    // The key of the next member of an object.
    void key(std::string_view k) {
        separate();
        out_ += '"';
        out_.append(k);  // keys are the program's own words
        out_ += "\":";
        after_key_ = true;
    }
    void value(std::string_view text) {
        separate();
        string(text);
    }
    void value(const char* text) { value(std::string_view(text)); }
    void value(std::int64_t n) {
        separate();
        char buf[24];
        char* p = buf + sizeof buf;
        std::uint64_t u = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
        do *--p = static_cast<char>('0' + u % 10);
        while (u /= 10);
        if (n < 0) *--p = '-';
        out_.append(p, static_cast<std::size_t>(buf + sizeof buf - p));
    }
    void value(int n) { value(static_cast<std::int64_t>(n)); }
    void value(bool b) {
        separate();
        out_ += b ? "true" : "false";
    }
    // A string value of single-byte Windows-1252 text read as Latin-1, as the chart's texts are shown.
    void latin1(std::string_view text) {
        separate();
        out_ += '"';
        for (unsigned char c : text) {
            if (c < 0x80) {
                plain(c);
            } else {
                out_ += static_cast<char>(0xC0 | (c >> 6));
                out_ += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        out_ += '"';
    }
    // A whole JSON value that `write` appends to the string itself.
    template <class Write>
    void raw(Write write) {
        separate();
        write(out_);
    }
    // A string value of `length` bytes that need no escape (hexadecimal digits, say), which
    // `fill` writes in place.
    template <class Fill>
    void raw_string(Fill fill, std::size_t length) {
        separate();
        out_ += '"';
        const std::size_t at = out_.size();
        out_.resize(at + length);
        fill(out_.data() + at);
        out_ += '"';
    }

private:
    void open(char c) {
        separate();
        out_ += c;
        first_ = true;
    }
    void close(char c) {
        out_ += c;
        first_ = false;
    }
    void separate() {
        if (after_key_) {
            after_key_ = false;
        } else if (!first_) {
            out_ += ',';
        }
        first_ = false;
    }
    void plain(unsigned char c) {
        switch (c) {
            case '"': out_ += "\\\""; return;
            case '\\': out_ += "\\\\"; return;
            case '\b': out_ += "\\b"; return;
            case '\f': out_ += "\\f"; return;
            case '\n': out_ += "\\n"; return;
            case '\r': out_ += "\\r"; return;
            case '\t': out_ += "\\t"; return;
            default: break;
        }
        if (c < 0x20) {
            static const char* hex = "0123456789abcdef";
            out_ += "\\u00";
            out_ += hex[c >> 4];
            out_ += hex[c & 15];
        } else {
            out_ += static_cast<char>(c);
        }
    }
    // Length of the well-formed UTF-8 sequence at s[i], or 0.
    static std::size_t sequence(std::string_view s, std::size_t i) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
        const unsigned char c = b(0);
        const auto cont = [&](std::size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (!cont(1) || !cont(2)) return 0;
            if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
            if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
            return 3;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3)) return 0;
            if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
            if (c == 0xF4 && b(1) >= 0x90) return 0;  // beyond U+10FFFF
            return 4;
        }
        return 0;
    }

public:
    // Where the first byte that is not UTF-8 stands, or npos.
    static std::size_t first_invalid(std::string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            if (static_cast<unsigned char>(s[i]) < 0x80) {
                ++i;
                continue;
            }
            const std::size_t n = sequence(s, i);
            if (n == 0) return i;
            i += n;
        }
        return std::string_view::npos;
    }

private:
    void string(std::string_view s) {
        out_ += '"';
        for (std::size_t i = 0; i < s.size();) {
            // A run of bytes that stand as they are, in one append.
            std::size_t run = i;
            while (run < s.size() && plain_byte(static_cast<unsigned char>(s[run]))) ++run;
            out_.append(s.data() + i, run - i);
            i = run;
            if (i == s.size()) break;
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c < 0x80) {
                plain(c);
                ++i;
                continue;
            }
            const std::size_t n = sequence(s, i);
            if (n == 0) {
                out_ += "\xEF\xBF\xBD";
                ++i;
            } else {
                out_.append(s.substr(i, n));
                i += n;
            }
        }
        out_ += '"';
    }
    static bool plain_byte(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

    std::string& out_;
    bool first_ = true, after_key_ = false;
};

}  // namespace veldachart
