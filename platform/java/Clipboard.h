#pragma once
// The system clipboard, where the desktop runtime puts a shared text (a desktop has no share
// sheet). The desktop's is platform/sdl/SdlClipboard.h.
#include <string>

namespace zk {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's text; false when there is no clipboard to reach now.
    virtual bool setText(const std::string& text) = 0;
};

}  // namespace zk
