#pragma once
// Small vector and rotation types shared by every service. Rotations are unit quaternions;
// Euler angles are degrees, applied z first, then x, then y (roll, pitch, yaw), and read back
// in [0, 360).
#include <cmath>
#include <numbers>

namespace zk {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    // Degrees; the rotation turns about z, then x, then y.
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // A rotation whose forward (+z) looks along `forward` with `up` as close to up as it can be.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat fromTo(Vec3 from, Vec3 to);

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    // Inline: every node's pose and every turn pays for one.
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        if (l < 1e-12f) return identity();
        return {x / l, y / l, z / l, w / l};
    }
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    constexpr bool operator==(const Quat&) const = default;
};

constexpr float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
Quat slerp(Quat a, Quat b, float t);
// slerp, with the normalised lerp standing in for it between rotations less than about 23
// degrees apart (the usual case between an animation's keys and poses): it is off by less than
// 0.02 degrees there.
inline Quat fastSlerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d < 0.98f) return slerp(a, b, t);
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    float inv = 1.0f / std::sqrt(dot(q, q));
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
// Shortest signed difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);

inline float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float lerpf(float a, float b, float t) {
    return a + (b - a) * clampf(t, 0.0f, 1.0f);
}
// Moves `current` toward `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
// Rounds to `decimals` places with ties going to the even neighbour.
double roundHalfEven(double value, int decimals);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};
constexpr Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Column-major 4x4 matrix, for the renderer and world transforms.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
};

}  // namespace zk
