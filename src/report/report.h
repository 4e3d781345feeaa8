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

inline constexpr int kNoLongevityStar = 666;

// The report with its 26 keys set, in memory, over what the existing file holds; nothing is
// written yet.
class PreparedReport {
public:
    explicit PreparedReport(platform::Profile file) : file_(std::move(file)) {}
    // The whole new content of a report this call has read (or found missing).
    PreparedReport(std::string path, std::string bytes)
        : file_(std::string()), path_(std::move(path)), bytes_(std::move(bytes)) {}
    // Writes the whole report at once; false when it could not be written, which leaves the
    // old file whole. Nothing is thrown.
    bool write() noexcept {
        if (path_.empty()) return file_.commit();
        return platform::try_replace_file(path_, reinterpret_cast<const std::uint8_t*>(bytes_.data()),
                                          bytes_.size(), platform::Target::examined);
    }

private:
    platform::Profile file_;
    std::string path_, bytes_;
};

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

// Writes the 26 keys of the report. The outcome is not examined: a report that cannot be
// read or written leaves the forecast as it is.
void EcrirePrevisions(const BD_Chin& bc, const std::string& path);

// One profile write; its outcome is ignored.
void EcrireCleIni(const std::string& path, std::string_view key, std::string_view section,
                  std::string_view value);

// False exactly for the stars of the bad order.
bool EstBonneEtoile(int code);

// The highest of the longevity stars 76..87 in house n, kNoLongevityStar when none is there.
int EtoileLongevite(const BD_Chin& bc, int n);

// A number in decimal, cut to its first three characters.
std::string plain_number(std::int64_t n);
// A number right-aligned in w characters with blanks, then cut to its first `cut` characters.
std::string number_in(std::int64_t n, std::size_t w, std::size_t cut);

// The values of the keys, as written.
std::string house_prefix(const BD_Chin& bc, int n);
std::string good_stars_value(const BD_Chin& bc, int n);  // KB n
std::string bad_stars_value(const BD_Chin& bc, int n);   // KM n
std::string general_value(const BD_Chin& bc);            // KMil
std::string moving_stars_value(const BD_Chin& bc);       // KMob

}  // namespace velda
