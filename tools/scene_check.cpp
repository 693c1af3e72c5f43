// zembrik-scene-check: checks every scene and template file of the game's assets folder the
// way the game would load it, one line per file; exits 1 when any file is bad, 2 on bad usage.
#include <filesystem>
#include <iostream>
#include <string_view>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "tools/SceneCheck.h"

namespace {

void usage(std::ostream& out) {
    out << "usage: zembrik-scene-check [--assets DIR]\n"
           "  --assets DIR  the assets folder to check (default: the game's own)\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else {
            std::cerr << "zembrik-scene-check: unknown or incomplete option '" << arg << "'\n";
            usage(std::cerr);
            return 2;
        }
    }
    if (assets.empty()) assets = zk::Engine::defaultAssetsDir();
    zk::registerAllTypes();
    return zk::checkAssets(assets, std::cout);
}
