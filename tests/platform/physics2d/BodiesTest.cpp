#include <algorithm>
#include <cmath>
#include <functional>

#include "Physics2dFixture.h"

namespace zk::test {
namespace {

// The hello scene of the 2D layer: a ball dropped on an edge chain comes to rest on it.
TEST_F(Physics2dTest, ABallFallsAndRestsOnAnEdgeChain) {
    ground({{-20, 0}, {0, 0}, {20, 0}});
    RigidBody2D& ball = body("ball", {0.3f, 5});
    steps(10);
    EXPECT_LT(ball.velocity().y, -1.0f) << "falling";
    steps(200);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball.velocity().length(), 0.0f, 0.01f);
    EXPECT_NEAR(ball.object().position().z, 0.0f, 1e-6f) << "z stays the scene's";
}

// Ground listed right to left is solid from below: the ball passes through it.
TEST_F(Physics2dTest, AnEdgeChainIsSolidOnTheLeftOfItsDirection) {
    ground({{20, 0}, {-20, 0}});
    RigidBody2D& ball = body("ball", {0, 3});
    steps(100);
    EXPECT_LT(ball.position().y, -5.0f);
}

// A wheel on a joint with a motor turning clockwise drives the body to the right; the suspension
// holds the body up at about its anchor's height.
TEST_F(Physics2dTest, AWheelJointMotorDrivesTheCar) {
    ground({{-50, 0}, {200, 0}});
    SceneObject& car = engine().createObject("car");
    car.setPosition({0, 1.2f, 0});
    auto* hull = car.addComponent<BoxCollider2D>();
    hull->size = {2.4f, 0.5f};
    auto* carBody = car.addComponent<RigidBody2D>();
    carBody->mass = 10;
    RigidBody2D* wheels[2];
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -0.9f : 0.9f;
        wheels[i] = &body("wheel" + std::to_string(i), {x, 0.5f}, 2);
        wheels[i]->object().getComponent<CircleCollider2D>()->radius = 0.5f;
        wheels[i]->object().getComponent<CircleCollider2D>()->friction = 1.0f;
        auto* j = car.addComponent<WheelJoint2D>();
        j->connectedBody = wheels[i];
        j->anchor = {x, -0.7f};
        if (i == 0) j->setMotor({-720, 200});
    }
    steps(150);
    EXPECT_GT(carBody->position().x, 10.0f);
    EXPECT_GT(carBody->velocity().x, 5.0f);
    // 720 degrees per second on a wheel of radius 0.5: 6.28 m/s at most.
    EXPECT_LT(carBody->velocity().x, 6.4f);
    EXPECT_NEAR(wheels[0]->angularVelocity(), -720, 30);
    // The springs are tuned from the masses the fields give (not Box2D's from density): each
    // wheel's 4 Hz spring carries half the car with a sag of about 5 cm.
    EXPECT_NEAR(carBody->position().y, 1.2f - 0.05f, 0.03f);
    // A motor speed of 0 with torque to spare brakes it to a stop.
    auto* drive = car.getComponent<WheelJoint2D>();
    drive->setMotor({0, 2000});
    steps(150);
    EXPECT_NEAR(carBody->velocity().x, 0, 0.3f) << "it still rocks on its springs";
    EXPECT_NEAR(drive->jointSpeed(), 0, 1);
}

// A wheel joint's travel: dropped from 3 m, the spring alone lets the wheel ride half a metre up
// towards the body and a wheel flung down hangs far below its anchor; with stops the wheel's
// centre stays within them, written either way round. Between the stops the spring still carries
// the body.
TEST_F(Physics2dTest, AWheelJointsStopsHoldItsTravel) {
    struct Case {
        const char* name;
        bool limits;
        float lower, upper;
        float flung;  // the wheel's speed down, relative to the body, at the start
    };
    const Case cases[] = {
        {"the spring alone gives way", false, 0, 0, 0},
        {"a flung wheel on the spring alone", false, 0, 0, 9},
        {"stops hold the landing", true, -0.1f, 0.15f, 0},
        {"stops written the wrong way round", true, 0.15f, -0.1f, 0},
        {"stops hold a flung wheel", true, -0.05f, 0.15f, 9},
    };
    constexpr float kSlop = 0.03f;  // the solver's give on the step of the impact
    for (const Case& c : cases) {
        restart();
        engine().clock().setFixedStep(dt);
        ground({{-50, 0}, {50, 0}});
        SceneObject& car = engine().createObject("car");
        car.setPosition({0, 3.7f, 0});
        car.addComponent<BoxCollider2D>()->size = {2.4f, 0.5f};
        car.addComponent<RigidBody2D>()->mass = 60;
        RigidBody2D& wheel = body("wheel", {0, 3.0f}, 10);
        wheel.object().getComponent<CircleCollider2D>()->radius = 0.5f;
        auto* j = car.addComponent<WheelJoint2D>();
        j->connectedBody = &wheel;
        j->anchor = {0, -0.7f};
        j->useLimits = c.limits;
        j->lowerTranslation = c.lower;
        j->upperTranslation = c.upper;
        steps(1);
        wheel.setVelocity({0, -c.flung});
        float most = -1e9f, least = 1e9f;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            most = std::max(most, j->jointTranslation());
            least = std::min(least, j->jointTranslation());
        }
        if (c.limits) {
            EXPECT_LE(most, std::max(c.lower, c.upper) + kSlop) << c.name;
            EXPECT_GE(least, std::min(c.lower, c.upper) - kSlop) << c.name;
        } else if (c.flung > 0) {
            EXPECT_LT(least, -0.1f) << c.name << ": no stop, far down";
        } else {
            EXPECT_GT(most, 0.3f) << c.name << ": no stop, far up";
        }
        // At rest on the ground the spring carries the whole body: a sag of about 11 cm, between
        // the stops, not on one.
        EXPECT_NEAR(j->jointTranslation(), 0.109f, 0.01f) << c.name;
        EXPECT_NEAR(wheel.position().y, 0.5f, 0.03f) << c.name;
    }
}

// The mass is the field's whatever the shape, and the centre of mass moves where it is told.
TEST_F(Physics2dTest, MassAndCentreOfMassFollowTheFields) {
    RigidBody2D& b = body<BoxCollider2D>("box", {0, 10}, 42);
    b.object().getComponent<BoxCollider2D>()->size = {4, 1};
    EXPECT_NEAR(b.bodyMass(), 42, 1e-3f);
    b.setCenterOfMass({0.5f, -0.25f});
    EXPECT_NEAR(b.centerOfMass().x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.centerOfMass().y, -0.25f, 1e-5f);
    EXPECT_NEAR(b.bodyMass(), 42, 1e-3f);
    // A torque turns it counter-clockwise; with gravity off it keeps its place.
    b.gravityScale = 0;
    b.addTorque(100);
    steps(1);
    EXPECT_GT(b.angularVelocity(), 0);
}

// Bad shape data never reaches Box2D: each case is refused with an error naming the collider
// and the field, the scene goes on, and the collider takes part once mended.
TEST_F(Physics2dTest, BadShapesAreRefusedWithASceneError) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> make;
        const char* field;
    };
    const Case cases[] = {
        {"nan box",
         [&](SceneObject& o) {
             o.addComponent<BoxCollider2D>()->size = {nan, 1};
         },
         "size"},
        {"flat box",
         [](SceneObject& o) {
             o.addComponent<BoxCollider2D>()->size = {1, 0};
         },
         "size"},
        {"zero circle", [](SceneObject& o) { o.addComponent<CircleCollider2D>()->radius = 0; },
         "radius"},
        {"inf offset",
         [&](SceneObject& o) {
             o.addComponent<CircleCollider2D>()->offset = {inf, 0};
         },
         "offset"},
        {"two-point polygon",
         [](SceneObject& o) {
             o.addComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}};
         },
         "points"},
        {"collinear polygon",
         [](SceneObject& o) {
             o.addComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
         },
         "points"},
        {"nine-point polygon",
         [](SceneObject& o) {
             auto* p = o.addComponent<PolygonCollider2D>();
             for (int i = 0; i < 9; ++i)
                 p->points.push_back({std::cos(i * 0.7f), std::sin(i * 0.7f)});
         },
         "points"},
        {"one-point chain",
         [](SceneObject& o) {
             o.addComponent<EdgeCollider2D>()->points = {{0, 0}};
         },
         "points"},
        {"repeated chain point",
         [](SceneObject& o) {
             o.addComponent<EdgeCollider2D>()->points = {{0, 0}, {1, 0}, {1, 0}, {2, 0}};
         },
         "points[2]"},
        {"nan chain point",
         [&](SceneObject& o) {
             o.addComponent<EdgeCollider2D>()->points = {{0, 0}, {1, nan}, {2, 0}};
         },
         "points[1]"},
    };
    for (const Case& c : cases) {
        Log::clearRecent();
        SceneObject& o = engine().createObject(c.name);
        c.make(o);
        steps(1);
        auto* col = o.getComponent<Collider2D>();
        EXPECT_EQ(col->handle(), nullptr) << c.name;
        EXPECT_TRUE(Log::contains(std::string("'") + c.name + "': " + c.field + ":"))
            << c.name << " should name its field " << c.field;
    }
    // A refused shape is logged once, then left out until it changes.
    Log::clearRecent();
    steps(3);
    EXPECT_EQ(Log::errorCount(), 0u);
    SceneObject* flat = engine().find("flat box");
    auto* box = flat->getComponent<BoxCollider2D>();
    box->size = {1, 1};
    box->markChanged();
    steps(1);
    EXPECT_NE(box->handle(), nullptr);
}

// Layers 8 and 9 pass through each other once their pair is filtered; a ray skips what its mask
// leaves out, sensors by default, and the body it is told to ignore.
TEST_F(Physics2dTest, LayersFilterContactsAndRays) {
    ground();
    RigidBody2D& a = body("a", {0, 1}, 1);
    a.object().setLayer(8);
    RigidBody2D& b = body("b", {0, 4}, 1);
    b.object().setLayer(9);
    world().setLayerCollision(8, 9, false);
    EXPECT_FALSE(world().layersCollide(9, 8));
    steps(150);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f) << "b fell through a onto the ground";

    SceneObject& sensor = engine().createObject("sensor");
    sensor.setPosition({10, 2, 0});
    auto* s = sensor.addComponent<BoxCollider2D>();
    s->isTrigger = true;
    RaycastHit2D hit;
    ASSERT_TRUE(world().raycast({10, 5}, {0, -1}, 100, hit));
    EXPECT_EQ(hit.object()->name(), "ground") << "sensors are skipped";
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    RaycastQuery2D withTriggers;
    withTriggers.hitTriggers = true;
    ASSERT_TRUE(world().raycast({10, 5}, {0, -1}, 100, hit, withTriggers));
    EXPECT_EQ(hit.object()->name(), "sensor");

    b.gravityScale = 0;
    b.setVelocity({0, 0});
    b.object().setPosition({0, 3, 0});
    steps(1);
    ASSERT_TRUE(world().raycast({0, 5}, {0, -1}, 100, hit));
    EXPECT_EQ(hit.object()->name(), "b") << "the closer of the two balls";
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    RaycastQuery2D skip;
    skip.layerMask = ~(1u << 9);
    ASSERT_TRUE(world().raycast({0, 5}, {0, -1}, 100, hit, skip));
    EXPECT_EQ(hit.object()->name(), "a");
    skip.ignore = &a;
    ASSERT_TRUE(world().raycast({0, 5}, {0, -1}, 100, hit, skip));
    EXPECT_EQ(hit.object()->name(), "ground");
    EXPECT_FALSE(world().raycast({0, 5}, {0, 1}, 100, hit)) << "nothing above";
    EXPECT_FALSE(world().raycast({0, 5}, {0, 0}, 100, hit)) << "no direction";
}

// Between steps the drawn pose lies between the last two poses; a teleport is drawn at once.
TEST_F(Physics2dTest, DrawnPoseIsInterpolatedBetweenSteps) {
    RigidBody2D& b = body("ball", {0, 10});
    b.interpolate = true;
    b.gravityScale = 0;
    b.setVelocity({5, 0});
    steps(3);
    float x0 = b.position().x;
    engine().frame(dt * 0.5);  // half a step: no step runs
    Vec3 p;
    Quat r;
    ASSERT_TRUE(b.drawnPose(p, r));
    EXPECT_NEAR(p.x, x0 - 5 * dt * 0.5, 1e-3f);
    b.object().setPosition({100, 10, 0});
    EXPECT_FALSE(b.drawnPose(p, r)) << "moved by code: drawn where it stands";
    steps(1);
    EXPECT_NEAR(b.position().x, 100 + 5 * dt, 1e-3f) << "the teleport reached Box2D";
}

}  // namespace
}  // namespace zk::test

namespace zk::test {
namespace {

// A collider without a body follows its object when game code moves it, by itself or with a
// parent, also after it stood still for a while; one destroyed after a move leaves no trace.
TEST_F(Physics2dTest, StillCollidersFollowTheirMovedObjects) {
    SceneObject& holder = engine().createObject("holder");
    SceneObject& block = engine().createObject("block", &holder);
    block.setPosition({0, 2, 0});
    block.addComponent<BoxCollider2D>()->size = {2, 2};
    SceneObject& other = engine().createObject("other");
    other.setPosition({20, 2, 0});
    other.addComponent<BoxCollider2D>()->size = {2, 2};
    steps(3);
    RaycastHit2D hit;
    auto topAt = [&](float x) {
        return world().raycast({x, 50}, {0, -1}, 100, hit) ? 50 - hit.distance : -1.0f;
    };
    EXPECT_NEAR(topAt(0), 3, 1e-3f);
    block.setPosition({5, 2, 0});
    steps(1);
    EXPECT_NEAR(topAt(5), 3, 1e-3f) << "moved by itself";
    EXPECT_LT(topAt(0), 0) << "gone from where it stood";
    steps(10);
    holder.setPosition({0, 4, 0});
    steps(1);
    EXPECT_NEAR(topAt(5), 7, 1e-3f) << "moved with its parent";
    EXPECT_NEAR(topAt(20), 3, 1e-3f) << "the other stays";
    other.setPosition({30, 2, 0});
    engine().destroy(other);
    steps(2);
    EXPECT_LT(topAt(30), 0);
    EXPECT_LT(topAt(20), 0);
}

}  // namespace
}  // namespace zk::test
