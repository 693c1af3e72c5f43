#pragma once
// What the UI toolkit hands the renderer each frame: batches of coloured, textured triangles in
// screen pixels, drawn in order on top of the 3D frame. Pixel coordinates have their origin at the
// bottom-left of the window, y up, and cover the full window (not the render-scaled buffer).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace zk {

struct UiVertex {
    Vec2 position;  // pixels, origin bottom-left
    Vec2 uv;
    Color color;
};

// CPU-side pixels for a UI texture (font atlas, sprite). The renderer uploads them again whenever
// `version` differs from what it last uploaded, so bump it after changing `pixels`.
struct UiImage {
    int width = 0, height = 0;
    // 4: red, green, blue, alpha. 1: coverage only, drawn as white with that alpha (the font
    // atlas, at a quarter of the memory).
    int channels = 4;
    // width * height * channels bytes, first row is the top of the image.
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
};

// An axis-aligned rectangle in pixels, origin bottom-left.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const UiRect&) const = default;
};

struct UiBatch {
    const UiImage* image = nullptr;  // nullptr draws with plain white, so only vertex colours show
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, three per face
    std::optional<UiRect> clip;          // scissor rectangle; none draws unclipped
};

// The UI images must stay alive until the frame that uses them has been rendered.
struct UiDrawList {
    std::vector<UiBatch> batches;
};

}  // namespace zk
