#pragma once
// The real "Mini" scene, loaded headless with the progress store in memory, one fixed step per
// frame of 1/50 s, and handles on the run's pieces.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/AllTypes.h"
#include "mini/CarController.h"
#include "mini/CarInput.h"
#include "mini/DeadTrigger.h"
#include "mini/GameManagerMini.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/RigidBody2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/ProgressStore.h"

namespace zk::test {

class MiniScene : public ::testing::Test {
  protected:
    void TearDown() override {
        engine.reset();
        Input::current().reset();
        Log::setEcho(true);
    }
    void load(int level, std::map<std::string, int> keys = {}) {
        registerAllTypes();
        Log::setEcho(false);
        Log::clearRecent();
        ProgressStore::install(nullptr);
        ProgressStore::WriteInt("SelectedLevel", level);
        ProgressStore::WriteInt("Sound", 1);
        ProgressStore::WriteInt("music", 1);
        for (const auto& [k, v] : keys)
            ProgressStore::WriteInt(k, v);
        Input::current().reset();
        engine.reset();
        engine = std::make_unique<Engine>();
        engine->addSystem(std::make_shared<InputSystem>());
        AudioSystem::install(*engine, {.silent = true});
        engine->loadScene("Mini");
        engine->runFrames(1, kFrame);
        manager = engine->findComponent<GameManagerMini>();
        car = engine->findComponent<CarController>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(car, nullptr);
        sensor = engine->findComponent<DeadTrigger>();
        ground = engine->findWithTag("Ground");
    }
    void seconds(double s) { engine->runFor(s, kFrame); }
    std::string text(const std::string& path) {
        SceneObject* o = engine->findPath(path);
        return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<none>";
    }
    bool shown(const std::string& path) {
        SceneObject* o = engine->findPath(path);
        return o && o->activeInHierarchy();
    }

    static constexpr double kFrame = 0.02;
    std::unique_ptr<Engine> engine;
    GameManagerMini* manager = nullptr;
    CarController* car = nullptr;
    DeadTrigger* sensor = nullptr;
    SceneObject* ground = nullptr;
};

}  // namespace zk::test
