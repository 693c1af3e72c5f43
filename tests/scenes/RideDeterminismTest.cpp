// The same level with the same seed and inputs is the same ride: two autopilot rides of a career
// level leave the same trace, frame by frame, of the bike and of every object of the scene.
#include <cstring>

#include "bike/bicycle_code.h"
#include "platform/core/Random.h"
#include "tests/scenes/SceneFixture.h"
#include "tools/Autopilot.h"

namespace zk::test {
namespace {

// Folds the bits of floats into one number, so every node's pose enters the trace.
struct Fold {
    std::uint64_t h = 1469598103934665603ull;
    void add(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        h = (h ^ u) * 1099511628211ull;
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Quat q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
    void tree(const SceneObject& o) {
        add(o.position());
        add(o.rotation());
        for (const SceneObject* c : o.children())
            tree(*c);
    }
};

struct Frame {
    Vec3 bike;
    Quat bikeRotation;
    std::uint64_t scene = 0;
};

class RideTwice : public LevelScene {
  protected:
    std::vector<Frame> ride(int level, int frames) {
        seed = 7;
        load("ZUV_bicycle_FullSuspension", 1, "Levels", level);
        auto pilot = Autopilot::attach(engine());
        EXPECT_TRUE(pilot);
        SceneObject& bike = engine().find("rigid_bike")->getComponent<bicycle_code>()->object();
        std::vector<Frame> trace;
        for (int i = 0; i < frames && !pilot->finished(); ++i) {
            engine().frame(1.0 / 60.0);
            Frame f{bike.position(), bike.rotation()};
            if (i % 10 == 0) {
                Fold fold;
                for (const SceneObject* r : engine().roots())
                    fold.tree(*r);
                f.scene = fold.h;
            }
            trace.push_back(f);
        }
        return trace;
    }
};

TEST_F(RideTwice, TheSameLevelAndSeedRideTheSameWay) {
    auto first = ride(2, 900);
    auto second = ride(2, 900);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_GT(first.size(), 600u);
    // The bike got somewhere: a trace of a bike standing still would prove little.
    EXPECT_GT((first.back().bike - first.front().bike).length(), 30.0f);
    for (std::size_t i = 0; i < first.size(); ++i) {
        const Frame &a = first[i], &b = second[i];
        ASSERT_TRUE(a.bike == b.bike && a.bikeRotation == b.bikeRotation && a.scene == b.scene)
            << "the rides part at frame " << i;
    }
}

}  // namespace
}  // namespace zk::test
