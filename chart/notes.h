// What the library tells a reader beside a chart (the offset found, the place taken, the answers
// used, ...): each note a kind and its values, written out in the view's language by one
// function per language, so that the English and French texts cannot drift apart in what they say.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace velda::chart {

struct Angle {
    int degrees, minutes;
    char letter;  // 'E' or 'O' (west), 'N' or 'S'
    bool operator==(const Angle&) const = default;
};

struct NoteStamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool operator==(const NoteStamp&) const = default;
};

// The offset a tz database zone gives the birth's local time; `version`: the database's, empty
// when it names none or when the host gave the zone's data.
struct ZoneOffsetNote {
    std::string zone, abbreviation;
    int minutes_east = 0;
    NoteStamp at;
    std::string version;
    bool operator==(const ZoneOffsetNote&) const = default;
};
// An offset chosen for a skipped or repeated time, where the clocks did neither.
struct UnusedChoiceNote {
    int chosen_east = 0, minutes_east = 0;
    NoteStamp at;
    bool operator==(const UnusedChoiceNote&) const = default;
};
// The zone table's place of a zone, taken for a birth given without one.
struct PrincipalPlaceNote {
    Angle lng{}, lat{};
    std::string zone, table;
    bool operator==(const PrincipalPlaceNote&) const = default;
};
// A zone code whose civil-time history found the offset.
struct ZoneCodeNote {
    int code = 0;
    bool operator==(const ZoneCodeNote&) const = default;
};
// A date before the lunar new year of its civil year, computed with the previous year's table.
struct LunarNewYearNote {
    int year = 0;
    bool operator==(const LunarNewYearNote&) const = default;
};
struct AnswerNote {
    int question = 0;
    bool yes = false;
    bool operator==(const AnswerNote&) const = default;
};
// The zone clock a forecast's moment was read on.
struct ForecastClockNote {
    std::string zone, abbreviation;
    int minutes_east = 0;
    bool operator==(const ForecastClockNote&) const = default;
};
// The instant a forecast for today was made at.
struct TodayNote {
    NoteStamp at;
    int minutes_east = 0;
    bool operator==(const TodayNote&) const = default;
};
// The rule of the hour of the Rat, which only the square and the picture show among the settings.
struct RatRuleNote {
    bool from_midnight = false;
    bool operator==(const RatRuleNote&) const = default;
};

using Note = std::variant<ZoneOffsetNote, UnusedChoiceNote, PrincipalPlaceNote, ZoneCodeNote, LunarNewYearNote,
                          AnswerNote, ForecastClockNote, TodayNote, RatRuleNote>;
using Notes = std::vector<Note>;

// Appends a note. Out of line: GCC 12, inlining the growth of a vector of variants, reports
// their strings as uninitialized, falsely (its bug 80635).
void add_note(Notes& notes, Note note);

// The note's text: `lang` 33 French, otherwise English (the texts hosts have always read).
std::string note_text(const Note& n, int lang = 1);
std::vector<std::string> note_texts(const Notes& notes, int lang = 1);

}  // namespace velda::chart
