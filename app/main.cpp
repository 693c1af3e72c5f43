/*
 * Parses the command line and runs the app, whose result becomes the exit code.
 */
#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zk::ParseResult parsed = zk::parseCommandLine(args);
    // Tested before help, so an error wins if both are set.
    if (!parsed.error.empty()) {
        std::cerr << "zembrik: " << parsed.error << "\n" << zk::usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << zk::usage();
        return 0;
    }
    return zk::runApp(parsed.options, std::cout, std::cerr);
}
