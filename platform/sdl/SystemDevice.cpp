// The desktop's device backend (SystemDevice.h).
#include "platform/sdl/SystemDevice.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <sstream>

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
    // A desktop has a keyboard; a phone's only keys are its back key and volume.
    bool hasKeyboard() const override {
#ifdef __ANDROID__
        return false;
#else
        return true;
#endif
    }
    void openUrl(const std::string& url) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_OpenURL(url.c_str()) == 0) {
            Log::info("opened URL '" + url + "'");
        } else {
            Log::info("would open URL '" + url + "' (no window to open it from)");
        }
    }
};

}  // namespace

std::unique_ptr<DeviceBackend> makeSystemDeviceBackend() {
    return std::make_unique<SystemDeviceBackend>();
}

}  // namespace zk
