#pragma once
// A level scene recorded as the game records it, and a fresh engine that plays the recording
// again. The scene is loaded without a frame, so that the recorder (which joins the systems
// last, after an autopilot when there is one) sees the level's first frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Selectable.h"
#include "runs/RunPlayer.h"
#include "runs/RunRecorder.h"
#include "tests/support/TestContext.h"
#include "tools/Autopilot.h"

namespace zk::test {

class RunScene : public ::testing::Test, public TestContext {
  protected:
    static constexpr std::uint64_t kSeed = 7;
    static constexpr const char* kOffRoad = "ZUV_bicycle_FullSuspension";
    static constexpr const char* kStunt = "Stunt Mode";

    // Starts `scene` in `mode` at `level` on a new engine; with `pilot` the autopilot rides.
    void startLevel(const char* scene, int mode, int level, bool pilot) {
        restart();
        Random::of(engine()).seed(kSeed);
        set("Mode", mode);
        set(mode == 1 ? "Levels" : "LevelsStunt", level);
        addInput();
        engine().loadScene(scene);
        autopilot.reset();
        if (pilot) {
            autopilot = Autopilot::attach(engine());
            ASSERT_TRUE(autopilot);
        }
        recorder = RunRecorder::install(engine(), kSeed);
    }

    // Runs frames until the recorder has seen the outcome, or `maxFrames`; `each` runs before
    // every frame with its index (a scripted ride feeds the input layer there).
    void ride(int maxFrames, const std::function<void(int)>& each = {}) {
        for (int i = 0; i < maxFrames; ++i) {
            if (each) each(i);
            engine().frame(1.0 / 60.0);
            if (recorder->run() && !recorder->recording() && i > 0) break;
        }
    }

    // A new engine plays `run` to its end; nullptr (with the reason) when it is refused.
    std::shared_ptr<RunPlayer> replay(const zk::Run& run, std::string* why = nullptr) {
        restart();
        addInput();
        std::string error;
        if (!RunPlayer::startLevel(engine(), run, error)) {
            if (why) *why = error;
            return nullptr;
        }
        auto player = RunPlayer::attach(engine(), run, &error);
        if (!player) {
            if (why) *why = error;
            return nullptr;
        }
        while (!player->finished()) {
            player->betweenFrames();
            engine().frame(player->nextFrameSeconds());
        }
        return player;
    }

    // Clicks the widget at `path` as the script runner's "click" does.
    static bool clickAt(Engine& e, const char* path) {
        SceneObject* o = e.findPath(path);
        Selectable* widget = o ? o->getComponent<Selectable>() : nullptr;
        return widget && widget->click();
    }

    std::shared_ptr<Autopilot> autopilot;
    std::shared_ptr<RunRecorder> recorder;
};

}  // namespace zk::test
