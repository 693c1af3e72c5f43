// The desktop's device backend (SystemDevice.h).
#include "platform/sdl/SystemDevice.h"

#include <SDL2/SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace zk {

namespace {

int memoryFromProc() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    std::string unit;
    while (in >> key >> kb >> unit) {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    }
    return 0;
}

bool defaultRoute() {
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string iface, destination, gateway;
        unsigned flags = 0;
        row >> iface >> destination >> gateway >> std::hex >> flags;
        constexpr unsigned kRouteUp = 0x1;
        if (iface != "lo" && destination == "00000000" && (flags & kRouteUp)) return true;
    }
    return false;
}

// The program SDL runs to open a link on a Linux desktop.
constexpr const char* kLinkOpener = "xdg-open";

// Whether an executable of that name lies on the PATH.
bool hasLinkOpener() {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    std::size_t from = 0;
    while (from <= dirs.size()) {
        std::size_t end = dirs.find(':', from);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(from, end - from);
        from = end + 1;
        if (dir.empty()) dir = ".";
        std::string file = dir + "/" + kLinkOpener;
        if (::access(file.c_str(), X_OK) == 0) return true;
    }
    return false;
}

class SystemDeviceBackend : public DeviceBackend {
  public:
    int systemMemoryMB() const override {
        int mb = memoryFromProc();
        return mb > 0 ? mb : SDL_GetSystemRAM();
    }
    NetworkReachability reachability() const override {
        return defaultRoute() ? NetworkReachability::ReachableViaLocalAreaNetwork
                              : NetworkReachability::NotReachable;
    }
    bool openUrl(const std::string& url) override {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            Log::info("could not open URL '" + url + "': no window to open it from");
            return false;
        }
        // SDL hands the link to the desktop's opener in a child process and reports success
        // whether or not that program exists, so its presence is checked first.
        if (!hasLinkOpener()) {
            Log::info("could not open URL '" + url + "': no program to open links (" +
                      std::string(kLinkOpener) + ")");
            return false;
        }
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::info("could not open URL '" + url + "': " + SDL_GetError());
            return false;
        }
        Log::info("opened URL '" + url + "'");
        return true;
    }
};

}  // namespace

std::unique_ptr<DeviceBackend> makeSystemDeviceBackend() {
    return std::make_unique<SystemDeviceBackend>();
}

}  // namespace zk
