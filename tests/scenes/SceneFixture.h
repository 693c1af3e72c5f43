#pragma once
// Loads a real gameplay scene headless in a given mode and level, with the progress store in
// memory, at 60 frames a second with the fixed physics step.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk::test {

class LevelScene : public ::testing::Test, public TestContext {
  protected:
    // Loads `scene` as the menu starts it: the mode, and the level under `levelKey` when one is
    // given, stored with the presets first. Every load after the first starts the app again,
    // from an empty store.
    void load(const std::string& scene, int mode, const char* levelKey, int level) {
        if (loaded_) restart();
        loaded_ = true;
        if (seed) Random::of(engine()).seed(*seed);
        set("Mode", mode);
        if (levelKey) set(levelKey, level);
        for (const auto& [key, value] : presets)
            set(key, value);
        addInput();
        if (beforeLoad) beforeLoad(engine());
        loadScene(scene);
    }
    std::optional<std::uint64_t> seed;        // the randomness of each new engine, when set
    std::map<std::string, int> presets;       // further keys written before each load
    std::function<void(Engine&)> beforeLoad;  // runs on each new engine before its load

  private:
    bool loaded_ = false;
};

}  // namespace zk::test
