/*
 * Sweeps a seven-point cross-section along a smooth line to make a road with fences and bridge
 * rails, and answers height queries for the ground around it. Two lines come from the same points:
 * onCreated() uses a local one for the mesh and colliders, while shapeGround() and clearance() use
 * a cached one in world space. Ranges are distances along either line, so the two agree only while
 * the object is unscaled. Within onCreated() the road must reach its colliders before the fencing
 * joins its mesh.
 */
#include "content/TrackBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/MeshBuilder.h"
#include "content/PropSolids.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics3d/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace zk {

namespace {

// The floor on b - a turns a ramp of no width into a step instead of dividing by zero, which is
// what a `blend` of 0 relies on.
float smoothstep(float a, float b, float x) {
    float t = clampf((x - a) / std::max(b - a, 1e-5f), 0, 1);
    return t * t * (3 - 2 * t);
}

// Up for 1 inside [from, to], falling to 0 over `soft` metres outside it.
float band(float x, float from, float to, float soft) {
    // For the range 10 to 20 with soft 3 this is 0 at 7, 0.5 at 8.5, 1 from 10 to 20 and 0 again
    // at 23.
    return smoothstep(from - soft, from, x) * (1 - smoothstep(to, to + soft, x));
}

Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Cheap repeatable grain for the road's colour, from the distance along it.
float grain(float d) {
    float s = std::sin(d * 12.9898f) * 43758.5453f;
    return s - std::floor(s);
}

}  // namespace

const TrackPath& TrackBuilder::worldPath() const {
    // Built once and kept, so points or a transform changed after the first call do not show here.
    // The 1 metre spacing is independent of the mesh's `spacing`.
    if (!world_) {
        std::vector<Vec3> pts;
        for (Vec3 p : points)
            pts.push_back(object().transformPoint(p));
        world_ = std::make_unique<TrackPath>(pts, 1.0f);
    }
    return *world_;
}

bool TrackBuilder::onBridge(float along) const {
    // The 3 metres at each end carry the deck onto the banks; they match the soft edge of the
    // river bed in shapeGround() and the overrun of the rails in onCreated().
    for (Vec2 b : bridges)
        if (along >= b.x - 3 && along <= b.y + 3) return true;
    return false;
}

float TrackBuilder::shapeGround(Vec2 xz, float ground, float& dirt, float& wet, float& rock) const {
    TrackPath::Nearest n = worldPath().nearest(xz, reach());
    // Out of reach, the natural height comes back and dirt, wet and rock keep the values they came
    // in with.
    if (!n.found) return ground;
    float hw = width * 0.5f;
    float flatEdge = hw + kFlat;
    // With width 5 and blend 22 the ground is level at 0.12 below the road out to 6 metres from
    // the centre line, halfway to its natural height at 17 and fully natural at 28, which is
    // reach(). It therefore meets the untouched ground without a step.
    float h = lerpf(n.height - kSink, ground, smoothstep(flatEdge, flatEdge + blend, n.offset));
    dirt = std::max(dirt, 1 - smoothstep(hw + 0.3f, flatEdge + 2, n.offset));
    // Takes river beds and cliffs down to nothing before reach(), where nearest() stops finding
    // the road; otherwise they would end in a wall there.
    float fade = 1 - smoothstep(reach() * 0.7f, reach(), n.offset);
    for (Vec2 b : bridges) {
        float k = band(n.along, b.x, b.y, 3) * fade;
        if (k <= 0) continue;
        h = lerpf(h, n.height - riverDepth, k);
        wet = std::max(wet, k);
    }
    for (Vec3 c : cliffs) {
        // Positive on the side that drops, whichever that is. The drop starts 0.4 metres beyond
        // the road's edge, so the ground under the road keeps its height.
        float side = n.lateral * (c.z < 0 ? -1.0f : 1.0f);
        float k = band(n.along, c.x, c.y, 4) * smoothstep(hw + 0.4f, hw + 2.5f, side) * fade;
        if (k <= 0) continue;
        h = lerpf(h, n.height - cliffDepth, k);
        rock = std::max(rock, k);
    }
    return h;
}

float TrackBuilder::clearance(Vec2 xz) const {
    TrackPath::Nearest n = worldPath().nearest(xz, reach());
    return n.found ? n.offset - width * 0.5f : 1e6f;
}

void TrackBuilder::onCreated() {
    // In the object's own space, unlike worldPath(), because the mesh and colliders hang on this
    // object.
    TrackPath path(points.items(), spacing);
    if (path.empty()) return;
    MeshData road;     // drawn and collided with
    MeshData fencing;  // drawn with the road, after the road's collider; solids of its own
    const float hw = width * 0.5f;

    // Fences and bridge rails: posts with two rails, beside the road.
    MeshBuilder fb(fencing);
    PropSolids solids;
    auto fenceRun = [&](float from, float to, float lateral, float step, float postHeight) {
        from = std::max(from, 0.0f);
        to = std::min(to, path.length());
        // Only whole steps are built, with a little tolerance for rounding: 0 to 10 in steps of 3
        // gives posts at 0, 3 and 6 and rails up to 9.
        for (float d = from; d + step <= to + 1e-3f; d += step) {
            TrackSample a = path.at(d), b = path.at(d + step);
            Vec3 ra = TrackPath::rightOf(a.forward), rb = TrackPath::rightOf(b.forward);
            Vec3 pa = a.position + ra * lateral, pb = b.position + rb * lateral;
            // The extra 0.3 in the half height sinks the foot 0.3 below road level, past the 0.12
            // by which the ground lies lower.
            fb.box(pa + Vec3{0, postHeight * 0.5f, 0}, ra, Vec3::up(), a.forward,
                   {0.07f, postHeight * 0.5f + 0.3f, 0.07f}, shade(fenceColor, 0.8f));
            solids.box(pa + Vec3{0, postHeight * 0.5f, 0}, ra, Vec3::up(), a.forward,
                       {0.07f, postHeight * 0.5f + 0.3f, 0.07f});
            Vec3 along = pb - pa;
            float len = along.length();
            if (len < 1e-3f) continue;
            // f follows the slope between the two posts, so r and up are rebuilt square to it and
            // the rails tilt with the road. The length check above keeps this division off zero.
            Vec3 f = along / len;
            Vec3 r = cross(Vec3::up(), f).normalized();
            Vec3 up = cross(f, r);
            for (float k : {0.45f, 0.85f})
                fb.box((pa + pb) * 0.5f + Vec3{0, postHeight * k, 0}, r, up, f,
                       {0.04f, 0.05f, len * 0.5f}, fenceColor);
            // To a bike the rails are one wall down to the ground: no wheel fits between them,
            // and the frame's few solids would slip through the gaps the eye sees.
            float top = postHeight * 0.85f + 0.05f, bottom = -0.3f;
            // For a post height of 1.1 the wall runs from -0.3 to 0.985.
            solids.box((pa + pb) * 0.5f + Vec3{0, (top + bottom) * 0.5f, 0}, r, up, f,
                       {0.05f, (top - bottom) * 0.5f, len * 0.5f});
        }
    };
    for (Vec3 f : fences)
        fenceRun(f.x, f.y, (f.z < 0 ? -1.0f : 1.0f) * (hw + 1.6f), 3.0f, 1.1f);
    for (Vec2 b : bridges) {
        // At 0.08 inside the edge, a post of half width 0.07 stands wholly on the deck.
        fenceRun(b.x - 3, b.y + 3, -hw + 0.08f, 2.0f, 0.8f);
        fenceRun(b.x - 3, b.y + 3, hw - 0.08f, 2.0f, 0.8f);
    }

    const std::size_t cols = 7;
    const auto& samples = path.samples();
    MeshBuilder mb(road);
    // Room for the fencing is included because it is appended to the same arrays further down.
    mb.reserve({samples.size() * cols + fencing.positions.size(),
                (samples.size() - 1) * (cols - 1) * 6 + fencing.indices.size()});
    // Cross-section, left to right: shoulder, edge, rut, crown, rut, edge, shoulder.
    const float across[7] = {-hw - 1.0f, -hw, -hw * 0.4f, 0, hw * 0.4f, hw, hw + 1.0f};
    for (const TrackSample& s : samples) {
        Vec3 right = TrackPath::rightOf(s.forward);
        bool deck = onBridge(s.distance);
        float g = 0.93f + 0.12f * grain(s.distance);
        for (std::size_t j = 0; j < cols; ++j) {
            float x = across[j];
            bool outer = j == 0 || j == cols - 1;
            // Off a bridge the shoulder's outer edge ends 0.28 down, below the ground at 0.12,
            // which hides the seam. On a deck the outer points move in to the road's edge, so the
            // shoulder becomes an upright side 0.45 deep.
            float y = outer ? (deck ? -0.45f : -0.28f) : (j == 3 ? 0.03f : 0.0f);
            if (deck && outer) x = x < 0 ? -hw : hw;
            Color c = outer ? shoulderColor : (j == 2 || j == 4 ? rutColor : roadColor);
            if (deck) c = outer ? shade(deckColor, 0.6f) : shade(deckColor, j == 3 ? 1.0f : 0.9f);
            mb.vertex(s.position + right * x + Vec3{0, y, 0}, Vec3::up(),
                      {x / std::max(width, 1.0f), s.distance / 4}, shade(c, g));
        }
    }
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        for (std::size_t j = 0; j + 1 < cols; ++j) {
            auto v = [&](std::size_t r, std::size_t c) {
                return static_cast<std::uint32_t>(r * cols + c);
            };
            // Both triangles wind counter-clockwise seen from above. Rows must be emitted in
            // order, since fill() works out a triangle's row from its place in the index list.
            mb.triangle(v(i, j), v(i + 1, j + 1), v(i, j + 1));
            mb.triangle(v(i, j), v(i + 1, j), v(i + 1, j + 1));
        }
    }
    // Replaces the placeholder up normals with ones that follow the crown, shoulders and slope.
    std::vector<Vec3> normals = computeNormals(road.positions, road.indices);
    std::copy(normals.begin(), normals.end(), road.normals.begin());

    // The road's collider is its dirt; the bridges' decks are wood, on a collider of their own
    // (a child "Decks"), so that what rolls on them can tell.
    std::vector<bool> onDeck(samples.size() > 1 ? samples.size() - 1 : 0);
    bool anyDeck = false;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        // A stretch counts as deck if either end is on a bridge, so the pieces leading on and off
        // are wood too.
        onDeck[i] = onBridge(samples[i].distance) || onBridge(samples[i + 1].distance);
        anyDeck = anyDeck || onDeck[i];
    }
    auto fill = [&](MeshCollider& c, bool deck) {
        std::vector<Vec3>& vertices = c.vertices.items();
        std::vector<int>& triangles = c.triangles.items();
        vertices.clear();
        triangles.clear();
        // Maps road vertices to the collider's own numbering, -1 meaning not copied yet. Vertices
        // on the border between dirt and deck are copied into both colliders, so the surfaces meet
        // without a gap.
        std::vector<int> index(road.positions.size(), -1);
        const std::size_t perRow = (cols - 1) * 6;
        for (std::size_t t = 0; t < road.indices.size(); ++t) {
            // Each row holds 6 x 6 = 36 indices, so index 100 belongs to row 2.
            if (onDeck[t / perRow] != deck) continue;
            std::uint32_t v = road.indices[t];
            if (index[v] < 0) {
                index[v] = static_cast<int>(vertices.size());
                vertices.push_back(road.positions[v]);
            }
            triangles.push_back(index[v]);
        }
        c.friction = 0.9f;
        c.surface = deck ? "wood" : "dirt";
        c.markChanged();
    };
    auto* collider = object().getComponent<MeshCollider>();
    if (!collider) collider = object().addComponent<MeshCollider>();
    fill(*collider, false);
    if (anyDeck) {
        // The deck's vertices stay in this object's space, so the child has to keep sitting at its
        // parent's origin, unrotated and unscaled.
        SceneObject& decks = engine().createObject("Decks", &object());
        decks.setLayer(object().layer());
        fill(*decks.addComponent<MeshCollider>(), true);
    }

    // Taken before the insert, as fencing indices count from 0 and must be shifted past the road's
    // vertices. Appending any earlier would put fence triangles into fill(), beyond the end of
    // onDeck.
    auto base = static_cast<std::uint32_t>(road.positions.size());
    road.positions.insert(road.positions.end(), fencing.positions.begin(), fencing.positions.end());
    road.normals.insert(road.normals.end(), fencing.normals.begin(), fencing.normals.end());
    road.uvs.insert(road.uvs.end(), fencing.uvs.begin(), fencing.uvs.end());
    road.colors.insert(road.colors.end(), fencing.colors.begin(), fencing.colors.end());
    for (std::uint32_t i : fencing.indices)
        road.indices.push_back(base + i);

    auto* renderer = object().getComponent<MeshRenderer>();
    if (!renderer) renderer = object().addComponent<MeshRenderer>();
    // The move empties `road`, so whatever reads its arrays has to come before this.
    renderer->mesh = std::make_shared<Mesh>(std::move(road), object().name() + " road");
    renderer->mesh->gpuOnly = true;  // the road's clearance is read from its points
    solids.build(object(), "Fences");
}

void TrackBuilder::reflect(TypeBuilder<TrackBuilder>& t) {
    t.field("points", &TrackBuilder::points);
    t.field("width", &TrackBuilder::width).range(0.5, 100);
    t.field("spacing", &TrackBuilder::spacing).range(0.1, 50);
    t.field("bridges", &TrackBuilder::bridges);
    t.field("cliffs", &TrackBuilder::cliffs);
    t.field("fences", &TrackBuilder::fences);
    t.field("riverDepth", &TrackBuilder::riverDepth).range(0, 100);
    t.field("cliffDepth", &TrackBuilder::cliffDepth).range(0, 500);
    t.field("blend", &TrackBuilder::blend).range(0, 500);
    t.field("roadColor", &TrackBuilder::roadColor);
    t.field("rutColor", &TrackBuilder::rutColor);
    t.field("shoulderColor", &TrackBuilder::shoulderColor);
    t.field("deckColor", &TrackBuilder::deckColor);
    t.field("fenceColor", &TrackBuilder::fenceColor);
}

}  // namespace zk
