// Any bytes as the rows of veldachart batch: the lines are bounded and account for every byte,
// the fields of a line without quotes join back into it, and every row gives one JSON line, a
// chart or a refusal.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch.h"

namespace {

using veldachart::LineReader;

// One row as batch reads it under the header date,time,sex,offset,lon,lat,name,first-name,person.
void check_row(const std::string& line, int number) {
    const auto cells = veldachart::split_fields(line, ',');
    std::string out;
    try {
        if (cells.size() != 9) throw veldachart::Failure{veldachart::kExitUsage, "fields"};
        veldachart::NatalArgs a;
        std::string* fields[] = {&a.date, &a.time, &a.sex, &a.offset, &a.lon, &a.lat, &a.name, &a.first_name, &a.person};
        for (std::size_t i = 0; i < cells.size(); ++i) *fields[i] = cells[i];
        velda::chart::Notes notes;
        const veldachart::Birth b = veldachart::resolve_birth(a, notes);
        veldachart::write_row_chart(out, number, a, veldachart::natal_in_memory(b, {}), notes);
    } catch (const veldachart::Failure& f) {
        out.clear();
        veldachart::write_refusal_line(out, number, f.code, f.message);
    }
    if (out.find('\n') != std::string::npos) __builtin_trap();
    const auto j = nlohmann::json::parse(out, nullptr, false);
    if (j.is_discarded() || j["line"] != number) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("rows", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (size && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    ::lseek(fd, 0, SEEK_SET);
    LineReader reader(fd);
    std::string line;
    int lines = 0;
    for (LineReader::Got g; (g = reader.next(line)) != LineReader::Got::kEnd;) {
        ++lines;
        if (reader.number() != lines || line.size() > veldachart::kLineLimit) __builtin_trap();
        if (g == LineReader::Got::kTooLong) {
            if (!line.empty()) __builtin_trap();
            continue;
        }
        if (line.find('\n') != std::string::npos) __builtin_trap();
        for (const char delimiter : {',', '\t'}) {
            const auto cells = veldachart::split_fields(line, delimiter);
            if (line.find('"') != std::string::npos) continue;
            std::string joined;
            for (std::size_t i = 0; i < cells.size(); ++i) joined += (i ? std::string(1, delimiter) : "") + cells[i];
            if (joined != line && !(line.back() == '\r' && joined + "\r" == line)) __builtin_trap();
        }
        if (lines <= 4) check_row(line, lines);
    }
    if (reader.consumed() != size) __builtin_trap();
    return 0;
}
