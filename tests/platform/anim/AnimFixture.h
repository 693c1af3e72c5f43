#pragma once
// A bare engine with a tiny skeleton under an animator: root -> "Arm" -> "Hand", and "Leg".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "tests/support/TestContext.h"

namespace zk::test {

// The angle of a rotation about y, in degrees in (-180, 180].
inline float yaw(Quat q) {
    float y = q.eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

class AnimTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override {
        root = &engine().createObject("rider");
        arm = &engine().createObject("Arm", root);
        hand = &engine().createObject("Hand", arm);
        hand->setLocalPosition({0, 0, 0.5f});
        leg = &engine().createObject("Leg", root);
    }

    // A clip that turns `bone` about y from `from` to `to` degrees over `length` seconds.
    static std::shared_ptr<AnimClip> turn(const std::string& name, const std::string& bone,
                                          float from, float to, float length = 1,
                                          bool loop = true) {
        auto c = std::make_shared<AnimClip>(name, length, loop);
        c->rotationKey(bone, 0, Quat::euler(0, from, 0));
        c->rotationKey(bone, length, Quat::euler(0, to, 0));
        return c;
    }
    static std::shared_ptr<Motion> hold(const std::string& bone, float degrees) {
        return Motion::clip(turn("hold", bone, degrees, degrees));
    }

    // Registers `c` under a fresh name and puts an animator playing it on the root.
    Animator& play(std::shared_ptr<AnimatorController> c) {
        static int n = 0;
        std::string name = "test_controller_" + std::to_string(++n);
        AnimatorControllerLibrary::registerController(name, [c] { return c; });
        auto* a = root->addComponent<Animator>();
        a->controller = name;
        return *a;
    }

    SceneObject* root = nullptr;
    SceneObject* arm = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* leg = nullptr;
};

}  // namespace zk::test
