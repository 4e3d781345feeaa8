// veldachart natal: a natal chart computed and shown.
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>

#include "commands.h"
#include "cp1252.h"

namespace veldachart {

namespace {

struct NatalOptions {
    NatalArgs birth;
    SettingArgs settings;
    OutputArgs output;
    std::string dir = ".";
    bool folder_settings = false, replace = false;
    CLI::Option* person = nullptr;
    CLI::Option* name = nullptr;
};

void add_birth_options(CLI::App* c, NatalArgs& a) {
    c->add_option("--date", a.date, "birth date, YYYY-MM-DD (1600 to 2100)")->required();
    c->add_option("--time", a.time, "birth time on the local clock, HH:MM")->required();
    c->add_option("--sex", a.sex, "m or f")->required();
    auto* tz = c->add_option("--tz", a.tz, "IANA time zone of the birth place, e.g. Europe/Paris");
    auto* off = c->add_option("--offset", a.offset, "the clock's offset from UTC, e.g. +1:00 or +8 (east positive, -15:00 to +15:00)");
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

// A text as the chart holds it, for comparing: without its trailing spaces, in capitals.
std::string held(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Whether the person's chart file holds someone else (another name or first name): that chart is
// replaced only when asked, since the number alone would have done it silently.
bool holds_another(const Birth& b, const std::string& dir, bool replace) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(dir) / (std::to_string(b.person) + ".LYS");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != VELDA_CHART_RECORD_SIZE) return false;
    Record old{};
    try {
        old = read_chart(file.string());
    } catch (const Failure&) {
        return false;
    }
    // A file whose texts do not fit their fields is no chart of anyone: it is replaced as before.
    if (old[VELDA_LYS_NOM] > 14 || old[VELDA_LYS_PRENOM] > 14) return false;
    const Birth stored = library_birth(b);
    const std::string name = str_field(old, VELDA_LYS_NOM, 15), first = str_field(old, VELDA_LYS_PRENOM, 15);
    if (held(name) == held(stored.name) && held(first) == held(stored.first_name)) return false;
    if (!replace)
        throw Failure{kExitUsage, "--person: " + file.string() + " holds the chart of " + velda::chart::cp1252_to_utf8(name) + " " +
                                      velda::chart::cp1252_to_utf8(first) +
                                      "; give --replace to replace it, or another --person"};
    return true;
}

int run(const NatalOptions& o) {
    Notes notes;
    // Given empty, the number would fall back to person 1 and replace that chart.
    if (o.person->count() > 0 && o.birth.person.empty()) throw refuse("--person", "", "a person number from 0 to 2147483647");
    // Given empty, the name would fall back to the default one, where a space is refused.
    if (o.name->count() > 0 && o.birth.name.empty())
        throw Failure{kExitUsage, "--name: a name must not be empty or begin with a space"};
    Settings s = parse_settings(o.settings);
    if (o.folder_settings) {
        if (!o.settings.method.empty() || !o.settings.rat.empty() || !o.settings.system.empty() ||
            !o.settings.longevity.empty() || !o.settings.lang.empty())
            throw Failure{kExitUsage, "--folder-settings: the folder's settings are taken as they stand; give no setting option with it"};
        s.folder = true;
    }
    const Birth b = resolve_birth(o.birth, notes);
    check_output_targets(o.output, o.dir);
    const bool another = holds_another(b, o.dir, o.replace);
    Outcome out = run_natal(b, s, o.dir, isatty(STDIN_FILENO) != 0);
    if (another) {
        // The report beside the replaced chart was that person's forecast.
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(o.dir) / (std::to_string(b.person) + ".III"), ec);
        std::cerr << "veldachart: the chart of another person under number " << b.person
                  << " was replaced (--replace), and its forecast report removed\n";
    }
    notes.insert(notes.end(), out.notes.begin(), out.notes.end());
    const std::vector<std::string> kept{(std::filesystem::path(o.dir) / (std::to_string(b.person) + ".LYS")).lexically_normal().string()};
    show_chart(kept, out.record, nullptr, o.output, notes, [&](ChartDocument& d) { note_offset_source(d, offset_source_of(o.birth), o.birth.tz); });
    check_shown(kept, o.output);
    return kExitOk;
}

}  // namespace

Command add_natal(CLI::App& program) {
    auto o = std::make_shared<NatalOptions>();
    auto* c = program.add_subcommand("natal", "compute a natal chart and show it");
    add_birth_options(c, o->birth);
    add_setting_options(c, o->settings);
    o->person = c->get_option("--person");
    o->name = c->get_option("--name");
    c->add_flag("--folder-settings", o->folder_settings,
                "use the THM.INI and TMP.INI (or CARTE.INI) of --dir as they stand, not the defaults");
    c->add_option("--dir", o->dir, "folder of the chart file <person>.LYS (default .)");
    c->add_flag("--replace", o->replace, "replace the chart file of another person (another name or first name)");
    add_output_options(c, o->output, "print the chart document as JSON; --json=record: every field of the chart file",
                       "draw the chart into an SVG file (- for standard output)");
    c->footer(kExitHelp);
    return {c, [o] { return run(*o); }};
}

}  // namespace veldachart
