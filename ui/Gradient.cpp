/*
 * Tints a mesh's vertices with a gradient according to where they lie. modifyMesh finds the extent
 * of the vertices along the chosen axis, turns each vertex's place in it into a gradient position,
 * and passes the sampled colour with the vertex's own through BlendColor. The result overwrites
 * the vertex's colour, while its position stays as it was.
 */
#include "ui/Gradient.h"

#include <algorithm>
#include <cmath>

#include "ui/QueueSpritesAnimator.h"
#include "ui/ScreenFollow.h"

namespace zk {
namespace {

// Vertex colours are stored at 8 bits per channel.
float to8Bit(float c) {
    // Clamping comes first because Blend::Add can pass 1: 0.8 + 0.5 gives 1.3, stored as 1.
    return std::round(clampf(c, 0, 1) * 255.0f) / 255.0f;
}

}  // namespace

Color Gradient::BlendColor(Color colorA, Color colorB) const {
    switch (_blendMode) {
        case Blend::Add:
            return {colorA.r + colorB.r, colorA.g + colorB.g, colorA.b + colorB.b,
                    colorA.a + colorB.a};
        case Blend::Multiply:
            return {colorA.r * colorB.r, colorA.g * colorB.g, colorA.b * colorB.b,
                    colorA.a * colorB.a};
        default:
            return colorB;
    }
}

void Gradient::modifyMesh(std::vector<UiVertex>& vertices) {
    if (!activeAndEnabled() || vertices.empty()) return;
    auto coordinate = [this](const UiVertex& v) {
        return _gradientType == Type::Vertical ? v.position.y : v.position.x;
    };
    float min = coordinate(vertices.front()), max = min;
    for (const UiVertex& v : vertices) {
        min = std::min(min, coordinate(v));
        max = std::max(max, coordinate(v));
    }
    float span = max - min;
    for (UiVertex& v : vertices) {
        // Subtracting the offset moves the gradient towards higher coordinates: with x from 10 to
        // 30 and an offset of 0.25, the vertex at x = 15 gets 0.25 - 0.25 = 0, the gradient's
        // start.
        float t = (span > 0 ? (coordinate(v) - min) / span : 0.0f) - _offset;
        Color c = BlendColor(v.color, _effectGradient.evaluate(t));
        v.color = {to8Bit(c.r), to8Bit(c.g), to8Bit(c.b), to8Bit(c.a)};
    }
}

void Gradient::reflect(TypeBuilder<Gradient>& t) {
    t.field("_gradientType", &Gradient::_gradientType).range(0, 1);
    t.field("_blendMode", &Gradient::_blendMode).range(0, 2);
    t.field("_offset", &Gradient::_offset);
    t.field("_effectGradient", &Gradient::_effectGradient);
}

void registerGameUiTypes() {
    Registry::instance().add<Gradient, MeshModifier>("Gradient");
    Registry::instance().add<QueueSpritesAnimator>("QueueSpritesAnimator");
    Registry::instance().add<ScreenFollow>("ScreenFollow");
}

}  // namespace zk
