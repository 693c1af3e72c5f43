#pragma once
// Builds a mesh from simple solids (tubes, swept tubes, rings, boxes, ellipsoids), each in a
// vertex colour and a band of texture rows. Triangles are turned to face outwards from their
// vertex normals, so no solid here depends on the order it was written in.
#include <vector>

#include "platform/render/Mesh.h"

namespace zk {

class SolidBuilder {
  public:
    // The vertex colour of what is added next.
    SolidBuilder& color(Color c) {
        color_ = c;
        return *this;
    }
    // The rows of the texture (v from v0 to v1) what is added next maps onto; u runs around
    // each solid.
    SolidBuilder& band(float v0, float v1) {
        v0_ = v0;
        v1_ = v1;
        return *this;
    }

    // A straight tube from a to b, radius ra at a and rb at b, closed at both ends.
    void tube(Vec3 a, Vec3 b, float ra, float rb, int segments = 10);
    void tube(Vec3 a, Vec3 b, float r, int segments = 10) { tube(a, b, r, r, segments); }
    // A tube along a polyline (bends, coils), with round ends when `caps`.
    void sweep(const std::vector<Vec3>& path, float radius, int segments = 8, bool caps = true);
    // A ring of tube around `axis` through `centre`.
    void torus(Vec3 centre, Vec3 axis, float major, float minor, int majorSegments = 32,
               int minorSegments = 8);
    void box(Vec3 centre, Vec3 size, Quat rotation = Quat::identity());
    void ellipsoid(Vec3 centre, Vec3 radii, Quat rotation = Quat::identity(), int segments = 12,
                   int rings = 8);
    // A coil from a to b: `turns` turns of wire of radius `wire` on a cylinder of `radius`.
    void helix(Vec3 a, Vec3 b, float radius, float wire, int turns, int segmentsPerTurn = 12);

    bool empty() const { return data_.positions.empty(); }
    MeshData take();

  private:
    std::uint32_t vertex(Vec3 p, Vec3 n, float u, float v);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    float bandV(float t) const { return v0_ + (v1_ - v0_) * t; }

    MeshData data_;
    Color color_ = Color::white();
    float v0_ = 0, v1_ = 1;
};

// Any unit vector at right angles to v.
namespace solid {
Vec3 anyPerpendicular(Vec3 v);
}  // namespace solid

}  // namespace zk
