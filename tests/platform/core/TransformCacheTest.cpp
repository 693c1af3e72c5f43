// The world placement a node keeps agrees, to the bit, with the one worked out by walking the
// chain of parents, over random trees and random changes: local and world moves, scales (zero
// ones too), and re-parenting with and without keeping the world placement.
#include <random>

#include "CoreFixture.h"

namespace zk::test {
namespace {

// The chain walk the node's cache stands in for.
Quat chainRotation(const SceneObject& o) {
    if (!o.parent()) return o.localRotation();
    return (chainRotation(*o.parent()) * o.localRotation()).normalized();
}
Vec3 chainScale(const SceneObject& o) {
    if (!o.parent()) return o.localScale();
    return scale(chainScale(*o.parent()), o.localScale());
}
Vec3 chainPosition(const SceneObject& o) {
    if (!o.parent()) return o.localPosition();
    const SceneObject& p = *o.parent();
    Vec3 d = chainRotation(p) * scale(o.localPosition(), chainScale(p)) + Vec3{};
    return chainPosition(p) + d;
}
Mat4 chainMatrix(const SceneObject& o) {
    Mat4 local = Mat4::trs(o.localPosition(), o.localRotation(), o.localScale());
    return o.parent() ? chainMatrix(*o.parent()) * local : local;
}

void expectSame(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.z, b.z) << what;
}

void expectAgrees(const SceneObject& o) {
    std::string at = o.path();
    expectSame(o.position(), chainPosition(o), at + " position");
    expectSame(o.lossyScale(), chainScale(o), at + " scale");
    Quat r = o.rotation(), c = chainRotation(o);
    EXPECT_TRUE(r.x == c.x && r.y == c.y && r.z == c.z && r.w == c.w) << at << " rotation";
    Mat4 m = o.localToWorld(), cm = chainMatrix(o);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], cm.m[i]) << at << " matrix " << i;
}

class TransformCache : public CoreTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(TransformCache, AgreesWithTheChainOfParentsThroughRandomChanges) {
    std::mt19937 rng(GetParam());
    auto uni = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto vec = [&](float r) { return Vec3{uni(-r, r), uni(-r, r), uni(-r, r)}; };
    auto quat = [&] { return Quat::euler(vec(180)); };

    std::vector<SceneObject*> nodes;
    for (int i = 0; i < 40; ++i) {
        SceneObject* parent =
            nodes.empty() || pick(5) == 0 ? nullptr : nodes[pick(int(nodes.size()))];
        SceneObject& o = engine().createObject("n" + std::to_string(i), parent);
        o.setLocalPosition(vec(5));
        o.setLocalRotation(quat());
        o.setLocalScale({uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)});
        nodes.push_back(&o);
    }
    for (int step = 0; step < 600; ++step) {
        SceneObject& o = *nodes[pick(int(nodes.size()))];
        switch (pick(8)) {
            case 0:
                o.setLocalPosition(vec(5));
                break;
            case 1:
                o.setLocalRotation(quat());
                break;
            case 2:
                o.setLocalEulerAngles(vec(90));
                break;
            case 3: {
                // Now and then a flat axis, which world moves must survive.
                Vec3 s{uni(0.3f, 3), uni(0.3f, 3), uni(0.3f, 3)};
                if (pick(10) == 0) s.y = 0;
                o.setLocalScale(s);
                break;
            }
            case 4:
                o.setPosition(vec(20));
                break;
            case 5:
                o.setRotation(quat());
                break;
            case 6:
                o.rotate(vec(30));
                break;
            case 7: {
                SceneObject* to = pick(4) == 0 ? nullptr : nodes[pick(int(nodes.size()))];
                if (to && (to == &o || to->isDescendantOf(o))) to = nullptr;
                o.setParent(to, pick(2) == 0);
                break;
            }
        }
        // Reads between changes fill the caches the next change must invalidate.
        for (int k = 0; k < 3; ++k)
            expectAgrees(*nodes[pick(int(nodes.size()))]);
        if (step % 100 == 99) {
            for (SceneObject* n : nodes)
                expectAgrees(*n);
        }
        if (HasFailure()) FAIL() << "after step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransformCache, ::testing::Values(1u, 2u, 3u, 42u));

TEST_F(CoreTest, AChildCreatedOrDestroyedUnderAMovedParentTakesItsPlace) {
    SceneObject& a = engine().createObject("a");
    a.setPosition({1, 2, 3});
    SceneObject& b = engine().createObject("b", &a);
    b.setLocalPosition({1, 0, 0});
    EXPECT_EQ(b.position().x, 2);  // read: b's cache is filled
    a.setLocalScale({2, 2, 2});
    EXPECT_EQ(b.position().x, 3);
    SceneObject& c = engine().createObject("c", &b);
    EXPECT_EQ(c.position().x, 3);
    a.setLocalPosition({0, 0, 0});
    EXPECT_EQ(c.position().x, 2);
    // Destroyed now, both leave the tree and stand at their own local placements.
    engine().destroyImmediate(b);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(b.position().x, 1);
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_EQ(c.position().x, 0);
}

}  // namespace
}  // namespace zk::test
