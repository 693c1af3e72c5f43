// The desktop's device backend (SystemDevice.h).
#include "platform/sdl/SystemDevice.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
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

// The desktop's opener of links on Linux.
constexpr const char* kLinkOpener = "xdg-open";
// How long the opener's answer is waited for. One that finds no program for links ("no method
// available", exit 3) answers within a few milliseconds; one that started a browser may run
// until the browser closes, and still running after this counts as opened.
constexpr long kAnswerMs = 400;

// Runs the opener on the link and tells whether it took it. The opener runs in a grandchild
// process, watched by a child that reports its exit status (0 when it is still running at the
// end of the wait) and ends, so no process is left for the game to reap. Between fork and exec
// only calls that are safe there are made. SDL_OpenURL is not used: it reports success as soon
// as the opener's process starts, whether or not the opener found anything to open links with.
bool runOpener(const std::string& url) {
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t opener = fork();
        if (opener < 0) _exit(126);
        if (opener == 0) {
            int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            execlp(kLinkOpener, kLinkOpener, url.c_str(), static_cast<char*>(nullptr));
            _exit(127);  // no opener at all
        }
        const timespec step{0, 5'000'000};
        for (long waited = 0; waited < kAnswerMs; waited += 5) {
            int status = 0;
            if (waitpid(opener, &status, WNOHANG) == opener)
                _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
            nanosleep(&step, nullptr);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
    bool openUrl(const std::string& url) override {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            Log::info("could not open URL '" + url + "': no window to open it from");
            return false;
        }
        if (!runOpener(url)) {
            Log::info("could not open URL '" + url + "': " + kLinkOpener +
                      " found no program to open it with");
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
