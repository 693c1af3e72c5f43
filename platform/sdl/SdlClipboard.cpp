/*
 * Hands text to SDL's clipboard as a C string, so it ends at the first zero byte, and reports
 * whether SDL took it.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL2/SDL.h>

namespace zk {

namespace {

class SdlClipboard : public Clipboard {
  public:
    bool setText(const std::string& text) override {
        return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
    }
};

}  // namespace

std::unique_ptr<Clipboard> makeSdlClipboard() {
    return std::make_unique<SdlClipboard>();
}

}  // namespace zk
