#pragma once
// The browser's device backend (DeviceBackend, platform/device/Device.h), which the app puts in
// place as it starts in a browser.
//
// Implements: memory as the quality rule should see it (BrowserQuality.h: the browser's figure,
// lowered by a weak GPU); network reachability from navigator.onLine (online counts as the
// local network); links opened in a new tab (false when the browser blocks it); a keyboard
// where the page's main pointer is a fine one (a mouse: a desktop's browser), none where it is a
// finger (a phone's).
// Not yet: telling Wi-Fi from mobile data (the Network Information API is not everywhere).
#include <memory>

#include "platform/device/Device.h"

namespace zk::web {

std::unique_ptr<DeviceBackend> makeWebDeviceBackend();

}  // namespace zk::web
