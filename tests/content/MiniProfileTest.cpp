// The mini levels' side-view profile: climbable everywhere but at its trench walls and its
// kicker, one chain of ground from start to end, the kicker's lip and drop as asked, and the same
// parameters give the same profile down to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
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

// Climbs and cliffs as asked, taking their turns with the jumps and bridges: a climb rises by
// its height no steeper than its slope and is flat on top; a cliff's face drops by its height at
// one x. No feature starts before the one before it has landed, the ground always runs left to
// right, and in a level too short for all of them those that do not fit are left out.
TEST(MiniProfile, ClimbsAndCliffsStandApartFromTheOtherFeatures) {
    struct Case {
        int jumps, bridges, climbs, cliffs;
        float length, climbHeight, climbSlope, cliffHeight;
    };
    for (Case c : {Case{1, 1, 1, 1, 500, 6, 1.2f, 8}, Case{2, 1, 3, 2, 900, 8, 2.6f, 10},
                   Case{3, 3, 3, 3, 800, 5, 0.8f, 4}}) {
        SCOPED_TRACE(testing::Message() << c.climbs << " climbs in " << c.length << " m");
        MiniTrackParams p;
        p.kickerAt = 70;
        p.length = c.length;
        p.hillHeight = 4;
        p.jumps = c.jumps;
        p.bridges = c.bridges;
        p.climbs = c.climbs;
        p.climbHeight = c.climbHeight;
        p.climbSlope = c.climbSlope;
        p.cliffs = c.cliffs;
        p.cliffHeight = c.cliffHeight;
        MiniProfile prof = buildMiniProfile(p);
        for (std::size_t i = 1; i < prof.ground.size(); ++i)
            ASSERT_GT(prof.ground[i].x, prof.ground[i - 1].x) << "point " << i << " goes back";
        ASSERT_EQ(static_cast<int>(prof.climbs.size()), c.climbs);
        ASSERT_EQ(static_cast<int>(prof.cliffs.size()), c.cliffs);
        ASSERT_EQ(static_cast<int>(prof.trenches.size()), c.jumps + c.bridges);
        for (const auto& cl : prof.climbs) {
            float base = prof.heightAt(cl.foot - 2);  // on the flat run-up
            EXPECT_NEAR(prof.heightAt(cl.top), base + c.climbHeight, 1e-3f);
            EXPECT_NEAR(prof.heightAt(cl.top + 8), base + c.climbHeight, 1e-3f) << "flat on top";
            float steepest = 0;
            for (float x = cl.foot; x < cl.top; x += 0.1f)
                steepest = std::max(steepest, (prof.heightAt(x + 0.1f) - prof.heightAt(x)) / 0.1f);
            EXPECT_LE(steepest, c.climbSlope + 0.02f);
            EXPECT_GT(steepest, c.climbSlope * 0.9f);
        }
        for (const auto& cf : prof.cliffs) {
            EXPECT_NEAR(prof.heightAt(cf.edge - 0.01f), cf.topY, 1e-2f);
            EXPECT_NEAR(prof.heightAt(cf.edge + 0.05f), cf.topY - c.cliffHeight, 1e-3f);
            EXPECT_NEAR(prof.heightAt(cf.edge + 20), cf.topY - c.cliffHeight, 1e-3f);
        }
        // Every feature's span, in x order: none begins inside the one before it.
        std::vector<std::pair<float, float>> spans;
        for (const auto& k : prof.kickers)
            spans.push_back({k.foot, k.landingEnd});
        for (const auto& t : prof.trenches)
            spans.push_back({t.x0, t.x1});
        for (const auto& cl : prof.climbs)
            spans.push_back({cl.foot, cl.top});
        for (const auto& cf : prof.cliffs)
            spans.push_back({cf.edge, cf.edge});
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_GT(spans[i].first, spans[i - 1].second + 10) << "feature " << i;
        EXPECT_LT(spans.back().second, prof.finishX - 30);
    }
    MiniTrackParams crowded;
    crowded.kickerAt = 70;
    crowded.length = 300;
    crowded.jumps = crowded.bridges = crowded.climbs = crowded.cliffs = 3;
    MiniProfile prof = buildMiniProfile(crowded);
    std::size_t built = prof.trenches.size() + prof.climbs.size() + prof.cliffs.size();
    EXPECT_GT(built, 0u);
    EXPECT_LT(built, 12u);
    for (std::size_t i = 1; i < prof.ground.size(); ++i)
        ASSERT_GT(prof.ground[i].x, prof.ground[i - 1].x) << "point " << i << " goes back";
    for (const auto& t : prof.trenches)
        EXPECT_LT(t.x1, prof.finishX - 30);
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
