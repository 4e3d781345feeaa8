// What the subcommands' option tables share: the exit codes' help, the settings options, the
// person number and the chart's output.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "chart_json.h"
#include "commands.h"

namespace veldachart {

const char* const kExitHelp =
    "Exit codes: 0 done; 1 the library returned a result code this program does not know;\n"
    "2 an option or value was refused (nothing written); 3 the library asked a question that was not\n"
    "answered (use --answer N=yes|no); 4 the date lies outside the lunar calendar data (1600 to 2100);\n"
    "5 the person has no chart file; 6 the folder cannot be written; 7 batch: some rows were refused,\n"
    "the others were written; 8 forecast: the chart file holds a birth date or time out of range;\n"
    "9 the library failed inside the call (for instance for want of memory), nothing written.";

void add_setting_options(CLI::App* c, SettingArgs& s) {
    c->add_option("--method", s.method, "1 longitude correction, 2 the same on the reference date, 3 the reference meridian");
    c->add_option("--rat", s.rat, "0: the hour of the Rat starts at 0:00; 23: at 23:00");
    c->add_option("--system", s.system, "PEKIN or HANOI");
    c->add_option("--longevity", s.longevity, "1 longevity cycle by the bureau, 2 by sex and stem");
    c->add_option("--lang", s.lang, "en or fr: the language of the animal names");
}

Settings parse_settings(const SettingArgs& a) {
    Settings s;
    if (!a.method.empty()) {
        if (a.method != "1" && a.method != "2" && a.method != "3") throw refuse("--method", a.method, "1, 2 or 3");
        s.method = a.method[0] - '0';
    }
    if (!a.rat.empty()) {
        if (a.rat != "0" && a.rat != "23") throw refuse("--rat", a.rat, "0 (the Rat from 0:00) or 23 (from 23:00)");
        s.rat = std::stoi(a.rat);
    }
    if (!a.system.empty()) {
        if (a.system != "PEKIN" && a.system != "HANOI") throw refuse("--system", a.system, "PEKIN or HANOI");
        s.system = a.system;
    }
    if (!a.longevity.empty()) {
        if (a.longevity != "1" && a.longevity != "2")
            throw refuse("--longevity", a.longevity, "1 (by the bureau) or 2 (by sex and stem)");
        s.longevity = a.longevity[0] - '0';
    }
    if (!a.lang.empty()) {
        if (a.lang != "en" && a.lang != "fr") throw refuse("--lang", a.lang, "en or fr");
        s.lang = a.lang == "fr" ? 33 : 1;
    }
    return s;
}

void add_output_options(CLI::App* c, OutputArgs& o, const char* json_help, const char* svg_help) {
    auto* j = c->add_flag("--json", o.json, json_help);
    auto* s = c->add_option("--svg", o.svg, svg_help);
    j->excludes(s);
    c->add_flag("--ascii", o.ascii, "draw the square without box characters");
}

void check_output_targets(const OutputArgs& o) {
    if (o.svg.empty()) return;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(o.svg, ec);
    const auto parent = p.parent_path();
    if (ec || !std::filesystem::is_directory(parent, ec) || access(parent.c_str(), W_OK) != 0)
        throw Failure{kExitFolder, "--svg: cannot write " + o.svg};
}

namespace {

int language_of(const Record& r) {
    // "CHAT" in the Cat's house is the French chart.
    return str_field(r, VELDA_LYS_HOUSE(4) + VELDA_HS_ANIMAL, 15) == "CHAT" ? 33 : 1;
}

}  // namespace

void show_chart(const Record& r, const ForecastOutcome* f, const OutputArgs& o, const std::vector<std::string>& notes) {
    const Look look{o.ascii, language_of(r)};
    if (o.json) {
        nlohmann::ordered_json j = chart_json(r, f);
        j["notes"] = notes;
        std::cout << j.dump(2) << "\n";
    } else if (!o.svg.empty()) {
        std::ofstream out(o.svg, std::ios::binary | std::ios::trunc);
        out << render_svg(r, look, f, notes);
        if (!out) throw Failure{kExitFolder, "--svg: cannot write " + o.svg};
        std::cout << "wrote " << o.svg << "\n";
    } else {
        std::cout << render_square(r, look, f, notes);
    }
}

}  // namespace veldachart
