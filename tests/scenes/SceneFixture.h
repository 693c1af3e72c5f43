#pragma once
// Loads a real gameplay scene headless in a given mode and level, with the progress store in
// memory, at 60 frames a second with the fixed physics step.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "progress/ProgressStore.h"
#include "tools/AllTypes.h"

namespace zk::test {

class LevelScene : public ::testing::Test {
  protected:
    void TearDown() override {
        engine.reset();
        Input::current().reset();
        Log::setEcho(true);
    }
    void load(const std::string& scene, int mode, const char* levelKey, int level) {
        registerAllTypes();
        Log::setEcho(false);
        ProgressStore::install(nullptr);
        ProgressStore::WriteInt("Mode", mode);
        if (levelKey) ProgressStore::WriteInt(levelKey, level);
        for (const auto& [key, value] : presets)
            ProgressStore::WriteInt(key, value);
        Input::current().reset();
        Input::current().beginFrame();
        engine.reset();
        engine = std::make_unique<Engine>();
        engine->addSystem(std::make_shared<InputSystem>());
        if (beforeLoad) beforeLoad(*engine);
        engine->loadScene(scene);
        engine->runFrames(1);
    }
    std::unique_ptr<Engine> engine;
    std::map<std::string, int> presets;       // further keys written before each load
    std::function<void(Engine&)> beforeLoad;  // runs on each new engine before its load
};

}  // namespace zk::test
