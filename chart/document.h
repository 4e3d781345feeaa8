// The chart as its readers take it: one model, made from the chart record (and a forecast's
// report), from which the square, the JSON document and the picture are all drawn.
//
//   ChartDocument d = make_document(record, &report);   // report: may be null
//   std::string j = document_json(d);                    // the JSON document
//   std::string s = document_svg(d);                     // the drawn chart
//   std::string t = document_square(d, {.width = 80});   // the text square
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart.h"

namespace velda::chart {

// The version of the JSON document's layout, named in the document and in its schema.
inline constexpr const char* kDocumentVersion = "2";

// A transformation as the star it sits with takes it: its code and its own state value.
struct DocTransformation {
    int code = 0, state = 0;
};

struct DocStar {
    int code = 0;
    std::string hanzi, pinyin, ascii;  // pinyin with tone marks; ascii with tone numbers
    std::string group;                 // e.g. "main", "stem", "month"
    int state = 0, star_class = 0, element = 0, polarity = 0;
    bool main = false;            // one of the fourteen main stars
    bool transformation = false;  // one of the four transformations
    // A name another star shares: the series' mark that tells them apart ("岁", ascii "Y").
    std::string series_mark, series_mark_ascii;
    int transforms = 0;                // a transformation: the star it sits with
    std::vector<DocTransformation> transformed_by;  // the transformations sitting with this star
    int rating = 0;                    // a forecast's report: 1 good, 2 bad, 0 neither
};

// The empty-house markers (空宫) mark a house, they rate nothing: the views show no state figure
// beside them (the document keeps the value).
inline bool empty_house_marker(const DocStar& s) { return s.code >= 119 && s.code <= 122; }

struct DocHouse {
    int house = 0;  // 1..12, by its animal from the Rat; also its earthly branch
    int stem = 0;   // the house's heavenly stem, by the year's stem; its decade's too
    std::string animal;      // as the chart file stores it ("BUFFALO", "BUFFLE")
    std::string animal_name; // in the chart's language ("Buffalo")
    int number = 0;          // counted from the life house, 1..12 (0 when the chart has none)
    std::string name, name_hanzi;
    int polarity = 0, element = 0;
    int first_age = 0, last_age = 0;  // completed years
    bool life = false, body = false;
    std::vector<DocStar> stars;  // main stars first, then in placement order
    // A forecast's: which of its year, month, day and hour houses this is, its moving stars, and
    // the report's good and bad stars (each with the report's value digit as its state).
    std::vector<std::string> forecast_marks;
    std::vector<DocStar> moving, good, bad;
};

struct DocLunar {
    bool found = false;  // false: the library found no lunar date (all values 0)
    int year_stem = 0, year_branch = 0;
    int month = 0;       // the month the chart counts the date as
    bool leap = false;   // the date lies in the year's leap month
    int leap_month = 0;  // with leap: the month the leap month repeats, the date's own month
    int day = 0;
    int hour = 0;  // Chinese hour, 1 = the Rat
    int true_month() const { return leap ? leap_month : month; }
};

struct DocClock {
    int hour = 0, minute = 0;
};

// A date as a shift of days from a civil date; the views print the date itself.
struct DocDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const DocDate&) const = default;
};
// Days since 1970-01-01 of a proleptic Gregorian date.
long days_from_civil(long y, int m, int d);
DocDate shifted(const DocDate& d, int days);

// The universal and solar dates of a clock reading and the date the chart counts its lunar
// day from: the solar date, under either hour of the Rat; under method 2 (reference_minutes,
// its meridian east of universal time) the civil date that meridian's clock shows.
struct ChartTime {
    DocDate universal, solar, chart;
};
ChartTime chart_time(const DocDate& civil, const DocClock& local, std::int64_t offset_minutes, const DocClock& solar,
                     std::optional<std::int64_t> reference_minutes = std::nullopt);

struct ChartDocument {
    int lang = 1;  // 33: French names
    struct Person {
        std::string name, first_name;
        int sex = 0;  // 0 man, 1 woman
    } person;
    struct Birth {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        // Minutes east of universal time, or none when the file no longer holds the birth's
        // offset (a forecast stores its own).
        std::optional<int> offset_minutes_east;
        std::string offset_source;  // "given", "zone_code", "time_zone"; set by the caller
        std::string time_zone;      // the IANA zone, when the offset came from one
        std::optional<DocClock> universal, solar;
        std::optional<ChartTime> dates;  // with universal and solar
        int zone_code = 0;
        int longitude_degrees = 0, longitude_minutes = 0, latitude_degrees = 0, latitude_minutes = 0;
        char longitude_letter = 'E', latitude_letter = 'N';
    } birth;
    DocLunar lunar;
    int year_element = 0, year_polarity = 0;
    struct Settings {
        int method = 0, rat_hour = 0, longevity = 0, level = 0;
        std::string system;
        int reference_hours = 0, reference_minutes = 0;
    } settings;
    int bureau = 0, bureau_element = 0;
    int life_house = 0, body_house = 0;
    int life_master = 0, body_master = 0;  // star codes
    std::vector<DocHouse> houses;  // twelve, house 1 (Rat) first
    struct Forecast {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        DocLunar lunar;
        int year_house = 0, month_house = 0, day_house = 0, hour_house = 0;
        int start_house = 0;
        int report_age = 0;     // forecast year minus birth year, as the report writes it
        int completed_age = 0;  // completed years on the forecast date
        std::optional<DocClock> universal, solar;
        std::optional<ChartTime> dates;
        std::vector<std::pair<DocStar, int>> moving;  // star and its house
        bool has_report = false;
        std::string report_middle;  // the report's general values, as written
    };
    std::optional<Forecast> forecast;
    Notes notes;  // written in the document's language
};

// The document of a chart record; `report` holds a forecast's report values ("Bonnes/KB1" ->
// value) and makes a forecast document together with the record's forecast block. A record
// without a forecast block gives a natal document whatever `report` holds.
ChartDocument make_document(const Record& r, const Report* report = nullptr);

// Where a natal chart's offset came from ("time_zone" with the zone's name, "zone_code",
// "given"), as its request says.
void note_offset_source(ChartDocument& d, const std::string& source, const std::string& time_zone);

// The document as JSON text, written directly (no tree in between).
std::string document_json(const ChartDocument& d, bool pretty = true);
// The same, appended to `out`.
void document_json(std::string& out, const ChartDocument& d, bool pretty);

// The drawn chart as an SVG document; without `standalone`, the <svg> element alone (no XML
// declaration), to be placed inside an HTML page.
std::string document_svg(const ChartDocument& d, bool standalone = true, bool styled = true);
// The rules of the drawing's <style> element (without `styled`, the drawing carries none).
std::string_view drawing_style_rules();
// The picture's style sheet on its own (CSS, the rules without their indent), for a page that
// holds several pictures.
std::string style_sheet();

// The record view: every field of the chart record by the public layout's names, the names a
// person reads beside them, a forecast's report when given, and the notes when given.
void record_json(std::string& out, const Record& r, const Report* report, const Notes* notes,
                 bool pretty);

struct SquareLook {
    bool ascii = false;  // no box characters, no hanzi, tone numbers
    int width = 0;       // terminal columns; 0: the full square
};
std::string document_square(const ChartDocument& d, const SquareLook& look);

// The stars a view lists in a house: each transformation beside the star it sits with, not on
// its own, and in a forecast each with the report's rating.
std::vector<const DocStar*> view_stars(const DocHouse& h);
// A transformation's short name ("禄" of "化禄"), for drawing it beside its star.
std::string transformation_hanzi(int code);

// The columns the full square takes.
inline constexpr int kFullSquareWidth = 117;

// Columns a terminal gives `s`: CJK ideographs count two.
int display_width(const std::string& s);

// Shared by the square and the picture: the centre's lines, and text in plain ASCII (every
// Latin-1 letter mapped, other non-ASCII characters dropped).
std::vector<std::string> centre_lines(const ChartDocument& d, bool ascii);
std::string ascii_text(const std::string& s);

}  // namespace velda::chart
