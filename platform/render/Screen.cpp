/*
 * Keeps one pixel size for each engine, with both sides held to at least 1 by set(); the calls
 * without an engine argument act on the one Engine::current() returns.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace zk {

void ScreenSize::set(int newWidth, int newHeight) {
    width = std::max(1, newWidth);
    height = std::max(1, newHeight);
}

ScreenSize& Screen::of(Engine& engine) {
    return engine.ensureService<ScreenSize>();
}

int Screen::width() {
    return of(Engine::current()).width;
}
int Screen::height() {
    return of(Engine::current()).height;
}
float Screen::aspect() {
    return of(Engine::current()).aspect();
}
void Screen::setSize(int width, int height) {
    of(Engine::current()).set(width, height);
}

}  // namespace zk
