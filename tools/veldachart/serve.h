// veldachart serve: the page and its JSON API on a local HTTP server.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace veldachart {

struct ServeArgs {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (the address printed names it)
};
CLI::App* add_serve_command(CLI::App& app, ServeArgs& a);
// Serves until SIGINT or SIGTERM; returns the exit code.
int run_serve(const ServeArgs& a);

}  // namespace veldachart
