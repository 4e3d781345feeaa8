// What the subcommands' option tables share: the exit codes' help, the settings options, the
// person number and the chart's output.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "user_file.h"

namespace veldachart {

const char* const kExitHelp =
    "Exit codes: 0 done; 1 the library returned a result code this program does not know;\n"
    "2 an option or value was refused (nothing written); 3 the library asked a question that was not\n"
    "answered (use --answer N=yes|no); 4 the date lies outside the lunar calendar data (1600 to 2100);\n"
    "5 the person has no chart file; 6 the folder cannot be written; 7 batch: some rows were refused,\n"
    "the others were written; 8 forecast: the chart file holds a birth date or time out of range;\n"
    "9 a call failed inside, for instance for want of memory (nothing written); 10 an unexpected failure\n"
    "of veldachart (a fault: please report it). A failed write of any output, the standard output\n"
    "included, gives 6. Interrupted (SIGINT, SIGTERM, SIGHUP), it leaves the folder as it was.";

void add_setting_options(CLI::App* c, SettingArgs& s) {
    c->add_option("--method", s.method, "1 (the default) longitude correction, 2 the same on the reference date, 3 the reference meridian");
    c->add_option("--rat", s.rat, "23 (the default): the hour of the Rat starts at 23:00; 0: at 0:00");
    c->add_option("--system", s.system, "PEKIN (the default) or HANOI");
    c->add_option("--longevity", s.longevity, "1 (the default) longevity cycle by the bureau, 2 by sex and stem");
    c->add_option("--lang", s.lang, "en (the default) or fr: the language of the animal names");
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
    auto* j = c->add_flag("--json{document}", o.json, json_help);
    auto* s = c->add_option("--svg", o.svg, svg_help);
    j->excludes(s);
    c->add_flag("--ascii", o.ascii, "draw the square in ASCII: no box characters or hanzi, pinyin with tone numbers");
    c->add_option("--width", o.width,
                  "columns of the square (at least 80; from 117 the full square); default: the terminal's, the "
                  "full square when the output is not a terminal");
}

void check_output_targets(const OutputArgs& o, const std::string& chart_folder) {
    if (!o.json.empty() && o.json != "document" && o.json != "record")
        throw refuse("--json", o.json, "nothing (the chart document) or record (the chart file's fields)");
    if (o.width != -1 && (o.width < 80 || o.width > 1000)) throw refuse("--width", std::to_string(o.width), "80 to 1000 columns");
    if (o.svg.empty() || o.svg == "-") return;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both without a trailing separator, so that "dir/" and "dir" compare equal.
    auto plain = [&](const std::string& name) {
        fs::path x = fs::absolute(name, ec).lexically_normal();
        return x.has_filename() ? x : x.parent_path();
    };
    const fs::path p = plain(o.svg), folder = plain(chart_folder);
    const auto st = fs::status(p, ec);
    const auto parent = p.parent_path();
    std::string why;
    // The chart's folder is made by the call when it is not there: a picture may go into it.
    const bool into_new_folder = parent == folder && !fs::exists(folder, ec);
    // A name that cannot be a file is a refused value (2); a file the user may not write, a failed write (6).
    auto refused = [&](const std::string& what) { return Failure{kExitUsage, "--svg: cannot write " + o.svg + " (" + what + ")"}; };
    if (p == folder) throw refused("it is the chart's folder");
    if (into_new_folder) return;
    if (fs::is_directory(st)) throw refused("it is a folder");
    if (!fs::exists(st) && !fs::is_directory(parent, ec)) throw refused("its folder " + parent.string() + " is not there");
    if (fs::exists(st)) why = access_refusal(p, W_OK);
    if (why.empty() && (fs::is_regular_file(fs::symlink_status(p, ec)) || !fs::exists(st)))
        if (const std::string folder_why = access_refusal(parent, W_OK | X_OK); !folder_why.empty())
            why = "its folder cannot be written: " + folder_why;
    if (!why.empty()) throw Failure{kExitFolder, "--svg: cannot write " + o.svg + " (" + why + ")"};
}

namespace {

int terminal_columns() {
    winsize ws{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return 0;
}

// Wrapped lines of the square read as a broken chart: the user is told why, and what helps.
void note_wrapped_square(const std::string& square, int columns) {
    if (columns <= 0) return;
    int widest = 0;
    for (std::size_t at = 0; at < square.size();) {
        const std::size_t end = std::min(square.find('\n', at), square.size());
        widest = std::max(widest, display_width(square.substr(at, end - at)));
        at = end + 1;
    }
    if (widest <= columns) return;
    std::cout.flush();
    std::cerr << "veldachart: the square takes " << widest << " columns, the terminal " << columns
              << ", so its lines wrap: widen the terminal, or give --width N (80 or more) for a square of N columns, or --svg FILE\n";
}

}  // namespace

ChartDocument shown_document(const Record& r, const ForecastOutcome* f, const Notes& notes,
                             const std::function<void(ChartDocument&)>& adjust) {
    ChartDocument d = make_document(r, f ? &f->report : nullptr);
    d.notes = notes;
    if (adjust) adjust(d);
    return d;
}

std::string document_text(ChartDocument d, const Record& r) {
    // The square and the picture show the rule among the settings.
    d.notes.push_back(rat_rule_note(r));
    return document_json(d);
}

void show_chart(const Record& r, const ForecastOutcome* f, const OutputArgs& o, const Notes& notes,
                const std::function<void(ChartDocument&)>& adjust) {
    if (o.json == "record") {
        Notes shown = notes;
        shown.push_back(rat_rule_note(r));
        std::string out;
        record_json(out, r, f ? &f->report : nullptr, &shown, true);
        std::cout << out;
        return;
    }
    const ChartDocument d = shown_document(r, f, notes, adjust);
    if (o.json == "document") {
        std::cout << document_text(d, r);
    } else if (o.svg == "-") {
        std::cout << document_svg(d);
    } else if (!o.svg.empty()) {
        write_user_file(o.svg, document_svg(d), "--svg", o.svg);
        std::cout << "wrote " << o.svg << "\n";
    } else {
        // A terminal narrower than the narrow square still gets it: lines wrap, nothing is cut.
        const int columns = terminal_columns();
        const int width = o.width > 0 ? o.width : columns;
        const std::string square = document_square(d, {o.ascii, width > 0 ? std::max(width, 80) : 0});
        std::cout << square;
        note_wrapped_square(square, columns);
    }
}

void check_shown(const std::vector<std::string>& kept, const OutputArgs& o) {
    std::cout.flush();
    if (std::cout) return;
    std::vector<std::string> files = kept;
    if (!o.svg.empty() && o.svg != "-") files.push_back(o.svg);
    std::string list;
    for (std::size_t i = 0; i < files.size(); ++i)
        list += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i];
    throw Failure{kExitFolder, "cannot write the standard output: the chart was written to " + list +
                                   " (kept) but could not be shown"};
}

}  // namespace veldachart
