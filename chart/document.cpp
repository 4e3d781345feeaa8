// The chart document made from the chart record, and its JSON text.
#include "document.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "cp1252.h"
#include "derived.h"
#include "json_writer.h"
#include "names.h"

namespace velda::chart {

namespace {

// Codes 9 to 12 are not in this run. house_of uses the list to put these stars ahead of the others
// in a house, and the JSON repeats the result as "main".
constexpr int kMainStars[] = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18};

bool is_main(int code) { return std::find(std::begin(kMainStars), std::end(kMainStars), code) != std::end(kMainStars); }

// The marks of the series whose stars share names with stars of another series.
struct SeriesMark {
    std::string_view group;
    const char* hanzi;
    const char* ascii;
};
// A mark is looked up by the star's group text, so these strings must match the group names in the
// star table exactly. A shared name in another group gets no mark.
constexpr SeriesMark kSeriesMarks[] = {
    {"year cycle", "岁", "Y"},    // the twelve stars before the year (岁前)
    {"doctor cycle", "博", "D"},  // the twelve stars from the doctor (博士)
    {"branch", "支", "B"},        // the stars of the year's branch
};

// Compares the hanzi of every pair of stars, but only on the first call. The static table then
// answers each later call with one lookup.
bool name_shared(int code) {
    static const auto shared = [] {
        std::array<bool, VELDA_STAR_COUNT + 1> out{};
        for (int a = 1; a <= VELDA_STAR_COUNT; ++a)
            for (int b = 1; b <= VELDA_STAR_COUNT; ++b)
                if (a != b && star_name(a) && star_name(b) && std::string_view(star_name(a)->hanzi) == star_name(b)->hanzi) out[a] = true;
        return out;
    }();
    // The range test comes before the index because star_of also passes codes parsed from report
    // text, which may lie outside the table.
    return code >= 1 && code <= VELDA_STAR_COUNT && shared[code];
}

// The marked pinyin of each star, made once for the process (a document takes a hundred).
const std::string& marked_pinyin(int code) {
    static const auto marked = [] {
        std::array<std::string, VELDA_STAR_COUNT + 1> out;
        for (int c = 1; c <= VELDA_STAR_COUNT; ++c)
            if (const StarName* n = star_name(c)) out[static_cast<std::size_t>(c)] = pinyin_marks(n->pinyin);
        return out;
    }();
    // The index is not checked here, so the code must lie between 0 and VELDA_STAR_COUNT. star_of
    // calls this only once star_name has found the code. A code without a name would give an empty
    // string.
    return marked[static_cast<std::size_t>(code)];
}

// Joins what the name table knows of a star with what the record's star entry holds. The state
// comes from the caller, because the same star may be read from a house, from its own entry or
// from a report pair.
DocStar star_of(const Record& r, int code, int state) {
    DocStar s;
    s.code = code;
    s.state = state;
    if (const StarName* n = star_name(code)) {
        s.hanzi = n->hanzi;
        s.ascii = n->pinyin;
        s.pinyin = marked_pinyin(code);
        s.group = n->group;
    } else {
        // Not reached for the codes the construction places (the names test holds the table).
        s.ascii = s.pinyin = "Star" + std::to_string(code);
        s.group = "unnamed";
    }
    // The class, element and polarity sit in the record at an offset worked out from the code, so
    // a code outside the table must not reach these reads. Such a star keeps the defaults of
    // DocStar.
    if (code >= 1 && code <= VELDA_STAR_COUNT) {
        const int e = VELDA_LYS_STAR(code);
        s.star_class = u8(r, e + VELDA_SE_CLASSE);
        s.element = u8(r, e + VELDA_SE_ELEMENT);
        s.polarity = u8(r, e + VELDA_SE_POLARITE);
    }
    s.main = is_main(code);
    s.transformation = is_transformation(code);
    if (name_shared(code))
        for (const auto& m : kSeriesMarks)
            if (m.group == s.group) {
                s.series_mark = m.hanzi;
                s.series_mark_ascii = m.ascii;
            }
    return s;
}

// Each transformation tied to the star it sits with, where both stand in the house.
void attach_transformations(std::vector<DocStar>& stars, int year_stem) {
    // Both loops run over the same vector, and nothing is added to it, so the references stay
    // valid. A transformation whose star stands in another house keeps its own transforms value
    // unset, and view_stars then still lists it.
    for (DocStar& t : stars) {
        if (!t.transformation) continue;
        const int target = transformed_star(year_stem, t.code);
        for (DocStar& s : stars)
            if (s.code == target && target != 0) {
                // The tie is kept on both sides: the transformation holds the star's code, and the
                // star holds the transformation's code and state. One star may collect several.
                t.transforms = target;
                s.transformed_by.push_back({t.code, t.state});
            }
    }
}

// The inverse of days_from_civil. Years are counted from 1 March, so a leap day falls at a year's
// end, and 719468 moves day 0 from 1970-01-01 to 0000-03-01. For z = 0: era 4, day of era 135080,
// year of era 369, day of year 306, month index 10, which gives 1 January 1970.
DocDate civil_from_days(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // The divisions take out the leap days passed so far within the 400-year era, so that dividing
    // by 365 gives a year from 0 to 399, even on the era's last day.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year that began in March, so they belong to the next civil
    // year.
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// C++ division rounds toward zero, which would put minutes before midnight on the wrong day. Here
// -30 over 1440 gives -1, the day before, where plain division gives 0. The divisor must not be
// zero.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Whether the lunar month and day of a date block count from the year's leap month: the day
// count must start at the leap month's first day (within the day the solar time may move).
int leap_repeats(const Record& r, int block) { return u8(r, block + VELDA_DB_LUNAR_BLOCK + 84); }

bool in_leap_month(const Record& r, int block, int year, int month, int day, int lunar_month, int lunar_day) {
    const int lb = block + VELDA_DB_LUNAR_BLOCK;
    // Out-of-range values from the record end the test here, before they reach the day arithmetic.
    // The answer is then simply that the date is not in a leap month.
    if (u8(r, lb + 85) != 2 || lunar_day < 1 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const int repeats = u8(r, lb + 84);
    // The stored month may be the repeated month or the one after it, capped at 12. With repeats
    // 4, months 4 and 5 go on to the day test; with repeats 12, only 12 does.
    if (lunar_month != repeats && lunar_month != std::min(repeats + 1, 12)) return false;
    const int start_day = u8(r, lb + 80), start_month = u8(r, lb + 82);
    if (start_month < 1 || start_month > 12 || start_day < 1 || start_day > 31) return false;
    const long date = days_from_civil(year, month, day);
    // The block gives the leap month's first day without a year, so the date's own year and the
    // one before are tried. For 10 January and a start on 22 December, the same year gives a
    // negative count, and the year before gives 19 days.
    for (long y : {static_cast<long>(year), static_cast<long>(year) - 1}) {
        const long since = date - days_from_civil(y, start_month, start_day);
        // Lunar day 1 is the start day itself, hence the minus one. With a start on 23 May, 1 June
        // is 9 days on: lunar days 9, 10 and 11 pass, and 12 does not.
        if (since >= -1 && since <= 60 && std::labs(since - (lunar_day - 1)) <= 1) return true;
    }
    return false;
}

// The report's good and bad lists on the house's own stars; it writes the markers 120 to 122
// as 119.
void rate_stars(DocHouse& house) {
    // The lookup goes by code alone and ignores the state value that came with the report's pair.
    auto listed = [](const std::vector<DocStar>& list, int code) {
        const int as = code >= 120 && code <= 122 ? 119 : code;
        return std::any_of(list.begin(), list.end(), [&](const DocStar& s) { return s.code == as; });
    };
    // Needs the good and bad lists filled first. A star on both lists counts as good, and 0 means
    // that it is on neither.
    for (DocStar& s : house.stars) s.rating = listed(house.good, s.code) ? 1 : listed(house.bad, s.code) ? 2 : 0;
}

// Turns one slash-separated report entry into stars. A missing key or a text of fewer than eleven
// items gives an empty list, and a last code without its value is dropped.
std::vector<DocStar> report_stars(const Record& r, const std::map<std::string, std::string>& report, const std::string& key) {
    std::vector<DocStar> out;
    auto it = report.find(key);
    if (it == report.end()) return out;
    std::vector<std::string> items;
    std::istringstream in(it->second);
    std::string item;
    while (std::getline(in, item, '/')) items.push_back(item);
    // The house prefix takes nine items; code and value pairs follow.
    for (std::size_t i = 9; i + 1 < items.size(); i += 2) {
        char* end = nullptr;
        const long code = std::strtol(items[i].c_str(), &end, 10);
        // A piece must be a number to its last character. An empty piece leaves end at the start,
        // and "12x" leaves it on the x. The loop still steps by two after a skip, so later codes
        // stay matched with their values.
        if (end == items[i].c_str() || *end) continue;
        const long value = std::strtol(items[i + 1].c_str(), &end, 10);
        if (end == items[i + 1].c_str() || *end) continue;
        out.push_back(star_of(r, static_cast<int>(code), static_cast<int>(value)));
    }
    return out;
}

}  // namespace

// Days since 1970-01-01 of a proleptic Gregorian date.
long days_from_civil(long y, int m, int d) {
    // January and February count as the last months of the year before, which keeps the leap day
    // at the end. For 2000-03-01 the era is 5 and the day of era 0, so the result is 5 * 146097 -
    // 719468 = 11017.
    y -= m <= 2;
    // Taking 399 off a negative year makes the division round down: year -1 falls in era -1, not
    // era 0. The year of era then stays within 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DocDate shifted(const DocDate& d, int days) {
    // A date whose month or day is out of range comes back unchanged rather than being turned into
    // some other date. Month lengths are not checked, so 31 April passes and comes out as 1 May,
    // even for a shift of 0.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return d;
    return civil_from_days(days_from_civil(d.year, d.month, d.day) + days);
}

ChartTime chart_time(const DocDate& civil, const DocClock& local, std::int64_t offset_minutes, const DocClock& solar,
                     std::optional<std::int64_t> reference_minutes) {
    // Universal minutes from the civil date's midnight; the solar time lies within half a day
    // of the universal time, and the chart counts from the solar date, as the library does,
    // or under method 2 from the civil date the reference meridian's clock shows.
    const std::int64_t u = std::int64_t{local.hour} * 60 + local.minute + offset_minutes;
    // The universal time may fall on the day before or after the civil date. With local time 02:00
    // and an offset of -480, u is -360, so the day count is -1 and the time within that day is
    // 1080 minutes, or 18:00.
    const std::int64_t u_days = floor_div(u, 1440);
    const std::int64_t s = std::int64_t{solar.hour} * 60 + solar.minute;
    std::int64_t rel = s;  // solar minutes from the universal date's midnight
    // The solar clock carries no date, so the loops below move it by whole days until it lies
    // within 720 minutes of the universal time. Continuing with 18:00 and a solar time of 01:45,
    // 105 becomes 1545, one day on, and the solar date is the civil date again (-1 + 1).
    const std::int64_t u_in_day = u - u_days * 1440;
    while (rel - u_in_day > 720) rel -= 1440;
    while (rel - u_in_day < -720) rel += 1440;
    const std::int64_t s_days = floor_div(rel, 1440);
    ChartTime t;
    t.universal = shifted(civil, static_cast<int>(u_days));
    t.solar = shifted(civil, static_cast<int>(u_days + s_days));
    t.chart = t.solar;
    if (reference_minutes) {
        // Since u counts from the civil date's midnight, this sum does too, and the chart's date
        // moves from the civil date by one day at most. With u = 1000 and a meridian of 480, the
        // sum is 1480, which is the next day.
        const std::int64_t there = u + *reference_minutes;
        t.chart = shifted(civil, there >= 1440 ? 1 : there < 0 ? -1 : 0);
    }
    return t;
}

namespace {

// Minutes west of Greenwich as the file holds them, in 64 bits: a damaged file may hold any two
// words there. A real offset lies within a day.
constexpr std::int64_t kOffsetBound = 1 << 20;
std::int64_t offset_of(const Record& r) {
    // The hours are widened before the multiplication, so the product cannot overflow. The sum is
    // what is added to local time to reach universal time: 5 hours here turn 10:00 into 15:00.
    return std::int64_t{i32(r, VELDA_LYS_OFFSET_HOURS)} * 60 + i32(r, VELDA_LYS_OFFSET_MINUTES);
}

// Method 2's meridian, minutes east of universal time as the file holds it; none under the
// other methods.
std::optional<std::int64_t> reference_meridian(const Record& r) {
    // Without a meridian, chart_time leaves the chart's date equal to the solar date.
    if (i32(r, VELDA_LYS_METHODE) != 2) return std::nullopt;
    return std::int64_t{i32(r, VELDA_LYS_HPEK)} * 60 + i32(r, VELDA_LYS_MPEK);
}

// For a forecast, the offset, both clocks and the dates stay unset, and write_birth then writes
// null for them. The date, time, zone code and place are read in both cases.
ChartDocument::Birth birth_of(const Record& r, bool forecast) {
    ChartDocument::Birth b;
    b.year = i32(r, VELDA_LYS_ANNEE);
    b.month = i32(r, VELDA_LYS_MOIS);
    b.day = i32(r, VELDA_LYS_JOUR);
    b.hour = i32(r, VELDA_LYS_HEURE);
    b.minute = i32(r, VELDA_LYS_MINUTE);
    b.zone_code = i32(r, VELDA_LYS_ZONE_CODE);
    // A forecast stores its own offset over the birth's; universal and solar time go with it.
    if (!forecast) {
        // The sign turns here: the record counts minutes west, the document minutes east, so -480
        // becomes 480. The clamp keeps the value within an int, whatever the two words hold.
        b.offset_minutes_east = static_cast<int>(-std::clamp<std::int64_t>(offset_of(r), -kOffsetBound, kOffsetBound));
        b.universal = DocClock{i32(r, VELDA_LYS_HGMT), i32(r, VELDA_LYS_MHGMT)};
        // The file keeps an offset landing on the end of the day as 24:00 of the civil date;
        // beside the universal date, the next day, it reads 00:00.
        if (b.universal->hour == 24 && b.universal->minute == 0) b.universal = DocClock{0, 0};
        b.solar = DocClock{i32(r, VELDA_LYS_HSL), i32(r, VELDA_LYS_MHSL)};
        // The solar clock must be set before this call, which dereferences it. The offset goes in
        // unclamped and in the record's own sign, as chart_time adds it to local time.
        b.dates = chart_time({b.year, b.month, b.day}, {b.hour, b.minute}, offset_of(r), *b.solar, reference_meridian(r));
        // The file tells a zone code's rules from a given offset, not a time zone's offset from
        // a typed one: the host that made the chart says that.
        const int service = b.zone_code > 0 ? velda_zone_service(b.zone_code) : -1;
        // An empty source becomes null in the JSON. note_offset_source may replace it later with
        // what the caller knows.
        b.offset_source = service == VELDA_ZONE_RULES ? "zone_code" : service == VELDA_ZONE_KEEPS_OFFSET ? "given" : "";
    }
    b.longitude_degrees = i32(r, VELDA_LYS_LNG_DEGREES);
    b.longitude_minutes = i32(r, VELDA_LYS_LNG_MINUTES);
    b.longitude_letter = static_cast<char>(u8(r, VELDA_LYS_LNG_LETTER));
    b.latitude_degrees = i32(r, VELDA_LYS_LAT_DEGREES);
    b.latitude_minutes = i32(r, VELDA_LYS_LAT_MINUTES);
    b.latitude_letter = static_cast<char>(u8(r, VELDA_LYS_LAT_LETTER));
    return b;
}

ChartDocument::Settings settings_of(const Record& r) {
    ChartDocument::Settings s;
    s.method = i32(r, VELDA_LYS_METHODE);
    // The setting becomes the clock hour at which the Rat hour starts: 0 for the value 1, and 23
    // for any other value.
    s.rat_hour = i32(r, VELDA_LYS_HEURE_DU_RAT) == 1 ? 0 : 23;
    s.longevity = i32(r, VELDA_LYS_OPTION_LONGEVITE);
    s.level = i32(r, VELDA_LYS_NIVEAU);
    s.system = cp1252_to_utf8(str_field(r, VELDA_LYS_HSYST, 15));
    s.reference_hours = i32(r, VELDA_LYS_HPEK);
    s.reference_minutes = i32(r, VELDA_LYS_MPEK);
    return s;
}

// House h with its stars (the main stars first) and, for a forecast, its marks, moving stars
// and the report's good and bad stars.
DocHouse house_of(const Record& r, const ChartDocument& d, int h, bool forecast, const ForecastHouses& fh,
                  const Report* report) {
    // Reads the language, the life and body houses and the year stem from the document, so
    // make_document must have filled those before it asks for the first house.
    const int base = VELDA_LYS_HOUSE(h);
    DocHouse house;
    house.house = h;
    house.animal = cp1252_to_utf8(str_field(r, base + VELDA_HS_ANIMAL, 15));
    house.animal_name = animal_name(h, d.lang);
    house.number = i32(r, base + VELDA_HS_NUMBER);
    house.name = house_name(house.number, d.lang);
    house.name_hanzi = house_hanzi(house.number);
    house.polarity = u8(r, base + VELDA_HS_POLARITY);
    house.element = u8(r, base + VELDA_HS_ELEMENT);
    house.first_age = i32(r, base + VELDA_HS_FIRST_AGE);
    // Both ends belong to the period: a first age of 4 gives 4 to 13, ten years.
    house.last_age = house.first_age + 9;
    house.life = d.life_house == h;
    house.body = d.body_house == h;
    // Two lists keep the record's order within the main stars and within the rest, while the main
    // stars as a whole come first.
    std::vector<DocStar> main, other;
    for (const PlacedStar& s : house_stars(r, h)) (is_main(s.code) ? main : other).push_back(star_of(r, s.code, s.state));
    house.stars = std::move(main);
    house.stars.insert(house.stars.end(), other.begin(), other.end());
    house.stem = house_stem(d.lunar.year_stem, h);
    // Runs only once both lists are joined, since a transformation is itself no main star but may
    // sit with one. The stem is that of the birth year, in a forecast too.
    attach_transformations(house.stars, d.lunar.year_stem);
    if (!forecast) return house;
    // One house may take several of these marks, and they then stand in the order year, month,
    // day, hour.
    if (fh.year == h) house.forecast_marks.push_back("year");
    if (fh.month == h) house.forecast_marks.push_back("month");
    if (fh.day == h) house.forecast_marks.push_back("day");
    if (fh.hour == h) house.forecast_marks.push_back("hour");
    // The moving stars are found through the house byte in their own entries. forecast_of reads
    // the same nine codes for the chart-wide list.
    for (int c = 110; c <= 118; ++c)
        if (u8(r, VELDA_LYS_STAR(c) + VELDA_SE_HOUSE) == h)
            house.moving.push_back(star_of(r, c, u8(r, VELDA_LYS_STAR(c) + VELDA_SE_ETAT)));
    // The report's keys end in the house number, such as "Bonnes/KB3" for house 3. With no report,
    // the lists stay empty and the stars are not rated.
    if (report) {
        house.good = report_stars(r, *report, "Bonnes/KB" + std::to_string(h));
        house.bad = report_stars(r, *report, "Mauvaises/KM" + std::to_string(h));
        rate_stars(house);
    }
    return house;
}

// The universal and solar times of a forecast moment at the chart's place, as the library takes
// them for the forecast's lunar day; the chart file keeps the birth's in their fields.
void forecast_clocks(const Record& r, ChartDocument::Forecast& f, std::int64_t offset) {
    const std::int64_t u = std::int64_t{f.hour} * 60 + f.minute + offset;
    // Only the time of day is kept here. chart_time works out afterwards which dates the two
    // clocks belong to.
    const std::int64_t u_in_day = u - floor_div(u, 1440) * 1440;
    const bool reference = i32(r, VELDA_LYS_METHODE) == 3;
    // The correction is in seconds. Outside method 3 it comes from the longitude, at 4 seconds for
    // each minute of arc: 2 degrees 20 minutes is 140 minutes of arc, so 560 seconds, or 9 minutes
    // 20 seconds.
    const std::int64_t correction = reference ? (str_field(r, VELDA_LYS_HSYST, 15) == "PEKIN" ? 27940 : 25408)
                                      : (i32(r, VELDA_LYS_LNG_DEGREES) * std::int64_t{60} + i32(r, VELDA_LYS_LNG_MINUTES)) * 4;
    const char letter = static_cast<char>(u8(r, VELDA_LYS_LNG_LETTER));
    // The reference meridian lies east whatever the birth's hemisphere.
    const bool west = letter == 'O' || letter == 'W';
    // A western longitude is behind universal time, so its correction is subtracted. A letter
    // other than O, W or E gives no correction, under method 3 as well.
    const std::int64_t signed_correction = west && !reference ? -correction : west || letter == 'E' ? correction : 0;
    const std::int64_t seconds = u_in_day * 60 + signed_correction;
    // Wraps the result into one day. Universal 00:05 with 560 seconds west is 300 - 560 = -260,
    // which becomes 86140 and reads 23:55, the odd seconds being dropped.
    const std::int64_t in_day = seconds - floor_div(seconds, 86400) * 86400;
    f.universal = DocClock{static_cast<int>(u_in_day / 60), static_cast<int>(u_in_day % 60)};
    f.solar = DocClock{static_cast<int>(in_day / 3600), static_cast<int>(in_day % 3600 / 60)};
}

ChartDocument::Forecast forecast_of(const Record& r, const ChartDocument::Birth& birth, const ForecastHouses& fh,
                                    const Report* report) {
    const int fb = VELDA_LYS_FORECAST_BLOCK;
    ChartDocument::Forecast f;
    f.year = i32(r, fb + VELDA_DB_YEAR);
    f.month = i32(r, fb + VELDA_DB_MONTH);
    f.day = i32(r, fb + VELDA_DB_DAY);
    f.hour = i32(r, fb + VELDA_DB_HOUR);
    f.minute = i32(r, fb + VELDA_DB_MINUTE);
    f.lunar.year_stem = u8(r, fb + VELDA_DB_STEM);
    f.lunar.year_branch = u8(r, fb + VELDA_DB_BRANCH);
    f.lunar.month = u8(r, fb + VELDA_DB_LUNAR_MONTH);
    f.lunar.day = i32(r, fb + VELDA_DB_LUNAR_DAY);
    f.lunar.hour = u8(r, fb + VELDA_DB_CHINESE_HOUR);
    // A month outside 1 to 12 means that the record has no lunar date for the moment; the leap
    // test is then skipped.
    f.lunar.found = f.lunar.month >= 1 && f.lunar.month <= 12;
    f.lunar.leap = f.lunar.found && in_leap_month(r, fb, f.year, f.month, f.day, f.lunar.month, f.lunar.day);
    if (f.lunar.leap) f.lunar.leap_month = leap_repeats(r, fb);
    const std::int64_t offset = offset_of(r);
    // Must come before chart_time, which dereferences the solar clock set here.
    forecast_clocks(r, f, offset);
    f.dates = chart_time({f.year, f.month, f.day}, {f.hour, f.minute}, offset, *f.solar, reference_meridian(r));
    f.year_house = fh.year;
    f.month_house = fh.month;
    f.day_house = fh.day;
    f.hour_house = fh.hour;
    f.start_house = u8(r, VELDA_LYS_FORECAST_START_HOUSE);
    // In 64 bits: a damaged file may hold any two years.
    const std::int64_t years = static_cast<std::int64_t>(f.year) - birth.year;
    // The plain difference of the two years, whether or not the birthday has passed; completed_age
    // below takes the birthday into account.
    f.report_age = static_cast<int>(years);
    // For a birth on 1990-06-15, 2024-06-14 gives 34 - 1 = 33 and the next day gives 34. A birth
    // on 29 February completes its year on 1 March in a common year.
    const bool before_birthday = f.month < birth.month || (f.month == birth.month && f.day < birth.day);
    f.completed_age = static_cast<int>(years - (before_birthday ? 1 : 0));
    for (int c = 110; c <= 118; ++c)
        f.moving.emplace_back(star_of(r, c, u8(r, VELDA_LYS_STAR(c) + VELDA_SE_ETAT)), u8(r, VELDA_LYS_STAR(c) + VELDA_SE_HOUSE));
    if (report) {
        // A report with other entries but no middle one still counts as a report; its middle text
        // is then empty.
        f.has_report = !report->empty();
        if (auto it = report->find("Milieu/KMil"); it != report->end()) f.report_middle = cp1252_to_utf8(it->second);
    }
    return f;
}

}  // namespace

// The order of the steps matters: the leap test needs the birth date, the houses need the
// language, year stem and life and body houses, and the forecast's ages need the birth.
ChartDocument make_document(const Record& r, const Report* report) {
    ChartDocument d;
    // The language is read from the animal text of house 4: "CHAT" gives 33, which the JSON writes
    // as "fr", and any other text gives 1, written as "en".
    d.lang = str_field(r, VELDA_LYS_HOUSE(4) + VELDA_HS_ANIMAL, 15) == "CHAT" ? 33 : 1;
    d.person.name = cp1252_to_utf8(str_field(r, VELDA_LYS_NOM, 15));
    d.person.first_name = cp1252_to_utf8(str_field(r, VELDA_LYS_PRENOM, 15));
    auto trim = [](std::string& s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
    };
    trim(d.person.name);
    trim(d.person.first_name);
    d.person.sex = i32(r, VELDA_LYS_SEXE);

    const int nb = VELDA_LYS_NATAL_BLOCK;
    // A forecast year of 0 marks a natal chart. This one flag decides which birth times are read,
    // whether the houses get forecast data and whether the document has a forecast at all.
    const bool forecast = i32(r, VELDA_LYS_FORECAST_BLOCK + VELDA_DB_YEAR) != 0;
    d.birth = birth_of(r, forecast);
    auto& l = d.lunar;
    l.year_stem = u8(r, nb + VELDA_DB_STEM);
    l.year_branch = u8(r, nb + VELDA_DB_BRANCH);
    // The month, day and hour have fields of their own in the record, while the stem, the branch
    // and the leap month's data come from the natal block.
    l.month = u8(r, VELDA_LYS_LUNAR_MONTH);
    l.day = i32(r, VELDA_LYS_LUNAR_DAY);
    l.hour = u8(r, VELDA_LYS_CHINESE_HOUR);
    l.found = l.month >= 1 && l.month <= 12;
    l.leap = l.found && in_leap_month(r, nb, d.birth.year, d.birth.month, d.birth.day, l.month, l.day);
    if (l.leap) l.leap_month = leap_repeats(r, nb);
    d.year_element = u8(r, nb + VELDA_DB_ELEMENT);
    d.year_polarity = u8(r, nb + VELDA_DB_POLARITY);
    d.settings = settings_of(r);
    d.bureau = i32(r, nb + VELDA_DB_BUREAU);
    d.bureau_element = u8(r, nb + VELDA_DB_ELEMENT_BUREAU);
    d.life_house = u8(r, VELDA_LYS_MAISON_VIE);
    d.body_house = u8(r, VELDA_LYS_MAISON_CORPS);
    // A house's number is also its branch, so the life house goes in directly, while the body
    // master goes by the year's branch. An out-of-range value gives 0, which the JSON shows as
    // null.
    d.life_master = life_master(d.life_house);
    d.body_master = body_master(l.year_branch);

    const ForecastHouses fh = forecast_houses(r);
    for (int h = 1; h <= 12; ++h) d.houses.push_back(house_of(r, d, h, forecast, fh, report));
    if (forecast) d.forecast = forecast_of(r, d.birth, fh, report);
    return d;
}

// Leaves out a transformation already tied to a star of the house, as that star carries it in
// transformed_by. The pointers lead into h.stars, so they hold only while the house lives and its
// star list is unchanged.
std::vector<const DocStar*> view_stars(const DocHouse& h) {
    std::vector<const DocStar*> out;
    for (const DocStar& s : h.stars)
        if (!(s.transformation && s.transforms)) out.push_back(&s);
    return out;
}

std::string transformation_hanzi(int code) {
    const StarName* n = star_name(code);
    const std::string h = n ? n->hanzi : "";
    // Removes the leading character only where the name begins with it, so 化禄 becomes 禄. The
    // length is taken from the string because the character takes more than one byte. An unknown
    // code gives an empty string.
    return h.rfind("化", 0) == 0 ? h.substr(std::string("化").size()) : h;
}

// Replaces the source that birth_of derived from the zone code. The time zone's name is kept only
// for the source "time_zone", so a name cannot stand beside a source it does not belong to.
void note_offset_source(ChartDocument& d, const std::string& source, const std::string& time_zone) {
    d.birth.offset_source = source;
    d.birth.time_zone = source == "time_zone" ? time_zone : "";
}

// ---- JSON ----

namespace {

const char* element_key(int code) {
    // The position in this list is the record's element code, so the order must not change.
    static const char* const k[] = {"none", "fire", "wood", "earth", "water", "metal"};
    return code >= 0 && code <= 5 ? k[code] : "none";
}
const char* polarity_key(int code) { return code == 1 ? "yin" : code == 2 ? "yang" : "none"; }

std::string clock(int h, int m) {
    // The numbers come from the file and may have many more digits than a clock needs; snprintf
    // then cuts the text to the buffer.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}
std::string date(int y, int m, int d) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}
std::string date(const DocDate& d) { return date(d.year, d.month, d.day); }

// Stems and branches everywhere as their number with the hanzi and pinyin beside it.
void stem_fields(JsonWriter& w, int stem) { w.field("stem", stem).field("stem_hanzi", stem_hanzi(stem)); }
void branch_fields(JsonWriter& w, int branch) { w.field("branch", branch).field("branch_hanzi", branch_hanzi(branch)); }

// With attributes false, the star ends after its state. write_rated uses this short form for the
// moving, good and bad lists, whose stars already appear in full elsewhere or need no more.
void write_star(JsonWriter& w, const DocStar& s, bool attributes) {
    w.open('{').field("code", s.code).field("hanzi", s.hanzi).field("pinyin", s.pinyin).field("ascii", s.ascii);
    w.field("group", s.group).field("state", s.state);
    if (attributes) {
        w.field("class", s.star_class).field("element", element_key(s.element)).field("polarity", polarity_key(s.polarity));
        w.field("main", s.main).field("transformation", s.transformation);
        // Written only where they hold something: a hundred stars a chart, few of them marked.
        if (!s.series_mark.empty())
            w.key("series_mark").open('{').field("hanzi", s.series_mark).field("ascii", s.series_mark_ascii).close('}');
        if (s.transforms) w.field("transforms", s.transforms);
        if (!s.transformed_by.empty()) {
            w.key("transformed_by").open('[');
            for (const DocTransformation& t : s.transformed_by) {
                // A DocTransformation holds just the code and state, so the name is looked up
                // again, with an empty text for a code that has none.
                const StarName* n = star_name(t.code);
                w.open('{').field("code", t.code).field("hanzi", n ? n->hanzi : "").field("state", t.state).close('}');
            }
            w.close(']');
        }
    }
    w.close('}');
}

void write_lunar(JsonWriter& w, const DocLunar& l) {
    w.open('{').field("found", l.found);
    w.key("year").open('{');
    stem_fields(w, l.year_stem);
    branch_fields(w, l.year_branch);
    w.field("name", std::string(stem_pinyin(l.year_stem)) + "-" + branch_pinyin(l.year_branch));
    w.field("hanzi", std::string(stem_hanzi(l.year_stem)) + branch_hanzi(l.year_branch)).close('}');
    // "month" and "hanzi" go through true_month() and the leap flag, while "chart_month" gives the
    // number exactly as the record stores it.
    w.field("month", l.true_month()).field("leap", l.leap).field("day", l.day).field("chart_month", l.month);
    w.field("hanzi", lunar_date_hanzi(l.true_month(), l.leap, l.day));
    w.key("hour").open('{');
    branch_fields(w, l.hour);
    w.close('}');
    w.close('}');
}

// The universal and solar readings with their dates, and the chart's date.
void write_times(JsonWriter& w, const std::optional<DocClock>& universal, const std::optional<DocClock>& solar,
                 const std::optional<ChartTime>& dates, const DocDate& civil) {
    // Each key is written even when its value is missing, as null, so a reader can count on
    // finding them. A clock is written only together with its date.
    w.key("universal");
    if (universal && dates) w.open('{').field("date", date(dates->universal)).field("time", clock(universal->hour, universal->minute)).close('}');
    else w.null();
    w.key("solar");
    if (solar && dates) w.open('{').field("date", date(dates->solar)).field("time", clock(solar->hour, solar->minute)).close('}');
    else w.null();
    w.key("chart_date");
    if (dates) w.value(date(dates->chart));
    else w.null();
    // Without dates this is false, so a reader should look at chart_date for null before relying
    // on it.
    w.field("chart_date_differs", dates && !(dates->chart == civil));
}

void write_birth(JsonWriter& w, const ChartDocument::Birth& b) {
    w.key("birth").open('{');
    w.field("date", date(b.year, b.month, b.day)).field("time", clock(b.hour, b.minute));
    w.key("utc_offset_minutes");
    if (b.offset_minutes_east) w.value(*b.offset_minutes_east);
    else w.null();
    w.key("utc_offset_source");
    if (b.offset_source.empty()) w.null();
    else w.value(b.offset_source);
    w.key("time_zone");
    if (b.time_zone.empty()) w.null();
    else w.value(b.time_zone);
    write_times(w, b.universal, b.solar, b.dates, {b.year, b.month, b.day});
    w.key("place").open('{');
    w.key("longitude").open('{').field("degrees", b.longitude_degrees).field("minutes", b.longitude_minutes);
    // The record may use O or W for west, and both come out as W. Every other letter reads as
    // east, just as every latitude letter but S reads as north.
    w.field("direction", b.longitude_letter == 'O' || b.longitude_letter == 'W' ? "W" : "E").close('}');
    w.key("latitude").open('{').field("degrees", b.latitude_degrees).field("minutes", b.latitude_minutes);
    w.field("direction", b.latitude_letter == 'S' ? "S" : "N").close('}');
    w.field("zone_code", b.zone_code).close('}');
    w.close('}');
}

template <std::size_t N>
void write_star_ref(JsonWriter& w, const char (&key)[N], int code) {
    // Code 0, which the master lookups return for no match, and a code without a name both give
    // null.
    w.key(key);
    const StarName* n = code ? star_name(code) : nullptr;
    if (!n) {
        w.null();
        return;
    }
    w.open('{').field("code", code).field("hanzi", n->hanzi).field("pinyin", pinyin_marks(n->pinyin)).field("ascii", n->pinyin);
    w.close('}');
}

template <std::size_t N>
void write_rated(JsonWriter& w, const char (&key)[N], const std::vector<DocStar>& stars) {
    w.key(key).open('[');
    for (const DocStar& st : stars) write_star(w, st, false);
    w.close(']');
}

void write_house(JsonWriter& w, const DocHouse& h, bool forecast) {
    w.open('{').field("house", h.house);
    branch_fields(w, h.house);
    w.field("branch_pinyin", branch_pinyin(h.house));
    stem_fields(w, h.stem);
    w.field("stem_pinyin", stem_pinyin(h.stem));
    w.field("animal", h.animal).field("animal_name", h.animal_name).field("number", h.number).field("name", h.name);
    w.field("name_hanzi", h.name_hanzi).field("polarity", polarity_key(h.polarity)).field("element", element_key(h.element));
    w.key("period").open('{').field("first_age", h.first_age).field("last_age", h.last_age);
    // The period's name is the house's stem and branch together, so it follows from house_stem
    // rather than from a field of the record.
    w.field("hanzi", std::string(stem_hanzi(h.stem)) + branch_hanzi(h.house)).close('}');
    w.field("life", h.life).field("body", h.body);
    w.key("stars").open('[');
    for (const DocStar& st : h.stars) write_star(w, st, true);
    w.close(']');
    if (forecast) {
        w.key("forecast").open('{');
        w.key("marks").open('[');
        for (const auto& m : h.forecast_marks) w.value(m);
        w.close(']');
        write_rated(w, "moving", h.moving);
        write_rated(w, "good", h.good);
        write_rated(w, "bad", h.bad);
        // The ratings run parallel to the house's "stars" array: the third entry rates the third
        // star. Both loops must go over h.stars in the same order.
        w.key("ratings").open('[');
        for (const DocStar& st : h.stars) w.value(st.rating == 1 ? "good" : st.rating == 2 ? "bad" : "none");
        w.close(']').close('}');
    }
    w.close('}');
}

// The report's general values: eleven numbers, the birth as written, the age and the names.
void write_middle(JsonWriter& w, const std::string& middle) {
    // The items are told apart by position alone: 0 to 10 are the numbers, 11 to 14 the birth, 15
    // the age and 16 the names. An item too many or too few shifts what follows it.
    std::vector<std::string> items;
    std::istringstream in(middle);
    for (std::string item; std::getline(in, item, '/');) items.push_back(item);
    auto number = [&](std::size_t i) -> std::optional<long> {
        if (i >= items.size()) return std::nullopt;
        std::string t = items[i];
        // In a text of spaces alone the search finds nothing and the erase empties it. strtol
        // would read that as 0, so the test for an empty text below turns it into null.
        t.erase(0, t.find_first_not_of(' '));
        char* end = nullptr;
        const long v = std::strtol(t.c_str(), &end, 10);
        if (t.empty() || *end) return std::nullopt;
        return v;
    };
    // Writes null for a missing or unreadable number, so that each key written before it gets a
    // value.
    auto put = [&](std::optional<long> v) {
        if (v) w.value(static_cast<long long>(*v));
        else w.null();
    };
    w.open('{').field("text", middle);
    w.key("year_branch");
    put(number(0));
    w.key("year_stem");
    put(number(1));
    w.key("chinese_hour");
    put(number(2));
    w.key("lunar_day");
    put(number(3));
    w.key("lunar_month");
    put(number(4));
    w.key("year_element");
    put(number(5));
    w.key("cycle30_minus1");
    put(number(6));
    w.key("year_polarity");
    put(number(7));
    w.key("sex");
    put(number(8));
    w.key("bureau");
    put(number(9));
    w.key("bureau_element");
    put(number(10));
    w.key("birth_clock");
    // The split cut the birth at its own slashes, so its four pieces are joined again. Without the
    // fourth piece, the whole value is null.
    if (items.size() > 14) w.value(items[11] + "/" + items[12] + "/" + items[13] + "/" + items[14]);
    else w.null();
    w.key("age");
    put(number(15));
    w.key("names");
    if (items.size() > 16) w.value(items[16]);
    else w.null();
    w.close('}');
}

// The caller has already written the key, so a natal chart must still get a value here: null.
void write_forecast(JsonWriter& w, const std::optional<ChartDocument::Forecast>& forecast) {
    if (!forecast) {
        w.null();
        return;
    }
    const auto& f = *forecast;
    w.open('{').field("date", date(f.year, f.month, f.day)).field("time", clock(f.hour, f.minute));
    write_times(w, f.universal, f.solar, f.dates, {f.year, f.month, f.day});
    w.key("lunar_date");
    write_lunar(w, f.lunar);
    w.field("year_house", f.year_house).field("month_house", f.month_house).field("day_house", f.day_house);
    w.field("hour_house", f.hour_house).field("start_house", f.start_house);
    w.field("report_age", f.report_age).field("completed_age", f.completed_age);
    w.key("moving_stars").open('[');
    for (const auto& [st, house] : f.moving) {
        w.open('{').field("code", st.code).field("hanzi", st.hanzi).field("pinyin", st.pinyin).field("ascii", st.ascii);
        w.field("house", house).field("state", st.state).close('}');
    }
    w.close(']');
    w.key("report");
    if (!f.has_report) {
        w.null();
    } else {
        w.open('{').key("middle");
        write_middle(w, f.report_middle);
        w.close('}');
    }
    w.close('}');
}

}  // namespace

std::string document_json(const ChartDocument& d, bool pretty) {
    std::string out;
    document_json(out, d, pretty);
    return out;
}

// Appends to whatever out already holds, so the caller may put text before the document. The
// overload that returns a string starts from an empty one.
void document_json(std::string& out, const ChartDocument& d, bool pretty) {
    // A natal document takes about 23 KB, a forecast's more: one allocation in most cases.
    out.reserve(out.size() + (d.forecast ? 48 : 32) * 1024);
    JsonWriter w(out, pretty);
    w.open('{');
    w.field("document", "veldachart chart").field("version", kDocumentVersion);
    w.field("kind", d.forecast ? "forecast" : "natal").field("language", d.lang == 33 ? "fr" : "en");
    w.key("person").open('{').field("name", d.person.name).field("first_name", d.person.first_name);
    // Only the value 1 reads as female; any other value in the record reads as male.
    w.field("sex", d.person.sex == 1 ? "female" : "male").close('}');

    write_birth(w, d.birth);

    w.key("lunar_date");
    write_lunar(w, d.lunar);
    w.key("year").open('{').field("element", element_key(d.year_element)).field("polarity", polarity_key(d.year_polarity)).close('}');

    const auto& s = d.settings;
    w.key("settings").open('{').field("method", s.method).field("rat_hour_starts", s.rat_hour).field("longevity", s.longevity);
    w.field("level", s.level).field("system", s.system);
    w.key("reference_offset").open('{').field("hours", s.reference_hours).field("minutes", s.reference_minutes).close('}');
    w.close('}');

    w.key("bureau").open('{').field("number", d.bureau).field("element", element_key(d.bureau_element)).close('}');
    w.field("life_house", d.life_house).field("body_house", d.body_house);
    w.key("masters").open('{');
    write_star_ref(w, "life", d.life_master);
    write_star_ref(w, "body", d.body_master);
    w.close('}');
    w.field("age_convention",
            "completed years: a ten-year period's first age is the bureau minus one; a nominal age (counted from "
            "one at birth) is one more");
    w.field("state_convention",
            "each star's state value as the chart file holds it: 1 to 5 where the library rates the star in its "
            "house, 0 where it gives no rating");

    w.key("houses").open('[');
    for (const DocHouse& h : d.houses) write_house(w, h, d.forecast.has_value());
    w.close(']');
    w.key("forecast");
    write_forecast(w, d.forecast);
    w.key("notes").open('[');
    // make_document adds no notes, so the list is empty unless the caller has filled it. The texts
    // follow the document's language.
    for (const auto& n : d.notes) w.value(note_text(n, d.lang));
    w.close(']');
    w.close('}');
    // Added to the text directly, after the outermost object is closed, since the line end is not
    // part of the JSON value.
    if (pretty) out += '\n';
}

}  // namespace velda::chart
