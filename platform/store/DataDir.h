#pragma once
#include <filesystem>

namespace zk {

// Where the player's files live on the desktop: $XDG_DATA_HOME/zembrik, else
// $HOME/.local/share/zembrik, else ./zembrik-data. A relative XDG_DATA_HOME is ignored, as the
// XDG base directory rules ask. The directory is not created here; the stores create it.
std::filesystem::path defaultDataDir();

}  // namespace zk
