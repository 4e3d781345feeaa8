// veldachart batch: one chart per CSV row; the work is run_batch's (../batch.cpp).
#include <memory>

#include "commands.h"

namespace veldachart {

namespace {

struct BatchOptions {
    std::string csv, out;
    int jobs = 4;
    SettingArgs settings;
};

}  // namespace

Command add_batch(CLI::App& program) {
    auto o = std::make_shared<BatchOptions>();
    auto* c = program.add_subcommand("batch", "one chart per CSV row (natal options as columns), JSON lines out");
    c->add_option("FILE", o->csv,
                  "CSV or tab-separated file with a header row (- for standard input): date,time,sex,tz,offset,zone-code,"
                  "lon,lat,name,first-name,person,answer,choose-offset")
        ->required();
    c->add_option("--out", o->out, "JSON lines file to write (- for standard output)")->required();
    c->add_option("--jobs", o->jobs, "threads computing the charts (default 4)")->check(whole_number(1, 64, "1 to 64 threads"))->type_name("N");
    add_setting_options(c, o->settings);
    c->footer(kExitHelp);
    return {c, [o] { return run_batch(o->csv, o->out, o->jobs, parse_settings(o->settings)); }};
}

}  // namespace veldachart
