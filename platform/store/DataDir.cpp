/*
 * Chooses the data directory from environment variables, first usable candidate first; a variable
 * set to an empty string counts as unset, and HOME may be relative.
 */
#include "platform/store/DataDir.h"

#include <cstdlib>

namespace zk {

std::filesystem::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "zembrik";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "zembrik";
    }
    return std::filesystem::path(".") / "zembrik-data";
}

}  // namespace zk
