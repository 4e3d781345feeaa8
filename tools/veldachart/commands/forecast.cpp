// veldachart forecast: a stored chart forecast for a date or for today, and shown.
#include <ctime>
#include <memory>

#include "commands.h"

namespace veldachart {

namespace {

struct ForecastOptions : ForecastArgs {
    std::string person;
    OutputArgs output;
    std::string dir = ".";
};

int run(const ForecastOptions& a) {
    std::vector<std::string> notes;
    ForecastRequest f = resolve_forecast(a, notes);
    f.person = parse_person(a.person);
    check_output_targets(a.output);
    ForecastOutcome o = run_forecast(f, a.dir);
    notes.insert(notes.end(), o.notes.begin(), o.notes.end());
    show_chart(o.record, &o, a.output, notes);
    return kExitOk;
}

}  // namespace

ForecastRequest resolve_forecast(const ForecastArgs& a, std::vector<std::string>& notes) {
    ForecastRequest f;
    f.today = a.today;
    if (!a.today && a.date.empty()) throw Failure{kExitUsage, "--date, --today: give a forecast date or --today"};
    Birth when;
    if (a.today) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        when.year = tm.tm_year + 1900;
        when.month = tm.tm_mon + 1;
        when.day = tm.tm_mday;
        when.hour = tm.tm_hour;
        when.minute = tm.tm_min;
    } else {
        const auto d = parse_date(a.date);
        if (!d) throw refuse("--date", a.date, "a calendar date YYYY-MM-DD");
        const auto t = parse_time(a.time.empty() ? "12:00" : a.time);
        if (!t) throw refuse("--time", a.time, "HH:MM, 00:00 to 23:59");
        when.year = (*d)[0];
        when.month = (*d)[1];
        when.day = (*d)[2];
        when.hour = (*t)[0];
        when.minute = (*t)[1];
    }
    int east = 0;
    if (!a.offset.empty()) {
        const auto o = parse_utc_offset(a.offset);
        if (!o) throw refuse("--offset", a.offset, "the clock's offset from UTC, +H:MM or -H:MM");
        east = *o;
    } else {
        std::optional<int> choose;
        if (!a.choose.empty()) {
            choose = parse_utc_offset(a.choose);
            if (!choose) throw refuse("--choose-offset", a.choose, "+H:MM or -H:MM");
        }
        const std::string zone = a.tz.empty() ? system_zone() : a.tz;
        const ZoneResult z = zone_offset(zone, when, choose);
        east = z.minutes_east;
        notes.push_back("forecast clock: " + zone + " " + z.abbreviation + " " + format_utc_offset(east));
    }
    f.year = when.year;
    f.month = when.month;
    f.day = when.day;
    f.hour = when.hour;
    f.minute = when.minute;
    f.offset_hours = (-east) / 60;
    f.offset_minutes = (-east) % 60;
    return f;
}

Command add_forecast(CLI::App& program) {
    auto o = std::make_shared<ForecastOptions>();
    auto* c = program.add_subcommand("forecast", "forecast a person's stored chart for a date or for today");
    c->add_option("--person", o->person, "person number of a chart computed with natal")->required();
    auto* fd = c->add_option("--date", o->date, "forecast date, YYYY-MM-DD");
    auto* ft = c->add_option("--time", o->time, "forecast time, HH:MM (default 12:00)");
    auto* today = c->add_flag("--today", o->today, "the date and time of the machine's clock");
    today->excludes(fd)->excludes(ft);
    auto* tz = c->add_option("--tz", o->tz, "time zone of the forecast (default the machine's)");
    auto* off = c->add_option("--offset", o->offset, "the clock's offset from UTC, +H:MM");
    tz->excludes(off);
    c->add_option("--choose-offset", o->choose, "for a local time skipped or repeated by the clocks");
    c->add_option("--dir", o->dir, "working folder holding <person>.LYS (default .)");
    add_output_options(c, o->output, "print the updated chart record and the report as JSON",
                       "draw the forecast into an SVG file");
    c->footer(kExitHelp);
    return {c, [o] { return run(*o); }};
}

}  // namespace veldachart
