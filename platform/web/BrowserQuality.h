#pragma once
// The memory figure a browser's device backend reports, from what the browser says of the
// device. The game picks its first quality level from the memory size alone (0 up to 1500 MB, 2
// up to 2500 MB, 4 above); in a browser the GPU says as much, so its renderer string can lower
// the figure into a tier: a software renderer or an old phone GPU into the low one, a phone GPU
// of the middle years into the middle one. The player's stored choice still wins over it.
#include <string>

namespace zk::web {

// What a browser reports: memory in MB (navigator.deviceMemory; 0 when it says nothing) and the
// renderer string of a WebGL 2 context ("" when hidden).
struct BrowserDevice {
    int memoryMb = 0;
    std::string renderer;
};

// How much a renderer string lets the game draw.
enum class GpuTier { Unknown, Low, Middle, High };
GpuTier gpuTier(const std::string& renderer);

// The memory the quality rule is given: the browser's figure (2048 MB when it says nothing),
// capped at 1024 MB for a low GPU and 2048 MB for a middle one.
int qualityMemoryMb(const BrowserDevice& device);

}  // namespace zk::web
