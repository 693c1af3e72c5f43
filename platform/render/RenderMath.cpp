/*
 * Supplies the matrix maths that takes points from world to view to clip space. Matrices are
 * column-major, with element (row, column) at m[column * 4 + row], and vectors multiply from the
 * right. View space looks along +z, and both projections map the near plane to depth -1 and the
 * far plane to +1.
 */
#include "platform/render/RenderMath.h"

namespace zk {

Vec4 operator*(const Mat4& m, Vec4 v) {
    // Elements 12 to 14 hold the translation and are scaled by w, so points use w = 1 and
    // directions w = 0.
    const float* a = m.m;
    return {a[0] * v.x + a[4] * v.y + a[8] * v.z + a[12] * v.w,
            a[1] * v.x + a[5] * v.y + a[9] * v.z + a[13] * v.w,
            a[2] * v.x + a[6] * v.y + a[10] * v.z + a[14] * v.w,
            a[3] * v.x + a[7] * v.y + a[11] * v.z + a[15] * v.w};
}

Mat4 transpose(const Mat4& m) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row)
            r.m[c * 4 + row] = m.m[row * 4 + c];
    }
    return r;
}

Mat4 inverse(const Mat4& mat) {
    const float* m = mat.m;
    float inv[16];
    // Each entry is a signed 3x3 determinant of the input, already placed in transposed order, so
    // dividing by the full determinant finishes the inverse.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The first column of the input times the first row of the cofactors gives the determinant
    // without further 3x3 work.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Mat4 r;
    // A matrix that cannot be inverted yields a default-built Mat4 instead of infinities. The
    // limit is absolute: a uniform scale of 1e-7 has determinant 1e-21 and counts as singular.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

Mat4 perspective(float fovY, float aspect, float n, float f) {
    // At a vertical angle of 90 degrees this is 1, so a point as high as it is deep lands on the
    // top edge.
    float t = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
    Mat4 r;
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (f - n);
    // This copies view depth into w, so the later divide shrinks distant things; m[15] must then
    // be 0. At z = n the depth row gives -n, and divided by n that is -1.
    r.m[11] = 1;
    r.m[14] = -2 * f * n / (f - n);
    r.m[15] = 0;
    return r;
}

Mat4 orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 m;
    // With l = -10 and r = 30 the scale is 0.05 and the offset -0.5, so x = 30 maps to 1 and x =
    // -10 to -1. Opposite planes must differ, or these divide by zero.
    m.m[0] = 2 / (r - l);
    m.m[5] = 2 / (t - b);
    m.m[10] = 2 / (f - n);
    m.m[12] = -(r + l) / (r - l);
    m.m[13] = -(t + b) / (t - b);
    m.m[14] = -(f + n) / (f - n);
    return m;
}

Mat4 viewMatrix(Vec3 position, Quat rotation) {
    // The view is the inverse of the camera's placement, with unit scale so distances are kept. An
    // unrotated camera at z = -5 sees the world origin at depth 5.
    return inverse(Mat4::trs(position, rotation, Vec3::one()));
}

}  // namespace zk
