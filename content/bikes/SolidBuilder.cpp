/*
 * Appends each solid's vertices and triangles to one growing mesh, which take() hands over. All
 * solids go through vertex(), which stamps the current colour, and triangle(), which turns the
 * winding to agree with the normals, so colour and band have to be set before a solid is added. A
 * solid notes the vertex count before it starts, as its indices count from there. sweep() carries
 * a ring along a path and is what helix() builds on; its round ends come from ellipsoid().
 */
#include "content/bikes/SolidBuilder.h"

#include <cmath>

namespace zk {

namespace {
constexpr float kTau = 6.28318530718f;
}

namespace solid {
// v must not be zero. For a unit v within about 0.001 radians of vertical, the product with up is
// too short to give a direction, so the right axis is used instead.
Vec3 anyPerpendicular(Vec3 v) {
    Vec3 p = cross(v, Vec3::up());
    if (p.lengthSquared() < 1e-6f) p = cross(v, Vec3::right());
    return p.normalized();
}
}  // namespace solid

// One push to each of the four arrays keeps them the same length, so a single index serves them
// all.
std::uint32_t SolidBuilder::vertex(Vec3 p, Vec3 n, float u, float v) {
    data_.positions.push_back(p);
    data_.normals.push_back(n.normalized());
    data_.uvs.push_back({u, v});
    data_.colors.push_back(color_);
    return static_cast<std::uint32_t>(data_.positions.size() - 1);
}

void SolidBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& p = data_.positions;
    const auto& n = data_.normals;
    // The product's length is twice the area, so collapsed triangles, such as those at an
    // ellipsoid's poles, are dropped. Swapping two corners reverses a face that points against its
    // summed vertex normals.
    Vec3 face = cross(p[b] - p[a], p[c] - p[a]);
    if (face.lengthSquared() < 1e-14f) return;
    if (dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
}

void SolidBuilder::tube(Vec3 a, Vec3 b, float ra, float rb, int segments) {
    Vec3 d = (b - a).normalized();
    // A real direction has squared length 1, so anything under 0.5 means a and b coincide and
    // nothing is added.
    if (d.lengthSquared() < 0.5f) return;
    Vec3 u = solid::anyPerpendicular(d), w = cross(d, u);
    std::uint32_t first = static_cast<std::uint32_t>(data_.positions.size());
    // Runs to segments inclusive: the first point is repeated at the seam so that u can reach 1
    // there rather than jump back to 0. Even offsets lie on the ring at a, odd ones at b.
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        Vec3 e = u * std::cos(t * kTau) + w * std::sin(t * kTau);
        vertex(a + e * ra, e, t, bandV(0));
        vertex(b + e * rb, e, t, bandV(1));
    }
    for (int i = 0; i < segments; ++i) {
        std::uint32_t k = first + static_cast<std::uint32_t>(2 * i);
        triangle(k, k + 2, k + 3);
        triangle(k, k + 3, k + 1);
    }
    // The end discs get vertices of their own, with normals along the tube, to keep the rim sharp.
    // With 10 segments that makes 22 for the side and 12 for each end, 46 in all.
    for (int end = 0; end < 2; ++end) {
        Vec3 c = end ? b : a, n = end ? d : -d;
        float r = end ? rb : ra;
        std::uint32_t centre = vertex(c, n, 0.5f, bandV(static_cast<float>(end)));
        std::uint32_t ring = static_cast<std::uint32_t>(data_.positions.size());
        for (int i = 0; i <= segments; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(segments);
            vertex(c + (u * std::cos(t * kTau) + w * std::sin(t * kTau)) * r, n, t,
                   bandV(static_cast<float>(end)));
        }
        for (int i = 0; i < segments; ++i)
            triangle(centre, ring + static_cast<std::uint32_t>(i),
                     ring + static_cast<std::uint32_t>(i + 1));
    }
}

void SolidBuilder::sweep(const std::vector<Vec3>& path, float radius, int segments, bool caps) {
    if (path.size() < 2) return;
    std::size_t n = path.size();
    std::vector<Vec3> tangents(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take the direction from the point before to the point after, so a ring
        // leans into its bend; the two ends use their single neighbour.
        Vec3 prev = path[i > 0 ? i - 1 : i], next = path[i + 1 < n ? i + 1 : i];
        tangents[i] = (next - prev).normalized();
    }
    // Frames carried along the path so the rings do not twist.
    Vec3 u = solid::anyPerpendicular(tangents[0]);
    std::uint32_t first = static_cast<std::uint32_t>(data_.positions.size());
    float length = 0, total = 0;
    for (std::size_t i = 1; i < n; ++i)
        total += distance(path[i - 1], path[i]);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            // Removing the part of u along the new tangent keeps the frame close to the last
            // ring's. If the path turns straight into u, almost nothing is left and a fresh
            // perpendicular is picked.
            u = u - tangents[i] * dot(u, tangents[i]);
            u = u.lengthSquared() < 1e-8f ? solid::anyPerpendicular(tangents[i]) : u.normalized();
            length += distance(path[i - 1], path[i]);
        }
        Vec3 w = cross(tangents[i], u);
        for (int s = 0; s <= segments; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(segments);
            Vec3 e = u * std::cos(t * kTau) + w * std::sin(t * kTau);
            vertex(path[i] + e * radius, e, t, bandV(total > 0 ? length / total : 0));
        }
    }
    std::uint32_t ringSize = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t k =
                first + static_cast<std::uint32_t>(i) * ringSize + static_cast<std::uint32_t>(s);
            triangle(k, k + 1, k + ringSize + 1);
            triangle(k, k + ringSize + 1, k + ringSize);
        }
    }
    if (!caps) return;
    ellipsoid(path.front(), {radius, radius, radius}, Quat::identity(), segments, 4);
    ellipsoid(path.back(), {radius, radius, radius}, Quat::identity(), segments, 4);
}

void SolidBuilder::torus(Vec3 centre, Vec3 axis, float major, float minor, int majorSegments,
                         int minorSegments) {
    Vec3 nAxis = axis.normalized();
    Vec3 u = solid::anyPerpendicular(nAxis), w = cross(nAxis, u);
    std::uint32_t first = static_cast<std::uint32_t>(data_.positions.size());
    std::uint32_t ring = static_cast<std::uint32_t>(minorSegments + 1);
    for (int i = 0; i <= majorSegments; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(majorSegments);
        Vec3 e = u * std::cos(a * kTau) + w * std::sin(a * kTau);
        for (int j = 0; j <= minorSegments; ++j) {
            float b = static_cast<float>(j) / static_cast<float>(minorSegments);
            Vec3 n = e * std::cos(b * kTau) + nAxis * std::sin(b * kTau);
            // u runs to 8 around the ring, which spreads eight texture widths over it; v goes
            // round the tube.
            vertex(centre + e * major + n * minor, n, a * 8, bandV(b));
        }
    }
    for (int i = 0; i < majorSegments; ++i) {
        for (int j = 0; j < minorSegments; ++j) {
            std::uint32_t k =
                first + static_cast<std::uint32_t>(i) * ring + static_cast<std::uint32_t>(j);
            triangle(k, k + ring, k + ring + 1);
            triangle(k, k + ring + 1, k + 1);
        }
    }
}

void SolidBuilder::box(Vec3 centre, Vec3 size, Quat rotation) {
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int a = 0; a < 3; ++a) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n = axes[a] * static_cast<float>(sign);
            // The other two axes follow in cyclic order: for a = 1, the y faces, t1 is z and t2 is
            // x. h1 and h2 pick the half sizes in that same order.
            Vec3 t1 = axes[(a + 1) % 3], t2 = axes[(a + 2) % 3];
            float hn = a == 0 ? h.x : (a == 1 ? h.y : h.z);
            float h1 = (a + 1) % 3 == 0 ? h.x : ((a + 1) % 3 == 1 ? h.y : h.z);
            float h2 = (a + 2) % 3 == 0 ? h.x : ((a + 2) % 3 == 1 ? h.y : h.z);
            std::uint32_t k[4];
            for (int c = 0; c < 4; ++c) {
                float s1 = (c == 1 || c == 2) ? 1.0f : -1.0f, s2 = c >= 2 ? 1.0f : -1.0f;
                Vec3 p = n * hn + t1 * (s1 * h1) + t2 * (s2 * h2);
                k[c] =
                    vertex(centre + rotation * p, rotation * n, (s1 + 1) / 2, bandV((s2 + 1) / 2));
            }
            triangle(k[0], k[1], k[2]);
            triangle(k[0], k[2], k[3]);
        }
    }
}

void SolidBuilder::ellipsoid(Vec3 centre, Vec3 radii, Quat rotation, int segments, int rings) {
    std::uint32_t first = static_cast<std::uint32_t>(data_.positions.size());
    std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float lat = (v - 0.5f) * 3.14159265f;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            Vec3 unit{std::cos(lat) * std::cos(u * kTau), std::sin(lat),
                      std::cos(lat) * std::sin(u * kTau)};
            Vec3 p = scale(unit, radii);
            // Dividing by the radii gives the true normal of a stretched sphere: with radii 0.1,
            // 0.05, 0.1 the direction (0.6, 0.8, 0) becomes (6, 16, 0), leaning to the flat axis.
            // No radius may be zero.
            Vec3 n{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z};
            vertex(centre + rotation * p, rotation * n, u, bandV(v));
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t k =
                first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            triangle(k, k + 1, k + row + 1);
            triangle(k, k + row + 1, k + row);
        }
    }
}

void SolidBuilder::helix(Vec3 a, Vec3 b, float radius, float wire, int turns, int segmentsPerTurn) {
    Vec3 d = b - a;
    Vec3 axis = d.normalized();
    Vec3 u = solid::anyPerpendicular(axis), w = cross(axis, u);
    std::vector<Vec3> path;
    // 8 turns of 12 steps give 97 points, as both ends count; zero turns leave one, which sweep()
    // ignores.
    int steps = turns * segmentsPerTurn;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        float ang = t * static_cast<float>(turns) * kTau;
        path.push_back(a + d * t + (u * std::cos(ang) + w * std::sin(ang)) * radius);
    }
    sweep(path, wire, 6, false);
}

MeshData SolidBuilder::take() {
    MeshData out = std::move(data_);
    // A moved-from mesh is in no promised state, so it is reset and the builder can be used again;
    // colour and band carry over.
    data_ = {};
    return out;
}

}  // namespace zk
