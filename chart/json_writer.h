// The one JSON writer of the chart library and its hosts: the document, the record view and
// batch lines. Text is written as it goes, straight into the string, with the escapes the
// common JSON dumps use; a byte of a string that does not begin or continue a well-formed UTF-8
// sequence becomes U+FFFD, so that what is written is always valid JSON text.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace velda::chart {

// Writes JSON text as it goes: objects and arrays open and close, keys and values are written
// straight into the string.
class JsonWriter {
public:
    JsonWriter(std::string& out, bool pretty) : pretty_(pretty), out_(out) {}
    JsonWriter& open(char c) {
        before_value();
        out_ += c;
        first_.push_back(true);
        return *this;
    }
    JsonWriter& close(char c) {
        const bool empty = first_.back();
        first_.pop_back();
        if (!empty) newline();
        out_ += c;
        return *this;
    }
    // Keys are the program's own words, written as literals: nothing to escape, and their
    // length known when they compile.
    template <std::size_t N>
    JsonWriter& key(const char (&k)[N]) {
        comma();
        newline();
        char buf[N + 3];
        buf[0] = '"';
        std::memcpy(buf + 1, k, N - 1);
        buf[N] = '"';
        buf[N + 1] = ':';
        buf[N + 2] = ' ';
        out_.append(buf, pretty_ ? N + 3 : N + 2);
        after_key_ = true;
        return *this;
    }
    JsonWriter& value(const std::string& s) {
        before_value();
        string(s);
        return *this;
    }
    JsonWriter& value(const char* s) {
        before_value();
        string(s);
        return *this;
    }
    JsonWriter& value(int v) {
        before_value();
        char buf[12];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, static_cast<std::size_t>(end - buf));
        return *this;
    }
    JsonWriter& value(long long v) {
        before_value();
        char buf[24];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, static_cast<std::size_t>(end - buf));
        return *this;
    }
    JsonWriter& value(bool v) {
        before_value();
        out_ += v ? "true" : "false";
        return *this;
    }
    JsonWriter& null() {
        before_value();
        out_ += "null";
        return *this;
    }
    // A key that is not a literal (the names of a layout's table): the program's own words too.
    JsonWriter& name(std::string_view k) {
        comma();
        newline();
        out_ += '"';
        out_.append(k);
        out_.append(pretty_ ? "\": " : "\":");
        after_key_ = true;
        return *this;
    }
    // A number as the common JSON dumps write a double: the shortest digits that read back as
    // the same value, with ".0" for a whole number, an exponent of two digits at least outside
    // 1e-5 .. 1e15, and null for what JSON cannot hold (NaN, infinities).
    JsonWriter& number(double v) {
        before_value();
        write_double(v);
        return *this;
    }
    // A whole JSON value that `write` appends to the string itself.
    template <class Write>
    JsonWriter& raw(Write write) {
        before_value();
        write(out_);
        return *this;
    }
    // A string value of `length` bytes that need no escape (hexadecimal digits, say), which
    // `fill` writes in place.
    template <class Fill>
    JsonWriter& raw_string(Fill fill, std::size_t length) {
        before_value();
        out_ += '"';
        const std::size_t at = out_.size();
        out_.resize(at + length);
        fill(out_.data() + at);
        out_ += '"';
        return *this;
    }
    // Where the first byte of `s` that is not UTF-8 stands, or npos.
    static std::size_t first_invalid(std::string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            if (static_cast<unsigned char>(s[i]) < 0x80) {
                ++i;
                continue;
            }
            const std::size_t n = utf8_length(s, i);
            if (n == 0) return i;
            i += n;
        }
        return std::string_view::npos;
    }
    template <std::size_t N, typename T>
    JsonWriter& field(const char (&k)[N], const T& v) {
        key(k);
        return value(v);
    }
private:
    void comma() {
        if (!first_.empty()) {
            if (!first_.back()) out_ += ',';
            first_.back() = false;
        }
    }
    void newline() {
        if (!pretty_) return;
        out_ += '\n';
        out_.append(2 * first_.size(), ' ');
    }
    void before_value() {
        if (after_key_) {
            after_key_ = false;
            return;
        }
        if (!first_.empty()) {
            comma();
            newline();
        }
    }
    void string(std::string_view s) {
        out_ += '"';
        for (std::size_t i = 0; i < s.size();) {
            // A run of ASCII bytes that stand as they are, in one append.
            std::size_t run = i;
            while (run < s.size() && plain(static_cast<unsigned char>(s[run]))) ++run;
            out_.append(s.data() + i, run - i);
            if (run == s.size()) break;
            const unsigned char c = static_cast<unsigned char>(s[run]);
            if (c >= 0x80) {
                const std::size_t n = utf8_length(s, run);
                if (n == 0) out_ += "\xEF\xBF\xBD";
                else out_.append(s.data() + run, n);
                i = run + (n == 0 ? 1 : n);
                continue;
            }
            i = run + 1;
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                case '\t': out_ += "\\t"; break;
                case '\b': out_ += "\\b"; break;
                case '\f': out_ += "\\f"; break;
                default: {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out_ += buf;
                }
            }
        }
        out_ += '"';
    }
    // Bytes of the well-formed UTF-8 character at s[at] (no overlong form, no surrogate, at
    // most U+10FFFF), or 0.
    static std::size_t utf8_length(std::string_view s, std::size_t at) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
        const unsigned char c = b(0);
        const std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (n == 0 || at + n > s.size()) return 0;
        for (std::size_t k = 1; k < n; ++k)
            if ((b(k) & 0xC0) != 0x80) return 0;
        if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F) || (c == 0xF0 && b(1) < 0x90) ||
            (c == 0xF4 && b(1) > 0x8F))
            return 0;
        return n;
    }
    void write_double(double v) {
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        if (v == 0) {
            out_ += std::signbit(v) ? "-0.0" : "0.0";
            return;
        }
        // The shortest digits, from the scientific form d.ddde+x.
        char sci[40];
        const auto [end, ec] = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
        std::string_view t(sci, static_cast<std::size_t>(end - sci));
        if (t.front() == '-') {
            out_ += '-';
            t.remove_prefix(1);
        }
        const std::size_t e_at = t.find('e');
        std::string digits(1, t[0]);
        if (e_at > 1) digits.append(t.substr(2, e_at - 2));
        int exponent = 0;
        std::from_chars(t.data() + e_at + (t[e_at + 1] == '+' ? 2 : 1), t.data() + t.size(), exponent);
        const int k = static_cast<int>(digits.size()), n = exponent + 1;  // the point after n digits
        if (k <= n && n <= 15) {
            out_ += digits;
            out_.append(static_cast<std::size_t>(n - k), '0');
            out_ += ".0";
        } else if (0 < n && n <= 15) {
            out_.append(digits, 0, static_cast<std::size_t>(n));
            out_ += '.';
            out_.append(digits, static_cast<std::size_t>(n));
        } else if (-4 < n && n <= 0) {
            out_ += "0.";
            out_.append(static_cast<std::size_t>(-n), '0');
            out_ += digits;
        } else {
            out_ += digits[0];
            if (k > 1) {
                out_ += '.';
                out_.append(digits, 1);
            }
            const int e = n - 1;
            char buf[16];
            std::snprintf(buf, sizeof buf, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
            out_ += buf;
        }
    }
    static bool plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }
    bool pretty_;
    bool after_key_ = false;
    std::vector<bool> first_;
    std::string& out_;
};

}  // namespace velda::chart
