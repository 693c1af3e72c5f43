#pragma once
// Cameras around a bare target object, run at 60 frames a second.
#include <gtest/gtest.h>

#include <memory>

#include "bike/CameraTypes.h"
#include "bike/SmoothFallow.h"
#include "bike/camSwitcher.h"
#include "bike/controlHub.h"
#include "level/GameManager.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk::test {

class CameraTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        registerCoreTypes();
        registerRenderTypes();
        registerCameraTypes();
        Log::setEcho(false);
        Log::clearRecent();
        ProgressStore::install(nullptr);
        engine = std::make_unique<Engine>();
        target = &engine->createObject("Bike");
        target->setPosition({10, 2, 20});
    }
    void TearDown() override {
        engine.reset();
        Log::setEcho(true);
    }
    void frames(int n) { engine->runFrames(n, kFrame); }
    // Heading of `o` in degrees, [0, 360).
    static float yaw(const SceneObject& o) { return o.eulerAngles().y; }

    std::unique_ptr<Engine> engine;
    SceneObject* target = nullptr;
};

}  // namespace zk::test
