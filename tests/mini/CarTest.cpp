// The car's drive, air control, signed speed and engine pitch on the real car of the scene,
// one physics step at a time with the car's state set by hand.
#include <algorithm>
#include <vector>

#include "MiniFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/WheelJoint2D.h"
#include "platform/render/ParticleSystem.h"

namespace zk::test {
namespace {

class MiniCar : public MiniScene {
  protected:
    void SetUp() override { load(1); }
    // The arrow keys as a keyboard holds them: +1 Right, -1 Left, 0 neither.
    static void arrows(int raw) {
        Input::current().setKey(Key::Right, raw > 0);
        Input::current().setKey(Key::Left, raw < 0);
    }
    // One step of the drive from a given state; returns the motor speed it left.
    float drive(int raw, float input, bool grounded, float speed, float motor) {
        arrows(raw);
        car->HoriTemp = input;
        car->isGrounded = grounded;
        car->canRotate = !grounded;
        car->speed = speed;
        car->motorBack.motorSpeed = motor;
        car->drive();
        return car->motorBack.motorSpeed;
    }
};

// Each blend moves the motor towards its target by min(1, rate x dt) of the way, dt = 0.02.
TEST_F(MiniCar, TheDriveBlendsTheMotorTowardsItsTarget) {
    struct Case {
        const char* name;
        int raw;
        float input;
        bool grounded;
        float speed, motor, expected;
    };
    const float k14 = 1.4f * 0.02f, k3 = 3 * 0.02f, k03 = 0.3f * 0.02f;
    const Case cases[] = {
        {"gas from rest", 0, 1, true, 0, 0, -1400 * k14},
        {"gas above the limit runs down", 0, 1, true, 15, -1000, -1000 + 1000 * k14},
        {"gas in the air keeps the motor", 0, 1, false, 8, -900, -900},
        {"brake rolling forwards reverses", 0, -1, true, -10, -1000, -1000 + 2400 * k14},
        {"brake below -14 only runs down", 0, -1, true, -15, -1000, -1000 + 1000 * k3},
        {"nothing on the ground coasts down", 0, 0, true, 6, -1000, -1000 + 1000 * k03},
        {"nothing in the air keeps the motor", 0, 0, false, 6, -1000, -1000},
        {"raw axis gas, input brake: gas wins", 1, -1, true, -3, 0, -1400 * k14},
        {"raw axis brake alone", -1, 0, true, -3, 0, 1400 * k14},
    };
    for (const Case& c : cases) {
        float m = drive(c.raw, c.input, c.grounded, c.speed, c.motor);
        EXPECT_NEAR(m, c.expected, 0.01f) << c.name;
        EXPECT_NEAR(car->motorWheel->getMotor().motorSpeed, m, 1e-4f) << c.name << ": written";
    }
}

// The dust shows only when pulling away on the ground; the air puts it out.
TEST_F(MiniCar, DustOnlyWhilePullingAwayOnTheGround) {
    ParticleSystem& dust = *car->wheelParticle;
    drive(0, 1, true, 3, 0);
    EXPECT_TRUE(dust.isEmitting());
    Vec3 at = car->particlePosition->position();
    EXPECT_NEAR((dust.object().position() - at).length(), 0, 1e-4f);
    drive(0, 1, true, 6, 0);
    EXPECT_FALSE(dust.isEmitting()) << "too fast";
    drive(0, 1, true, 3, 0);
    drive(0, 1, false, 3, 0);
    EXPECT_FALSE(dust.isEmitting()) << "airborne";
}

// Air control: gas lifts the nose (counter-clockwise), brake drops it, nothing and the ground
// add nothing.
TEST_F(MiniCar, AirControlTurnsTheCarByItsInput) {
    auto& body = *car->object().getComponent<RigidBody2D>();
    struct Case {
        int raw;
        float input;
        bool grounded;
        int sign;
    };
    for (Case c : {Case{0, 1, false, 1}, Case{0, -1, false, -1}, Case{0, 0, false, 0},
                   Case{-1, 1, false, 1}, Case{0, 1, true, 0}}) {
        body.setAngularVelocity(0);
        body.setVelocity({0, 0});
        drive(c.raw, c.input, c.grounded, 0, 0);
        float before = body.angularVelocity();
        // The torque acts in the world's step: run it alone, without the frame's input.
        PhysicsWorld2D::of(engine()).stepWorld(0.02);
        float turned = body.angularVelocity() - before;
        if (c.sign == 0) {
            EXPECT_NEAR(turned, 0, 3) << c.raw << " " << c.input << " " << c.grounded;
        } else {
            EXPECT_GT(turned * static_cast<float>(c.sign), 0.5f) << c.raw << " " << c.input;
        }
    }
}

// The signed speed follows the brake input, not the direction of travel.
TEST_F(MiniCar, SignedSpeedFollowsTheBrakeInput) {
    auto& body = *car->object().getComponent<RigidBody2D>();
    body.setVelocity({10, 0});
    car->HoriTemp = 0;
    arrows(0);
    car->onLateUpdate();
    EXPECT_NEAR(car->speed, 10, 1e-3f);
    car->HoriTemp = -1;
    car->onLateUpdate();
    EXPECT_NEAR(car->speed, -10, 1e-3f) << "rolling forwards, braking";
    car->HoriTemp = 1;
    arrows(-1);
    car->onLateUpdate();
    EXPECT_NEAR(car->speed, -10, 1e-3f) << "gas and brake together: negative";
}

// The pitch moves 5 x dt of the way to HoriTemp x 3, held within [1, 2.4].
TEST_F(MiniCar, EnginePitchFollowsTheInput) {
    AudioSource& engineSound = *car->EngineSoundS;
    struct Case {
        float input, from, to;
    };
    for (Case c : {Case{1, 1, 1 + 1.4f * 0.1f}, Case{0, 2.4f, 2.4f - 1.4f * 0.1f},
                   Case{-1, 2.0f, 2.0f - 1.0f * 0.1f}, Case{1, 2.4f, 2.4f}}) {
        engineSound.pitch = c.from;
        car->HoriTemp = c.input;
        car->EngineSoundMobile();
        EXPECT_NEAR(engineSound.pitch, c.to, 1e-4f) << c.input << " from " << c.from;
    }
}

// Not on a phone, the keys and the stick replace the input every step.
TEST_F(MiniCar, OffThePhoneTheRawAxisIsTheInput) {
    car->isMobile = false;
    drive(-1, 1, true, 0, 0);
    EXPECT_EQ(car->HoriTemp, -1);
    car->isMobile = true;
    drive(0, 1, true, 0, 0);
    EXPECT_EQ(car->HoriTemp, 1);
}

// The keys and the gamepad's left stick, fed as the devices feed them and turned into axes by
// the game's bindings, drive the car as the README's controls table says: right is gas, left is
// brake, a key beats the stick while it is held, and a stick inside its dead zone is centred.
TEST_F(MiniCar, TheKeysAndTheLeftStickDriveTheCarThroughTheBindings) {
    engine().addSystem(std::make_shared<InputBindingsSystem>());
    Input& in = Input::current();
    struct Row {
        const char* name;
        int keys;     // +1 Right, -1 Left, 2 both, 0 none
        float stick;  // the left stick's x, as the window's event pump sets it
        int pedal;    // +1 gas, -1 brake, 0 neither
    };
    const Row rows[] = {
        {"stick full right", 0, 1, 1},
        {"stick half right", 0, 0.5f, 1},
        {"stick left", 0, -0.8f, -1},
        {"stick inside the dead zone", 0, 0.1f, 0},
        {"stick let go", 0, 0, 0},
        {"Right key", 1, 0, 1},
        {"Left key", -1, 0, -1},
        {"Right key against the stick", 1, -0.9f, 1},
        {"both keys cancel: the stick", 2, 0.6f, 1},
    };
    for (const Row& r : rows) {
        in.setKey(Key::Right, r.keys == 1 || r.keys == 2);
        in.setKey(Key::Left, r.keys == -1 || r.keys == 2);
        in.setRawAxis("GamepadLeftX", r.stick);
        frames(1);
        EXPECT_EQ(car->gas(), r.pedal > 0) << r.name;
        EXPECT_EQ(car->brake(), r.pedal < 0) << r.name;
    }
    in.setKey(Key::Right, false);
    in.setKey(Key::Left, false);

    // Held right, the stick alone drives the car off the start pad.
    in.setRawAxis("GamepadLeftX", 0.7f);
    float x0 = car->object().position().x;
    seconds(3);
    EXPECT_GT(car->object().position().x - x0, 12);
    EXPECT_GT(car->speed, 6);
}

// The pedals link 0.3 s into the scene: a press before that does nothing.
TEST_F(MiniScene, PedalsWorkOnlyOnceLinked) {
    load(1);
    auto* pedals = engine().findComponent<CarInput>();
    ASSERT_NE(pedals, nullptr);
    pedals->Gas();
    EXPECT_EQ(car->HoriTemp, 0);
    seconds(0.35);
    pedals->Gas();
    EXPECT_EQ(car->HoriTemp, 1);
    pedals->Brake();
    EXPECT_EQ(car->HoriTemp, -1);
    pedals->ReleaseGasBrake();
    EXPECT_EQ(car->HoriTemp, 0);
}

// Held gas drives the car off the start pad on its own wheels, grounded all the way.
TEST_F(MiniCar, HeldGasDrivesTheCarForward) {
    seconds(0.4);
    engine().findComponent<CarInput>()->Gas();
    float x0 = car->object().position().x;
    seconds(3);
    EXPECT_GT(car->object().position().x - x0, 12);
    EXPECT_TRUE(car->isGrounded);
    EXPECT_GT(car->speed, 6);
    EXPECT_LE(car->speed, car->maxSpeed + 1);
}

// Hard landings: dropped from a height onto the start pad, and the kicker's back flip with the
// gas held, each wheel's suspension stops at its travel, so the hub never rises into the body (the
// car's shape ends 0.25 above the wheels' anchors). At rest the springs carry the car clear of
// the stops.
TEST_F(MiniScene, HardLandingsStopAtTheSuspensionsTravel) {
    struct Case {
        const char* name;
        float dropFrom;  // metres above the pad; 0: the kicker's flight instead
        double seconds;
    };
    for (Case c : {Case{"dropped 3 m", 3, 3}, Case{"dropped 12 m", 12, 4},
                   Case{"the kicker's back flip", 0, 12}}) {
        load(1);
        SceneObject& body = car->object();
        std::vector<WheelJoint2D*> wheels = body.getComponentsInChildren<WheelJoint2D>();
        ASSERT_EQ(wheels.size(), 2u);
        float underside = 1e9f;
        for (Vec2 p : body.getComponent<PolygonCollider2D>()->points)
            underside = std::min(underside, p.y);
        if (c.dropFrom > 0) {
            SceneObject& whole = *body.parent();
            whole.setPosition(whole.position() + Vec3{0, c.dropFrom, 0});
        } else {
            seconds(0.4);
            car->HoriTemp = 1;
        }
        std::vector<float> most(wheels.size(), -1e9f);
        for (double t = 0; t < c.seconds; t += kFrame) {
            seconds(kFrame);
            for (std::size_t i = 0; i < wheels.size(); ++i)
                most[i] = std::max(most[i], wheels[i]->jointTranslation());
        }
        EXPECT_FALSE(shown("Canvas/Failed")) << c.name;
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            const WheelJoint2D& w = *wheels[i];
            EXPECT_TRUE(w.useLimits) << c.name << ", wheel " << i;
            // The stop gives a few centimetres on the step of the impact.
            EXPECT_LE(most[i], w.upperTranslation + 0.05f) << c.name << ", wheel " << i;
            EXPECT_LT(w.anchor.y + most[i], underside)
                << c.name << ", wheel " << i << ": the hub rose into the body";
            EXPECT_GT(most[i], w.upperTranslation - 0.01f) << c.name << ": a hard landing";
            if (c.dropFrom > 0) {
                EXPECT_NEAR(w.jointTranslation(), 0.056f, 0.02f) << c.name << ": at rest";
            }
        }
    }
}

}  // namespace
}  // namespace zk::test
