#pragma once
// Appends coloured solids to one MeshData, so a whole set of props (fence posts, trees,
// rocks) draws as a single mesh.
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace zk {

class MeshBuilder {
  public:
    explicit MeshBuilder(MeshData& data) : d_(data) {}

    // What a solid adds, so a caller can size the arrays once instead of letting them double.
    struct Size {
        std::size_t vertices = 0, indices = 0;
        Size operator*(std::size_t k) const { return {vertices * k, indices * k}; }
        Size operator+(Size o) const { return {vertices + o.vertices, indices + o.indices}; }
    };
    static Size coneSize(int segments);
    static Size rockSize();
    // Room for `more` beyond what the mesh holds.
    void reserve(Size more);

    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv, Color c);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A box around `centre` with the given axes (unit, at right angles) and half extents.
    void box(Vec3 centre, Vec3 right, Vec3 up, Vec3 forward, Vec3 half, Color color);
    // An upright cone or cylinder (topRadius 0: a cone) standing on `base`.
    void cone(Vec3 base, float height, float bottomRadius, float topRadius, int segments,
              Color bottom, Color top);
    // A lumpy rock: a squashed low-poly sphere whose radius varies with `seed`.
    void rock(Vec3 centre, Vec3 size, unsigned seed, Color color);

  private:
    MeshData& d_;
};

// A ramp one metre each way: the floor at y = 0, rising from the front edge (z = -0.5) to a
// one-metre wall at the back (z = +0.5). Scaled by its object into any ramp.
MeshData makeWedge();
// The wedge's corners, for a convex hull collider of the same shape.
std::vector<Vec3> wedgeCorners();

}  // namespace zk
