#pragma once

namespace zk {

// Registers SmoothFallow and camSwitcher; safe to call any number of times.
void registerCameraTypes();

}  // namespace zk
