// veldachart: Chinese horoscope charts of the twelve houses, computed by the Veldalibd library
// through its three entry points in a working folder. Each subcommand lives in commands/; main
// only parses, dispatches and turns each failure into its documented exit code.
#include <filesystem>
#include <iostream>
#include <new>

#include "commands/commands.h"
#include "signals.h"

namespace veldachart {

namespace {

std::size_t distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The first word that is no option must name a subcommand; a mistyped one is named, with the
// nearest subcommand.
std::optional<std::string> unknown_subcommand(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.empty() || word[0] == '-') continue;
        std::string nearest;
        std::size_t best = std::string::npos;
        for (const CLI::App* c : app.get_subcommands([](const CLI::App*) { return true; })) {
            if (c->get_name() == word) return std::nullopt;
            if (const std::size_t d = distance(word, c->get_name()); d < best) {
                best = d;
                nearest = c->get_name();
            }
        }
        return "unknown subcommand \"" + word + "\"; did you mean \"" + nearest + "\"? (see veldachart --help)";
    }
    return std::nullopt;
}

int run(const std::vector<Command>& commands) {
    for (const Command& c : commands)
        if (*c.app) return c.run();
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"veldachart: Chinese horoscope charts of the twelve houses, computed by the Veldalibd library."};
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(kExitHelp);
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("veldachart " VELDA_VERSION "\n") + tz_database_label() + " (civil time of --tz)");
    const std::vector<Command> commands = {add_natal(app), add_forecast(app), add_inspect(app),
                                           add_table(app), add_zones(app),    add_batch(app),
                                           add_serve(app)};
    if (const auto unknown = unknown_subcommand(app, argc, argv)) {
        std::cerr << "veldachart: " << *unknown << "\n";
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ExtrasError&) {
        std::cerr << "veldachart: " << unexpected_words(app) << "\n";
        return kExitUsage;
    } catch (const CLI::ExcludesError& e) {
        // "--tz excludes --offset", as the program's other pairs say it.
        std::string names = e.what();
        if (const std::size_t at = names.find(" excludes "); at != std::string::npos) names.replace(at, 10, ", ");
        std::cerr << "veldachart: " << names << ": give only one (see veldachart --help)\n";
        return kExitUsage;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            // Help and the version are the command's output: a failed write of them is a failure.
            const int code = app.exit(e);
            std::cout.flush();
            if (std::cout) return code;
            std::cerr << "veldachart: cannot write the standard output\n";
            return kExitFolder;
        }
        std::cerr << "veldachart: " << e.what() << " (see veldachart --help)\n";
        return kExitUsage;
    }
    catch_interruptions();
    int code = kExitOk;
    std::string message;
    try {
        code = run(commands);
    } catch (const Failure& f) {
        code = f.code;
        message = f.message;
    } catch (const Interrupted& i) {
        // The scratch folder is gone with the stack; nothing of the call was kept.
        std::cout.flush();
        die_of(i.signal);
    } catch (const std::bad_alloc&) {
        code = kExitInternal;
        message = "out of memory";
    } catch (const std::filesystem::filesystem_error& e) {
        code = kExitFolder;
        message = e.what();
    } catch (const std::ios_base::failure& e) {
        code = kExitFolder;
        message = e.what();
    } catch (const std::exception& e) {
        code = kExitUnexpected;
        message = std::string("unexpected failure (a fault of veldachart, please report it): ") + e.what();
    } catch (...) {
        code = kExitUnexpected;
        message = "unexpected failure (a fault of veldachart, please report it)";
    }
    // A signal that came during the last steps still ends the process as it would have.
    if (const int sig = interruption()) {
        std::cout.flush();
        die_of(sig);
    }
    // Whatever was printed must have reached its reader.
    std::cout.flush();
    if (!std::cout && code == kExitOk) {
        code = kExitFolder;
        message = "cannot write the standard output";
    }
    if (!message.empty()) std::cerr << "veldachart: " << message << "\n";
    return code;
}

}  // namespace veldachart

int main(int argc, char** argv) { return veldachart::main(argc, argv); }
