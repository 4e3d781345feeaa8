// The chart library through its C surface, as a host in another language would call it: the
// golden chart and its golden views from one request, the place by tz name, zone code or offset,
// every refusal as a value naming its field, stored records checked, zone data from memory, and
// threads computing at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "velda_chart.h"
#include "velda_chart.hpp"
#include "veldalibd_chart.h"

namespace {

namespace fs = std::filesystem;

// Reads the file in binary so that comparisons with it are byte for byte. A file that can't be
// opened gives an empty string, not an error, so tests that index into the result or hand it on
// first assert its size or that it is not empty.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The birth of the library's golden chart: Beijing, 5 September 1990, 14:35 on UTC+8.
velda_chart_request wang() {
    // The INIT macro fills in the size field, which velda_chart_compute checks before it takes the
    // struct for a request: a size of 0 or 8 is refused with field "size". Fields not assigned
    // below keep the macro's values, which for rat_midnight means the Rat from 23:00.
    velda_chart_request r = VELDA_CHART_REQUEST_INIT;
    r.name = "WANG";
    r.first_name = "LI";
    r.person = 905;
    r.sex = 1;
    r.year = 1990, r.month = 9, r.day = 5, r.hour = 14, r.minute = 35;
    r.place = VELDA_PLACE_OFFSET;
    // 480 minutes is 8 hours, so 14:35 on this clock is 06:35 universal time. The forecast
    // refusals further down quote that moment as the earliest one accepted.
    r.offset_minutes_east = 480;
    // An offset names no place, so the coordinates have to come with it. With this flag at 0 the
    // same request is refused with field "lon, lat", whatever the degrees below hold.
    r.has_coordinates = 1;
    r.lng_degrees = 116, r.lng_minutes = 23, r.lng_letter = 'E';
    r.lat_degrees = 39, r.lat_minutes = 54, r.lat_letter = 'N';
    return r;
}

// Leaves the coordinates unset, so the library takes the principal place of the zone. The struct
// keeps the tz pointer itself, not a copy of the text, so the string must outlive the request; the
// callers pass literals.
velda_chart_request by_tz(const char* tz, int y, int mo, int d, int h, int mi) {
    velda_chart_request r = VELDA_CHART_REQUEST_INIT;
    r.year = y, r.month = mo, r.day = d, r.hour = h, r.minute = mi;
    r.place = VELDA_PLACE_TZ;
    r.tz = tz;
    return r;
}

// Reads an expected output from the cli directory. The library's text is compared with it as a
// whole, so a change of a single space or line end in either one fails the test.
std::string golden(const char* name) { return slurp(fs::path(VELDA_TEST_DATA) / "cli" / name); }

TEST(ChartLibrary, OneRequestGivesTheGoldenChartAndItsGoldenViews) {
    velda_chart_request r = wang();
    r.rat_midnight = 1;  // the golden chart was computed with the Rat from 0:00
    velda::ChartError e;
    const auto lib = velda::Chart::compute(r, &e);
    ASSERT_TRUE(lib) << e.message;
    EXPECT_EQ(lib->record(), slurp(fs::path(VELDA_TEST_DATA) / "golden-natal-beijing-1990-09-05.LYS"));
    // With the default Rat from 23:00: the command line's golden square and picture.
    const auto c = velda::Chart::compute(wang(), &e);
    ASSERT_TRUE(c) << e.message;
    EXPECT_EQ(c->square(), golden("natal-wang.txt"));
    velda_chart_view ascii = VELDA_CHART_VIEW_INIT;
    ascii.ascii = 1;
    EXPECT_EQ(c->square(ascii), golden("natal-wang-ascii.txt"));
    EXPECT_EQ(c->svg(), golden("natal-wang.svg"));
    EXPECT_EQ(c->record_view(), golden("natal-wang-record.json"));
    // The picture's style sheet on its own is the one the picture holds.
    const std::string sheet = velda_chart_style_sheet();
    EXPECT_NE(sheet.find(".house{"), std::string::npos);
    // The picture indents the sheet by four spaces, so the sheet as a whole would not be found in
    // it. Only its first line is looked for, with that indent in front; if the sheet had no line
    // break, find would give npos and substr the whole text.
    EXPECT_NE(c->svg().find("    " + sheet.substr(0, sheet.find('\n'))), std::string::npos);
}

TEST(ChartLibrary, ThePlaceByTzNameFindsTheOffsetAndTheZoneTablesPlace) {
    // 17 May falls in summer time, so the offset found has to be 120 minutes and not the 60 of
    // winter. That tells a real lookup at the birth date from a fixed offset for the zone.
    velda_chart_request r = by_tz("Europe/Paris", 1990, 5, 17, 14, 30);
    r.name = "DUPONT";
    r.first_name = "MARIE";
    r.sex = 1;
    const auto c = velda::Chart::compute(r);
    ASSERT_TRUE(c);
    const std::vector<std::string_view> notes = c->notes();
    ASSERT_GE(notes.size(), 2u);
    // The system's database named with the version its zone files give, if any.
    const std::regex system_db(R"( \(tz database( [0-9A-Za-z.-]+)?\)$)");
    EXPECT_TRUE(std::regex_search(std::string(notes[0]), system_db)) << notes[0];
    // The note is checked in two halves because its tail depends on the machine: the pattern above
    // accepts the database with or without a version, and the text before " (" must match exactly.
    EXPECT_EQ(notes[0].substr(0, notes[0].find(" (")), "Europe/Paris CEST UTC+02:00 at 1990-05-17 14:30");
    EXPECT_EQ(notes[1], "place: 2E20 48N52, the principal place of Europe/Paris in zone1970.tab");
    const std::string doc = c->document();
    EXPECT_NE(doc.find("\"utc_offset_minutes\": 120"), std::string::npos);
    EXPECT_NE(doc.find("\"utc_offset_source\": \"time_zone\""), std::string::npos);
    EXPECT_NE(doc.find("\"time_zone\": \"Europe/Paris\""), std::string::npos);
    // A repeated local time with the offset chosen among the two.
    velda_chart_request twice = by_tz("Europe/Paris", 1990, 9, 30, 2, 30);
    // Paris clocks went back from 3:00 to 2:00 that night, so 02:30 came first at UTC+02:00 and
    // again at UTC+01:00. Choosing 60 takes the second, hence CET in the note. Without a choice
    // this same time is refused as one that happened twice.
    twice.has_chosen_offset = 1;
    twice.chosen_offset_minutes_east = 60;
    const auto t = velda::Chart::compute(twice);
    ASSERT_TRUE(t);
    const std::string_view chosen = t->notes()[0];
    EXPECT_TRUE(std::regex_search(std::string(chosen), system_db)) << chosen;
    EXPECT_EQ(chosen.substr(0, chosen.find(" (")), "Europe/Paris CET UTC+01:00 at 1990-09-30 02:30");
}

TEST(ChartLibrary, AFrenchChartsViewsGiveFrenchNotesAndTheNoteCallsStayEnglish) {
    velda_chart_request r = by_tz("Europe/Paris", 1990, 5, 17, 10, 30);
    // 33 is the code for French and 1 the one for English; a value such as 2 is refused with field
    // "lang".
    r.language = 33;
    const auto c = velda::Chart::compute(r);
    ASSERT_TRUE(c);
    const std::string place_en = "place: 2E20 48N52, the principal place of Europe/Paris in zone1970.tab";
    const std::string place_fr = "lieu: 2E20 48N52, le lieu principal de Europe/Paris dans zone1970.tab";
    // The note calls give every note the views give, the rule of the Rat too, in English.
    const std::vector<std::string_view> english = {c->notes()[0], place_en, "the hour of the Rat from 23:00 (--rat 23)"};
    EXPECT_EQ(c->notes(), english);
    r.rat_midnight = 1;
    const auto midnight = velda::Chart::compute(r);
    ASSERT_TRUE(midnight);
    EXPECT_EQ(midnight->notes().back(), "the hour of the Rat from 0:00 (--rat 0)");
    // A chart made from a stored record gives the note of its rule as well.
    const auto stored = velda::Chart::from_record(c->record());
    ASSERT_TRUE(stored);
    // A stored record brings back just the note on the Rat: the zone and place notes of the
    // request are gone. The record is that of c, computed before rat_midnight was set on r, so the
    // rule is still 23:00.
    EXPECT_EQ(stored->notes(), std::vector<std::string_view>{"the hour of the Rat from 23:00 (--rat 23)"});
    velda_chart_view compact = VELDA_CHART_VIEW_INIT;
    compact.compact = 1;
    for (const std::string& view : {c->document(compact), c->record_view(compact), c->svg()}) {
        EXPECT_NE(view.find(place_fr), std::string::npos) << view.substr(0, 200);
        EXPECT_EQ(view.find(place_en), std::string::npos);
    }
    // The closing bracket in the searched text shows that the rule of the Rat is the last note. It
    // directly follows the quote only in compact form, so this search depends on the view set
    // above.
    EXPECT_NE(c->document(compact).find("\"l'heure du Rat commence à 23:00 (--rat 23)\"]"), std::string::npos);
    EXPECT_NE(c->square().find(" lieu: 2E20 48N52, le lieu principal de Europe/Paris"), std::string::npos);
}

// One row of the refusal table. The status and field must match exactly, while "says" need only
// occur somewhere in the message, so a row can quote just the part that matters. The request is
// held by value, but its name and tz still point at the literals they were set from.
struct Refusal {
    const char* what;
    velda_chart_request request;
    int status;
    const char* field;
    const char* says;
};

// Takes the request by value, so each row changes its own copy and the rows can't affect one
// another. The change is a plain function pointer, which a lambda converts to only if it captures
// nothing.
velda_chart_request with(velda_chart_request r, void (*change)(velda_chart_request&)) {
    change(r);
    return r;
}

// Each row starts from a request that is otherwise accepted and spoils one thing, so the field
// reported can be traced to that change. The checks in the loop use EXPECT, so one failing row
// does not hide the results of those after it.
TEST(ChartLibrary, EveryRefusalIsAValueNamingItsField) {
    const Refusal cases[] = {
        {"unknown zone", by_tz("Europe/Atlantis", 1990, 5, 17, 14, 30), VELDA_STATUS_REFUSED, "tz", "unknown time zone"},
        {"a path out of the database", by_tz("../../etc/passwd", 1990, 5, 17, 14, 30), VELDA_STATUS_REFUSED, "tz",
         "unknown time zone"},
        {"skipped time", by_tz("Europe/Paris", 1990, 3, 25, 2, 30), VELDA_STATUS_REFUSED, "time",
         "was skipped by the clocks: the offset was UTC+01:00 before and UTC+02:00 after"},
        {"repeated time", by_tz("Europe/Paris", 1990, 9, 30, 2, 30), VELDA_STATUS_REFUSED, "time", "happened twice"},
        {"an offset chosen that is neither of the two", with(by_tz("Europe/Paris", 1990, 9, 30, 2, 30), [](velda_chart_request& r) {
             // 180 minutes is +03:00, while the two offsets of this repeated hour are +02:00 and
             // +01:00. The refusal falls on choose_offset and not on time, because a choice was
             // made and the choice is what is wrong.
             r.has_chosen_offset = 1, r.chosen_offset_minutes_east = 180;
         }), VELDA_STATUS_REFUSED, "choose_offset",
         "--choose-offset: +03:00 is not one of the two offsets of 1990-09-30 02:30 in Europe/Paris, which happened twice "
         "(the offset was UTC+02:00 before and UTC+01:00 after); give --choose-offset +02:00 or --choose-offset +01:00"},
        {"a chosen offset at a skipped time that is neither", with(by_tz("Europe/Paris", 1990, 3, 25, 2, 30), [](velda_chart_request& r) {
             // A skipped time has two offsets as well, the one before the jump and the one after
             // it, so a choice is checked against them here too. -60 is neither, and the field is
             // choose_offset, where the same time without a choice is refused under "time".
             r.has_chosen_offset = 1, r.chosen_offset_minutes_east = -60;
         }), VELDA_STATUS_REFUSED, "choose_offset", "--choose-offset: -01:00 is not one of the two offsets"},
        {"no such day", by_tz("Europe/Paris", 1990, 2, 30, 12, 0), VELDA_STATUS_REFUSED, "date", "\"1990-02-30\""},
        {"no such hour", by_tz("Europe/Paris", 1990, 2, 3, 24, 0), VELDA_STATUS_REFUSED, "time", "\"24:00\""},
        {"before the calendar data", by_tz("Europe/Paris", 1590, 2, 3, 12, 0), VELDA_STATUS_OUT_OF_DATA, "date",
         "outside the lunar calendar data"},
        {"no place", with(wang(), [](velda_chart_request& r) { r.place = 0; }), VELDA_STATUS_REFUSED, "tz, offset, zone_code",
         "one is needed"},
        {"a birth clock east of any offset", with(wang(), [](velda_chart_request& r) { r.offset_minutes_east = 15 * 60 + 1; }),
         VELDA_STATUS_REFUSED, "offset", "--offset: \"+15:01\""},
        {"a birth clock west of any offset", with(wang(), [](velda_chart_request& r) { r.offset_minutes_east = -15 * 60 - 1; }),
         VELDA_STATUS_REFUSED, "offset", "--offset: \"-15:01\""},
        {"no coordinates with an offset", with(wang(), [](velda_chart_request& r) { r.has_coordinates = 0; }),
         VELDA_STATUS_REFUSED, "lon, lat", "an offset needs the place's longitude and latitude"},
        {"west as a letter of its own", with(wang(), [](velda_chart_request& r) { r.lng_letter = 'X'; }),
         VELDA_STATUS_REFUSED, "lon", "expected degrees, E or W"},
        {"a zone code the core lacks", with(wang(), [](velda_chart_request& r) { r.place = VELDA_PLACE_ZONE_CODE, r.zone_code = 17, r.has_offset = 0; }),
         VELDA_STATUS_REFUSED, "zone_code", "a zone code of the library"},
        {"an offset beside a code with a history", with(wang(), [](velda_chart_request& r) { r.place = VELDA_PLACE_ZONE_CODE, r.zone_code = 1, r.has_offset = 1; }),
         VELDA_STATUS_REFUSED, "offset, zone_code", "(3, 14, 19)"},
        {"a code that keeps the offset, without one", with(wang(), [](velda_chart_request& r) { r.place = VELDA_PLACE_ZONE_CODE, r.zone_code = 14; }),
         VELDA_STATUS_REFUSED, "zone_code", "keeps the offset it is given; add --offset"},
        {"a name too long to store", with(wang(), [](velda_chart_request& r) { r.name = "ABCDEFGHIJKLMNO"; }),
         VELDA_STATUS_REFUSED, "name", "15 characters; a chart stores at most 14"},
        {"a letter no chart can store", with(wang(), [](velda_chart_request& r) { r.name = "\xE7\x8E\x8B"; }),
         VELDA_STATUS_REFUSED, "name", "\"\xE7\x8E\x8B\" (U+738B) cannot be stored"},
        {"a method of none", with(wang(), [](velda_chart_request& r) { r.method = 4; }), VELDA_STATUS_REFUSED, "method",
         "method: 4 is not accepted; expected 0 (the default, 1), 1, 2 or 3"},
        // The struct's own values, not the command line's spellings.
        {"a rule of the Rat of none", with(wang(), [](velda_chart_request& r) { r.rat_midnight = 7; }), VELDA_STATUS_REFUSED,
         "rat", "rat_midnight: 7 is not accepted; expected 0 (the Rat from 23:00, the default) or 1 (the Rat from 0:00)"},
        {"a language of none", with(wang(), [](velda_chart_request& r) { r.language = 2; }), VELDA_STATUS_REFUSED, "lang",
         "language: 2 is not accepted; expected 0 (the default, 1), 1 (English) or 33 (French)"},
        {"a sex of none", with(wang(), [](velda_chart_request& r) { r.sex = 2; }), VELDA_STATUS_REFUSED, "sex",
         "sex: 2 is not accepted; expected 0 (a man) or 1 (a woman)"},
        {"an answer of none", with(wang(), [](velda_chart_request& r) { r.answers[1] = 9; }), VELDA_STATUS_REFUSED, "answer",
         "answers[1]: 9 is not accepted; expected 0 (no answer), 1 (yes) or 2 (no)"},
        {"a longevity rule of none", with(wang(), [](velda_chart_request& r) { r.longevity = 5; }), VELDA_STATUS_REFUSED,
         "longevity", "longevity: 5 is not accepted; expected 0 (the default, 1), 1 (by the bureau) or 2 (by sex and stem)"},
        {"a system of none", with(wang(), [](velda_chart_request& r) { r.system = "TOKYO"; }), VELDA_STATUS_REFUSED,
         "system", "system: \"TOKYO\" is not accepted; expected NULL (the default, \"PEKIN\"), \"PEKIN\" or \"HANOI\""},
        {"a place of none", with(wang(), [](velda_chart_request& r) { r.place = 7; }), VELDA_STATUS_REFUSED,
         "tz, offset, zone_code", "place: 7 is not accepted; expected VELDA_PLACE_TZ (1)"},
        // A forecast's refusals name the forecast's fields, not the birth's.
        {"no such forecast day", with(wang(), [](velda_chart_request& r) {
             // Setting forecast to 1 brings the forecast fields into play. The birth in wang() is
             // valid, so a refusal here can only concern the forecast, and its field must carry
             // the forecast_ prefix for a host to point at the right input.
             r.forecast = 1, r.forecast_year = 2027, r.forecast_month = 2, r.forecast_day = 30, r.forecast_offset_minutes_east = 480;
         }), VELDA_STATUS_REFUSED, "forecast_date", "--forecast-date: \"2027-02-30\""},
        {"no such forecast hour", with(wang(), [](velda_chart_request& r) {
             r.forecast = 1, r.forecast_year = 2027, r.forecast_month = 2, r.forecast_day = 3, r.forecast_hour = 25;
         }), VELDA_STATUS_REFUSED, "forecast_time", "--forecast-time: \"25:00\""},
        {"a forecast time the clocks skipped", with(wang(), [](velda_chart_request& r) {
             r.forecast = 1, r.forecast_year = 2024, r.forecast_month = 3, r.forecast_day = 31, r.forecast_hour = 2,
             r.forecast_minute = 30, r.forecast_tz = "Europe/Paris";
         }), VELDA_STATUS_REFUSED, "forecast_time", "--forecast-time: 2024-03-31 02:30 in Europe/Paris was skipped"},
        {"a forecast clock past any offset", with(wang(), [](velda_chart_request& r) {
             // 16 hours is 960 minutes, past the limit of 900. The limit itself is accepted, as
             // the test of the clocks at either end of the range shows, so -901 in the next row is
             // the first value refused to the west.
             r.forecast = 1, r.forecast_year = 2027, r.forecast_month = 2, r.forecast_day = 3, r.forecast_offset_minutes_east = 16 * 60;
         }), VELDA_STATUS_REFUSED, "forecast_offset", "--forecast-offset: \"+16:00\""},
        {"a forecast clock west of any offset", with(wang(), [](velda_chart_request& r) {
             r.forecast = 1, r.forecast_year = 2027, r.forecast_month = 2, r.forecast_day = 3, r.forecast_offset_minutes_east = -15 * 60 - 1;
         }), VELDA_STATUS_REFUSED, "forecast_offset", "--forecast-offset: \"-15:01\""},
        {"a forecast past the calendar data", with(wang(), [](velda_chart_request& r) {
             // This is a real date that lies past the calendar data, so the status is
             // VELDA_STATUS_OUT_OF_DATA and not VELDA_STATUS_REFUSED. A host can tell a mistyped
             // value from one the data does not reach.
             r.forecast = 1, r.forecast_year = 2101, r.forecast_month = 2, r.forecast_day = 3;
         }), VELDA_STATUS_OUT_OF_DATA, "forecast_date", "--forecast-date: the year 2101"},
        {"a forecast the day before the birth", with(wang(), [](velda_chart_request& r) {
             // Both moments are compared in universal time: 23:00 on UTC+8 is 15:00 of 4
             // September, and the birth is 06:35 of the 5th. The message gives both so that the
             // reader can see why the forecast is too early.
             r.forecast = 1, r.forecast_year = 1990, r.forecast_month = 9, r.forecast_day = 4, r.forecast_hour = 23,
             r.forecast_offset_minutes_east = 480;
         }), VELDA_STATUS_REFUSED, "forecast_date",
         "--forecast-date: \"1990-09-04 23:00\" is not accepted; expected a moment from the birth on (1990-09-05 06:35 universal time; "
         "this one is 1990-09-04 15:00)"},
        {"a forecast on the birth's day before its moment", with(wang(), [](velda_chart_request& r) {
             // One minute short of the birth: 14:34 on UTC+8 is 06:34 universal time against
             // 06:35. The row shows that the comparison goes down to the minute and does not stop
             // at the date.
             r.forecast = 1, r.forecast_year = 1990, r.forecast_month = 9, r.forecast_day = 5, r.forecast_hour = 14,
             r.forecast_minute = 34, r.forecast_offset_minutes_east = 480;
         }), VELDA_STATUS_REFUSED, "forecast_date", "this one is 1990-09-05 06:34)"},
        {"a forecast years before the birth", with(wang(), [](velda_chart_request& r) {
             r.forecast = 1, r.forecast_year = 1980, r.forecast_month = 12, r.forecast_day = 31, r.forecast_offset_minutes_east = 480;
         }), VELDA_STATUS_REFUSED, "forecast_date", "(1990-09-05 06:35 universal time;"},
        // A struct no INIT macro made: said so, not taken for a request missing its first field.
        {"a request left at size 0", with(wang(), [](velda_chart_request& r) { r.size = 0; }), VELDA_STATUS_REFUSED, "size",
         "not an initialised request (its size is 0; start from VELDA_CHART_REQUEST_INIT"},
        {"a request smaller than any version's", with(wang(), [](velda_chart_request& r) { r.size = 8; }), VELDA_STATUS_REFUSED,
         "size", "its size is 8;"},
        {"a question left open", with(wang(), [](velda_chart_request& r) {
             // Zone code 1 in July 1941 needs an answer to question 2, and answers[2] is still 0,
             // no answer. No field is wrong, so the field is empty and the question number comes
             // back in e.question; giving the answer and computing again yields a chart.
             r.place = VELDA_PLACE_ZONE_CODE, r.zone_code = 1, r.year = 1941, r.month = 7, r.lng_degrees = 2, r.lat_degrees = 48;
         }), VELDA_STATUS_QUESTION, "", "Run again with --answer 2=yes|no"},
    };
    for (const Refusal& c : cases) {
        velda_chart_error e = VELDA_CHART_ERROR_INIT;
        // The pointer starts out non-null and is never followed. Had it started as NULL, the check
        // below would pass even if the call left it untouched; this way it proves that a refusal
        // clears the caller's pointer.
        velda_chart* chart = reinterpret_cast<velda_chart*>(&e);  // overwritten with NULL
        EXPECT_EQ(velda_chart_compute(&c.request, &chart, &e), c.status) << c.what << ": " << e.message;
        EXPECT_EQ(chart, nullptr) << c.what;
        EXPECT_EQ(e.status, c.status) << c.what;
        EXPECT_STREQ(e.field, c.field) << c.what << ": " << e.message;
        EXPECT_NE(std::string(e.message).find(c.says), std::string::npos) << c.what << ": " << e.message;
        if (c.status == VELDA_STATUS_QUESTION) {
            EXPECT_EQ(e.question, 2) << c.what;
        }
    }
}

// A name is stored in the record's Windows-1252 and read back from it: the code page's own
// letters and signs beyond Latin-1 are stored as its bytes, and what it cannot hold is refused
// by name, the C1 controls as the other controls.
TEST(ChartLibrary, NamesAreStoredInWindows1252AndReadBack) {
    // Some literals are split after a hex escape because such an escape takes in every hex digit
    // that follows it: "\x8CDIPE" would read the D as part of the escape. Each row fills either
    // "stored" or "says", and the loop picks its branch by which one is NULL.
    const struct {
        const char* name;
        const char* stored;  // NULL: refused
        const char* says;
    } cases[] = {
        {"C\u0153ur", "C\x9Cur", nullptr},
        {"\u0152DIPE", "\x8C" "DIPE", nullptr},
        {"\u20AC \u0160\u00E1rka", "\x80 \x8A\xE1rka", nullptr},
        {"\u017Dofie \u0178", "\x8E" "ofie \x9F", nullptr},
        {"L\u00E9a", "L\xE9" "a", nullptr},
        {"Jos\u00A0\u00FF", "Jos\xA0\xFF", nullptr},
        {"A\u0080B", nullptr, "--name: holds the control character U+0080, which a chart cannot store"},
        {"\u0085X", nullptr, "--name: holds the control character U+0085"},
        {"Z\u009F", nullptr, "--name: holds the control character U+009F"},
        {"A\tB", nullptr, "--name: holds the control byte \\x09"},
        {"A\x7F" "B", nullptr, "--name: holds the control byte \\x7F"},
        {"\u4E2D", nullptr, "--name: \"\u4E2D\" (U+4E2D) cannot be stored"},
        {"\u0141ukasz", nullptr, "--name: \"\u0141\" (U+0141) cannot be stored"},
        {"A\xFF", nullptr, "--name: the byte \\xFF is not UTF-8 text"},
        {"\xC0\x80", nullptr, "--name: the byte \\xC0 is not UTF-8 text"},
        // A surrogate's three bytes are no UTF-8 character.
        {"A\xED\xA0\x80", nullptr, "--name: the byte \\xED is not UTF-8 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        velda_chart_request r = wang();
        r.name = c.name;
        velda::ChartError e;
        const auto chart = velda::Chart::compute(r, &e);
        if (!c.stored) {
            ASSERT_FALSE(chart);
            EXPECT_EQ(e.status, VELDA_STATUS_REFUSED);
            EXPECT_EQ(e.field, "name");
            EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
            continue;
        }
        ASSERT_TRUE(chart) << e.message;
        const std::string record(chart->record());
        const std::string stored(c.stored);
        EXPECT_EQ(record.substr(VELDA_LYS_NOM + 1, stored.size()), stored);
        // The document is UTF-8 again, so the name must come back exactly as it was given. The
        // quotes in the searched text make sure that the whole name matches and not just a part of
        // it.
        EXPECT_NE(std::string(chart->document()).find(std::string("\"") + c.name + "\""), std::string::npos);
    }
    // The square spelt in ASCII writes the code page's letters as ASCII letters too.
    velda_chart_request r = wang();
    r.name = "C\u0153ur";
    const auto chart = velda::Chart::compute(r);
    ASSERT_TRUE(chart);
    velda_chart_view ascii = VELDA_CHART_VIEW_INIT;
    ascii.ascii = 1;
    EXPECT_NE(std::string(chart->square(ascii)).find("Coeur"), std::string::npos) << chart->square(ascii);
}

TEST(ChartLibrary, AnAnsweredQuestionGivesTheChartAndSaysSo) {
    velda_chart_request r = wang();
    // The 480 minutes from wang() stay in the struct, but with has_offset at 0 they do not count.
    // With it at 1 this request would be refused, since code 1 has a history of its own and takes
    // no offset beside it.
    r.place = VELDA_PLACE_ZONE_CODE, r.zone_code = 1, r.has_offset = 0;
    r.year = 1941, r.month = 7, r.lng_degrees = 2, r.lat_degrees = 48;
    // The index is the number of the question, so slot 2 answers question 2. The values are 1 for
    // yes and 2 for no; 0 means no answer and would bring the question back.
    r.answers[2] = 1;
    velda::ChartError e;
    const auto yes = velda::Chart::compute(r, &e);
    ASSERT_TRUE(yes) << e.message;
    r.answers[2] = 2;
    const auto no = velda::Chart::compute(r, &e);
    ASSERT_TRUE(no) << e.message;
    const auto yes_notes = yes->notes(), no_notes = no->notes();
    EXPECT_NE(std::find(yes_notes.begin(), yes_notes.end(), "question 2 answered yes"), yes_notes.end());
    EXPECT_NE(std::find(no_notes.begin(), no_notes.end(), "question 2 answered no"), no_notes.end());
    // On 1 July 1941 both zones were two hours ahead of Greenwich (the other zone from 4 May).
    for (const std::string& doc : {yes->document(), no->document()}) {
        const std::size_t at = doc.find("\"universal\"");
        ASSERT_NE(at, std::string::npos);
        // Cuts out the text from "universal" to the next closing brace, so the date and time are
        // found in that object and not in another one that also holds a date. Two hours off 14:35
        // gives 12:35 for both answers: the notes tell them apart, the moment does not.
        const std::string universal = doc.substr(at, doc.find('}', at) - at);
        EXPECT_NE(universal.find("\"1941-07-05\""), std::string::npos) << universal;
        EXPECT_NE(universal.find("\"12:35\""), std::string::npos) << universal;
    }
}

// The clocks at either end of the offsets' range are charted, the birth's and the forecast's.
TEST(ChartLibrary, ClocksAtEitherEndOfTheOffsetRangeAreTaken) {
    for (const int east : {15 * 60, -15 * 60}) {
        SCOPED_TRACE(east);
        // The birth and the forecast are tested in separate requests. The forecast keeps the birth
        // on UTC+8, so if one of the two range checks breaks, the failing line shows which.
        velda_chart_request birth = wang();
        birth.offset_minutes_east = east;
        velda::ChartError e;
        EXPECT_TRUE(velda::Chart::compute(birth, &e)) << e.message;
        velda_chart_request forecast = wang();
        forecast.forecast = 1;
        forecast.forecast_year = 2027, forecast.forecast_month = 2, forecast.forecast_day = 3;
        forecast.forecast_offset_minutes_east = east;
        EXPECT_TRUE(velda::Chart::compute(forecast, &e)) << e.message;
    }
}

TEST(ChartLibrary, AForecastBeforeTheLunarNewYearTakesTheYearBeforesTable) {
    // 5 February 2024 lies before the lunar new year (10 February): the second pass.
    velda_chart_request by_offset = wang();
    by_offset.forecast = 1;
    by_offset.forecast_year = 2024, by_offset.forecast_month = 2, by_offset.forecast_day = 5;
    by_offset.forecast_hour = 9, by_offset.forecast_minute = 5;
    by_offset.forecast_offset_minutes_east = 480;
    // The copy still holds the offset of 480, but a forecast_tz that is set takes precedence over
    // it. Here both mean the same clock; the skipped time further down shows the precedence, as it
    // is charted on +02:00 with 480 still in the struct.
    velda_chart_request by_zone = by_offset;
    by_zone.forecast_tz = "Asia/Shanghai";
    velda::ChartError e;
    const auto a = velda::Chart::compute(by_offset, &e);
    ASSERT_TRUE(a) << e.message;
    const auto b = velda::Chart::compute(by_zone, &e);
    ASSERT_TRUE(b) << e.message;
    // The records must be identical byte for byte, so the record keeps no trace of whether the
    // clock was given by name or by offset. That difference is left to the notes, which is why
    // they are checked on b.
    EXPECT_EQ(a->record(), b->record());
    const auto notes = b->notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "forecast clock: Asia/Shanghai CST UTC+08:00"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(),
                        "before the lunar new year of 2024: the table of lunar year 2023 was used (Passe 2)"),
              notes.end());
    const std::string doc = a->document();
    EXPECT_NE(doc.find("\"kind\": \"forecast\""), std::string::npos);
    EXPECT_NE(doc.find("\"date\": \"2024-02-05\""), std::string::npos);
    EXPECT_NE(doc.find("\"age\": 34"), std::string::npos);
    EXPECT_NE(doc.find("\"report\": {"), std::string::npos);
    // A forecast moment the clocks skipped is refused by its own field.
    velda_chart_request skipped = by_offset;
    skipped.forecast_tz = "Europe/Paris";
    skipped.forecast_month = 3, skipped.forecast_day = 31, skipped.forecast_hour = 2, skipped.forecast_minute = 30;
    EXPECT_FALSE(velda::Chart::compute(skipped, &e));
    EXPECT_EQ(e.status, VELDA_STATUS_REFUSED);
    EXPECT_NE(e.message.find("was skipped by the clocks"), std::string::npos) << e.message;
    // The offset chosen for it gives the forecast on that offset's clock.
    skipped.forecast_has_chosen_offset = 1;
    // 120 is the offset after the jump, so 02:30 is read as 00:30 universal time although no clock
    // in Paris showed it. The choice settles a skipped time just as it settles a repeated one.
    skipped.forecast_chosen_offset_minutes_east = 120;
    const auto chosen = velda::Chart::compute(skipped, &e);
    ASSERT_TRUE(chosen) << e.message;
    velda_chart_request on_offset = skipped;
    // The name has to be cleared for the offset to be used, since a zone that is set wins. The
    // record of this request is then what the chosen offset is measured against.
    on_offset.forecast_tz = nullptr;
    on_offset.forecast_offset_minutes_east = 120;
    const auto given = velda::Chart::compute(on_offset, &e);
    ASSERT_TRUE(given) << e.message;
    EXPECT_EQ(chosen->record(), given->record());
    // One of neither offset is refused, as the offset given that is neither of the two.
    skipped.forecast_chosen_offset_minutes_east = 180;
    EXPECT_FALSE(velda::Chart::compute(skipped, &e));
    EXPECT_EQ(e.field, "forecast_choose_offset");
    EXPECT_NE(e.message.find("--forecast-choose-offset: +03:00 is not one of the two offsets of 2024-03-31 02:30 in Europe/Paris"),
              std::string::npos) << e.message;
    EXPECT_NE(e.message.find("give --forecast-choose-offset +01:00 or --forecast-choose-offset +02:00"), std::string::npos) << e.message;
}

// Lisbon (9W08, UTC+0) on the evening of 14 January 2000, month 12 of lunar 1999 from 7 January:
// solar 23:13 (civil 23:50) and solar 23:43 (civil 0:20 of the 15th) are both the 8th, the
// hour of the Rat from 23:00, and the Pig from 0:00.
TEST(ChartLibrary, ALateRatBirthKeepsItsSolarDateAcrossUniversalMidnight) {
    // Longitude 9W08 is about 36 and a half minutes behind universal time, so 0:20 of the 15th
    // becomes 23:43 of the 14th. With month 12 starting on the 7th, the 14th is day 14 - 7 + 1 =
    // 8. Under the 23:00 rule that time is in hour 1, the Rat; under the 0:00 rule it is still in
    // hour 12, the Pig.
    struct Case {
        int day, hour, minute, rat_midnight;
        int chinese_hour;
    } cases[] = {{14, 23, 50, 0, 1}, {15, 0, 20, 0, 1}, {15, 0, 20, 1, 12}};
    for (const Case& c : cases) {
        velda_chart_request r = wang();
        r.year = 2000, r.month = 1, r.day = c.day, r.hour = c.hour, r.minute = c.minute;
        r.offset_minutes_east = 0;
        r.lng_degrees = 9, r.lng_minutes = 8, r.lng_letter = 'W';
        r.rat_midnight = c.rat_midnight;
        velda::ChartError e;
        const auto chart = velda::Chart::compute(r, &e);
        ASSERT_TRUE(chart) << e.message;
        const std::string_view lys = chart->record();
        std::int32_t lunar_day;
        // The lunar day is a four-byte integer inside a character buffer, so it is copied out
        // instead of read through a cast pointer, which could break alignment and aliasing rules.
        // The lunar month and the hour are read as single bytes.
        std::memcpy(&lunar_day, lys.data() + VELDA_LYS_LUNAR_DAY, 4);
        const std::string at = std::to_string(c.day) + " " + std::to_string(c.hour) + ":" + std::to_string(c.minute);
        EXPECT_EQ(lunar_day, 8) << at;
        EXPECT_EQ(static_cast<unsigned char>(lys[VELDA_LYS_LUNAR_MONTH]), 12) << at;
        EXPECT_EQ(static_cast<unsigned char>(lys[VELDA_LYS_CHINESE_HOUR]), c.chinese_hour) << at;
    }
}

// A byte the code page leaves undefined, which another host may have stored, reads as U+FFFD.
TEST(ChartLibrary, AStoredNameWithAByteTheCodePageLacksReadsAsTheReplacementCharacter) {
    std::string lys = slurp(fs::path(VELDA_TEST_DATA) / "golden-natal-beijing-1990-09-05.LYS");
    ASSERT_EQ(lys.size(), static_cast<std::size_t>(VELDA_CHART_RECORD_SIZE));
    // Overwrites the length byte with 3 and the first three characters with A, \x81 and B. The
    // last letter of the old four-letter name stays in the field behind them, so the closing quote
    // right after B in the search below also shows that the length is respected.
    lys.replace(VELDA_LYS_NOM, 4, "\x03" "A\x81" "B");
    const auto c = velda::Chart::from_record(lys);
    ASSERT_TRUE(c);
    EXPECT_NE(std::string(c->document()).find("\"A\uFFFDB\""), std::string::npos) << c->document();
}

// Universal midnight of 11 March 2000 on longitude 0, the 6th of the second lunar month (from
// 6 March): its solar time is 0:00 of the 11th however its clock is written.
TEST(ChartLibrary, UniversalMidnightOnLongitudeZeroIsTheNextDaysWhateverTheClock) {
    // 23:00 on a clock one hour west of Greenwich is 0:00 universal time of the next day, so both
    // rows are the same moment. With the month starting on 6 March, the 11th is day 11 - 6 + 1 =
    // 6. Counting from the date as written would give 5 for the second row.
    struct Case {
        int day, hour, offset_minutes_east;
    } cases[] = {{11, 0, 0}, {10, 23, -60}};
    for (const Case& c : cases) {
        velda_chart_request r = wang();
        r.year = 2000, r.month = 3, r.day = c.day, r.hour = c.hour, r.minute = 0;
        r.offset_minutes_east = c.offset_minutes_east;
        r.lng_degrees = 0, r.lng_minutes = 0, r.lng_letter = 'E';
        velda::ChartError e;
        const auto chart = velda::Chart::compute(r, &e);
        ASSERT_TRUE(chart) << e.message;
        const std::string_view lys = chart->record();
        std::int32_t lunar_day;
        std::memcpy(&lunar_day, lys.data() + VELDA_LYS_LUNAR_DAY, 4);
        const std::string at = "offset " + std::to_string(c.offset_minutes_east);
        EXPECT_EQ(lunar_day, 6) << at;
        EXPECT_EQ(static_cast<unsigned char>(lys[VELDA_LYS_LUNAR_MONTH]), 2) << at;
        EXPECT_EQ(static_cast<unsigned char>(lys[VELDA_LYS_CHINESE_HOUR]), 1) << at;
        EXPECT_NE(chart->document().find("\"chart_date\": \"2000-03-11\""), std::string::npos) << at;
    }
}

TEST(ChartLibrary, AStoredRecordIsCheckedBeforeItBecomesAChart) {
    std::string lys = slurp(fs::path(VELDA_TEST_DATA) / "golden-natal-beijing-1990-09-05.LYS");
    ASSERT_EQ(lys.size(), static_cast<std::size_t>(VELDA_CHART_RECORD_SIZE));
    // The golden chart, Rat from 23:00 as the golden square was drawn, reads as that square.
    std::string rat23 = lys;
    // The golden record was computed with the Rat from 0:00, so its rule byte has to be set to 0,
    // the Rat from 23:00, before it can match this square. A birth at 14:35 is far from the hour
    // of the Rat, so no other byte needs to change.
    rat23[VELDA_LYS_HEURE_DU_RAT] = 0;
    const auto c = velda::Chart::from_record(rat23);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->square(), golden("natal-wang.txt"));
    // One byte written over a good record: where it goes, its value, and the text the refusal must
    // contain.
    struct Damage {
        const char* what;
        std::size_t at;
        char value;
        const char* says;
    };
    // Each value lies just outside what the field allows or well beyond it, such as house 13 of 12
    // or day 31 in September. The star count of 200 needs the cast because it does not fit a
    // signed char; the message must still say 200, so the count has to be read as unsigned.
    const Damage damages[] = {
        {"a name longer than its field", VELDA_LYS_NOM, 20, "the name has a length of 20"},
        {"a sex of none", VELDA_LYS_SEXE, 7, "the sex is 7"},
        {"a life house past the twelfth", VELDA_LYS_MAISON_VIE, 13, "life or body house is 13"},
        {"more stars than a house holds", VELDA_LYS_HOUSE(3) + VELDA_HS_STAR_COUNT, static_cast<char>(200), "house 3: 200 stars"},
        {"a star code of none", VELDA_LYS_HOUSE(1) + VELDA_HS_STAR_LIST, 0, "house 1: star code 0"},
        {"a birth on day 0", VELDA_LYS_JOUR, 0, "the birth date is 1990-9-0"},
        {"a birth on 31 September", VELDA_LYS_JOUR, 31, "the birth date is 1990-9-31"},
        {"a birth in month 13", VELDA_LYS_MOIS, 13, "the birth date is 1990-13-5"},
        {"a birth at hour 24", VELDA_LYS_HEURE, 24, "the birth time is 24:"},
        {"a birth at minute 60", VELDA_LYS_MINUTE, 60, "the birth time is "},
    };
    for (const Damage& d : damages) {
        // Every row damages a fresh copy. If the damage added up, an earlier fault could be
        // reported in place of the one the row expects.
        std::string bad = lys;
        bad[d.at] = d.value;
        velda::ChartError e;
        EXPECT_FALSE(velda::Chart::from_record(bad, std::nullopt, &e)) << d.what;
        EXPECT_EQ(e.status, VELDA_STATUS_NOT_A_CHART) << d.what;
        EXPECT_NE(e.message.find(d.says), std::string::npos) << d.what << ": " << e.message;
    }
    velda::ChartError e;
    // A file of zeros has a chart's size and no birth.
    EXPECT_FALSE(velda::Chart::from_record(std::string(lys.size(), '\0'), std::nullopt, &e));
    EXPECT_EQ(e.status, VELDA_STATUS_NOT_A_CHART);
    EXPECT_EQ(e.message, "not a chart record: the birth date is 0-0-0 (no such day)");
    // The size is judged before any field, so a cut record is reported by its length even though
    // the bytes it still has are good.
    EXPECT_FALSE(velda::Chart::from_record(lys.substr(0, 100), std::nullopt, &e));
    EXPECT_EQ(e.message, "not a chart record (100 bytes; a chart record has 4760)");
}

TEST(ChartLibrary, ZoneDataComesFromTheHostWhenGiven) {
    const std::string tokyo = slurp("/usr/share/zoneinfo/Asia/Tokyo");
    // Without this check a machine that lacks the zone files would pass empty data on and fail
    // later with a less telling message.
    ASSERT_FALSE(tokyo.empty());
    // One call has a good name with bad data, the next good data with a name that climbs out of
    // its directory. The same name is then accepted with proper data, so a refused attempt does
    // not block it.
    EXPECT_EQ(velda_chart_add_zone_data("Host/Tokyo", "not a zone", 10), VELDA_STATUS_REFUSED);
    EXPECT_EQ(velda_chart_add_zone_data("../Tokyo", tokyo.data(), tokyo.size()), VELDA_STATUS_REFUSED);
    ASSERT_EQ(velda_chart_add_zone_data("Host/Tokyo", tokyo.data(), tokyo.size()), VELDA_STATUS_OK);
    // The system's database has no zone of this name, so a chart for it can only come from the
    // data handed over above.
    ASSERT_FALSE(fs::exists("/usr/share/zoneinfo/Host/Tokyo"));
    // Summer time in Tokyo in 1950: UTC+10 from the data, not the standard UTC+9.
    velda_chart_request given = by_tz("Host/Tokyo", 1950, 7, 1, 12, 0);
    // A made-up zone name has no principal place in zone1970.tab, so the coordinates are given.
    // The copy for Asia/Tokyo carries the same ones, which leaves the source of the zone data as
    // the only difference between the two charts.
    given.has_coordinates = 1;
    given.lng_degrees = 139, given.lng_minutes = 44, given.lng_letter = 'E';
    given.lat_degrees = 35, given.lat_minutes = 39, given.lat_letter = 'N';
    velda_chart_request system = given;
    system.tz = "Asia/Tokyo";
    velda::ChartError e;
    const auto a = velda::Chart::compute(given, &e);
    ASSERT_TRUE(a) << e.message;
    const auto b = velda::Chart::compute(system, &e);
    ASSERT_TRUE(b) << e.message;
    EXPECT_EQ(a->notes()[0], "Host/Tokyo JDT UTC+10:00 at 1950-07-01 12:00 (tz database)");
    EXPECT_EQ(a->record(), b->record());
}

TEST(ChartLibrary, ThreadsByTzNameGiveTheSequentialCharts) {
    const char* zones[] = {"Europe/Paris", "America/New_York", "Asia/Shanghai", "Australia/Sydney",
                           "Africa/Cairo", "America/Sao_Paulo", "Asia/Kolkata", "Europe/London"};
    std::vector<velda_chart_request> requests;
    // Spreads the births over the years 1930 to 1993 and over months, hours and minutes; days stop
    // at 28 so that each month has them. For i = 9 the request is New York, 10 October 1939,
    // 21:03.
    for (int i = 0; i < 64; ++i) requests.push_back(by_tz(zones[i % 8], 1930 + i, 1 + i % 12, 1 + i % 28, (i * 5) % 24, (i * 7) % 60));
    // Computes each step-th request from "from" on and writes its text to the same index. Threads
    // with different starting points never touch the same element, so no lock is needed, but the
    // output vector must have its full size beforehand.
    auto all = [&](std::size_t from, std::size_t step, std::vector<std::string>& out) {
        for (std::size_t i = from; i < requests.size(); i += step) {
            velda_chart* c = nullptr;
            char* text = nullptr;
            std::size_t n = 0;
            // The document is asked for only if there is a chart. A failure leaves out[i] empty,
            // and because both pointers start as NULL, the two free calls below can run on every
            // path.
            if (velda_chart_compute(&requests[i], &c, nullptr) == VELDA_STATUS_OK &&
                velda_chart_document(c, nullptr, &text, &n, nullptr) == VELDA_STATUS_OK)
                out[i] = std::string(text, n);
            velda_chart_text_free(text);
            velda_chart_free(c);
        }
    };
    std::vector<std::string> sequential(requests.size()), threaded(requests.size());
    all(0, 1, sequential);
    std::vector<std::thread> threads;
    // The start t is captured by value because the loop changes it while the threads are starting;
    // everything else is shared by reference. A step of 8 over 8 zones gives each thread one zone
    // of its own, so eight different zones are looked up at the same time.
    for (std::size_t t = 0; t < 8; ++t) threads.emplace_back([&, t] { all(t, 8, threaded); });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Two failed requests would both be empty and compare equal, so the sequential text is
        // checked first. Reading the threaded results is only valid after the joins above.
        EXPECT_FALSE(sequential[i].empty()) << i;
        EXPECT_EQ(threaded[i], sequential[i]) << i;
    }
}

TEST(ChartLibrary, VersionsAndStatusTexts) {
    // The function reports the version of the linked library and the macro that of the header, so
    // this fails if the tests are built against one and run with the other.
    EXPECT_EQ(velda_chart_version(), VELDA_CHART_VERSION);
    EXPECT_STREQ(velda_status_text(VELDA_STATUS_REFUSED), "a value of the request was refused");
    // An unknown code gives a text and not NULL, so a host can print the result without checking
    // it. The question text below differs: an unknown number gives NULL there.
    EXPECT_STREQ(velda_status_text(77), "unknown status");
    const char *yes = nullptr, *no = nullptr;
    EXPECT_NE(velda_chart_question_text(2, &yes, &no), nullptr);
    EXPECT_NE(yes, nullptr);
    EXPECT_EQ(velda_chart_question_text(99, &yes, &no), nullptr);
}

}  // namespace
