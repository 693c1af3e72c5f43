#pragma once
// Cameras around a bare target object, run at 60 frames a second.
#include <gtest/gtest.h>

#include "bike/SmoothFallow.h"
#include "bike/camSwitcher.h"
#include "bike/controlHub.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk::test {

class CameraTest : public ::testing::Test, public TestContext {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;  // the context's frames()

    void SetUp() override {
        target = &engine().createObject("Bike");
        target->setPosition({10, 2, 20});
    }
    // Heading of `o` in degrees, [0, 360).
    static float yaw(const SceneObject& o) { return o.eulerAngles().y; }

    SceneObject* target = nullptr;
};

}  // namespace zk::test
