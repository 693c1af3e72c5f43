/*
 * Builds the mesh for a coloured or textured rectangle, whole or partly filled. Straight fills
 * shrink one quad and its uv range together, so the image is cut rather than squeezed. A partial
 * radial fill becomes a fan of triangles round the centre instead. The choice of texture and the
 * choice of uvs are made in two separate methods by the same test, and the two must agree.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/UiSystem.h"

namespace zk {

// A texture that can't be found falls back to the atlas, as an empty id does. populateMesh then
// uses the atlas's white point, so the widget shows as plain colour.
const UiImage* Image::image(UiBuildContext& context) const {
    if (!texture.empty()) {
        if (const UiImage* t = context.ui.textures().get(texture)) return t;
    }
    return &context.ui.atlas().image();
}

void Image::populateMesh(UiMesh& mesh, UiBuildContext& context) {
    UiRect r = rect();
    bool plain = texture.empty() || context.ui.textures().get(texture) == nullptr;
    Vec2 white = context.ui.atlas().whiteUv();
    // Plain colour puts every corner on one point of the atlas, so the fill cuts below must leave
    // these uvs alone.
    Vec2 uvMin = plain ? white : Vec2{0, 0};
    Vec2 uvMax = plain ? white : Vec2{1, 1};
    float amount = clampf(fillAmount, 0, 1);
    // An empty fill leaves the mesh without vertices, which also ends the rebuild before modifiers
    // and tint.
    if (fillMethod != FillMethod::None && amount <= 0) return;

    Vec2 min{r.x, r.y}, max{r.x + r.width, r.y + r.height};
    switch (fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal: {
            float w = r.width * amount;
            float cut = plain ? 0 : amount;
            // With a width of 200 and an amount of 0.25, origin 1 keeps the right 50 units and u
            // from 0.75 to 1; any other origin keeps the left 50 and u from 0 to 0.25.
            if (fillOrigin == 1) {
                min.x = max.x - w;
                if (!plain) uvMin.x = 1 - cut;
            } else {
                max.x = min.x + w;
                if (!plain) uvMax.x = cut;
            }
            break;
        }
        case FillMethod::Vertical: {
            float h = r.height * amount;
            // uv y runs down the image, so the bottom edge is uv 1.
            if (fillOrigin == 1) {
                min.y = max.y - h;
                if (!plain) uvMax.y = amount;
            } else {
                max.y = min.y + h;
                if (!plain) uvMin.y = 1 - amount;
            }
            break;
        }
        case FillMethod::Radial360:
            // A full ring is the whole rectangle, so it takes the ordinary quad below.
            if (amount < 1) {
                radialFill(mesh, r, uvMin, uvMax, plain, white);
                return;
            }
            break;
    }
    mesh.addQuad(min, max, uvMin, uvMax, color);
}

// Walks the rectangle's outline from the origin edge through the sweep, and joins the points it
// collects to the centre. Corners passed on the way need points of their own, or the triangles
// would cut across them.
void Image::radialFill(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax, bool plain,
                       Vec2 whiteUv) const {
    constexpr float kPi = std::numbers::pi_v<float>;
    Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    float hw = r.width / 2, hh = r.height / 2;
    if (hw <= 0 || hh <= 0) return;
    // Angles in radians, counter-clockwise from +x; the origin edge's centre starts the sweep.
    static constexpr float kOrigins[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = kOrigins[std::clamp(fillOrigin, 0, 3)];
    float sweep = 2 * kPi * clampf(fillAmount, 0, 1) * (fillClockwise ? -1.0f : 1.0f);

    // Follows a ray from the centre to whichever side it meets first. With half sizes 50 and 20 at
    // 45 degrees the distances are about 70.7 and 28.3, so the point lies 20 right and 20 up. The
    // huge value stands in when the ray runs parallel to a side, avoiding a division by almost
    // zero.
    auto onEdge = [&](float a) {
        float c = std::cos(a), s = std::sin(a);
        float k = std::min(std::abs(c) > 1e-6f ? hw / std::abs(c) : 1e30f,
                           std::abs(s) > 1e-6f ? hh / std::abs(s) : 1e30f);
        return Vec2{centre.x + c * k, centre.y + s * k};
    };
    auto uvAt = [&](Vec2 p) {
        if (plain) return whiteUv;
        float u = (p.x - r.x) / r.width, v = (p.y - r.y) / r.height;
        return Vec2{uvMin.x + (uvMax.x - uvMin.x) * u, uvMax.y - (uvMax.y - uvMin.y) * v};
    };

    // The sweep's ends plus every corner it passes, in sweep order.
    std::vector<float> angles{start};
    float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                             std::atan2(-hh, hw)};
    std::vector<float> inside;
    for (float c : cornerAngles) {
        // Distance along the sweep's direction from start to this corner, in [0, 2pi).
        float d = (c - start) * (sweep < 0 ? -1.0f : 1.0f);
        // fmod keeps the sign of its input, hence the added turn. Clockwise from the bottom of a
        // square, the top-right corner first gives -135 degrees, then 225.
        d = std::fmod(d, 2 * kPi);
        if (d < 0) d += 2 * kPi;
        // Corners exactly on either end are left out, as the ends are added on their own.
        if (d > 0 && d < std::abs(sweep)) inside.push_back(d);
    }
    std::sort(inside.begin(), inside.end());
    for (float d : inside)
        angles.push_back(start + d * (sweep < 0 ? -1.0f : 1.0f));
    angles.push_back(start + sweep);

    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({centre, uvAt(centre), color});
    for (float a : angles) {
        Vec2 p = onEdge(a);
        mesh.vertices.push_back({p, uvAt(p), color});
    }
    // A quarter fill of a square has two ends and one corner on the rim, which makes two
    // triangles.
    for (std::uint32_t i = 1; i + 1 < mesh.vertices.size() - base; ++i) {
        // Counter-clockwise triangles whichever way the fill turns.
        if (sweep < 0) {
            mesh.indices.insert(mesh.indices.end(), {base, base + i + 1, base + i});
        } else {
            mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
        }
    }
}

void Image::reflect(TypeBuilder<Image>& t) {
    t.field("texture", &Image::texture);
    t.field("fillMethod", &Image::fillMethod).range(0, 3);
    t.field("fillAmount", &Image::fillAmount).range(0, 1);
    t.field("fillOrigin", &Image::fillOrigin).range(0, 3);
    t.field("fillClockwise", &Image::fillClockwise);
}

}  // namespace zk
