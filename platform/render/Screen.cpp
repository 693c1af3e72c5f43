/*
 * Holds the drawable size in two globals, each clamped to at least 1 so that aspect() gets usable
 * numbers.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace zk {

namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
void Screen::setSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

}  // namespace zk
