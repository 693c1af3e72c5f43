#include <cmath>
#include <functional>
#include <numbers>

#include "PhysicsFixture.h"

namespace zk::test {
namespace {

TEST(FrictionCurve, RisesToTheExtremumFallsToTheAsymptoteThenStaysFlat) {
    // This curve peaks at 1.0 at slip 0.4 and has dropped to 0.5 by slip 0.8.
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Row {
        float slip, value;
    };
    // Slip 0.2 is half way to the peak yet gives 0.75, so the rise is curved, not straight. Slip
    // -0.4 gives the same positive value as 0.4: the curve carries no direction.
    for (Row r : {Row{0, 0}, Row{0.2f, 0.75f}, Row{0.4f, 1.0f}, Row{-0.4f, 1.0f}, Row{0.6f, 0.75f},
                  Row{0.8f, 0.5f}, Row{3.0f, 0.5f}}) {
        EXPECT_NEAR(c.evaluate(r.slip), r.value, 1e-5) << "slip " << r.slip;
    }
    c.stiffness = 0.5f;
    EXPECT_NEAR(c.evaluate(0.4f), 0.5f, 1e-6);
}

// A 400 kg cart on four wheels, each carrying 981 N at rest.
class WheelTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ground(0);
        SceneObject& o = engine().createObject("cart");
        o.setPosition({0, 1.0f, 0});
        o.addComponent<BoxCollider>()->size = {2, 0.4f, 3};
        cart = o.addComponent<RigidBody>();
        cart->mass = 400;
        cart->angularDrag = 0.05f;
        int i = 0;
        for (Vec3 p : {Vec3{-0.8f, 0, 1.2f}, Vec3{0.8f, 0, 1.2f}, Vec3{-0.8f, 0, -1.2f},
                       Vec3{0.8f, 0, -1.2f}}) {
            SceneObject& w = engine().createObject("wheel" + std::to_string(i), &o);
            w.setLocalPosition(p);
            auto* wc = w.addComponent<WheelCollider>();
            wc->radius = 0.4f;
            wc->suspensionDistance = 0.3f;
            wc->suspensionSpring = {40000, 4000, 0.5f};
            wc->mass = 20;
            wheels[i++] = wc;
        }
    }
    float speed() { return cart->velocity().length(); }

    RigidBody* cart = nullptr;
    WheelCollider* wheels[4] = {};
};

TEST_F(WheelTest, SettlesOnItsSpringsAndStaysPut) {
    steps(150);
    float total = 0;
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_NEAR(hit.force, 981, 60);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4);
        total += hit.force;
    }
    EXPECT_NEAR(total, 400 * 9.81f, 40) << "the springs carry the cart's weight";
    // Compression: half the travel plus the load over the spring.
    float travel = 0.3f - (0.15f + 981.0f / 40000.0f);
    // The wheels are mounted at the cart's own height, so it rests at the radius plus the travel
    // left: 0.4 + 0.1255, about 0.525 m.
    EXPECT_NEAR(cart->object().position().y, 0.4f + travel, 0.01f);
    Vec3 parked = cart->object().position();
    steps(150);
    EXPECT_LT(distance(cart->object().position(), parked), 5e-3f) << "free wheels, no creep";
}

TEST_F(WheelTest, MotorTorqueDrivesAndTheWheelRollsWithTheGround) {
    steps(100);
    // Rear-wheel drive: 200 Nm over a radius of 0.4 m pushes with 500 N at each driven wheel.
    wheels[2]->motorTorque = wheels[3]->motorTorque = 200;
    steps(100);
    // 1000 N on 400 kg for two seconds, less what the tyres slip.
    EXPECT_GT(speed(), 4.0f);
    EXPECT_LT(speed(), 5.05f);
    // Metres per second to turns per minute: at 5 m/s and a circumference of 2.51 m, about 119.
    float rolling = speed() / (2 * std::numbers::pi_v<float> * 0.4f) * 60;
    EXPECT_NEAR(wheels[0]->rpm(), rolling, rolling * 0.03f) << "a free wheel rolls";
    EXPECT_GT(wheels[2]->rpm(), rolling) << "a driven wheel slips ahead";
    EXPECT_LT(wheels[2]->rpm(), rolling * 1.2f);
    EXPECT_GT(cart->object().position().z, 4.0f) << "forward is the node's +z";
}

TEST_F(WheelTest, BrakesStopTheCartWithinTheGripOfTheTyres) {
    steps(100);
    cart->setVelocity({0, 0, 10});
    for (WheelCollider* w : wheels)
        w->brakeTorque = 1500;
    float start = cart->object().position().z;
    int n = 0;
    // The limit of 500 steps ends the loop even if the cart never stops; the check on n then
    // fails.
    while (speed() > 0.05f && n < 500) {
        steps(1);
        ++n;
    }
    float distanceTravelled = cart->object().position().z - start;
    // Locked tyres slide at the asymptote (half the load): about 4.9 m/s^2, 10 m.
    EXPECT_GT(distanceTravelled, 7.0f);
    EXPECT_LT(distanceTravelled, 14.0f);
    // 10 m/s lost at 4.9 m/s^2 takes about 2 s, or 102 steps; 150 leaves room for the tyres' slip.
    EXPECT_LT(n, 150);
}

TEST_F(WheelTest, SidewaysFrictionHoldsAgainstASideslip) {
    steps(100);
    cart->setVelocity({3, 0, 0});
    steps(25);
    EXPECT_LT(std::abs(cart->velocity().x), 0.05f);
    // The same push without grip is the counter-check: it shows that the tyres, not something
    // else, stopped the slide above.
    for (WheelCollider* w : wheels)
        w->sidewaysFriction.stiffness = 0;
    cart->setVelocity({3, 0, 0});
    steps(25);
    EXPECT_GT(cart->velocity().x, 2.9f) << "no sideways stiffness, no grip";
}

TEST_F(WheelTest, SteeringTurnsTheRollingDirection) {
    steps(100);
    cart->setVelocity({0, 0, 5});
    wheels[0]->steerAngle = wheels[1]->steerAngle = 15;
    wheels[2]->motorTorque = wheels[3]->motorTorque = 100;
    steps(50);
    // A slight turn to the wrong side would read as negative or close to 360, and either fails the
    // bounds.
    float yaw = cart->object().eulerAngles().y;
    EXPECT_GT(yaw, 5.0f);
    EXPECT_LT(yaw, 90.0f);
}

// The bike asks for its wheels' ground before the world's step, and the step's cast takes that
// same ray instead of casting again. Whatever changes in between must still be seen by the step.
TEST_F(WheelTest, TheStepsCastSeesWhatChangedSinceTheGroundWasAskedFor) {
    SceneObject& plank = engine().createObject("plank");
    plank.setPosition({20, 0.05f, 0});
    auto* plankBox = plank.addComponent<BoxCollider>();
    plankBox->size = {0.6f, 0.1f, 0.6f};
    steps(100);
    SceneObject& g = *engine().find("ground");
    auto* groundBox = g.getComponent<BoxCollider>();
    Vec3 under = wheels[0]->object().position();
    under.y = 0;
    // A body that shows up under the wheel (a body teleported there is found by rays only
    // after the next step has moved its bounds).
    RigidBody& crate = body<BoxCollider>("crate", under + Vec3{0, 0.15f, 0}, 5);
    auto* crateBox = crate.object().getComponent<BoxCollider>();
    crateBox->size = {0.6f, 0.3f, 0.6f};
    crate.object().setActive(false);

    struct Row {
        const char* change;
        std::function<void()> apply;
        bool grounded;
        float groundY;
        const Collider* collider;
    };
    const Row rows[] = {
        {"nothing", [] {}, true, 0, groundBox},
        {"the ground raised",
         [&] {
             g.setPosition(g.position() + Vec3{0, 0.1f, 0});
         },
         true, 0.1f, groundBox},
        {"a still plank slid under the wheel",
         [&] {
             plank.setPosition(under + Vec3{0, 0.05f, 0});
         },
         true, 0.1f, plankBox},
        {"a body shown under the wheel", [&] { crate.object().setActive(true); }, true, 0.3f,
         crateBox},
        {"the ground taken away", [&] { groundBox->setEnabled(false); }, false, 0, nullptr},
        // The cart's own moves are left out of its wheels' rays; the ground stays the same.
        {"the cart's centre of mass moved",
         [&] {
             cart->setCenterOfMass({0, -0.1f, 0.2f});
         },
         true, 0, groundBox},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.change);
        RaycastHit asked;
        ASSERT_TRUE(wheels[0]->groundRay(asked));
        EXPECT_EQ(asked.collider, groundBox);
        r.apply();
        steps(1);
        WheelHit hit;
        ASSERT_EQ(wheels[0]->getGroundHit(hit), r.grounded);
        if (r.grounded) {
            EXPECT_NEAR(hit.point.y, r.groundY, 1e-4f);
            EXPECT_EQ(hit.collider, r.collider);
        }
        // Back as it was for the next row: the ground at 0, plank and crate out of the way.
        g.setPosition({0, -0.5f, 0});
        groundBox->setEnabled(true);
        plank.setPosition({20, 0.05f, 0});
        crate.object().setActive(false);
        crate.object().setPosition(under + Vec3{0, 0.15f, 0});
        crate.object().setRotation(Quat::identity());
        steps(20);
    }
}

TEST_F(WheelTest, AWheelInTheAirSpinsFreelyAndReportsNoGround) {
    // No gravity and a height of 20 m keep the wheels clear of the ground throughout.
    world().setGravity({});
    cart->object().setPosition({0, 20, 0});
    wheels[0]->motorTorque = 16;  // inertia 20 * 0.4^2 / 2 = 1.6: 10 rad/s^2
    wheels[0]->wheelDampingRate = 0;
    steps(10);
    WheelHit hit;
    EXPECT_FALSE(wheels[0]->isGrounded());
    EXPECT_FALSE(wheels[0]->getGroundHit(hit));
    // Ten steps are 0.2 s, so 10 rad/s^2 gives 2 rad/s, about 19.1 rpm. Damping is off above so
    // that nothing is taken from this.
    EXPECT_NEAR(wheels[0]->rpm(), 10 * 0.2f * 60 / (2 * std::numbers::pi_v<float>), 1e-2);
    EXPECT_NEAR(distance(wheels[0]->wheelCenter(), wheels[0]->object().position()), 0.3f, 1e-4)
        << "it hangs at full extension";
}

}  // namespace
}  // namespace zk::test
