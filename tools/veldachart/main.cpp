// veldachart: Chinese horoscope charts of the twelve houses, computed by the Veldalibd library
// through its three entry points in a working folder. Each subcommand lives in commands/; main
// only parses and dispatches.
#include <iostream>

#include "commands/commands.h"

namespace veldachart {

int main(int argc, char** argv) {
    CLI::App app{"veldachart: Chinese horoscope charts of the twelve houses, computed by the Veldalibd library."};
    app.footer(kExitHelp);
    app.require_subcommand(1);
    const std::vector<Command> commands = {add_natal(app), add_forecast(app), add_inspect(app),
                                           add_table(app), add_zones(app),    add_batch(app),
                                           add_serve(app)};
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << "veldachart: " << e.what() << " (see veldachart --help)\n";
        return kExitUsage;
    }
    try {
        for (const Command& c : commands)
            if (*c.app) return c.run();
    } catch (const Failure& f) {
        std::cerr << "veldachart: " << f.message << "\n";
        return f.code;
    } catch (const std::exception& e) {
        std::cerr << "veldachart: " << e.what() << "\n";
        return kExitFolder;
    }
    return kExitOk;
}

}  // namespace veldachart

int main(int argc, char** argv) { return veldachart::main(argc, argv); }
