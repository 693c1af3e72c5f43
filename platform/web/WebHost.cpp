// The browser's side of the host (WebHost.h); the JavaScript it calls is zembrik_web.js.
#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <cstdlib>

extern "C" {
void zk_web_next_frame(int drawn);
void zk_web_game_ended();
char* zk_web_query();
int zk_web_device_memory_mb();
char* zk_web_gpu_renderer();
}

namespace zk::web {
namespace {

std::string take(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

}  // namespace

void nextFrame(bool drawn) {
    // Frames that draw nothing (a headless run) go on for a few milliseconds before the browser
    // gets its turn: a turn costs at least the 4 ms browsers put under nested timeouts, and one
    // after every frame would hold the game to a hundredth of its speed.
    static double lastTurn = emscripten_get_now();
    if (!drawn && emscripten_get_now() - lastTurn < 40.0) return;
    zk_web_next_frame(drawn ? 1 : 0);
    lastTurn = emscripten_get_now();
}

void gameEnded() {
    zk_web_game_ended();
}

std::string pageQuery() {
    return take(zk_web_query());
}

BrowserDevice browserDevice() {
    return {zk_web_device_memory_mb(), take(zk_web_gpu_renderer())};
}

}  // namespace zk::web
