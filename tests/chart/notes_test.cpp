// Every kind of note in English and in French, as the square, the document and the record view
// show it for a chart of either language; and the picture's legend.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <vector>

#include "chart.h"
#include "document.h"

namespace velda::chart {
namespace {

// Fills the birth directly, without resolve_place, so that two calls differ in nothing but the
// language of the chart.
Record natal_record(int lang) {
    Birth b;
    b.year = 1990, b.month = 5, b.day = 17, b.hour = 10, b.minute = 30;
    b.offset_hours = -2;
    b.lng_degrees = 2, b.lng_minutes = 20, b.lat_degrees = 48, b.lat_minutes = 52;
    Settings s;
    s.lang = lang;
    return natal_in_memory(b, s).record;
}

// One note with the exact text expected of it in each language. The texts are pointers to string
// literals, so a case can be copied freely.
struct NoteCase {
    Note note;
    const char* english;
    const char* french;
};

// Built on the first call and kept for the whole run, so the returned reference stays valid. A new
// kind of note needs a case here to be covered by the test that walks this table.
const std::vector<NoteCase>& note_cases() {
    // Offsets are minutes east of UTC: 120 reads as UTC+02:00 and -300 as UTC-05:00. A longitude
    // marked 'O' is west, written 73W59 in English and 73O59 in French. An empty database version
    // drops out of the text together with the space before it.
    static const std::vector<NoteCase> cases = {
        {ZoneOffsetNote{"Europe/Paris", "CEST", 120, {1990, 5, 17, 10, 30}, "2026f"},
         "Europe/Paris CEST UTC+02:00 at 1990-05-17 10:30 (tz database 2026f)",
         "Europe/Paris CEST UTC+02:00 le 1990-05-17 à 10:30 (base de données tz 2026f)"},
        // Zone data the host gave: its version is the host's.
        {ZoneOffsetNote{"Host/Tokyo", "JDT", 600, {1950, 7, 1, 12, 0}, ""},
         "Host/Tokyo JDT UTC+10:00 at 1950-07-01 12:00 (tz database)",
         "Host/Tokyo JDT UTC+10:00 le 1950-07-01 à 12:00 (base de données tz)"},
        {UnusedChoiceNote{60, 120, {1990, 5, 17, 10, 30}},
         "--choose-offset +01:00 was not used: the clocks neither skipped nor repeated 1990-05-17 10:30, whose offset is UTC+02:00",
         "--choose-offset +01:00 n'a pas servi: les horloges n'ont ni sauté ni répété 1990-05-17 10:30, dont le décalage est UTC+02:00"},
        {PrincipalPlaceNote{{73, 59, 'O'}, {40, 45, 'N'}, "America/New_York", "zone1970.tab"},
         "place: 73W59 40N45, the principal place of America/New_York in zone1970.tab",
         "lieu: 73O59 40N45, le lieu principal de America/New_York dans zone1970.tab"},
        {ZoneCodeNote{4}, "zone code 4: Germany, the library's civil-time history",
         "code de zone 4: Allemagne, l'historique de l'heure légale de la bibliothèque"},
        {ZoneCodeNote{1620}, "zone code 1620: a region, standard 8 h west; 7 h all year from November 2026, the library's civil-time history",
         "code de zone 1620: une région à 8 h à l'ouest; 7 h toute l'année depuis novembre 2026, l'historique de l'heure "
         "légale de la bibliothèque"},
        // Codes that keep the given offset apply no history of their own.
        {ZoneCodeNote{14}, "zone code 14: the given offset, unchanged (no civil-time history of the library)",
         "code de zone 14: le décalage donné, inchangé (sans historique de l'heure légale de la bibliothèque)"},
        {ZoneCodeNote{3}, "zone code 3: the given offset; the reply is taken as yes (no civil-time history of the library)",
         "code de zone 3: le décalage donné; la réponse est prise pour oui (sans historique de l'heure légale de la "
         "bibliothèque)"},
        {LunarNewYearNote{1985}, "before the lunar new year of 1985: the table of lunar year 1984 was used (Passe 2)",
         "avant le nouvel an lunaire de 1985: la table de l'année lunaire 1984 a servi (Passe 2)"},
        {AnswerNote{2, true}, "question 2 answered yes", "question 2: réponse oui"},
        {AnswerNote{1, false}, "question 1 answered no", "question 1: réponse non"},
        {ForecastClockNote{"Asia/Shanghai", "CST", 480}, "forecast clock: Asia/Shanghai CST UTC+08:00",
         "horloge de la prévision: Asia/Shanghai CST UTC+08:00"},
        {TodayNote{{2027, 1, 4, 5, 7}, -300}, "today: 2027-01-04 05:07 UTC-05:00", "aujourd'hui: 2027-01-04 à 05:07 UTC-05:00"},
        {RatRuleNote{false}, "the hour of the Rat from 23:00 (--rat 23)", "l'heure du Rat commence à 23:00 (--rat 23)"},
        {RatRuleNote{true}, "the hour of the Rat from 0:00 (--rat 0)", "l'heure du Rat commence à 0:00 (--rat 0)"},
    };
    return cases;
}

TEST(Notes, EachKindReadsInTheChartsLanguageInTheSquareTheDocumentAndTheRecordView) {
    // 33 selects the French texts and 1 the English ones.
    for (const int lang : {1, 33}) {
        const Record r = natal_record(lang);
        ChartDocument d = make_document(r);
        ASSERT_EQ(d.lang, lang);
        std::vector<std::string> expected;
        // The notes are appended to whatever make_document left, and the JSON array must then
        // equal the expected list exactly, so a plain natal document has to start with no notes of
        // its own.
        for (const NoteCase& c : note_cases()) {
            d.notes.push_back(c.note);
            expected.emplace_back(lang == 33 ? c.french : c.english);
        }
        const auto json = nlohmann::json::parse(document_json(d));
        EXPECT_EQ(json["notes"].get<std::vector<std::string>>(), expected) << "language " << lang;

        // The square's centre ends with the notes.
        const std::vector<std::string> centre = centre_lines(d, false);
        // Stops the test before the iterator below is moved back past the beginning of a shorter
        // vector.
        ASSERT_GE(centre.size(), expected.size());
        // Compares only the tail, as other lines of the centre come first. Each note must take
        // exactly one line here: a note split in two would shift the whole comparison.
        EXPECT_EQ(std::vector<std::string>(centre.end() - static_cast<long>(expected.size()), centre.end()), expected);

        std::string record;
        // The notes were added to the document and not to the record r, so they are handed over
        // separately.
        record_json(record, r, nullptr, &d.notes, false);
        EXPECT_EQ(nlohmann::json::parse(record)["notes"].get<std::vector<std::string>>(), expected) << "language " << lang;
    }
}

TEST(Notes, TheAsciiSquareSpellsTheFrenchNotesWithoutAccents) {
    ChartDocument d = make_document(natal_record(33));
    // Replaces the document's notes, so the last two lines of the centre are known. Both French
    // texts contain an accent to strip: réponse becomes reponse and prévision becomes prevision.
    d.notes = {AnswerNote{2, true}, ForecastClockNote{"Asia/Shanghai", "CST", 480}};
    const std::vector<std::string> centre = centre_lines(d, true);
    // With fewer than two lines, the unsigned size() - 2 below would wrap round to a huge index.
    ASSERT_GE(centre.size(), 2u);
    EXPECT_EQ(centre[centre.size() - 2], "question 2: reponse oui");
    EXPECT_EQ(centre.back(), "horloge de la prevision: Asia/Shanghai CST UTC+08:00");
    // And the full square holds them.
    const std::string square = document_square(d, {true, 0});
    // Searches the whole drawing, so the note must stand unbroken on one row of it.
    EXPECT_NE(square.find("horloge de la prevision: Asia/Shanghai CST UTC+08:00"), std::string::npos);
}

TEST(Notes, AZoneCodeOrAZoneAndAnUnusedChoiceGiveTheirNotes) {
    Birth b;
    b.year = 1900, b.month = 7, b.day = 1, b.hour = 12;
    PlaceRequest p;
    p.zone_code = 1;
    p.lng = Angle{2, 20, 'E'};
    p.lat = Angle{48, 52, 'N'};
    Notes notes;
    resolve_place(b, p, notes);
    // The whole list is compared: with a zone code and both coordinates given, there is one note
    // and none about a principal place.
    EXPECT_EQ(notes, Notes{ZoneCodeNote{1}});

    PlaceRequest tz;
    tz.tz = "America/New_York";
    // New York keeps UTC-05:00 on 10 January and its clocks neither skip nor repeat that noon, so
    // a choice of UTC-04:00 has nothing to decide and must be reported as unused.
    tz.choose_offset = -4 * 60;
    // Only the date changes; the hour 12 set above carries over and appears in the unused-choice
    // note expected below.
    b.year = 1990, b.month = 1, b.day = 10;
    // Drops the note of the first call, so the count of three belongs to this call alone.
    notes.clear();
    resolve_place(b, tz, notes);
    ASSERT_EQ(notes.size(), 3u);
    // Checks the minutes alone, since this note also carries the version of the zone data, which
    // changes with the data. std::get throws if the first note is of another kind.
    EXPECT_EQ(std::get<ZoneOffsetNote>(notes[0]).minutes_east, -5 * 60);
    const Note unused = UnusedChoiceNote{-4 * 60, -5 * 60, {1990, 1, 10, 12, 0}};
    // This request gives no coordinates, so the place comes from the zone's entry in the table, to
    // the whole minute.
    const Note place = PrincipalPlaceNote{{74, 0, 'O'}, {40, 43, 'N'}, "America/New_York", "zone1970.tab"};
    EXPECT_EQ(notes[1], unused);
    EXPECT_EQ(notes[2], place);
}

// The legend's lines as the picture writes them, joined, with the no-break spaces read as spaces.
std::vector<std::string> legend_lines(const std::string& svg) {
    std::vector<std::string> lines;
    // The captured text runs up to the next tag, so a legend line is found only if its element
    // holds plain text with no nested elements.
    const std::regex legend("class=\"legend\"[^>]*>([^<]*)</text>");
    // The iterator refers to both the regex and the SVG text without copying them, so the regex
    // must be a named object that outlives the loop. A default-constructed iterator marks the end.
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), legend); it != std::sregex_iterator(); ++it)
        lines.push_back(std::regex_replace((*it)[1].str(), std::regex("\xC2\xA0"), " "));
    return lines;
}

TEST(Legend, NamesTheSeriesMarksOnceAndNoLineStartsWithASeparator) {
    for (const int lang : {1, 33}) {
        const Record natal = natal_record(lang);
        const ForecastOutcome f = forecast_in_memory(natal, {2026, 3, 1, 12, 0, -1, 0}, "1.LYS");
        // The second document is given the forecast's report as well as its record; f is declared
        // outside the loop and outlives both documents.
        for (const ChartDocument& d : {make_document(natal), make_document(f.record, &f.report)}) {
            SCOPED_TRACE((lang == 33 ? "French " : "English ") + std::string(d.forecast ? "forecast" : "natal"));
            const std::vector<std::string> lines = legend_lines(document_svg(d));
            ASSERT_FALSE(lines.empty());
            std::string all;
            for (const std::string& l : lines) {
                // rfind from position 0 can match only at the very start of the line, so this
                // tests the prefix without scanning the rest.
                EXPECT_NE(l.rfind("·", 0), 0u) << l;
                // Joining with single spaces undoes the wrapping, so the searches below find a
                // phrase wherever the lines were broken.
                all += (all.empty() ? "" : " ") + l;
            }
            // Two separators in a row would mean an empty item between them.
            EXPECT_EQ(all.find("· ·"), std::string::npos) << all;
            // The searched text includes the separators on both sides, so the item must stand
            // between two others, neither first nor last in the legend.
            EXPECT_NE(all.find(lang == 33 ? "· 岁 博 支 après le nom: séries d'étoiles de même nom ·"
                                          : "· 岁 博 支 after the name: series of stars sharing a name ·"),
                      std::string::npos)
                << all;
            // A forecast's legend must open with the plus sign, at index 0, while a natal legend
            // must not contain "+ " anywhere.
            EXPECT_EQ(all.find("+ "), d.forecast ? 0u : std::string::npos) << all;
        }
    }
}

}  // namespace
}  // namespace velda::chart
