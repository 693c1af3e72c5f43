#pragma once
// The test track with its full-suspension bike, run headless at 60 frames a second with the
// fixed 0.02 s physics step; the rider's input goes in through the virtual input layer.
#include <gtest/gtest.h>

#include "bike/bicycle_code.h"
#include "bike/keyboardControls.h"
#include "bike/pedalControls.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics3d/RigidBody.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk::test {

class BikeTest : public ::testing::Test, public TestContext {
  protected:
    // Loads the track; called again by a test, it starts the app again first (a new engine, an
    // empty store).
    void SetUp() override {
        if (started_) restart();
        started_ = true;
        addInput();
        engine().loadScene(sceneName());
        bike = engine().find("rigid_bike")->getComponent<bicycle_code>();
        hub = engine().find("gameScenario")->getComponent<controlHub>();
        ASSERT_TRUE(bike && hub);
    }
    virtual std::string sceneName() const { return "test_track"; }

    RigidBody& body() { return bike->body(); }
    // Puts the bike at a marker under Spawns, at rest, and lets it settle.
    void place(const std::string& spawn, float settle = 1.0f) {
        SceneObject& at = *engine().findPath("Spawns/" + spawn);
        bike->object().setPosition(at.position());
        bike->object().setRotation(at.rotation());
        body().setVelocity({});
        body().setAngularVelocity({});
        ride(settle);
    }
    void ride(double seconds) { TestContext::seconds(seconds); }
    void throttle(float v) { VirtualInput::setAxis("Vertical", v); }
    void steer(float h) { VirtualInput::setAxis("Horizontal", h); }
    // Distance covered on the ground plane while `seconds` pass.
    float metres(double seconds) {
        Vec3 a = bike->object().position();
        ride(seconds);
        Vec3 b = bike->object().position();
        return Vec2{b.x - a.x, b.z - a.z}.length();
    }
    // Runs the bike's physics step by itself, without the world moving (unit checks).
    void stepOnly() { bike->onPhysicsStep(); }
    void typedInput(bool on) {
        engine().find("gameScenario")->getComponent<keyboardControls>()->setEnabled(on);
    }
    // The test bikes carry no rider and so no stunt controller: a bare one, never started,
    // whose flags a test sets.
    pedalControls& stuntController() {
        auto* p = engine().find("bicycle_pedals")->addComponent<pedalControls>();
        p->setEnabled(false);
        bike->linkToStunt = p;
        return *p;
    }
    float tilt() const {
        return angleBetween(bike->object().rotation(),
                            Quat::euler(0, bike->object().eulerAngles().y, 0));
    }

    bicycle_code* bike = nullptr;
    controlHub* hub = nullptr;

  private:
    bool started_ = false;
};

}  // namespace zk::test
