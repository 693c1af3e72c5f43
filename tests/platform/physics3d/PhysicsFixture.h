/*
 * Gives each test a fresh engine with a fixed step of 0.02 s, set before the test body runs, and
 * helpers that add ground and bodies to it. Tests place objects first and then call steps() to let
 * the world act on them.
 */
#pragma once
// Builds small physics scenes in code and steps them one fixed step per frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/WheelCollider.h"
#include "tests/support/TestContext.h"

namespace zk::test {

class PhysicsTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override { engine().clock().setFixedStep(dt); }

    PhysicsWorld& world() { return PhysicsWorld::of(engine()); }

    // Runs `n` frames of exactly one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Rounding in the clock can leave a frame just short of a step; a sliver of a
            // thousandth of a step then tips it over.
            std::int64_t before = world().stepCount();
            engine().frame(dt);
            if (world().stepCount() == before) engine().frame(dt * 1e-3);
        }
    }

    SceneObject& ground(float topY = 0, Vec3 size = {100, 1, 100}) {
        SceneObject& g = engine().createObject("ground");
        // The node is the box's centre: a top at 0 and a height of 1 put it at -0.5.
        g.setPosition({0, topY - size.y / 2, 0});
        g.addComponent<BoxCollider>()->size = size;
        return g;
    }

    template <class C = SphereCollider>
    RigidBody& body(const std::string& name, Vec3 position, float mass = 1) {
        SceneObject& o = engine().createObject(name);
        o.setPosition(position);
        o.addComponent<C>();
        auto* b = o.addComponent<RigidBody>();
        b->mass = mass;
        b->angularDrag = 0;
        return *b;
    }

    // Static, so that lambdas without captures can use it too.
    static constexpr double dt = 0.02;
};

}  // namespace zk::test
