#pragma once
// The rider's show scene (trail bike with its rider), headless, with the keyboard input off so
// a test writes the input record itself. Frames of 1/64 s keep the rates exact in binary.
#include <gtest/gtest.h>

#include "bike/bicycle_code.h"
#include "bike/biker_logic_mecanim.h"
#include "bike/controlHub.h"
#include "bike/keyboardControls.h"
#include "bike/pedalControls.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics3d/RigidBody.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk::test {

class RiderTest : public ::testing::Test, public TestContext {
  protected:
    static constexpr double kFrame = 1.0 / 64.0;

    RiderTest() : TestContext({.frame = kFrame}) {}
    // Loads the rider's scene; called again by a test, it starts the app again first (a new
    // engine, an empty store).
    void SetUp() override {
        if (started_) restart();
        started_ = true;
        addInput();
        engine().loadScene("rider_demo");
        riderObject = engine().find("rigid_bike/veloMan/char_anim");
        ASSERT_TRUE(riderObject);
        rider = riderObject->getComponent<biker_logic_mecanim>();
        bike = engine().find("rigid_bike")->getComponent<bicycle_code>();
        hub = engine().find("gameScenario")->getComponent<controlHub>();
        engine().find("gameScenario")->getComponent<keyboardControls>()->setEnabled(false);
        ASSERT_TRUE(rider && bike && hub);
        frames(2);  // started, animator bound
        animator = rider->myAnimator.get();
        ASSERT_TRUE(animator);
    }
    void input(float h, float v, float hms = 0, float vms = 0) {
        hub->Horizontal = h;
        hub->Vertical = v;
        hub->HorizontalMassShift = hms;
        hub->VerticalMassShift = vms;
    }
    RigidBody& bikeBody() { return *bike->object().getComponent<RigidBody>(); }
    SceneObject* ragdoll() const { return engine().find("char_ragDoll(Clone)"); }
    SceneObject& body() const { return *riderObject->findChild("Male_Parabole_A"); }

    SceneObject* riderObject = nullptr;
    biker_logic_mecanim* rider = nullptr;
    bicycle_code* bike = nullptr;
    controlHub* hub = nullptr;
    Animator* animator = nullptr;

  private:
    bool started_ = false;
};

}  // namespace zk::test
