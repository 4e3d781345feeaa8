// veldachart table: the lunar table of a year, word by word.
#include <iostream>
#include <memory>

#include "commands.h"

namespace veldachart {

namespace {

struct TableOptions {
    int year = 0;
    bool json = false;
};

}  // namespace

Command add_table(CLI::App& program) {
    auto o = std::make_shared<TableOptions>();
    auto* c = program.add_subcommand("table", "the 73 words of a year's lunar table, with their meaning");
    c->add_option("YEAR", o->year, "lunar year, 1599 to 2100")
        ->required()
        ->check(whole_number(0, 9999, "a year, such as 2024"));
    c->add_flag("--json", o->json, "as JSON");
    return {c, [o] {
                std::cout << render_table(o->year, o->json);
                return static_cast<int>(kExitOk);
            }};
}

}  // namespace veldachart
