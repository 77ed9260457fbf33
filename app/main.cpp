/*
 * Parses the command line and passes the options to app::Run, whose result becomes the exit code;
 * a bad command line, --help or --version ends here first.
 */
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

#ifndef SWARM_VERSION
#define SWARM_VERSION "dev"
#endif

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    app::CommandLineResult parsed = app::ParseCommandLine(args);
    if (!parsed.ok()) {
        // The explicit length prints the usage text without relying on a terminating null; errors
        // go to stderr, keeping stdout for requested output.
        std::fprintf(stderr, "swarm-arena: %s\n%.*s", parsed.error.c_str(),
                     static_cast<int>(app::Usage().size()), app::Usage().data());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%.*s", static_cast<int>(app::Usage().size()), app::Usage().data());
        return 0;
    }
    if (parsed.options.version) {
        std::printf("swarm-arena %s\n", SWARM_VERSION);
        return 0;
    }
    return app::Run(parsed.options);
}
