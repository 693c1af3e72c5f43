// The browser's entry: the page's query is the command line ("?scene=NAME&set=Mode=1&seed=1&
// autopilot", also script, quality, ads, headless, frames), the player's files live in the
// browser's storage, and what the game prints goes to the browser's console.
#include <iostream>

#include "app/App.h"
#include "platform/web/WebHost.h"

int main() {
    std::vector<std::string> args = zk::web::queryArguments(zk::web::pageQuery());
    zk::ParseResult parsed = zk::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "zembrik: " << parsed.error << "\n";
        return 2;
    }
    zk::AppOptions options = parsed.options;
    // The page's storage, mounted and read before the game starts (index.html).
    if (options.dataDir.empty()) options.dataDir = "/save";
    // A phone's browser gives WebGL 2, the GLES 3.0 of the desktop's phone-like runs.
    options.gles = true;
    int code = zk::runApp(options, std::cout, std::cerr);
    zk::web::gameEnded();
    std::cout << "zembrik: exit " << code << std::endl;
    return code;
}
