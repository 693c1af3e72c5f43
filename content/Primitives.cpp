/*
 * Generates meshes as plain vertex and index lists around the origin, each function filling a
 * fresh MeshData and returning it by value. The box is put together from separate quads, the
 * sphere and the cylinder wrap a grid of vertices around an axis, and the plane is a terrain patch
 * whose height is constantly zero. Too small counts of segments, rings or cells are raised to the
 * least that still encloses a shape or covers the patch.
 */
#include "content/Primitives.h"

#include <algorithm>
#include <numbers>

namespace zk {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// A quad a-b-c-d listed counter-clockwise seen from its front.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // Taken before the corners are pushed, so the indices point at this quad's own four vertices.
    // Nothing is shared between quads, which keeps the box's edges sharp: six quads give 24
    // vertices and 36 indices.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    m.uvs.insert(m.uvs.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

MeshData makeBox(Vec3 size) {
    MeshData m;
    // The corners are given as signs and scaled by half the size, so a box of size 2 along x
    // reaches from -1 to 1.
    Vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return Vec3{x * h.x, y * h.y, z * h.z}; };
    addQuad(m, p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), {0, 0, 1});
    addQuad(m, p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), {0, 0, -1});
    addQuad(m, p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), {1, 0, 0});
    addQuad(m, p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), {-1, 0, 0});
    addQuad(m, p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), {0, 1, 0});
    addQuad(m, p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), {0, -1, 0});
    return m;
}

MeshData makeSphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings);
        float phi = v * kPi;  // 0 at the top
        // The last column repeats the first one's positions with u = 1 instead of 0; without it
        // the final segment would run the texture backwards across its whole width. The defaults
        // of 24 segments and 16 rings give 25 * 17 = 425 vertices.
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float theta = u * 2 * kPi;
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.uvs.push_back({u, v});
        }
    }
    auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The row stride is segments + 1 because of the repeated column. In the first and last
            // ring one of the two triangles has practically no area, since a whole row of vertices
            // meets at the pole.
            std::uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    }
    return m;
}

MeshData makeCylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    MeshData m;
    float h = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        float u = float(s) / float(segments);
        float t = u * 2 * kPi;
        Vec3 n{std::cos(t), 0, std::sin(t)};
        // Each step pushes a top and then a bottom vertex, so column s owns indices 2s and 2s + 1;
        // the side's triangles below count on this order.
        m.positions.push_back(Vec3{n.x * radius, h, n.z * radius});
        m.positions.push_back(Vec3{n.x * radius, -h, n.z * radius});
        m.normals.insert(m.normals.end(), {n, n});
        m.uvs.insert(m.uvs.end(), {{u, 0}, {u, 1}});
    }
    for (int s = 0; s < segments; ++s) {
        auto top0 = std::uint32_t(s * 2), bot0 = top0 + 1, top1 = top0 + 2, bot1 = top0 + 3;
        m.indices.insert(m.indices.end(), {top0, top1, bot1, top0, bot1, bot0});
    }
    // The caps get vertices of their own, as their normals point along y while the side's point
    // outwards. With 24 segments the side takes indices 0 to 49, the top cap's centre is 50 and
    // its rim 51 to 75.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? h : -h;
        Vec3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
        auto centre = static_cast<std::uint32_t>(m.positions.size());
        m.positions.push_back({0, y, 0});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            float t = float(s) / float(segments) * 2 * kPi;
            m.positions.push_back({std::cos(t) * radius, y, std::sin(t) * radius});
            m.normals.push_back(n);
            m.uvs.push_back({0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
        }
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = centre + 1 + std::uint32_t(s), b = a + 1;
            // The rim runs from +x towards +z, which is clockwise seen from above, so the top cap
            // swaps a and b while the bottom cap keeps them.
            if (cap == 0) {
                m.indices.insert(m.indices.end(), {centre, b, a});
            } else {
                m.indices.insert(m.indices.end(), {centre, a, b});
            }
        }
    }
    return m;
}

MeshData makePlane(float width, float depth, int cells) {
    return makeTerrainPatch(width, depth, cells, [](float, float) { return 0.0f; });
}

MeshData makeTerrainPatch(float width, float depth, int cells,
                          const std::function<float(float, float)>& height,
                          const std::function<Color(float, float, float)>& color) {
    cells = std::max(1, cells);
    MeshData m;
    int n = cells + 1;
    for (int iz = 0; iz < n; ++iz) {
        for (int ix = 0; ix < n; ++ix) {
            float u = float(ix) / float(cells), v = float(iz) / float(cells);
            float x = (u - 0.5f) * width, z = (v - 0.5f) * depth;
            float y = height(x, z);
            m.positions.push_back({x, y, z});
            // The texture repeats once every four cells, not once per patch: 64 cells run from 0
            // to 16.
            m.uvs.push_back({u * float(cells) / 4.0f, v * float(cells) / 4.0f});
            m.colors.push_back(color ? color(x, z, y) : Color::white());
            // Central differences give smooth normals that match neighbouring patches.
            float e = std::max(width, depth) / float(cells) * 0.5f;
            // These four samples lie half a cell of the longer side away, so `height` is called
            // five times per vertex and must also answer slightly outside the patch.
            float dx = height(x + e, z) - height(x - e, z);
            float dz = height(x, z + e) - height(x, z - e);
            // The slope along x is dx / 2e, and the normal is its perpendicular scaled by 2e. A
            // rise of 1 for 1 along x gives dx = 2e and so a normal leaning 45 degrees towards -x.
            m.normals.push_back(Vec3{-dx, 2 * e, -dz}.normalized());
        }
    }
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            auto a = std::uint32_t(iz * n + ix), b = a + 1, d = a + std::uint32_t(n), c = d + 1;
            // Counter-clockwise from above: a (x, z), d (x, z + 1), c, b.
            m.indices.insert(m.indices.end(), {a, d, c, a, c, b});
        }
    }
    return m;
}

}  // namespace zk
