// The mini levels' side-view profile: climbable everywhere but at its trench walls and its
// kicker, one chain of ground from start to end, the kicker's lip and drop as asked, and the same
// parameters give the same profile down to the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "content/MiniTrack.h"

namespace zk::test {
namespace {

TEST(MiniProfile, TracksAreClimbableAndRunLeftToRight) {
    for (int jumps : {0, 3}) {
        MiniTrackParams p;
        p.kickerAt = 70;
        p.length = 400;
        p.hillHeight = 8;
        p.hillLength = 30;
        p.maxSlope = 0.45f;
        p.jumps = jumps;
        p.bridges = 1;
        MiniProfile prof = buildMiniProfile(p);
        ASSERT_GT(prof.ground.size(), 100u);
        EXPECT_GE(prof.endX, prof.finishX + 20);
        EXPECT_EQ(static_cast<int>(prof.trenches.size()), jumps + 1);
        for (std::size_t i = 1; i < prof.ground.size(); ++i) {
            Vec2 a = prof.ground[i - 1], b = prof.ground[i];
            ASSERT_GT(b.x, a.x) << "point " << i << " goes back";
            bool wall = false;
            for (const auto& t : prof.trenches)
                if (a.x >= t.x0 - 0.1f && b.x <= t.x1 + 0.1f) wall = true;
            for (const auto& k : prof.kickers)
                if (a.x >= k.foot - 0.1f && b.x <= k.landingEnd + 0.1f) wall = true;
            if (!wall) {
                EXPECT_LE(std::abs(b.y - a.y) / (b.x - a.x), p.maxSlope + 0.02f) << "at x " << a.x;
            }
        }
        for (const auto& t : prof.trenches) {
            EXPECT_NEAR(t.x1 - t.x0, t.bridge ? p.jumpWidth + 2 : p.jumpWidth, 1e-3f);
            EXPECT_LT(t.floorY, t.lipY - 4);
        }
        // The kicker: its lip at the table's angle, the ground beyond it lower by the drop and
        // level again at the bottom, every trench after its landing.
        ASSERT_EQ(prof.kickers.size(), 1u);
        const MiniProfile::Kicker& k = prof.kickers[0];
        float base = prof.heightAt(k.foot - 1);
        EXPECT_NEAR(k.lipY - base, p.kickerRadius * (1 - std::cos(p.kickerAngle * kDegToRad)),
                    1e-3f);
        float lipSlope = (k.lipY - prof.heightAt(k.lipX - 0.1f)) / 0.1f;
        EXPECT_NEAR(std::atan(lipSlope) * kRadToDeg, p.kickerAngle, 3);
        EXPECT_NEAR(prof.heightAt(k.landingEnd), base - p.dropHeight, 1e-3f);
        EXPECT_NEAR(prof.heightAt(k.landingEnd + 5), base - p.dropHeight, 1e-3f);
        for (const auto& t : prof.trenches)
            EXPECT_GT(t.x0, k.landingEnd + 10);
    }
}

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST(MiniProfile, TheSameParametersGiveTheSameProfileAndASeedItsHills) {
    MiniTrackParams p;
    p.seed = 4;
    p.length = 500;
    p.hillHeight = 6;
    p.bumpHeight = 0.5f;
    p.jumps = 2;
    p.bridges = 1;
    p.kickerAt = 90;
    MiniProfile a = buildMiniProfile(p), b = buildMiniProfile(p);
    EXPECT_TRUE(sameBits(a.ground, b.ground));
    EXPECT_TRUE(sameBits(a.coins, b.coins));
    ASSERT_EQ(a.bridges.size(), b.bridges.size());
    for (std::size_t i = 0; i < a.bridges.size(); ++i)
        EXPECT_TRUE(sameBits(a.bridges[i], b.bridges[i])) << "bridge " << i;
    EXPECT_EQ(a.finishX, b.finishX);

    p.seed = 5;
    MiniProfile other = buildMiniProfile(p);
    EXPECT_FALSE(sameBits(a.ground, other.ground)) << "another seed, other hills";
}

}  // namespace
}  // namespace zk::test
