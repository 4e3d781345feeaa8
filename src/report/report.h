// The forecast report "<person>.III": a profile file of the good and bad stars of each house,
// the chart's general values and the moving stars of the forecast date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "records/chart_record.h"

namespace velda {

// Good stars, in the order the report lists them.
inline constexpr std::uint8_t kGoodStarOrder[61] = {
    119, 1,  2,  3,  4,  5,  6,  7,  8,  13, 14, 15, 16,  18,  17,  9,   11,  19,  20,  21, 22,
    23,  24, 31, 33, 45, 43, 44, 91, 50, 51, 52, 53, 58,  59,  60,  39,  42,  62,  61,  65, 63,
    64,  66, 67, 68, 69, 38, 40, 73, 74, 75, 99, 101, 100, 102, 103, 104, 105, 106, 109,
};
// Bad stars, in the order the report lists them.
inline constexpr std::uint8_t kBadStarOrder[35] = {
    55, 107, 98, 97, 96, 95, 94, 93, 92, 88, 90, 89, 108, 37, 41, 36, 34, 70,
    56, 57,  54, 49, 48, 46, 47, 35, 32, 30, 29, 28, 27, 26, 25,  12, 10,
};
// Further markers of an empty house, each written as star 119.
inline constexpr std::uint8_t kEmptyHouseMarkers[3] = {120, 121, 122};

// The report with its 26 keys set, in memory, over what the existing file holds; nothing is
// written yet.
class PreparedReport {
public:
    explicit PreparedReport(platform::Profile file) : file_(std::move(file)) {}
    // Writes the whole report at once; false when it could not be written, which leaves the
    // old file whole. Nothing is thrown.
    bool write() noexcept { return file_.commit(); }

private:
    platform::Profile file_;
};

// The 26 values of the report in the order of their writes (KB1, KM1, ..., KB12, KM12, KMil,
// KMob), each as a profile write takes it: a text ends at its first zero byte.
class ReportValues {
public:
    std::string_view good(int n) const { return (*this)[2 * (n - 1)]; }     // KB n
    std::string_view bad(int n) const { return (*this)[2 * (n - 1) + 1]; }  // KM n
    std::string_view general() const { return (*this)[24]; }                 // KMil
    std::string_view moving() const { return (*this)[25]; }                  // KMob
    std::string_view operator[](int i) const {
        const std::size_t from = i == 0 ? 0 : end_[i - 1];
        return std::string_view(text_).substr(from, end_[i] - from);
    }

private:
    friend ReportValues report_values(const BD_Chin& bc);
    std::string text_;
    std::size_t end_[26] = {};
};

ReportValues report_values(const BD_Chin& bc);

// Reads the existing report and sets the 26 keys. Throws IoError when a report of that name
// cannot be read, is not a regular file or is larger than a profile file may be, and
// std::bad_alloc when memory runs out: all of this happens before anything is written.
PreparedReport prepare_report(const BD_Chin& bc, const std::string& path);

// What a report file written afresh holds after the forecast of bc, and where each of its 26
// values lies in it, in the file's order: KB1..KB12, KM1..KM12, KMil, KMob.
struct FreshReport {
    std::string text;
    struct Span {
        std::size_t offset, length;
    } values[26];
};
FreshReport fresh_report(const BD_Chin& bc);

}  // namespace velda
