#include <cmath>

#include "PhysicsFixture.h"

namespace zk::test {
namespace {

TEST_F(PhysicsTest, FallsUnderGravityStepByStep) {
    RigidBody& b = body("ball", {0, 10, 0});
    steps(50);
    // Bullet integrates velocity first, then position: y = y0 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(b.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(b.object().position().y, 10 - 9.81 * dt * dt * 50 * 51 / 2, 1e-3);
}

TEST_F(PhysicsTest, DragDampsEachStepByOneOverOnePlusDragDt) {
    world().setGravity({});
    RigidBody& b = body("puck", {0, 0, 0});
    b.drag = 2;
    b.angularDrag = 5;
    b.setVelocity({10, 0, 0});
    b.setAngularVelocity({0, 3, 0});
    steps(10);
    EXPECT_NEAR(b.velocity().x, 10 / std::pow(1 + 2 * dt, 10), 1e-4);
    EXPECT_NEAR(b.angularVelocity().y, 3 / std::pow(1 + 5 * dt, 10), 1e-4);
}

TEST_F(PhysicsTest, ForcesActOverOneStepImpulsesAtOnce) {
    world().setGravity({});
    RigidBody& b = body("cart", {0, 0, 0}, 2);
    b.addForce({10, 0, 0});
    steps(1);
    EXPECT_NEAR(b.velocity().x, 10 * dt / 2, 1e-5);
    steps(1);
    EXPECT_NEAR(b.velocity().x, 10 * dt / 2, 1e-5) << "a force lasts one step only";
    b.addForce({0, 4, 0}, ForceMode::Impulse);
    b.addForce({0, 0, 3}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(b.velocity().y, 2.0f, 1e-5);
    EXPECT_NEAR(b.velocity().z, 3.0f, 1e-5);
}

TEST_F(PhysicsTest, ContactImpulseIsWhatTheContactsGaveTheBodyInTheLastStep) {
    ground();
    RigidBody& resting = body("resting", {0, 0.5f, 0}, 3);
    // Two balls meeting in mid-air, far above the ground; they fall alike, so only the contact
    // changes their speed along x.
    RigidBody& a = body("a", {10, 30, 0}, 2);
    RigidBody& b = body("b", {12, 30, 0}, 2);
    a.setVelocity({3, 0, 0});
    steps(1);
    EXPECT_EQ(a.contactImpulse(), (Vec3{})) << "nothing touched yet";
    Vec3 onA, onB;
    for (int i = 0; i < 40; ++i) {
        steps(1);
        onA += a.contactImpulse();
        onB += b.contactImpulse();
    }
    EXPECT_LT(onA.x, -1.0f) << "the balls met";
    EXPECT_NEAR(onA.x, 2 * (a.velocity().x - 3), 1e-3);
    EXPECT_NEAR(onB.x, -onA.x, 1e-4) << "each took the other's push";
    EXPECT_NEAR(onA.y, 0, 1e-4);
    // The ground carries the resting ball's weight step by step.
    Vec3 carried = resting.contactImpulse();
    EXPECT_NEAR(carried.y, 3 * 9.81f * dt, 0.01f);
    EXPECT_NEAR((Vec2{carried.x, carried.z}.length()), 0, 1e-4);
}

TEST_F(PhysicsTest, RelativeForcesAndTorquesUseTheBodysAxes) {
    world().setGravity({});
    RigidBody& b = body<BoxCollider>("turned", {0, 0, 0});
    b.object().setRotation(Quat::euler(0, 90, 0));  // local forward is world +x
    b.addRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    b.addRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // about local right = world -z
    steps(1);
    EXPECT_NEAR(b.velocity().x, 1, 1e-5);
    EXPECT_NEAR(b.velocity().z, 0, 1e-5);
    EXPECT_NEAR(b.angularVelocity().z, -1, 1e-4);
}

TEST_F(PhysicsTest, MovingTheCentreOfMassLeavesTheBodyInPlace) {
    world().setGravity({});
    RigidBody& b = body<BoxCollider>("box", {1, 2, 3});
    steps(1);
    Vec3 inertia = b.getInertiaTensor();
    b.setCenterOfMass({0, -0.6f, 0.2f});
    EXPECT_EQ(b.object().position(), (Vec3{1, 2, 3}));
    steps(5);
    EXPECT_NEAR(distance(b.object().position(), {1, 2, 3}), 0, 1e-5);
    EXPECT_NEAR(b.worldCenterOfMass().y, 1.4f, 1e-5);
    EXPECT_EQ(b.getInertiaTensor(), inertia);
}

TEST_F(PhysicsTest, TheCentreOfMassDecidesWhetherABoxTips) {
    ground();
    // A tall box on the ground: with its mass over its base it stands; moved past the edge it
    // falls over.
    for (float offset : {0.2f, 0.8f}) {
        SceneObject& o = engine().createObject("column");
        o.setPosition({offset * 20, 1.0f, 0});
        o.addComponent<BoxCollider>()->size = {1, 2, 1};
        auto* b = o.addComponent<RigidBody>();
        b->setCenterOfMass({offset, 0, 0});
        steps(150);
        float tilt = angleBetween(o.rotation(), Quat::identity());
        if (offset < 0.5f) {
            EXPECT_LT(tilt, 1.0f) << "offset " << offset;
        } else {
            EXPECT_GT(tilt, 60.0f) << "offset " << offset;
        }
    }
}

TEST_F(PhysicsTest, InertiaTensorIsComputedAndCanBeWritten) {
    RigidBody& b = body<BoxCollider>("brick", {0, 5, 0}, 12);
    b.object().getComponent<BoxCollider>()->size = {1, 2, 3};
    // A solid box: m / 12 (b^2 + c^2) about each axis.
    Vec3 i = b.getInertiaTensor();
    EXPECT_NEAR(i.x, 13, 0.01);
    EXPECT_NEAR(i.y, 10, 0.01);
    EXPECT_NEAR(i.z, 5, 0.01);
    b.setInertiaTensor({1, 1, 1});
    EXPECT_EQ(b.getInertiaTensor(), (Vec3{1, 1, 1}));
    world().setGravity({});
    b.addTorque({0, 2, 0}, ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(b.angularVelocity().y, 2, 1e-4);
}

TEST_F(PhysicsTest, FrozenRotationIgnoresTorque) {
    world().setGravity({});
    RigidBody& b = body<BoxCollider>("frozen", {0, 0, 0});
    b.setFreezeRotation(true);
    b.addTorque({5, 5, 5}, ForceMode::Impulse);
    steps(3);
    EXPECT_EQ(b.angularVelocity(), (Vec3{}));
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsNodeAndCarriesOthers) {
    RigidBody& platform = body<BoxCollider>("platform", {0, 0, 0});
    platform.object().getComponent<BoxCollider>()->size = {4, 0.2f, 4};
    platform.setKinematic(true);
    RigidBody& crate = body<BoxCollider>("crate", {0, 0.6f, 0});
    steps(20);
    EXPECT_NEAR(platform.object().position().y, 0, 1e-6) << "kinematic bodies do not fall";
    EXPECT_NEAR(crate.object().position().y, 0.6f, 0.05f) << "the crate rests on the platform";
    // Raise the platform by its node: the crate is lifted with it.
    for (int i = 0; i < 25; ++i) {
        platform.object().setPosition({0, 0.02f * (i + 1), 0});
        steps(1);
    }
    EXPECT_NEAR(crate.object().position().y, 1.1f, 0.06f);
}

TEST_F(PhysicsTest, NodeMovedByGameCodeTeleportsTheBody) {
    world().setGravity({});
    RigidBody& b = body("ball", {0, 0, 0});
    b.setVelocity({1, 0, 0});
    steps(5);
    b.object().setPosition({0, 50, 0});
    steps(1);
    EXPECT_NEAR(b.object().position().y, 50, 1e-5);
    EXPECT_NEAR(b.object().position().x, dt, 1e-5) << "the velocity carries on from the new place";
}

TEST_F(PhysicsTest, DrawnPoseInterpolatesBetweenTheLastTwoSteps) {
    world().setGravity({});
    RigidBody& b = body("ball", {0, 0, 0});
    b.interpolate = true;
    SceneObject& mark = engine().createObject("mark", &b.object());
    mark.setLocalPosition({0, 1, 0});
    b.setVelocity({10, 0, 0});
    steps(2);
    engine().frame(dt * 0.25);  // a quarter of a step on the clock, no step
    double a = engine().clock().interpolation();
    ASSERT_GT(a, 0.2);
    float last = b.object().position().x;
    float drawn = last - 10 * dt * float(1 - a);
    EXPECT_NEAR(b.drawnPosition().x, drawn, 1e-4);
    // What hangs on the body is drawn with it.
    Vec3 p;
    Quat r;
    mark.drawnPose(p, r);
    EXPECT_NEAR(p.x, drawn, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_NEAR(mark.drawnLocalToWorld().transformPoint({}).x, drawn, 1e-4);

    // Moved by code, it is drawn where it now stands, and after the next step it goes on
    // from there rather than sweeping over from the old place.
    b.object().setPosition({50, 0, 0});
    EXPECT_EQ(b.drawnPosition().x, 50);
    steps(1);
    EXPECT_GE(b.drawnPosition().x, 50 - 1e-4);
    EXPECT_LE(b.drawnPosition().x, 50 + 10 * dt + 1e-4);

    b.interpolate = false;
    EXPECT_EQ(b.drawnPosition().x, b.object().position().x);
}

// At 60 frames a second and 50 steps, one frame in six runs no step: the node stands still
// in it, the drawn body does not.
TEST_F(PhysicsTest, ADrawnBodyMovesEveryFrame) {
    world().setGravity({});
    RigidBody& b = body("ball", {0, 0, 0});
    b.interpolate = true;
    b.setVelocity({6, 0, 0});
    engine().runFrames(10, 1.0 / 60.0);
    float node = b.object().position().x, drawn = b.drawnPosition().x;
    int nodeStill = 0;
    for (int i = 0; i < 60; ++i) {
        engine().frame(1.0 / 60.0);
        float n = b.object().position().x, d = b.drawnPosition().x;
        nodeStill += n == node;
        EXPECT_NEAR(d - drawn, 6.0 / 60.0, 0.01) << "frame " << i;
        node = n;
        drawn = d;
    }
    EXPECT_GE(nodeStill, 9) << "frames without a step";
}

TEST_F(PhysicsTest, SameInputsGiveTheSameRide) {
    auto run = [] {
        Engine e;
        e.clock().setFixedStep(dt);
        SceneObject& g = e.createObject("ground");
        g.setPosition({0, -0.5f, 0});
        g.addComponent<BoxCollider>()->size = {50, 1, 50};
        SceneObject& o = e.createObject("tumbler");
        o.setPosition({0, 3, 0});
        o.setRotation(Quat::euler(20, 30, 40));
        o.addComponent<BoxCollider>()->size = {0.5f, 1, 2};
        auto* b = o.addComponent<RigidBody>();
        b->setVelocity({2, 0, 1});
        e.runFrames(200, 1.0 / 60.0);
        return std::make_pair(o.position(), o.rotation());
    };
    auto a = run();
    auto b = run();
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

}  // namespace
}  // namespace zk::test
