#pragma once
// The desktop's device backend (DeviceBackend, platform/device/Device.h), which the app puts in
// place as it starts.
//
// Implements: memory from /proc/meminfo (SDL's figure when that cannot be read); network
// reachability from the routing table, with no traffic sent (a default route on a non-loopback
// interface counts as the local network); links handed to the system browser through the
// desktop's opener (xdg-open) once SDL's video runs, refused with a log line saying why when
// there is no window or the opener finds nothing to open links with.
// Not yet: telling Wi-Fi from mobile data (both count as the local network).
#include <memory>

#include "platform/device/Device.h"

namespace zk {

std::unique_ptr<DeviceBackend> makeSystemDeviceBackend();

}  // namespace zk
