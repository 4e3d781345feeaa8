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

namespace fs = std::filesystem;

const char* const kExitHelp =
    "Exit codes: 0 done; 1 the library returned a result code this program does not know;\n"
    "2 an option or value was refused (nothing written); 3 the library asked a question that was not\n"
    "answered (use --answer N=yes|no); 4 the date lies outside the lunar calendar data (1600 to 2100);\n"
    "5 the person has no chart file; 6 the folder cannot be written; 7 batch: some rows were refused,\n"
    "the others were written; 8 forecast: the chart file holds a birth date or time out of range;\n"
    "9 a call failed inside, for instance for want of memory (nothing written); 10 an unexpected failure\n"
    "of veldachart (a fault: please report it). A failed write of any output, the standard output\n"
    "included, gives 6. Interrupted (SIGINT, SIGTERM, SIGHUP), it leaves the folder as it was.";

CLI::Validator whole_number(long long lo, long long hi, const std::string& expected) {
    return CLI::Validator(
        [lo, hi, expected](std::string& s) -> std::string {
            const bool digits = !s.empty() && s.size() <= 12 && s.find_first_not_of("0123456789") == std::string::npos;
            if (digits && std::stoll(s) >= lo && std::stoll(s) <= hi) return {};
            return echo(s) + " is not accepted; expected " + expected;
        },
        "");
}

std::string HelpFormatter::make_option_name(const CLI::Option* opt, bool positional) const {
    std::string name = CLI::Formatter::make_option_name(opt, positional);
    // CLI11 shows a flag's value as "--json{document}": the option's text says how it is written.
    if (const std::size_t brace = name.find('{'); brace != std::string::npos && opt->get_option_text().rfind("[=", 0) == 0)
        name = name.substr(0, brace) + opt->get_option_text();
    return name;
}

std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
    if (opt->get_option_text().rfind("[=", 0) != 0) return CLI::Formatter::make_option_opts(opt);
    std::string out;
    for (const CLI::Option* x : opt->get_excludes()) out += (out.empty() ? " (not with " : ", ") + x->get_name();
    return out.empty() ? out : out + ")";
}

std::string unexpected_words(const CLI::App& program) {
    std::string command;
    std::vector<std::string> words = program.remaining();
    for (const CLI::App* sub : program.get_subcommands()) {
        command = sub->get_name();
        words = sub->remaining();
    }
    std::vector<std::string> options;
    for (const std::string& w : words)
        if (w.size() > 1 && w[0] == '-') options.push_back(w.substr(0, w.find('=')));
    const std::vector<std::string>& named = options.empty() ? words : options;
    std::string list;
    for (std::size_t i = 0; i < named.size(); ++i) list += (i ? ", " : "") + (options.empty() ? echo(named[i]) : named[i]);
    const bool several = named.size() > 1;
    const std::string what = options.empty() ? (several ? "takes no arguments " : "takes no argument ")
                                             : (several ? "has no options " : "has no option ");
    const std::string help = "veldachart " + (command.empty() ? "" : command + " ") + "--help";
    return (command.empty() ? "veldachart" : command) + " " + what + list + " (see " + help + ")";
}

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
    auto* j = c->add_flag("--json{document}", o.json, json_help)->option_text("[=record]");
    auto* s = c->add_option("--svg", o.svg, svg_help);
    j->excludes(s);
    c->add_flag("--ascii", o.ascii, "draw the square in ASCII: no box characters or hanzi, pinyin with tone numbers");
    c->add_option("--width", o.width,
                  "columns of the square (at least 80; from 117 the full square); default: the terminal's, the "
                  "full square when the output is not a terminal")
        ->check(whole_number(80, 1000, "80 to 1000 columns"))
        ->type_name("N");
}

void check_output_targets(const OutputArgs& o, const std::string& chart_folder) {
    if (!o.json.empty() && o.json != "document" && o.json != "record")
        throw refuse("--json", o.json, "nothing (the chart document) or record (the chart file's fields)");
    if (o.width != -1 && (o.width < 80 || o.width > 1000)) throw refuse("--width", std::to_string(o.width), "80 to 1000 columns");
    if (o.svg.empty() || o.svg == "-") return;
    std::error_code ec;
    fs::path folder = fs::absolute(chart_folder, ec).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    fs::path svg = fs::absolute(o.svg, ec).lexically_normal();
    if (!svg.has_filename()) svg = svg.parent_path();
    if (svg == folder) throw Failure{kExitUsage, "--svg: cannot write " + o.svg + " (it is the chart's folder)"};
    check_output_file(o.svg, "--svg", folder);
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
    add_note(d.notes, rat_rule_note(r));
    return document_json(d);
}

namespace {

std::string listed(const std::vector<std::string>& files) {
    std::string list;
    for (std::size_t i = 0; i < files.size(); ++i)
        list += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i];
    return list;
}

}  // namespace

void show_chart(const std::vector<std::string>& kept, const Record& r, const ForecastOutcome* f, const OutputArgs& o,
                const Notes& notes, const std::function<void(ChartDocument&)>& adjust) {
    if (o.json == "record") {
        Notes shown = notes;
        add_note(shown, rat_rule_note(r));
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
        try {
            write_user_file(o.svg, document_svg(d), "--svg", o.svg);
        } catch (const Failure& e) {
            throw Failure{e.code, e.message + ": the chart was written to " + listed(kept) + " (kept) but could not be drawn"};
        }
        // The drawing on the standard output is all it receives, as with "-".
        if (own_descriptor(o.svg) != STDOUT_FILENO) std::cout << "wrote " << o.svg << "\n";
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
    throw Failure{kExitFolder, "cannot write the standard output: the chart was written to " + listed(files) +
                                   " (kept) but could not be shown"};
}

}  // namespace veldachart
