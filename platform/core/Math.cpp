/*
 * Builds, converts and blends rotations, does arithmetic on degree angles, and composes transform
 * matrices. Quaternions are made from an axis, Euler angles, a look direction or a pair of
 * directions, and eulerAngles() undoes euler(). Inputs that would divide by zero or leave the
 * domain of acos or asin are handled before the general formula runs. Mat4 stores columns one
 * after another, so element (row, c) is m[c * 4 + row], and trs, the product and the two
 * transforms all depend on that layout.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace zk {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.normalized();
    // A quaternion holds half the turn: 90 degrees about up gives {0, 0.7071, 0, 0.7071}.
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
    // z first, then x, then y: q = qy * qx * qz.
    Quat qx = angleAxis(d.x, Vec3::right());
    Quat qy = angleAxis(d.y, Vec3::up());
    Quat qz = angleAxis(d.z, Vec3::forward());
    return (qy * qx * qz).normalized();
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): R = Ry * Rx * Rz. The matrix element r21 = -sin(x).
    Quat q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, and asin would then return NaN.
    sinX = clampf(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::abs(sinX) > 0.99999f) {
        // Gimbal lock: put all of the remaining turn in y.
        ex = std::copysign(90.0f, sinX);
        // With x at a quarter turn, both atan2 arguments of the usual y formula shrink to zero.
        // The matrix's first column still holds cos(y) and -sin(y) once z is taken as 0.
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             kRadToDeg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             kRadToDeg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             kRadToDeg;
    }
    // asin and atan2 give signed angles, so an x of -30 is returned as 330.
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // normalized() turns a zero vector into zero, so a missing direction ends here as no rotation.
    if (f.lengthSquared() < 1e-12f) return identity();
    Vec3 r = cross(up, f);
    // Looking straight along up leaves no sideways direction, so world forward stands in for up.
    if (r.lengthSquared() < 1e-12f) r = cross(Vec3::forward(), f);
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times one component, chosen to be well away from zero. A half
    // turn about y has diagonal -1, 1, -1: the trace is -1, the m11 branch gives s = 4, and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::fromTo(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = dot(a, b);
    if (d > 0.999999f) return identity();
    if (d < -0.999999f) {
        // Opposite directions have no unique axis, so any perpendicular one will do. Right fails
        // when a lies along x, hence the second try with up.
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.lengthSquared() < 1e-6f) axis = cross(Vec3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vec3 c = cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
    // quaternion up to scale. At 90 degrees both are 1 and normalise to 0.7071.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close to d = 1 the sine below nears zero, so a normalised lerp replaces the division.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angleBetween(Quat a, Quat b) {
    // The absolute value makes q and -q count as equal, which keeps the result within [0, 180].
    float d = std::min(std::abs(dot(a.normalized(), b.normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

float wrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;  // fmod of a tiny negative can round up to 360
    return r;
}

float deltaAngle(float a, float b) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
    // -20.
    float d = wrapDegrees(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

double roundHalfEven(double value, int decimals) {
    double p = std::pow(10.0, decimals);
    double scaled = value * p;
    // floor keeps the fraction non-negative for negative values too: -2.5 splits into -3 and 0.5,
    // and the odd -3 moves up to -2.
    double fl = std::floor(scaled);
    double frac = scaled - fl;
    // Speeds come from floats: treat a fraction within a hair of one half as the tie it stands for.
    if (std::abs(frac - 0.5) < 1e-7) {
        return (std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0) / p;
    }
    return std::round(scaled) / p;
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    // Each column is a rotated axis times its scale, so points are scaled, then rotated, then
    // moved. r must already be unit length.
    out.m[0] = (1 - 2 * (yy + zz)) * s.x;
    out.m[1] = (2 * (xy + wz)) * s.x;
    out.m[2] = (2 * (xz - wy)) * s.x;
    out.m[3] = 0;
    out.m[4] = (2 * (xy - wz)) * s.y;
    out.m[5] = (1 - 2 * (xx + zz)) * s.y;
    out.m[6] = (2 * (yz + wx)) * s.y;
    out.m[7] = 0;
    out.m[8] = (2 * (xz + wy)) * s.z;
    out.m[9] = (2 * (yz - wx)) * s.z;
    out.m[10] = (1 - 2 * (xx + yy)) * s.z;
    out.m[11] = 0;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    out.m[15] = 1;
    return out;
}

// The product applies o first, then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, as a direction has no place; scale still applies.
Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

}  // namespace zk
