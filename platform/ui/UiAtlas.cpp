/*
 * Packs bitmaps into a one-channel image from left to right in shelves, each as tall as its
 * tallest bitmap. allocate only reserves a place and write fills it; clear restarts the packing,
 * and its new generation tells holders of old slots that they no longer apply.
 */
#include "platform/ui/UiAtlas.h"

#include <algorithm>

namespace zk {
namespace {
constexpr int kWhite = 4;
constexpr int kPadding = 1;
}  // namespace

UiAtlas::UiAtlas(int size) {
    image_.width = image_.height = size;
    image_.channels = 1;
    image_.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    clear();
}

void UiAtlas::clear() {
    std::fill(image_.pixels.begin(), image_.pixels.end(), std::uint8_t{0});
    for (int y = 0; y < kWhite; ++y) {
        std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width);
        std::fill_n(image_.pixels.begin() + static_cast<long>(row), kWhite, std::uint8_t{255});
    }
    // Texel corner (2, 2) has white texels on all four sides, so filtering between neighbours
    // still reads pure white.
    whiteUv_ = uv(kWhite / 2, kWhite / 2);
    shelfX_ = kWhite + kPadding;
    shelfY_ = 0;
    shelfHeight_ = kWhite;
    ++generation_;
    ++image_.version;
}

Vec2 UiAtlas::uv(int x, int y) const {
    return {static_cast<float>(x) / static_cast<float>(image_.width),
            static_cast<float>(y) / static_cast<float>(image_.height)};
}

UiAtlas::Slot UiAtlas::allocate(int w, int h) {
    if (w > image_.width || h > image_.height) return {};
    // With size 1024, a first 10 x 12 bitmap lands at (5, 0) and the next starts at x 16; if
    // nothing taller joins that row, the following shelf starts at y 13.
    if (shelfX_ + w > image_.width) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > image_.height) return {};
    Slot s{shelfX_, shelfY_, true};
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return s;
}

void UiAtlas::write(Slot slot, int w, int h, const std::uint8_t* coverage, int stride) {
    for (int y = 0; y < h; ++y) {
        std::size_t row =
            static_cast<std::size_t>(slot.y + y) * static_cast<std::size_t>(image_.width) +
            static_cast<std::size_t>(slot.x);
        std::copy_n(coverage + y * stride, w, image_.pixels.begin() + static_cast<long>(row));
    }
    ++image_.version;
}

}  // namespace zk
