#pragma once
// The scene checker: reads every scene and template file of an assets folder the way the game
// does, and reports on each one.
#include <filesystem>
#include <ostream>

namespace zk {

// Checks assets/scenes/*.json, then assets/templates/*.json, in name order. Prints one line per
// file, "ok  FILE (N objects)" or the file's error, and returns 0 when every file is fine, 1
// otherwise (also when the folder holds neither scenes/ nor templates/). The component types
// must be registered first (registerAllTypes()).
int checkAssets(const std::filesystem::path& assets, std::ostream& out);

}  // namespace zk
