#include "platform/ui/UiAtlas.h"

#include <algorithm>

namespace zk {
namespace {
constexpr int kWhite = 4;
constexpr int kPadding = 1;
}  // namespace

UiAtlas::UiAtlas(int size) {
    image_.width = image_.height = size;
    image_.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    clear();
}

void UiAtlas::clear() {
    std::fill(image_.rgba.begin(), image_.rgba.end(), std::uint8_t{0});
    for (int y = 0; y < kWhite; ++y) {
        for (int x = 0; x < kWhite; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                             static_cast<std::size_t>(x)) *
                            4;
            std::fill_n(image_.rgba.begin() + static_cast<long>(i), 4, std::uint8_t{255});
        }
    }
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
        for (int x = 0; x < w; ++x) {
            std::size_t i =
                (static_cast<std::size_t>(slot.y + y) * static_cast<std::size_t>(image_.width) +
                 static_cast<std::size_t>(slot.x + x)) *
                4;
            image_.rgba[i] = image_.rgba[i + 1] = image_.rgba[i + 2] = 255;
            image_.rgba[i + 3] = coverage[y * stride + x];
        }
    }
    ++image_.version;
}

}  // namespace zk
