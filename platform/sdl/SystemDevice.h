#pragma once
// The desktop's device backend (DeviceBackend, platform/device/Device.h), which the app puts in
// place as it starts.
//
// Implements: memory from /proc/meminfo (SDL's figure when that cannot be read); network
// reachability from the routing table, with no traffic sent (a default route on a non-loopback
// interface counts as the local network); links handed to the system browser through
// SDL_OpenURL once SDL's video runs and the desktop's opener (xdg-open) is on the PATH,
// otherwise refused with a log line saying why.
// Not yet: telling Wi-Fi from mobile data (both count as the local network).
#include <memory>

#include "platform/device/Device.h"

namespace zk {

std::unique_ptr<DeviceBackend> makeSystemDeviceBackend();

}  // namespace zk
