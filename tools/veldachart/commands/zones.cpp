// veldachart zones: the library's zone codes and whether it serves them.
#include <iostream>

#include "commands.h"

namespace veldachart {

Command add_zones(CLI::App& program) {
    auto* c = program.add_subcommand("zones", "the library's zone codes, their places and whether a rule set serves them");
    return {c, [] {
                std::cout << render_zones();
                return static_cast<int>(kExitOk);
            }};
}

}  // namespace veldachart
