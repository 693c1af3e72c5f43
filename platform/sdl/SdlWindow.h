#pragma once
// The SDL2 backend of Window (platform/render/Window.h).
//
// Implements: the window and its GL 3.3 core or GLES 3.0 context; SDL's "offscreen" video
// driver for runs with no display, which gives an EGL pbuffer context (Mesa's llvmpipe on a
// machine without a GPU); the event pump: input through SdlInputEvents (SdlEvents.h), F11 for
// fullscreen, quit, and pauses and resizes to the window's WindowEvents.
// Not yet: sensors (the accelerometer comes from the tilt emulation), text input, more than one
// window, a change of display.
#include <memory>

#include "platform/render/Window.h"

namespace zk {

// nullptr, with the reason in the log, when no window or GL context can be made. `events`, if
// given, must outlive the window; it hears of the first size before this returns.
std::unique_ptr<Window> openSdlWindow(const WindowOptions& options, WindowEvents* events = nullptr);

}  // namespace zk
