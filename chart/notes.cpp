// The notes in English and in French. The option words (--choose-offset, --rat) are the
// command line's in both languages: they are what a reader types.
#include "notes.h"

#include <cstdio>
#include <utility>

#include "chart.h"

namespace velda::chart {

namespace {

// day_of and clock_of cut this text by position, so its layout is fixed: for a year of up to four
// digits the date fills characters 0 to 9, a space stands at 10 and the clock starts at 11. 2024,
// 3, 5, 7, 9 gives "2024-03-05 07:09", cut into "2024-03-05" and "07:09".
std::string stamp(const NoteStamp& s) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", s.year, s.month, s.day, s.hour, s.minute);
    return buf;
}
std::string day_of(const NoteStamp& s) { return stamp(s).substr(0, 10); }
std::string clock_of(const NoteStamp& s) { return stamp(s).substr(11); }

// A code that keeps the given offset applies none of the library's history.
bool keeps_offset(int code) { return velda_zone_service(code) == VELDA_ZONE_KEEPS_OFFSET; }

// "+2:00", as --choose-offset takes it.
std::string option_offset(int minutes_east) { return format_utc_offset(minutes_east).substr(3); }

// West as the French charts write it ("2O20"), as the French square does.
std::string french_angle(const Angle& a) {
    // format_angle has already turned the core's 'O' into 'W', so a west longitude reaches the
    // loop as "2W20" whichever letter the angle carried.
    std::string s = format_angle(a);
    // The text is otherwise digits and one of E, N or S, so replacing by character touches nothing
    // but the west letter; a latitude such as "48N52" passes unchanged.
    for (char& c : s)
        if (c == 'W') c = 'O';
    return s;
}

// Joins several lambdas into one callable. The using line brings the call operators of the bases
// into one overload set; without it a call would be ambiguous between the bases. std::visit needs
// a match for each alternative, so a new kind of note without its lambda in both languages stops
// the build.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Deduces the pack from the lambdas in the braces, whose types have no name that could be written
// as template arguments.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The lambdas must all return std::string, since std::visit accepts only one return type for all
// alternatives.
std::string english(const Note& note) {
    return std::visit(
        Overloaded{
            [](const ZoneOffsetNote& n) {
                // An empty version takes its leading space with it: "(tz database)", not "(tz
                // database )".
                return n.zone + " " + n.abbreviation + " " + format_utc_offset(n.minutes_east) + " at " + stamp(n.at) +
                       " (tz database" + (n.version.empty() ? "" : " " + n.version) + ")";
            },
            [](const UnusedChoiceNote& n) {
                // The chosen offset is shown without "UTC", in the option's form; the offset
                // really found keeps the prefix.
                return "--choose-offset " + option_offset(n.chosen_east) + " was not used: the clocks neither skipped nor repeated " +
                       stamp(n.at) + ", whose offset is " + format_utc_offset(n.minutes_east);
            },
            [](const PrincipalPlaceNote& n) {
                return "place: " + format_angle(n.lng) + " " + format_angle(n.lat) + ", the principal place of " + n.zone +
                       " in " + n.table;
            },
            [](const ZoneCodeNote& n) {
                // A null info, for a code the table lacks, still gives a text, with "?" as the
                // place.
                const ZoneCodeInfo* info = zone_code_info(n.code);
                return "zone code " + std::to_string(n.code) + ": " + (info ? info->place : "?") +
                       (keeps_offset(n.code) ? " (no civil-time history of the library)" : ", the library's civil-time history");
            },
            [](const LunarNewYearNote& n) {
                // The year kept in the note is the civil one and the table's is derived: 2024 here
                // names the table of lunar year 2023.
                return "before the lunar new year of " + std::to_string(n.year) + ": the table of lunar year " +
                       std::to_string(n.year - 1) + " was used (Passe 2)";
            },
            [](const AnswerNote& n) {
                return "question " + std::to_string(n.question) + " answered " + (n.yes ? "yes" : "no");
            },
            [](const ForecastClockNote& n) {
                return "forecast clock: " + n.zone + " " + n.abbreviation + " " + format_utc_offset(n.minutes_east);
            },
            [](const TodayNote& n) { return "today: " + stamp(n.at) + " " + format_utc_offset(n.minutes_east); },
            [](const RatRuleNote& n) {
                // The conditional yields a const char*; the std::string around it gives this
                // lambda the same return type as the others.
                return std::string(n.from_midnight ? "the hour of the Rat from 0:00 (--rat 0)"
                                                   : "the hour of the Rat from 23:00 (--rat 23)");
            },
        },
        note);
}

// Handles the same nine kinds as english, with the same values and conditions; a change to what
// one says belongs in the other too.
std::string french(const Note& note) {
    return std::visit(
        Overloaded{
            [](const ZoneOffsetNote& n) {
                // Day and clock are cut apart to put "à" between them: "le 2024-03-05 à 07:09".
                return n.zone + " " + n.abbreviation + " " + format_utc_offset(n.minutes_east) + " le " + day_of(n.at) +
                       " à " + clock_of(n.at) + " (base de données tz" + (n.version.empty() ? "" : " " + n.version) + ")";
            },
            [](const UnusedChoiceNote& n) {
                return "--choose-offset " + option_offset(n.chosen_east) +
                       " n'a pas servi: les horloges n'ont ni sauté ni répété " + stamp(n.at) + ", dont le décalage est " +
                       format_utc_offset(n.minutes_east);
            },
            [](const PrincipalPlaceNote& n) {
                return "lieu: " + french_angle(n.lng) + " " + french_angle(n.lat) + ", le lieu principal de " + n.zone +
                       " dans " + n.table;
            },
            [](const ZoneCodeNote& n) {
                const ZoneCodeInfo* info = zone_code_info(n.code);
                // The French place name comes from its own field of the zone table, not from a
                // translation of place.
                return "code de zone " + std::to_string(n.code) + ": " + (info ? info->place_fr : "?") +
                       (keeps_offset(n.code) ? " (sans historique de l'heure légale de la bibliothèque)"
                                             : ", l'historique de l'heure légale de la bibliothèque");
            },
            [](const LunarNewYearNote& n) {
                return "avant le nouvel an lunaire de " + std::to_string(n.year) + ": la table de l'année lunaire " +
                       std::to_string(n.year - 1) + " a servi (Passe 2)";
            },
            [](const AnswerNote& n) {
                return "question " + std::to_string(n.question) + ": réponse " + (n.yes ? "oui" : "non");
            },
            [](const ForecastClockNote& n) {
                return "horloge de la prévision: " + n.zone + " " + n.abbreviation + " " + format_utc_offset(n.minutes_east);
            },
            [](const TodayNote& n) {
                return "aujourd'hui: " + day_of(n.at) + " à " + clock_of(n.at) + " " + format_utc_offset(n.minutes_east);
            },
            [](const RatRuleNote& n) {
                return std::string(n.from_midnight ? "l'heure du Rat commence à 0:00 (--rat 0)"
                                                   : "l'heure du Rat commence à 23:00 (--rat 23)");
            },
        },
        note);
}

}  // namespace

// The note is taken by value and moved in, so the strings of a temporary are not copied again.
void add_note(Notes& notes, Note note) { notes.push_back(std::move(note)); }

// 33 alone selects French; any other number, 0 and negative ones included, falls to English.
std::string note_text(const Note& n, int lang) { return lang == 33 ? french(n) : english(n); }

// One text for each note, in the order the notes were added; an empty list gives an empty result.
std::vector<std::string> note_texts(const Notes& notes, int lang) {
    std::vector<std::string> out;
    out.reserve(notes.size());
    for (const Note& n : notes) out.push_back(note_text(n, lang));
    return out;
}

}  // namespace velda::chart
