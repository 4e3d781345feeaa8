// The C surface of the chart library: requests read within the size their caller gave, every
// refusal and failure turned into a status and an error value, nothing thrown across.
#define VELDA_CHART_BUILDING 1
#include "velda_chart.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "chart.h"
#include "document.h"

// Each call that makes a chart copies and checks the caller's data, builds this handle on the heap
// and hands it over only once nothing more can fail. A chart comes either from a request, through
// settings, birth, place and an optional forecast, or from a stored record with an optional
// report. The view calls then draw text from the finished handle without changing it, into buffers
// the caller frees separately. The record and note pointers are lent from the handle itself, so
// they die with it.
struct velda_chart {
    velda::chart::Chart chart;
    std::vector<std::string> notes;  // the notes' English texts, which velda_chart_note lends
};

namespace velda::chart {

namespace {

// The notes every view gives, the rule of the Rat among them, in English.
void lend_notes(velda_chart& c) {
    // The rule's note goes into a copy, so chart.notes stays without it. The document and record
    // views add the same note themselves and would otherwise show it twice.
    Notes notes = c.chart.notes;
    add_note(notes, rat_rule_note(c.chart.record));
    // velda_chart_note lends pointers into these strings. They are set only while the handle is
    // being made, before the caller has it, so no lent pointer is left dangling by a later change.
    c.notes = note_texts(notes);
}

// Copies `text` into `out` (of `size` bytes, ended by a zero), cut at a UTF-8 character boundary.
void put_text(char* out, std::size_t size, const std::string& text) {
    // One byte is kept for the ending zero, so size must be at least 1. When the text is cut, the
    // loop steps back while the first dropped byte is a continuation byte. "aé€" (1+2+3 bytes)
    // into 5 bytes starts at n = 4, inside the last character, and steps back to 3, so "aé" is
    // copied whole.
    std::size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// A null error, or one whose size is below this build's struct, is left untouched; the caller then
// has only the returned status.
void fill(velda_chart_error* error, const Error& e) {
    if (!error || error->size < sizeof(velda_chart_error)) return;
    error->status = e.code;
    error->question = e.question;
    put_text(error->field, sizeof error->field, e.field);
    put_text(error->message, sizeof error->message, e.message);
}

// Runs `f`, turning whatever it throws into a status and the error value.
template <class F>
int32_t guarded(velda_chart_error* error, F&& f) {
    try {
        f();
        // Success overwrites the error value too, so a struct reused across calls doesn't keep the
        // last failure's message.
        if (error && error->size >= sizeof(velda_chart_error)) fill(error, Error{kOk, ""});
        return VELDA_STATUS_OK;
    } catch (const Error& e) {
        // The library's own refusals keep their code, field and question. Any other exception ends
        // in the internal status below the handlers.
        fill(error, e);
        return e.code;
    } catch (const std::bad_alloc&) {
        fill(error, Error{kInternal, "not enough memory for the chart"});
    } catch (...) {
        fill(error, Error{kInternal, "the chart library failed inside the call"});
    }
    return VELDA_STATUS_INTERNAL;
}

// The request of the first version ends with its forecast offset; later ones only add fields
// after it, so a smaller size is a struct no INIT macro made (one left at 0, most often).
constexpr std::size_t kFirstRequestSize = offsetof(velda_chart_request, forecast_offset_minutes_east) + sizeof(int32_t);

// Only the size member is read here, so this must run before the request is copied or any other
// member is used.
void check_request_size(const velda_chart_request& r) {
    if (r.size >= kFirstRequestSize) return;
    Error e{kRefused, "not an initialised request (its size is " + std::to_string(r.size) +
                          "; start from VELDA_CHART_REQUEST_INIT, which sets it to " +
                          std::to_string(sizeof(velda_chart_request)) + ")"};
    e.field = "size";
    throw e;
}

// Copies no more than the caller's size says it has. Members beyond that stay zero, which the
// request and view code reads as the default or as absent, and bytes past this build's struct are
// dropped. A null pointer gives an all-zero copy, so a view call may pass no options.
template <class T>
T within_size(const T* given) {
    T copy{};
    if (given) std::memcpy(&copy, given, std::min<std::size_t>(given->size, sizeof(T)));
    return copy;
}

// 1984 and 2000 are leap years, 1900 is not.
bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month is checked before it indexes the table, so the order of the conditions matters. For
// 1990-02-30 the limit is 28 and the date is refused; in 1984 February would allow 29.
bool valid_date(int y, int m, int d) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= (m == 2 && leap_year(y) ? 29 : kDays[m - 1]);
}

// Also called with refused values, so the buffer must hold any int: three of up to 11 characters,
// two dashes and the ending zero take 36 bytes.
std::string date_text(int y, int m, int d) {
    char b[48];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
    return b;
}
std::string time_text(int h, int m) {
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d", h, m);
    return b;
}

// The date is checked first, so when both are wrong only the date is reported. Birth and forecast
// share this check and its option names; forecast_into rewords the message for a forecast.
void check_moment(const char* date_option, const char* time_option, int y, int mo, int d, int h, int mi) {
    if (!valid_date(y, mo, d)) throw refuse(date_option, date_text(y, mo, d), "a calendar date YYYY-MM-DD");
    if (h < 0 || h > 23 || mi < 0 || mi > 59) throw refuse(time_option, time_text(h, mi), "HH:MM, 00:00 to 23:59");
}

// A request member out of its range. The hosts check their own spellings before the request is
// made, so the message states the member and the values the struct takes; the field keeps the
// word the hosts read.
Error refuse_member(const char* field, const std::string& member, const std::string& value, const char* accepted) {
    Error e{kRefused, member + ": " + value + " is not accepted; expected " + accepted};
    e.field = field;
    return e;
}

// A zero or null member leaves the value Settings starts with, so a zeroed request gets the
// defaults. Each value is checked before it is stored, and the first bad one ends the call.
Settings settings_of(const velda_chart_request& r) {
    Settings s;
    if (r.method && (r.method < 1 || r.method > 3))
        throw refuse_member("method", "method", std::to_string(r.method), "0 (the default, 1), 1, 2 or 3");
    if (r.method) s.method = r.method;
    if (r.rat_midnight != 0 && r.rat_midnight != 1)
        throw refuse_member("rat", "rat_midnight", std::to_string(r.rat_midnight),
                            "0 (the Rat from 23:00, the default) or 1 (the Rat from 0:00)");
    // The sense is turned round: rat_midnight 1 is stored as rat 0, while 0 leaves the default in
    // place.
    if (r.rat_midnight) s.rat = 0;
    if (r.longevity && r.longevity != 1 && r.longevity != 2)
        throw refuse_member("longevity", "longevity", std::to_string(r.longevity),
                            "0 (the default, 1), 1 (by the bureau) or 2 (by sex and stem)");
    if (r.longevity) s.longevity = r.longevity;
    if (r.system) {
        // The comparison is exact, so "pekin" in lower case is refused.
        if (std::strcmp(r.system, "PEKIN") != 0 && std::strcmp(r.system, "HANOI") != 0)
            throw refuse_member("system", "system", echo(r.system), "NULL (the default, \"PEKIN\"), \"PEKIN\" or \"HANOI\"");
        s.system = r.system;
    }
    if (r.language && r.language != 1 && r.language != 33)
        throw refuse_member("lang", "language", std::to_string(r.language), "0 (the default, 1), 1 (English) or 33 (French)");
    if (r.language) s.lang = r.language;
    return s;
}

Birth birth_of(const velda_chart_request& r) {
    check_moment("--date", "--time", r.year, r.month, r.day, r.hour, r.minute);
    Birth b;
    b.year = r.year;
    b.month = r.month;
    b.day = r.day;
    b.hour = r.hour;
    b.minute = r.minute;
    if (r.sex != 0 && r.sex != 1) throw refuse_member("sex", "sex", std::to_string(r.sex), "0 (a man) or 1 (a woman)");
    b.sex = r.sex;
    if (r.person < 0) throw refuse_member("person", "person", std::to_string(r.person), "a person number from 0 to 2147483647");
    b.person = r.person;
    if (r.name) b.name = r.name;
    if (r.first_name) b.first_name = r.first_name;
    // Counting starts at 1, so answers[0] is never read and a value there has no effect.
    for (int q = 1; q < VELDA_CHART_QUESTIONS; ++q) {
        // No answer leaves the entry as Birth made it, so the core can still raise the question;
        // velda_chart_compute then returns the question status.
        if (r.answers[q] == 0) continue;
        if (r.answers[q] != 1 && r.answers[q] != 2)
            throw refuse_member("answer", "answers[" + std::to_string(q) + "]", std::to_string(r.answers[q]),
                                "0 (no answer), 1 (yes) or 2 (no)");
        b.answers[q] = r.answers[q];
    }
    return b;
}

PlaceRequest place_of(const velda_chart_request& r) {
    PlaceRequest p;
    // A null name becomes an empty one, which is refused below. After that check r.tz is known to
    // be non-null, and compute relies on it when it stores the zone's name.
    if (r.place == VELDA_PLACE_TZ) p.tz = r.tz ? r.tz : "";
    else if (r.place == VELDA_PLACE_ZONE_CODE) p.zone_code = r.zone_code;
    else if (r.place != VELDA_PLACE_OFFSET)
        throw refuse_member("tz, offset, zone_code", "place", std::to_string(r.place),
                            "VELDA_PLACE_TZ (1), VELDA_PLACE_ZONE_CODE (2) or VELDA_PLACE_OFFSET (3): one is needed");
    if (r.place == VELDA_PLACE_TZ && p.tz.empty()) throw refuse("--tz", "", "an IANA name such as Europe/Paris");
    // The offset is passed on when it is the chosen kind of place, and also beside a zone or zone
    // code when has_offset is set.
    if (r.place == VELDA_PLACE_OFFSET || r.has_offset) p.offset_minutes_east = r.offset_minutes_east;
    if (r.has_chosen_offset) p.choose_offset = r.chosen_offset_minutes_east;
    // Degrees, minutes and letters are handed over as given; nothing in this function checks their
    // ranges.
    if (r.has_coordinates) {
        p.lng = Angle{r.lng_degrees, r.lng_minutes, r.lng_letter};
        p.lat = Angle{r.lat_degrees, r.lat_minutes, r.lat_letter};
    }
    return p;
}

// The forecast's moment on its clock, and the offset of that clock.
ForecastMoment moment_of(const velda_chart_request& r, Notes& notes) {
    check_moment("--date", "--time", r.forecast_year, r.forecast_month, r.forecast_day, r.forecast_hour, r.forecast_minute);
    ForecastMoment f{r.forecast_year, r.forecast_month, r.forecast_day, r.forecast_hour, r.forecast_minute};
    int east = r.forecast_offset_minutes_east;
    // A forecast zone takes precedence: its offset is looked up for the forecast's own date and
    // time, and forecast_offset_minutes_east is then ignored. Only an offset given without a zone
    // is held to kMostOffsetMinutes here.
    if (r.forecast_tz) {
        const std::optional<int> choose =
            r.forecast_has_chosen_offset ? std::optional<int>(r.forecast_chosen_offset_minutes_east) : std::nullopt;
        const ZoneResult z = zone_offset(r.forecast_tz, f.year, f.month, f.day, f.hour, f.minute, choose);
        east = z.minutes_east;
        add_note(notes, ForecastClockNote{r.forecast_tz, z.abbreviation, east});
    } else if (std::abs(east) > kMostOffsetMinutes) {
        throw refuse("--offset", format_utc_offset(east).substr(3), kClockOffsetForm);
    }
    // Done last, once the offset is settled by either path.
    set_core_offset(f, east);
    return f;
}

void forecast_into(Chart& c, const velda_chart_request& r, const Record& natal, int person) {
    try {
        // The clock's note is added to the chart's notes here, so it stands after the birth's
        // notes and before those of the forecast.
        const ForecastMoment f = moment_of(r, c.notes);
        // The record is named after the person: number 42 gives "42.LYS".
        ForecastOutcome o = forecast_in_memory(natal, f, std::to_string(person) + ".LYS");
        c.notes.insert(c.notes.end(), o.notes.begin(), o.notes.end());
        // The forecast record replaces the natal one in the chart. The natal argument must
        // therefore not refer to c.record; compute passes the record of its own outcome.
        c.record = o.record;
        c.report = std::move(o.report);
    } catch (Error& e) {
        // A question goes out unchanged, with its number, so that the caller can answer it and
        // call again.
        if (e.code == kQuestion) throw;
        // The message is reworded first because the field is then read from the new wording. The
        // error is caught by reference, so the bare throw carries both changes.
        e.message = forecast_words(e.message);
        e.field = field_of(e.message);
        throw;
    }
}

// Settings are checked before the birth and place, and the natal chart is always computed, even
// when a forecast is asked for, since the forecast starts from its record. Notes gather in the
// order of the work: place, natal, forecast clock, forecast.
Chart compute(const velda_chart_request& r) {
    Chart c;
    const Settings settings = settings_of(r);
    const Birth b = resolve_place(birth_of(r), place_of(r), c.notes);
    Outcome natal = natal_in_memory(b, settings);
    c.notes.insert(c.notes.end(), natal.notes.begin(), natal.notes.end());
    c.record = natal.record;
    c.offset_source = r.place == VELDA_PLACE_TZ ? "time_zone" : r.place == VELDA_PLACE_ZONE_CODE ? "zone_code" : "given";
    if (r.place == VELDA_PLACE_TZ) c.time_zone = r.tz;
    if (r.forecast) forecast_into(c, r, natal.record, b.person);
    return c;
}

// The document a view is drawn from: the record's, the notes, and what the request said.
ChartDocument document_of(const Chart& c) {
    ChartDocument d = make_document(c.record, c.report ? &*c.report : nullptr);
    d.notes = c.notes;
    // The source is noted only for a natal document of a computed chart. A chart read from a
    // record has no source, since velda_chart_from_record sets none.
    if (!d.forecast && !c.offset_source.empty()) note_offset_source(d, c.offset_source, c.time_zone);
    return d;
}

template <class Make>
int32_t view(const velda_chart* chart, char** text, std::size_t* length, velda_chart_error* error, Make&& make) {
    // Outputs are cleared before anything can fail, so after a failed call the caller sees null
    // and 0 instead of old values.
    if (text) *text = nullptr;
    if (length) *length = 0;
    return guarded(error, [&] {
        if (!chart || !text) throw Error{kRefused, "no chart or no place for the text"};
        const std::string s = make(chart->chart);
        // The text comes from malloc because velda_chart_text_free gives it to free. The extra
        // byte holds the ending zero and is not counted in the length.
        char* out = static_cast<char*>(std::malloc(s.size() + 1));
        // The guard turns this into the internal status with its message about memory.
        if (!out) throw std::bad_alloc();
        std::memcpy(out, s.data(), s.size());
        out[s.size()] = '\0';
        *text = out;
        if (length) *length = s.size();
    });
}

std::string document_text(const Chart& c, bool pretty) {
    ChartDocument d = document_of(c);
    // The square and the picture show the rule among the settings.
    add_note(d.notes, rat_rule_note(c.record));
    return document_json(d, pretty);
}

}  // namespace

}  // namespace velda::chart

extern "C" {

VELDA_CHART_PUBLIC int32_t velda_chart_version(void) {
    // Version 1.2.3 would give 10203. Minor and patch must stay below 100 for the numbers to keep
    // their order.
    return VELDA_CHART_VERSION_MAJOR * 10000 + VELDA_CHART_VERSION_MINOR * 100 + VELDA_CHART_VERSION_PATCH;
}

VELDA_CHART_PUBLIC const char* velda_status_text(int32_t status) {
    switch (status) {
        case VELDA_STATUS_OK: return "done";
        case VELDA_STATUS_UNEXPECTED: return "the core returned an unexpected result";
        case VELDA_STATUS_REFUSED: return "a value of the request was refused";
        case VELDA_STATUS_QUESTION: return "a question of the core is not answered";
        case VELDA_STATUS_OUT_OF_DATA: return "the date lies outside the lunar calendar data";
        case VELDA_STATUS_NOT_A_CHART: return "not a chart record";
        case VELDA_STATUS_CHART_RANGE: return "the chart holds a birth the core cannot date";
        case VELDA_STATUS_INTERNAL: return "a failure inside the library";
        default: return "unknown status";
    }
}

VELDA_CHART_PUBLIC int32_t velda_chart_compute(const velda_chart_request* request, velda_chart** chart,
                                               velda_chart_error* error) {
    using namespace velda::chart;
    if (chart) *chart = nullptr;
    return guarded(error, [&] {
        if (!request || !chart) throw Error{kRefused, "no request or no place for the chart"};
        // The size is checked on the caller's struct before the copy, since a too small one would
        // otherwise pass as a request full of zeros.
        check_request_size(*request);
        const velda_chart_request r = within_size(request);
        // The handle is owned here until the notes are lent, so a throw on the way frees it and
        // the caller's pointer stays null.
        auto made = std::make_unique<velda_chart>();
        made->chart = compute(r);
        lend_notes(*made);
        *chart = made.release();
    });
}

VELDA_CHART_PUBLIC int32_t velda_chart_from_record(const void* record, size_t size, const char* report,
                                                   size_t report_length, velda_chart** chart,
                                                   velda_chart_error* error) {
    using namespace velda::chart;
    if (chart) *chart = nullptr;
    return guarded(error, [&] {
        if (!chart) throw Error{kRefused, "no place for the chart"};
        // The size must match exactly. A null record is reported as 0 bytes, whatever size came
        // with it.
        if (!record || size != VELDA_CHART_RECORD_SIZE)
            throw Error{kNotAChart, "not a chart record (" + std::to_string(record ? size : 0) + " bytes; a chart record has " +
                                        std::to_string(VELDA_CHART_RECORD_SIZE) + ")"};
        auto made = std::make_unique<velda_chart>();
        std::memcpy(made->chart.record.data(), record, size);
        // The copied bytes are checked before the report is parsed or the notes are made from the
        // record.
        if (const auto why = layout_fault(made->chart.record)) throw Error{kNotAChart, "not a chart record: " + *why};
        // The report is taken by its length and needs no ending zero. A null report leaves the
        // chart without one.
        if (report) made->chart.report = parse_report(std::string(report, report_length));
        lend_notes(*made);
        *chart = made.release();
    });
}

// A null chart is allowed. Texts made by the view calls are separate allocations and outlive the
// chart.
VELDA_CHART_PUBLIC void velda_chart_free(velda_chart* chart) { delete chart; }

// Lends the chart's own bytes without copying; they must not be freed and are valid until the
// chart is.
VELDA_CHART_PUBLIC const unsigned char* velda_chart_record(const velda_chart* chart, size_t* size) {
    if (size) *size = chart ? VELDA_CHART_RECORD_SIZE : 0;
    return chart ? chart->chart.record.data() : nullptr;
}

VELDA_CHART_PUBLIC size_t velda_chart_note_count(const velda_chart* chart) { return chart ? chart->notes.size() : 0; }

VELDA_CHART_PUBLIC const char* velda_chart_note(const velda_chart* chart, size_t i) {
    // Null for an index past the end as well as for a null chart, so a caller may loop until null.
    return chart && i < chart->notes.size() ? chart->notes[i].c_str() : nullptr;
}

VELDA_CHART_PUBLIC int32_t velda_chart_document(const velda_chart* chart, const velda_chart_view* view, char** text,
                                                size_t* length, velda_chart_error* error) {
    using namespace velda::chart;
    const velda_chart_view v = within_size(view);
    // A null or zeroed view gives the indented form, since compact is the option to ask for.
    return velda::chart::view(chart, text, length, error, [&](const Chart& c) { return document_text(c, !v.compact); });
}

VELDA_CHART_PUBLIC int32_t velda_chart_svg(const velda_chart* chart, const velda_chart_view* view, char** text,
                                           size_t* length, velda_chart_error* error) {
    using namespace velda::chart;
    const velda_chart_view v = within_size(view);
    return velda::chart::view(chart, text, length, error,
                              [&](const Chart& c) { return document_svg(document_of(c), !v.inline_svg); });
}

VELDA_CHART_PUBLIC int32_t velda_chart_square(const velda_chart* chart, const velda_chart_view* view, char** text,
                                              size_t* length, velda_chart_error* error) {
    using namespace velda::chart;
    const velda_chart_view v = within_size(view);
    return velda::chart::view(chart, text, length, error, [&](const Chart& c) {
        // A width of 0 or less is passed on as 0, and a positive one is raised to at least 80: 50
        // becomes 80, 120 stays 120.
        return document_square(document_of(c), {v.ascii != 0, v.width > 0 ? std::max(v.width, 80) : 0});
    });
}

VELDA_CHART_PUBLIC int32_t velda_chart_record_view(const velda_chart* chart, const velda_chart_view* view, char** text,
                                                   size_t* length, velda_chart_error* error) {
    using namespace velda::chart;
    const velda_chart_view v = within_size(view);
    return velda::chart::view(chart, text, length, error, [&](const Chart& c) {
        // The notes are copied because the chart is const here and its own list must stay without
        // the rule.
        Notes notes = c.notes;
        add_note(notes, rat_rule_note(c.record));
        std::string out;
        record_json(out, c.record, c.report ? &*c.report : nullptr, &notes, !v.compact);
        return out;
    });
}

VELDA_CHART_PUBLIC void velda_chart_text_free(char* text) { std::free(text); }

VELDA_CHART_PUBLIC const char* velda_chart_style_sheet(void) {
    try {
        // Built at the first call and kept for the life of the process, so callers share one
        // pointer and must not free it.
        static const std::string sheet = velda::chart::style_sheet();
        return sheet.c_str();
    } catch (...) {
        return "";  // for want of memory: tried again at the next call
    }
}

VELDA_CHART_PUBLIC const char* velda_chart_question_text(int32_t question, const char** yes, const char** no) {
    // An unknown question gives null for the text and for both answers, so old values in yes and
    // no are overwritten too. Either of those pointers may be null.
    const velda::chart::QuestionText* t = velda::chart::question_text(question);
    if (yes) *yes = t ? t->yes : nullptr;
    if (no) *no = t ? t->no : nullptr;
    return t ? t->ask : nullptr;
}

VELDA_CHART_PUBLIC int32_t velda_chart_add_zone_data(const char* name, const void* tzif, size_t size) {
    // There is no error value to fill here, so the handlers are written out and the status alone
    // tells the outcome.
    try {
        if (!name || !tzif) return VELDA_STATUS_REFUSED;
        // The data is taken by its size, so zero bytes inside it are kept.
        return velda::chart::add_zone_data(name, std::string(static_cast<const char*>(tzif), size)) ? VELDA_STATUS_OK
                                                                                                   : VELDA_STATUS_REFUSED;
    } catch (...) {
        return VELDA_STATUS_INTERNAL;
    }
}

}  // extern "C"
