// The procedural meshes and the mesh builder's solids: well-formed (one normal per point, unit
// length, indices in range, no flat triangles but where a fan closes on a point), front faces
// wound counter-clockwise seen from outside, and the same parameters give the same mesh down to
// the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/MeshBuilder.h"
#include "content/Primitives.h"

namespace zk::test {
namespace {

struct Solid {
    std::string name;
    std::function<MeshData()> make;
    bool closed;  // a solid around `centre`: every face looks away from it
    Vec3 centre;
};

float rolling(float x, float z) {
    return 1.5f * std::sin(x * 0.3f) * std::cos(z * 0.2f) + 0.1f * x;
}

MeshData built(const std::function<void(MeshBuilder&)>& add) {
    MeshData m;
    MeshBuilder b(m);
    add(b);
    return m;
}

std::vector<Solid> solids() {
    const Quat turn = Quat::euler(20, 35, -10);
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    return {
        {"box",
         [] {
             return makeBox({2, 1, 3});
         },
         true,
         {}},
        {"sphere", [] { return makeSphere(0.8f, 16, 10); }, true, {}},
        {"cylinder", [] { return makeCylinder(0.4f, 2, 12); }, true, {}},
        {"plane", [] { return makePlane(8, 4, 5); }, false, {}},
        {"terrain patch", [] { return makeTerrainPatch(30, 20, 12, rolling); }, false, {}},
        {"wedge", [] { return makeWedge(); }, true, {0, 0.3f, 0}},
        {"builder box, turned",
         [=] {
             return built([&](MeshBuilder& b) {
                 b.box({1, 2, 3}, turn * Vec3::right(), turn * Vec3::up(), turn * Vec3::forward(),
                       {0.5f, 1, 0.25f}, grey);
             });
         },
         true,
         {1, 2, 3}},
        {"builder cone",
         [=] { return built([&](MeshBuilder& b) {
                   b.cone({0, 0, 0}, 3, 1, 0, 9, grey, grey);
               }); },
         false,
         {}},
        {"builder tapered trunk",
         [=] {
             return built([&](MeshBuilder& b) { b.cone({2, 0, 1}, 2, 0.3f, 0.2f, 7, grey, grey); });
         },
         false,
         {}},
        {"builder rock",
         [=] {
             return built([&](MeshBuilder& b) { b.rock({4, 1, -2}, {1, 0.6f, 1.2f}, 7, grey); });
         },
         true,
         {4, 1, -2}},
    };
}

Vec3 faceNormal(const MeshData& m, std::size_t t) {
    Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
         c = m.positions[m.indices[t + 2]];
    return cross(b - a, c - a);
}

TEST(Meshes, AreWellFormedAndWindTheirFrontFacesOutwards) {
    for (const Solid& s : solids()) {
        SCOPED_TRACE(s.name);
        MeshData m = s.make();
        ASSERT_GT(m.positions.size(), 3u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        EXPECT_TRUE(m.uvs.empty() || m.uvs.size() == m.positions.size());
        EXPECT_TRUE(m.colors.empty() || m.colors.size() == m.positions.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_FALSE(m.indices.empty());
        for (std::uint32_t i : m.indices)
            ASSERT_LT(i, m.positions.size());
        for (std::size_t i = 0; i < m.normals.size(); ++i)
            ASSERT_NEAR(m.normals[i].length(), 1, 1e-4f) << "normal " << i;

        // A triangle with no area is only allowed where a fan closes on a point (a pole, a
        // cone's tip): two of its corners are the same point, but for rounding.
        int flat = 0, inward = 0, againstNormals = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            Vec3 n = faceNormal(m, t);
            if (n.length() < 1e-6f) {
                Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                     c = m.positions[m.indices[t + 2]];
                auto same = [](Vec3 p, Vec3 q) { return (p - q).length() < 1e-5f; };
                flat += (same(a, b) || same(b, c) || same(c, a)) ? 0 : 1;
                continue;
            }
            Vec3 vertexNormals =
                m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            againstNormals += dot(n, vertexNormals) <= 0 ? 1 : 0;
            if (s.closed) {
                Vec3 mid = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] +
                            m.positions[m.indices[t + 2]]) *
                           (1.0f / 3);
                inward += dot(n, mid - s.centre) <= 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(flat, 0) << "triangles with no area between three distinct corners";
        EXPECT_EQ(againstNormals, 0) << "triangles wound against their points' normals";
        EXPECT_EQ(inward, 0) << "faces looking into the solid";
    }
}

// Open surfaces face up: the ground and the plane are seen from above.
TEST(Meshes, GroundFacesUpAndItsNormalsFollowTheSlope) {
    MeshData m = makeTerrainPatch(30, 20, 24, rolling);
    ASSERT_EQ(m.positions.size(), 25u * 25u);
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        ASSERT_GT(faceNormal(m, t).y, 0) << "triangle " << t / 3;
    // The normal at a point leans the way the ground falls: against the height's gradient.
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        Vec3 p = m.positions[i];
        const float e = 0.01f;
        Vec3 uphill{(rolling(p.x + e, p.z) - rolling(p.x - e, p.z)) / (2 * e), 0,
                    (rolling(p.x, p.z + e) - rolling(p.x, p.z - e)) / (2 * e)};
        Vec3 n = m.normals[i];
        ASSERT_GT(n.y, 0);
        if (uphill.length() > 0.2f) {
            ASSERT_LT(dot(Vec3{n.x, 0, n.z}, uphill), 0) << "point " << i;
        }
    }
}

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // Empty vectors may have no storage at all, which memcmp must not be handed.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool sameBits(const MeshData& a, const MeshData& b) {
    return sameBits(a.positions, b.positions) && sameBits(a.normals, b.normals) &&
           sameBits(a.uvs, b.uvs) && sameBits(a.colors, b.colors) && sameBits(a.indices, b.indices);
}

TEST(Meshes, TheSameParametersGiveTheSameBitsAndARocksSeedItsShape) {
    for (const Solid& s : solids()) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(sameBits(s.make(), s.make()));
    }
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    auto rock = [&](unsigned seed) {
        return built([&](MeshBuilder& b) { b.rock({0, 0, 0}, {1, 1, 1}, seed, grey); });
    };
    MeshData a = rock(7), b = rock(8);
    EXPECT_EQ(a.positions.size(), b.positions.size());
    EXPECT_FALSE(sameBits(a.positions, b.positions)) << "another seed, another rock";
}

// What the builder says a solid adds is what it adds, so the arrays it reserves never grow.
TEST(Meshes, TheBuildersSizesAreWhatItsSolidsAdd) {
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    for (int segments : {3, 8, 17}) {
        MeshData m = built([&](MeshBuilder& b) { b.cone({}, 1, 1, 0.5f, segments, grey, grey); });
        MeshBuilder::Size size = MeshBuilder::coneSize(segments);
        EXPECT_EQ(m.positions.size(), size.vertices) << segments;
        EXPECT_EQ(m.indices.size(), size.indices) << segments;
    }
    MeshData m;
    MeshBuilder b(m);
    MeshBuilder::Size three = MeshBuilder::rockSize() * 3;
    b.reserve(three);
    const Vec3* before = m.positions.data();
    for (unsigned seed = 1; seed <= 3; ++seed)
        b.rock({float(seed), 0, 0}, {1, 1, 1}, seed, grey);
    EXPECT_EQ(m.positions.size(), three.vertices);
    EXPECT_EQ(m.indices.size(), three.indices);
    EXPECT_EQ(m.positions.data(), before) << "the reserved room was enough";
}

// A mesh lives as long as its scene: arrays grown by appending (or reserved for more than was
// built) give their spare room back, whether the normals came with the data or were computed.
TEST(Meshes, KeepNoMoreRoomThanTheirArraysUse) {
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    struct Case {
        const char* name;
        std::size_t reservedRocks;  // 0: no room reserved, the arrays double as they grow
        bool dropNormals;
    };
    for (const Case& c :
         {Case{"grown by appending", 0, false}, Case{"reserved for five times as much", 15, false},
          Case{"normals computed", 0, true}}) {
        MeshData m;
        MeshBuilder b(m);
        if (c.reservedRocks > 0) b.reserve(MeshBuilder::rockSize() * c.reservedRocks);
        for (unsigned seed = 1; seed <= 3; ++seed)
            b.rock({float(seed), 0, 0}, {1, 1, 1}, seed, grey);
        if (c.dropNormals) m.normals.clear();
        m.uvs.reserve(m.positions.size() * 2);
        const std::size_t vertices = m.positions.size(), indices = m.indices.size();
        ASSERT_GT(m.positions.capacity() + m.indices.capacity() + m.uvs.capacity(),
                  vertices * 2 + indices)
            << c.name << ": the fixture has spare room to give back";
        Mesh mesh(std::move(m), "rocks");
        const MeshData& d = mesh.data();
        EXPECT_EQ(d.positions.size(), vertices) << c.name;
        EXPECT_EQ(d.indices.size(), indices) << c.name;
        EXPECT_EQ(d.positions.capacity(), vertices) << c.name;
        EXPECT_EQ(d.normals.capacity(), vertices) << c.name;
        EXPECT_EQ(d.uvs.capacity(), vertices) << c.name;
        EXPECT_EQ(d.colors.capacity(), vertices) << c.name;
        EXPECT_EQ(d.indices.capacity(), indices) << c.name;
    }
}

}  // namespace
}  // namespace zk::test
