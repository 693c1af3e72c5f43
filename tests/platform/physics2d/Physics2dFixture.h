/*
 * Supplies the fixture for the 2D physics tests: scene objects are made in the context's engine,
 * and frames are then run until the world has stepped. Component fields such as size and radius
 * can still be set after body() or ground() returns, as long as that happens before the next
 * steps().
 */
#pragma once
// Small 2D scenes built in code, stepped one fixed step per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/RigidBody2D.h"
#include "platform/physics2d/WheelJoint2D.h"
#include "tests/support/TestContext.h"

namespace zk::test {

// Writes "enter/stay/exit OTHER" for each trigger event its object receives.
class TriggerLog : public Component {
  public:
    std::vector<std::string> events;
    void onTriggerEnter(SceneObject& o) override { events.push_back("enter " + o.name()); }
    void onTriggerStay(SceneObject& o) override { events.push_back("stay " + o.name()); }
    void onTriggerExit(SceneObject& o) override { events.push_back("exit " + o.name()); }
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

class Physics2dTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override { engine().clock().setFixedStep(dt); }

    PhysicsWorld2D& world() { return PhysicsWorld2D::of(engine()); }

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            std::int64_t before = world().stepCount();
            engine().frame(dt);
            // A frame of exactly dt can leave the clock a rounding error short of a full step. If
            // the count has not moved, 20 more microseconds tip it over.
            if (world().stepCount() == before) engine().frame(dt * 1e-3);
        }
    }

    // Flat ground at y = 0 from x = -50 to 50, as an edge chain.
    SceneObject& ground(std::vector<Vec2> points = {{-50, 0}, {50, 0}}) {
        SceneObject& g = engine().createObject("ground");
        // Points run left to right because a chain is solid on the left of its direction, here
        // from above.
        g.addComponent<EdgeCollider2D>()->points = List<Vec2>(std::move(points));
        return g;
    }

    template <class C = CircleCollider2D>
    RigidBody2D& body(const std::string& name, Vec2 at, float mass = 1) {
        SceneObject& o = engine().createObject(name);
        o.setPosition({at.x, at.y, 0});
        o.addComponent<C>();
        auto* b = o.addComponent<RigidBody2D>();
        b->mass = mass;
        return *b;
    }

    static constexpr double dt = 0.02;
};

}  // namespace zk::test
