#pragma once
// The real "Mini" scene, loaded headless with the progress store in memory, one fixed step per
// frame of 1/50 s, and handles on the run's pieces.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "mini/CarController.h"
#include "mini/CarInput.h"
#include "mini/DeadTrigger.h"
#include "mini/GameManagerMini.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/RigidBody2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk::test {

class MiniScene : public ::testing::Test, public TestContext {
  protected:
    static constexpr double kFrame = 0.02;

    MiniScene() : TestContext({.frame = kFrame}) {}
    // Loads mini level `level` as the menu starts it, with the sound and the music on and any
    // further `keys` stored first. Every load after the first starts the app again, from an
    // empty store.
    void load(int level, std::map<std::string, int> keys = {}) {
        if (loaded_) restart();
        loaded_ = true;
        set("SelectedLevel", level);
        set("Sound", 1);
        set("music", 1);
        for (const auto& [k, v] : keys)
            set(k, v);
        addInput();
        addSilentAudio();
        loadScene("Mini");
        manager = engine().findComponent<GameManagerMini>();
        car = engine().findComponent<CarController>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(car, nullptr);
        sensor = engine().findComponent<DeadTrigger>();
        ground = engine().findWithTag("Ground");
    }
    std::string text(const std::string& path) {
        SceneObject* o = engine().findPath(path);
        return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<none>";
    }
    bool shown(const std::string& path) {
        SceneObject* o = engine().findPath(path);
        return o && o->activeInHierarchy();
    }

    // These point into the engine's scene without owning it, and each load renews them.
    GameManagerMini* manager = nullptr;
    CarController* car = nullptr;
    DeadTrigger* sensor = nullptr;
    SceneObject* ground = nullptr;

  private:
    bool loaded_ = false;
};

}  // namespace zk::test
