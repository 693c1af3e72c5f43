// The generated mini tracks: climbable, one ground chain from start to end, features that get
// harder level by level.
#include <cmath>

#include "MiniFixture.h"
#include "content/MiniTrack.h"

namespace zk::test {
namespace {

TEST(MiniProfile, TracksAreClimbableAndRunLeftToRight) {
    for (int jumps : {0, 3}) {
        MiniTrackParams p;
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
            if (!wall) {
                EXPECT_LE(std::abs(b.y - a.y) / (b.x - a.x), p.maxSlope + 0.02f) << "at x " << a.x;
            }
        }
        for (const auto& t : prof.trenches) {
            EXPECT_NEAR(t.x1 - t.x0, t.bridge ? p.jumpWidth + 2 : p.jumpWidth, 1e-3f);
            EXPECT_LT(t.floorY, t.lipY - 4);
        }
    }
}

// Each level of the scene builds, shows no error, and is no easier than the one before.
TEST_F(MiniScene, EveryLevelBuildsAndTheyGetHarder) {
    float lastLength = 0;
    int lastTrenches = 0;
    for (int n = 1; n <= 15; ++n) {
        load(n);
        EXPECT_EQ(Log::errorCount(), 0u) << "level " << n;
        auto* track =
            engine->findPath("Levels/Level" + std::to_string(n))->getComponent<MiniTrack>();
        ASSERT_NE(track, nullptr);
        const MiniProfile& prof = track->profile();
        EXPECT_EQ(static_cast<int>(prof.finishX), manager->levelDistance[n - 1]);
        EXPECT_GT(prof.finishX, lastLength);
        EXPECT_GE(static_cast<int>(prof.trenches.size()), lastTrenches);
        EXPECT_GT(prof.coins.size(), 10u);
        lastLength = prof.finishX;
        lastTrenches = static_cast<int>(prof.trenches.size());
    }
}

}  // namespace
}  // namespace zk::test
