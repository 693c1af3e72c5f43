/*
 * Builds triangle meshes by appending to the parallel vertex arrays and the index list of one
 * MeshData. Shapes go through vertex(), which returns an absolute index, and triangle(), which
 * joins such indices, so solids can follow one another without renumbering. Triangles are wound so
 * that the cross product of their first two edges points outwards. A caller can total the Size
 * values and reserve() once beforehand.
 */
#include "content/MeshBuilder.h"

#include <algorithm>
#include <numbers>
#include <random>

namespace zk {

std::uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Vec2 uv, Color c) {
    d_.positions.push_back(p);
    d_.normals.push_back(n);
    d_.uvs.push_back(uv);
    d_.colors.push_back(c);
    return static_cast<std::uint32_t>(d_.positions.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    d_.indices.insert(d_.indices.end(), {a, b, c});
}

namespace {
constexpr int kRockSegments = 7, kRockRings = 4;
}

// Two vertices for each segment's column plus a repeat of the first column for the seam: 8
// segments give 18 vertices and 48 indices. The clamp to 3 has to match the one in cone().
MeshBuilder::Size MeshBuilder::coneSize(int segments) {
    auto s = static_cast<std::size_t>(std::max(3, segments));
    return {2 * (s + 1), 6 * s};
}

MeshBuilder::Size MeshBuilder::rockSize() {
    return {(kRockRings + 1) * (kRockSegments + 1), 6 * kRockRings * kRockSegments};
}

void MeshBuilder::reserve(Size more) {
    std::size_t v = d_.positions.size() + more.vertices;
    d_.positions.reserve(v);
    d_.normals.reserve(v);
    d_.uvs.reserve(v);
    d_.colors.reserve(v);
    d_.indices.reserve(d_.indices.size() + more.indices);
}

void MeshBuilder::box(Vec3 centre, Vec3 right, Vec3 up, Vec3 forward, Vec3 half, Color color) {
    Vec3 ax[3] = {right * half.x, up * half.y, forward * half.z};
    // Each face: its normal axis and sign, then two in-face axes that wind it outwards.
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n = ax[axis] * float(sign);
            // Taking the next two axes in cyclic order makes u cross v point along the positive
            // axis; the swap below turns it round for the negative face, so both wind outwards.
            Vec3 u = ax[(axis + 1) % 3], v = ax[(axis + 2) % 3];
            if (sign < 0) std::swap(u, v);
            Vec3 c = centre + n;
            Vec3 normal = n.normalized();
            std::uint32_t a = vertex(c - u - v, normal, {0, 0}, color);
            std::uint32_t b = vertex(c + u - v, normal, {1, 0}, color);
            std::uint32_t e = vertex(c + u + v, normal, {1, 1}, color);
            std::uint32_t f = vertex(c - u + v, normal, {0, 1}, color);
            triangle(a, b, e);
            triangle(a, e, f);
        }
    }
}

void MeshBuilder::cone(Vec3 base, float height, float r0, float r1, int segments, Color bottom,
                       Color top) {
    segments = std::max(3, segments);
    constexpr float twoPi = 2 * std::numbers::pi_v<float>;
    // Tilts the side normals by how fast the radius shrinks: radii 1 and 0 over height 2 give 0.5,
    // so a normal rises by half its outward part. The lower limit on height avoids a division by
    // zero.
    float slope = (r0 - r1) / std::max(height, 1e-4f);
    std::uint32_t first = static_cast<std::uint32_t>(d_.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float t = twoPi * float(s) / float(segments);
        Vec3 dir{std::cos(t), 0, std::sin(t)};
        Vec3 n = (dir + Vec3{0, slope, 0}).normalized();
        vertex(base + dir * r0, n, {float(s) / float(segments), 0}, bottom);
        vertex(base + dir * r1 + Vec3{0, height, 0}, n, {float(s) / float(segments), 1}, top);
    }
    for (int s = 0; s < segments; ++s) {
        std::uint32_t a = first + std::uint32_t(2 * s), b = a + 1, c = a + 2, e = a + 3;
        // With a zero top radius b and e coincide, so this triangle has no area and the next one
        // alone forms the side.
        triangle(a, b, e);
        triangle(a, e, c);
    }
}

void MeshBuilder::rock(Vec3 centre, Vec3 size, unsigned seed, Color color) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> wobble(0.75f, 1.2f);
    constexpr int kSeg = kRockSegments, kRings = kRockRings;
    constexpr float pi = std::numbers::pi_v<float>;
    float radius[kRings + 1][kSeg];
    for (auto& ring : radius)
        for (float& r : ring)
            r = wobble(rng);
    std::uint32_t first = static_cast<std::uint32_t>(d_.positions.size());
    for (int r = 0; r <= kRings; ++r) {
        float phi = pi * float(r) / kRings;
        for (int s = 0; s <= kSeg; ++s) {
            float theta = 2 * pi * float(s) / kSeg;
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // The seam column reuses the radius of column 0, so the surface closes; the pole rings
            // use 1, so their eight vertices fall on one point.
            float k = (r == 0 || r == kRings) ? 1.0f : radius[r][s % kSeg];
            Color shade = lerp(color, Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1},
                               float(r) / kRings);
            vertex(centre + scale(n, size) * k, n, {float(s) / kSeg, float(r) / kRings}, shade);
        }
    }
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSeg; ++s) {
            // A ring is eight vertices long: ring 1, segment 2 gives offsets from first of 10 for
            // a, 11 for b, 19 for c and 18 for e.
            std::uint32_t a = first + std::uint32_t(r * (kSeg + 1) + s), b = a + 1,
                          c = a + kSeg + 2, e = a + kSeg + 1;
            triangle(a, b, c);
            triangle(a, c, e);
        }
    }
}

// makeWedge() picks corners by position, so the order matters: 0 to 3 are the floor, 4 stands
// above 3 and 5 above 2.
std::vector<Vec3> wedgeCorners() {
    return {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f},
            {-0.5f, 0, 0.5f},  {-0.5f, 1, 0.5f}, {0.5f, 1, 0.5f}};
}

MeshData makeWedge() {
    std::vector<Vec3> v = wedgeCorners();
    const Vec3 &a = v[0], &b = v[1], &c = v[2], &d = v[3], &e = v[4], &f = v[5];
    MeshData m;
    MeshBuilder mb(m);
    // Faces share no vertices, so each keeps its own flat normal: 18 vertices from 6 corners. The
    // fan from the first corner needs a convex face listed in outward winding.
    auto face = [&](std::initializer_list<Vec3> corners, Vec3 normal) {
        std::vector<std::uint32_t> ids;
        for (Vec3 p : corners)
            ids.push_back(
                mb.vertex(p, normal.normalized(), {p.x + 0.5f, p.z + 0.5f}, Color::white()));
        for (std::size_t i = 1; i + 1 < ids.size(); ++i)
            mb.triangle(ids[0], ids[i], ids[i + 1]);
    };
    face({a, e, f, b}, {0, 1, -1});
    face({d, c, f, e}, {0, 0, 1});
    face({a, b, c, d}, {0, -1, 0});
    face({b, f, c}, {1, 0, 0});
    face({a, d, e}, {-1, 0, 0});
    return m;
}

}  // namespace zk
