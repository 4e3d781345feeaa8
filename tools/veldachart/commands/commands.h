// The subcommands of veldachart, one file each (natal.cpp, forecast.cpp, ...): each adds its
// option table to the program and returns the function that runs it once it was chosen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app.h"
#include "document.h"

namespace veldachart {

// A subcommand of the program: its parser, and its run function, which returns the exit code
// and throws Failure for a refusal.
struct Command {
    CLI::App* app;
    std::function<int()> run;
};

Command add_natal(CLI::App& program);
Command add_forecast(CLI::App& program);
Command add_inspect(CLI::App& program);
Command add_table(CLI::App& program);
Command add_zones(CLI::App& program);
Command add_batch(CLI::App& program);
Command add_serve(CLI::App& program);

// ---- shared by the option tables ----
extern const char* const kExitHelp;

// A whole number from `lo` to `hi`, refused in this program's words: "--jobs: "0" is not
// accepted; expected 1 to 64 threads".
CLI::Validator whole_number(long long lo, long long hi, const std::string& expected);
// The help in this program's words: a flag that may take a value is shown with it as the user
// writes it ("--json[=record]"), from the option's text.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option* opt, bool positional) const override;
    std::string make_option_opts(const CLI::Option* opt) const override;
};
// The words CLI11 did not take, in the user's order, as one line naming the subcommand.
std::string unexpected_words(const CLI::App& program);

struct SettingArgs {
    std::string method, rat, system, longevity, lang;
};
void add_setting_options(CLI::App* c, SettingArgs& s);
Settings parse_settings(const SettingArgs& a);

// How a chart is shown: the square (by default), JSON, or an SVG file.
struct OutputArgs {
    std::string json;  // empty: no JSON; "document" the chart document; "record" the file's fields
    bool ascii = false;
    std::string svg;
    int width = -1;  // columns of the square; -1: the terminal's, or the full square when piped
};
void add_output_options(CLI::App* c, OutputArgs& o, const char* json_help, const char* svg_help);
// Refuses an output target that cannot be written, before anything is computed; the chart's
// folder may not be there yet.
void check_output_targets(const OutputArgs& o, const std::string& chart_folder);
// The chart document the outputs are drawn from: the record's model, the notes, and what
// `adjust` adds that the host knows beyond the record (e.g. the zone).
ChartDocument shown_document(const Record& r, const ForecastOutcome* f, const Notes& notes,
                             const std::function<void(ChartDocument&)>& adjust = {});
// The JSON document --json prints, the rule of the hour of the Rat among its notes.
std::string document_text(ChartDocument d, const Record& r);
// `adjust` completes the document with what the host knows beyond the record (e.g. the zone).
void show_chart(const Record& r, const ForecastOutcome* f, const OutputArgs& o, const Notes& notes,
                const std::function<void(ChartDocument&)>& adjust = {});
// The standard output flushed; where it fails, the failure names `kept`, the files the call
// wrote before it and keeps (the user would otherwise take the chart for not computed).
void check_shown(const std::vector<std::string>& kept, const OutputArgs& o);

// The forecast's date and clock from the forecast options, the person's chart aside.
struct ForecastArgs {
    std::string date, time, tz, offset, choose;
    bool today = false;
};
ForecastRequest resolve_forecast(const ForecastArgs& a, Notes& notes);

}  // namespace veldachart
