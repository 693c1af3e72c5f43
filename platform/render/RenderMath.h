#pragma once
// Matrix helpers the renderer needs beyond the core's Mat4. Conventions: the world is x right,
// y up, z forward; a camera looks along its own +z; clip space is the GL one (z in [-1, 1]).
#include "platform/core/Math.h"

namespace zk {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

Vec4 operator*(const Mat4& m, Vec4 v);
Mat4 transpose(const Mat4& m);
// General inverse; returns identity for a singular matrix.
Mat4 inverse(const Mat4& m);
// Perspective projection of a camera looking along +z; `fovY` in degrees.
Mat4 perspective(float fovY, float aspect, float nearPlane, float farPlane);
// Orthographic box of a view looking along +z.
Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                  float farPlane);
// World-to-view matrix of an eye at `position` with rotation `rotation` (no scale).
Mat4 viewMatrix(Vec3 position, Quat rotation);

}  // namespace zk
