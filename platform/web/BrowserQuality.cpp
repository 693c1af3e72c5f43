// The quality figure from what the browser reports (BrowserQuality.h). Plain C++: the desktop's
// tests cover it too.
#include "platform/web/BrowserQuality.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace zk::web {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The number right after `prefix` in `s` (the "6" of "adreno (tm) 640"), or -1.
int numberAfter(const std::string& s, std::string_view prefix) {
    std::size_t at = s.find(prefix);
    if (at == std::string::npos) return -1;
    at += prefix.size();
    while (at < s.size() && (s[at] == ' ' || s[at] == '-'))
        ++at;
    if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at]))) return -1;
    return std::atoi(s.c_str() + at);
}

}  // namespace

GpuTier gpuTier(const std::string& renderer) {
    const std::string r = lower(renderer);
    if (r.empty()) return GpuTier::Unknown;
    // Drawn on the CPU: every pixel costs.
    for (std::string_view software : {"swiftshader", "llvmpipe", "softpipe", "software"})
        if (r.find(software) != std::string::npos) return GpuTier::Low;
    if (int n = numberAfter(r, "adreno (tm)"); n >= 0) {
        if (n < 500) return GpuTier::Low;
        return n < 600 ? GpuTier::Middle : GpuTier::High;
    }
    if (r.find("mali") != std::string::npos) {
        // Mali-400/450 and the T-series are old; in the G-series the G7x are the strong ones.
        if (r.find("mali-t") != std::string::npos || r.find("mali-4") != std::string::npos)
            return GpuTier::Low;
        int g = numberAfter(r, "mali-g");
        if (g < 0) return GpuTier::Middle;
        return g >= 70 ? GpuTier::High : GpuTier::Middle;
    }
    if (r.find("powervr sgx") != std::string::npos) return GpuTier::Low;
    if (r.find("powervr") != std::string::npos) return GpuTier::Middle;
    return GpuTier::High;
}

int qualityMemoryMb(const BrowserDevice& device) {
    int memory = device.memoryMb > 0 ? device.memoryMb : 2048;
    switch (gpuTier(device.renderer)) {
        case GpuTier::Low:
            return std::min(memory, 1024);
        case GpuTier::Middle:
            return std::min(memory, 2048);
        case GpuTier::High:
        case GpuTier::Unknown:
            break;
    }
    return memory;
}

}  // namespace zk::web
