// veldachart forecast: a stored chart forecast for a date or for today, and shown.
#include <ctime>
#include <filesystem>
#include <memory>

#include "commands.h"

namespace veldachart {

namespace {

struct ForecastOptions : ForecastArgs {
    std::string person;
    bool folder_settings = false;
    OutputArgs output;
    std::string dir = ".";
};

// The current instant, on the clock of the forecast's zone or offset; gives that clock's offset.
int clock_now(Birth& when, const std::string& zone, std::optional<int> given_east, Notes& notes) {
    const long long now = static_cast<long long>(std::time(nullptr));
    if (given_east) {
        const std::time_t shifted = static_cast<std::time_t>(now + *given_east * 60LL);
        std::tm tm{};
        gmtime_r(&shifted, &tm);
        when.year = tm.tm_year + 1900;
        when.month = tm.tm_mon + 1;
        when.day = tm.tm_mday;
        when.hour = tm.tm_hour;
        when.minute = tm.tm_min;
        return *given_east;
    }
    const ZoneClockReading c = zone_clock(zone, now);
    when.year = c.year;
    when.month = c.month;
    when.day = c.day;
    when.hour = c.hour;
    when.minute = c.minute;
    add_note(notes, ForecastClockNote{zone, c.abbreviation, c.minutes_east});
    return c.minutes_east;
}

// The given date and time (noon without one); gives the offset of that moment's clock.
int clock_given(Birth& when, const ForecastArgs& a, const std::string& zone, std::optional<int> given_east,
                std::optional<int> choose, Notes& notes) {
    const auto d = parse_date(a.date);
    if (!d) throw refuse("--date", a.date, "a calendar date YYYY-MM-DD");
    const auto t = parse_time(a.time.empty() ? "12:00" : a.time);
    if (!t) throw refuse("--time", a.time, "HH:MM, 00:00 to 23:59");
    when.year = (*d)[0];
    when.month = (*d)[1];
    when.day = (*d)[2];
    when.hour = (*t)[0];
    when.minute = (*t)[1];
    if (given_east) return *given_east;
    const ZoneResult z = zone_offset(zone, when.year, when.month, when.day, when.hour, when.minute, choose);
    add_note(notes, ForecastClockNote{zone, z.abbreviation, z.minutes_east});
    return z.minutes_east;
}

}  // namespace

// The forecast the options describe: its moment on its zone's clock, and the offset.
ForecastRequest resolve_forecast(const ForecastArgs& a, Notes& notes) {
    ForecastRequest f;
    f.today = a.today;
    if (!a.today && a.date.empty()) throw Failure{kExitUsage, "--date, --today: give a forecast date or --today"};
    std::optional<int> choose;
    if (!a.choose.empty()) {
        choose = parse_utc_offset(a.choose);
        if (!choose) throw refuse("--choose-offset", a.choose, kOffsetForm);
    }
    std::optional<int> given_east;
    if (!a.offset.empty()) {
        given_east = parse_utc_offset(a.offset);
        if (!given_east) throw refuse("--offset", a.offset, kClockOffsetForm);
    }
    // The machine's zone only when neither --tz nor --offset names the clock.
    const std::string zone = !a.tz.empty() ? a.tz : given_east ? std::string() : system_zone();
    Birth when;
    const int east = a.today ? clock_now(when, zone, given_east, notes) : clock_given(when, a, zone, given_east, choose, notes);
    if (a.today) add_note(notes, TodayNote{{when.year, when.month, when.day, when.hour, when.minute}, east});
    f.year = when.year;
    f.month = when.month;
    f.day = when.day;
    f.hour = when.hour;
    f.minute = when.minute;
    velda::chart::set_core_offset(f, east);
    return f;
}

namespace {

int run(const ForecastOptions& a) {
    Notes notes;
    ForecastRequest f = resolve_forecast(a, notes);
    f.person = parse_person(a.person);
    check_output_targets(a.output, a.dir);
    ForecastOutcome o = run_forecast(f, a.dir, a.folder_settings);
    notes.insert(notes.end(), o.notes.begin(), o.notes.end());
    const std::filesystem::path base = (std::filesystem::path(a.dir) / std::to_string(f.person)).lexically_normal();
    const std::vector<std::string> kept{base.string() + ".LYS", base.string() + ".III"};
    show_chart(kept, o.record, &o, a.output, notes);
    check_shown(kept, a.output);
    return kExitOk;
}

}  // namespace

Command add_forecast(CLI::App& program) {
    auto o = std::make_shared<ForecastOptions>();
    auto* c = program.add_subcommand("forecast", "forecast a person's stored chart for a date or for today");
    c->add_option("--person", o->person, "person number of a chart computed with natal")->required();
    auto* fd = c->add_option("--date", o->date, "forecast date, YYYY-MM-DD");
    auto* ft = c->add_option("--time", o->time, "forecast time, HH:MM (default 12:00)");
    auto* today = c->add_flag("--today", o->today, "the current instant, on the clock of --tz or --offset (default the machine's zone)");
    today->excludes(fd)->excludes(ft);
    auto* tz = c->add_option("--tz", o->tz, "time zone of the forecast (default the machine's)");
    auto* off = c->add_option("--offset", o->offset, "the clock's offset from UTC, +H:MM or +H (-15:00 to +15:00)");
    tz->excludes(off);
    c->add_option("--choose-offset", o->choose, "for a local time skipped or repeated by the clocks");
    c->add_option("--dir", o->dir, "working folder holding <person>.LYS (default .)");
    c->add_flag("--folder-settings", o->folder_settings,
                "use the THM.INI and TMP.INI (or CARTE.INI) of --dir as they stand, not the chart's own settings");
    add_output_options(c, o->output, "print the updated chart record and the report as JSON",
                       "draw the forecast into an SVG file (- for standard output)");
    c->footer(kExitHelp);
    return {c, [o] { return run(*o); }};
}

}  // namespace veldachart
