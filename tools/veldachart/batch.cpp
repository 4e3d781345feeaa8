// Batch charts: one chart per row of a CSV or tab-separated file, computed in memory on threads
// and written in the rows' order as each one's turn comes, so that memory stays bounded
// whatever the size of the input.
#include "batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "document.h"
#include "json_writer.h"
#include "signals.h"
#include "user_file.h"

namespace veldachart {

namespace fs = std::filesystem;

// ---- input ----

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineReader::fill() {
    if (eof_) return false;
    for (;;) {
        const ssize_t n = ::read(fd_, buf_.data(), buf_.size());
        if (n > 0) {
            at_ = 0;
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) {
            check_interrupted();
            continue;
        }
        if (n < 0) throw Failure{kExitUsage, std::string("batch: cannot read the input: ") + std::strerror(errno)};
        eof_ = true;
        return false;
    }
}

LineReader::Got LineReader::next(std::string& line, bool to_its_end) {
    line.clear();
    bool too_long = false, any = false;
    for (;;) {
        if (at_ == end_ && !fill()) {
            if (!any) return Got::kEnd;
            break;
        }
        any = true;
        const char* from = buf_.data() + at_;
        const auto* nl = static_cast<const char*>(std::memchr(from, '\n', end_ - at_));
        const std::size_t take = nl ? static_cast<std::size_t>(nl - from) : end_ - at_;
        // One byte over the limit is kept: it may be the "\r" of a line end.
        if (!too_long && line.size() + take <= kLineLimit + 1) {
            line.append(from, take);
        } else {
            too_long = true;
            line.clear();
            if (!to_its_end) {
                ++number_;
                return Got::kTooLong;
            }
        }
        at_ += take;
        consumed_ += take;
        if (nl) {
            ++at_;
            ++consumed_;
            break;
        }
    }
    ++number_;
    if (!too_long && !line.empty() && line.back() == '\r') line.pop_back();
    if (too_long || line.size() > kLineLimit) {
        line.clear();
        return Got::kTooLong;
    }
    return Got::kLine;
}

std::vector<std::string> split_fields(const std::string& line, char delimiter) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

bool quote_left_open(const std::string& line) { return std::count(line.begin(), line.end(), '"') % 2 == 1; }

// ---- output lines ----

namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

void write_chart_line(std::string& out, int line, const ChartDocument& d, const Record& r) {
    JsonWriter j(out, false);
    j.open('{');
    j.key("line");
    j.value(line);
    j.key("ok");
    j.value(true);
    j.key("notes");
    j.open('[');
    for (const auto& n : d.notes) j.value(note_text(n, d.lang));
    j.close(']');
    j.key("chart");
    j.raw([&d](std::string& to) { document_json(to, d, false); });
    // The record itself, which the document is drawn from but cannot be turned back into: a
    // host stores it as the person's chart file, for a forecast or for the Windows host.
    j.key("lys");
    j.raw_string([&r](char* to) {
        for (std::uint8_t b : r) {
            *to++ = kHex[b >> 4];
            *to++ = kHex[b & 15];
        }
    }, 2 * r.size());
    j.close('}');
}

void write_row_chart(std::string& out, int line, const NatalArgs& a, const Outcome& o, Notes notes) {
    ChartDocument d = make_document(o.record);
    notes.insert(notes.end(), o.notes.begin(), o.notes.end());
    add_note(notes, rat_rule_note(o.record));
    d.notes = std::move(notes);
    note_offset_source(d, offset_source_of(a), a.tz);
    write_chart_line(out, line, d, o.record);
}

void write_refusal_line(std::string& out, int line, int exit, const std::string& message) {
    JsonWriter j(out, false);
    j.open('{');
    j.key("line");
    j.value(line);
    j.key("ok");
    j.value(false);
    j.key("exit");
    j.value(exit);
    j.key("error");
    j.value(message);
    j.close('}');
}

namespace {

// ---- one row ----

// The columns a row may have: the natal options of the same names (answer may repeat).
struct Column {
    const char* name;
    std::string NatalArgs::*field;  // null for an answer
};
constexpr Column kColumns[] = {
    {"date", &NatalArgs::date},     {"time", &NatalArgs::time},       {"sex", &NatalArgs::sex},
    {"tz", &NatalArgs::tz},         {"offset", &NatalArgs::offset},   {"zone-code", &NatalArgs::zone_code},
    {"lon", &NatalArgs::lon},       {"lat", &NatalArgs::lat},         {"name", &NatalArgs::name},
    {"first-name", &NatalArgs::first_name}, {"person", &NatalArgs::person}, {"answer", nullptr},
    {"choose-offset", &NatalArgs::choose_offset},
};

struct Row {
    int line = 0;
    bool too_long = false;
    int break_to = 0;  // the last line of a row whose quoted field ran over a line break
    bool break_closed = false;
    std::string text;
    std::uint64_t end = 0;  // input bytes read up to the row's end
};

// The lines that a quoted field opened on the row's line runs over, up to the one that closes it,
// taken as the row's so that they are refused once, not each as a row of its own.
void take_line_breaks(LineReader& reader, Row& row) {
    row.break_to = row.line;
    std::string more;
    for (;;) {
        const LineReader::Got g = reader.next(more);
        if (g == LineReader::Got::kEnd) return;
        row.break_to = reader.number();
        // A line past the limit is not read: the row ends there.
        if (g == LineReader::Got::kTooLong) return;
        if (quote_left_open(more)) break;
    }
    row.break_closed = true;
}

// The row's line onto `out`; returns the message of a refused row, or nothing.
std::string compute_row(const std::vector<const Column*>& header, char delimiter, const Row& row, const Settings& s,
                        std::string& out) {
    const std::size_t start = out.size();
    try {
        if (row.too_long)
            throw Failure{kExitUsage, "the line is longer than " + std::to_string(kLineLimit) + " bytes, the limit of a row"};
        if (row.break_to)
            throw Failure{kExitUsage, "a quoted field cannot hold a line break (the quote opened on this line " +
                                          std::string(row.break_closed ? "closes on line " : "is not closed by line ") +
                                          std::to_string(row.break_to) + "; the lines between are this row's)"};
        if (const std::size_t bad = JsonWriter::first_invalid(row.text); bad != std::string::npos) {
            char what[96];
            std::snprintf(what, sizeof what, "the row is not UTF-8 text (byte 0x%02X at byte %zu of the line)",
                          static_cast<unsigned char>(row.text[bad]), bad + 1);
            throw Failure{kExitUsage, what};
        }
        const auto cells = split_fields(row.text, delimiter);
        if (cells.size() != header.size())
            throw Failure{kExitUsage, "the row has " + std::to_string(cells.size()) + " fields, the header " +
                                          std::to_string(header.size())};
        NatalArgs a;
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i]->field) a.*(header[i]->field) = cells[i];
            else if (!cells[i].empty()) a.answers.push_back(cells[i]);
        }
        Notes notes;
        Birth b = resolve_birth(a, notes);
        if (a.person.empty()) b.person = row.line;
        write_row_chart(out, row.line, a, natal_in_memory(b, s), std::move(notes));
    } catch (const Failure& f) {
        out.resize(start);
        write_refusal_line(out, row.line, f.code, f.message);
        return f.message;
    }
    return {};
}

// ---- the output file ----

// The output, written whole or not at all (see UserFile): a failed batch leaves the target as it
// was. "-" is the standard output, written as the lines come.
class Output {
public:
    Output(const fs::path& target, const std::string& shown) {
        if (shown != "-") file_.emplace(target, "--out", shown);
    }
    void write(const std::string& bytes) {
        if (file_) return file_->write(bytes);
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + at, bytes.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw Failure{kExitFolder, std::string("--out: cannot write -: ") + std::strerror(n < 0 ? errno : ENOSPC)};
            at += static_cast<std::size_t>(n);
        }
    }
    void commit() {
        if (file_) file_->commit();
    }

private:
    std::optional<UserFile> file_;
};

struct Header {
    char delimiter;
    std::vector<const Column*> columns;
};

Header read_header(LineReader& reader, const std::string& csv) {
    std::string header_line;
    const LineReader::Got got = reader.next(header_line, false);
    if (got == LineReader::Got::kEnd) throw Failure{kExitUsage, "batch: " + csv + " is empty (a header row is needed)"};
    if (got == LineReader::Got::kTooLong)
        throw Failure{kExitUsage, "batch: the header of " + csv + " is longer than " + std::to_string(kLineLimit) + " bytes"};
    if (header_line.rfind("\xEF\xBB\xBF", 0) == 0) header_line.erase(0, 3);  // a byte-order mark
    if (header_line.rfind("\xFF\xFE", 0) == 0 || header_line.rfind("\xFE\xFF", 0) == 0 ||
        header_line.find('\0') != std::string::npos)
        throw Failure{kExitUsage, "batch: " + csv + " is UTF-16 (or binary) text; save it as UTF-8"};
    // Tab-separated when the header holds a tab: no column name holds one, nor a comma.
    Header header{header_line.find('\t') != std::string::npos ? '\t' : ',', {}};
    for (const std::string& h : split_fields(header_line, header.delimiter)) {
        const Column* c = nullptr;
        for (const Column& k : kColumns)
            if (h == k.name) c = &k;
        if (!c) throw Failure{kExitUsage, "batch: unknown column " + echo(h) + " in the header of " + csv};
        // Only answers may repeat: of two values for one option, one would be dropped unseen.
        if (c->field && std::find(header.columns.begin(), header.columns.end(), c) != header.columns.end())
            throw Failure{kExitUsage, "batch: the column " + echo(h) + " is given twice in the header of " + csv};
        header.columns.push_back(c);
    }
    return header;
}

struct Lines {
    std::string bytes;                               // the group's lines
    std::vector<std::pair<int, std::string>> refused;  // line number and message
    std::size_t rows = 0;
    std::uint64_t end = 0;
};

Lines compute_group(const std::vector<const Column*>& header, char delimiter, const std::vector<Row>& group,
                    const Settings& s) {
    Lines out;
    out.bytes.reserve(group.size() * 18 * 1024);
    for (const Row& row : group) {
        std::string refusal = compute_row(header, delimiter, row, s, out.bytes);
        out.bytes += '\n';
        if (!refusal.empty()) out.refused.emplace_back(row.line, std::move(refusal));
    }
    out.rows = group.size();
    out.end = group.back().end;
    return out;
}

// The rows done and refused, the refusals' messages and, on a terminal, a progress bar.
struct Tally {
    const std::string& csv;
    bool bar;
    std::uint64_t size;  // of the input, 0 when unknown
    std::uint64_t rows = 0, refused = 0;
    std::chrono::steady_clock::time_point last_bar = std::chrono::steady_clock::now();
    std::string progress;

    // The closing line; gives the exit code.
    int summary(const std::string& out_path) const {
        std::cerr << rows - refused << " chart(s) written to " << out_path;
        if (refused) std::cerr << ", " << refused << " row(s) refused";
        std::cerr << "\n";
        return refused ? kExitBatchRows : kExitOk;
    }

    Tally(const std::string& csv_, bool bar_, std::uint64_t size_) : csv(csv_), bar(bar_), size(size_) {}

    void add(const Lines& lines) {
        rows += lines.rows;
        for (const auto& [line, message] : lines.refused) {
            ++refused;
            std::cerr << (bar ? "\r" : "") << "veldachart: " << csv << ":" << line << ": " << message << "\n";
        }
        if (!bar) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_bar < std::chrono::milliseconds(100)) return;
        last_bar = now;
        constexpr int kWidth = 40;
        const int filled = size ? static_cast<int>(std::min<std::uint64_t>(lines.end, size) * kWidth / size) : 0;
        progress = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                   std::string(static_cast<std::size_t>(kWidth - filled), ' ') + "] " + std::to_string(rows) + " rows";
        std::cerr << progress << std::flush;
    }
};

struct stat input_status(const LineReader& reader, int open_error, const std::string& csv) {
    if (reader.fd() < 0) throw Failure{kExitUsage, "batch: cannot read " + csv + ": " + std::strerror(open_error)};
    struct stat in_stat {};
    if (::fstat(reader.fd(), &in_stat) != 0)
        throw Failure{kExitUsage, "batch: cannot read " + csv + ": " + std::strerror(errno)};
    if (S_ISDIR(in_stat.st_mode)) throw Failure{kExitUsage, "batch: " + csv + " is a folder"};
    return in_stat;
}

}  // namespace

int run_batch(const std::string& csv, const std::string& out_path, int jobs, const Settings& s) {
    // "-": the standard input.
    const int in_fd = csv == "-" ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0) : ::open(csv.c_str(), O_RDONLY | O_CLOEXEC);
    const int open_error = errno;
    LineReader reader(in_fd);
    const struct stat in_stat = input_status(reader, open_error, csv);

    // The output names a file to replace: never the input (through a link either), never a folder.
    const bool to_stdout = out_path == "-";
    const fs::path out_abs = fs::absolute(to_stdout ? fs::path(".") : fs::path(out_path));
    struct stat out_stat {};
    if (!to_stdout && ::stat(out_abs.c_str(), &out_stat) == 0 && out_stat.st_dev == in_stat.st_dev &&
        out_stat.st_ino == in_stat.st_ino)
        throw Failure{kExitUsage, "--out: " + out_path + " is the input file " + csv + "; name another file"};
    if (!to_stdout) check_output_file(out_path, "--out");

    const Header header = read_header(reader, csv);

    Output output(out_abs, out_path);

    Tally tally{csv, isatty(STDERR_FILENO) != 0, S_ISREG(in_stat.st_mode) ? static_cast<std::uint64_t>(in_stat.st_size) : 0};

    // Rows go to the threads a few at a time, which keeps the hand-overs cheap beside a chart;
    // a group ends early where the next line is not read yet (a pipe may hold it back).
    constexpr std::size_t kGroup = 32;
    const std::function<bool(std::vector<Row>&)> next = [&](std::vector<Row>& group) {
        check_interrupted();  // an interrupted batch ends without its output
        std::string text;
        while (group.size() < kGroup) {
            if (!group.empty() && !reader.buffered()) break;
            const LineReader::Got g = reader.next(text);
            if (g == LineReader::Got::kEnd) break;
            if (g == LineReader::Got::kLine && text.empty()) continue;
            Row& row = group.emplace_back();
            row.line = reader.number();
            row.too_long = g == LineReader::Got::kTooLong;
            if (!row.too_long && quote_left_open(text)) take_line_breaks(reader, row);
            row.text = std::move(text);
            row.end = reader.consumed();
        }
        return !group.empty();
    };
    const std::function<Lines(std::vector<Row>&)> work = [&](std::vector<Row>& group) {
        return compute_group(header.columns, header.delimiter, group, s);
    };
    // In the rows' order, on a thread of its own: the lines into the file, the refusals' messages.
    const std::function<void(Lines&)> emit = [&](Lines& lines) {
        output.write(lines.bytes);
        tally.add(lines);
    };
    // A group's memory goes back on a computing thread.
    const std::function<void(Lines&)> finish = [](Lines& lines) { std::string().swap(lines.bytes); };
    jobs = std::max(1, jobs);
    run_in_order<std::vector<Row>, Lines>(jobs, 4 + 2 * static_cast<std::size_t>(jobs), next, work, emit, finish);
    if (tally.bar && !tally.progress.empty()) std::cerr << "\n";
    output.commit();
    return tally.summary(out_path);
}

}  // namespace veldachart
