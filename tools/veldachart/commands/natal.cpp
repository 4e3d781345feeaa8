// veldachart natal: a natal chart computed and shown.
#include <unistd.h>

#include <memory>

#include "commands.h"

namespace veldachart {

namespace {

struct NatalOptions {
    NatalArgs birth;
    SettingArgs settings;
    OutputArgs output;
    std::string dir = ".";
    bool folder_settings = false;
    CLI::Option* person = nullptr;
};

void add_birth_options(CLI::App* c, NatalArgs& a) {
    c->add_option("--date", a.date, "birth date, YYYY-MM-DD (1600 to 2100)")->required();
    c->add_option("--time", a.time, "birth time on the local clock, HH:MM")->required();
    c->add_option("--sex", a.sex, "m or f")->required();
    auto* tz = c->add_option("--tz", a.tz, "IANA time zone of the birth place, e.g. Europe/Paris");
    auto* off = c->add_option("--offset", a.offset, "the clock's offset from UTC, e.g. +1:00 (east positive)");
    auto* zc = c->add_option("--zone-code", a.zone_code, "a zone code of the library's civil-time history");
    tz->excludes(off)->excludes(zc);
    c->add_option("--choose-offset", a.choose_offset, "for a local time skipped or repeated by the clocks: +H:MM");
    c->add_option("--lon", a.lon, "longitude, e.g. 2E20 or 73W59 (default with --tz: the zone's place)");
    c->add_option("--lat", a.lat, "latitude, e.g. 48N52");
    c->add_option("--name", a.name, "family name (stored, at most 14 characters)");
    c->add_option("--first-name", a.first_name, "first name (stored, at most 14 characters)");
    c->add_option("--person", a.person, "person number, 0 to 2147483647: the chart file is <person>.LYS (default 1)");
    c->add_option("--answer", a.answers, "answer to a question of the library, N=yes or N=no (y, n, any case)");
}

int run(const NatalOptions& o) {
    std::vector<std::string> notes;
    // Given empty, the number would fall back to person 1 and replace that chart.
    if (o.person->count() > 0 && o.birth.person.empty()) throw refuse("--person", "", "a person number from 0 to 2147483647");
    Settings s = parse_settings(o.settings);
    if (o.folder_settings) {
        if (!o.settings.method.empty() || !o.settings.rat.empty() || !o.settings.system.empty() ||
            !o.settings.longevity.empty() || !o.settings.lang.empty())
            throw Failure{kExitUsage, "--folder-settings: the folder's settings are taken as they stand; give no setting option with it"};
        s.folder = true;
    }
    const Birth b = resolve_birth(o.birth, notes);
    check_output_targets(o.output, o.dir);
    Outcome out = run_natal(b, s, o.dir, isatty(STDIN_FILENO) != 0);
    notes.insert(notes.end(), out.notes.begin(), out.notes.end());
    show_chart(out.record, nullptr, o.output, notes, [&](ChartDocument& d) { note_offset_source(d, offset_source_of(o.birth), o.birth.tz); });
    return kExitOk;
}

}  // namespace

Command add_natal(CLI::App& program) {
    auto o = std::make_shared<NatalOptions>();
    auto* c = program.add_subcommand("natal", "compute a natal chart and show it");
    add_birth_options(c, o->birth);
    add_setting_options(c, o->settings);
    o->person = c->get_option("--person");
    c->add_flag("--folder-settings", o->folder_settings,
                "use the THM.INI and TMP.INI (or CARTE.INI) of --dir as they stand, not the defaults");
    c->add_option("--dir", o->dir, "folder of the chart file <person>.LYS (default .)");
    add_output_options(c, o->output, "print the chart document as JSON; --json=record: every field of the chart file",
                       "draw the chart into an SVG file (- for standard output)");
    c->footer(kExitHelp);
    return {c, [o] { return run(*o); }};
}

}  // namespace veldachart
