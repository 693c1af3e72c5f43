// A level ridden by fingers on the phone's screen: SDL's finger events, as a phone or a phone's
// browser delivers them, go through the desktop's event translation into the same pointers the
// riding buttons read. Pedal and steer are held by two fingers at once; in the tilt scheme the
// device's orientation steers.
#include <SDL2/SDL.h>

#include "bike/bicycle_code.h"
#include "platform/input/DeviceOrientation.h"
#include "platform/input/TiltEmulation.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

constexpr int kWidth = 2340, kHeight = 1080;

class TouchRide : public LevelScene {
  protected:
    // Controls 0: the arrows; 1: tilt. Career level `level`.
    void start(int controls, int level = 3) {
        presets["Controls"] = controls;
        beforeLoad = [](Engine& e) {
            UiSystem& ui = UiSystem::install(e);
            ui.setReadsInput(true);
            ui.setScreenSize(kWidth, kHeight);
            // As the app runs it: the desktop's emulation, which a real sensor silences.
            e.addSystem(std::make_shared<TiltEmulationSystem>(e));
        };
        load("ZUV_bicycle_FullSuspension", 1, "Levels", level);
        engine().runFor(4.5);  // the countdown
        ASSERT_TRUE(engine().findPath("Canvas/GamePlay")->activeSelf());
        bike = engine().findPath("Bikes/Trail/rigid_bike")->getComponent<bicycle_code>();
        ASSERT_TRUE(bike);
    }
    // A finger event on the centre of a riding button, in SDL's window fractions (top-left
    // origin).
    void touch(Uint32 type, SDL_FingerID finger, const std::string& button) {
        SceneObject* o = engine().findPath("Canvas/GamePlay/" + button);
        UiRect r = o->getComponent<Graphic>()->rect();
        Vec3 c = o->transformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = c.x / kWidth;
        e.tfinger.y = 1 - c.y / kHeight;
        events.handle(e, Input::current(), {.width = kWidth, .height = kHeight});
    }
    float yaw() const { return bike->object().eulerAngles().y; }

    SdlInputEvents events;
    bicycle_code* bike = nullptr;
};

// The pedal finger stays down while the other thumb steers left; then the thumb moves from the
// left arrow to the right one between two frames, as a quick thumb does.
TEST_F(TouchRide, TwoFingersPedalAndSteerAndTheThumbSwapsArrows) {
    start(0);
    touch(SDL_FINGERDOWN, 11, "Race");
    engine().runFor(4.0);
    EXPECT_GT(bike->bikeSpeed, 10) << "km/h after four seconds with the pedal finger down";
    float before = yaw();
    touch(SDL_FINGERDOWN, 12, "Left");
    engine().runFor(1.5);
    EXPECT_LT(Input::current().getAxis("Horizontal"), 0) << "the left arrow steers left";
    EXPECT_LT(deltaAngle(before, yaw()), -5) << "degrees of turn to the left";
    EXPECT_GT(bike->bikeSpeed, 10) << "the pedal finger is still down";

    before = yaw();
    touch(SDL_FINGERUP, 12, "Left");
    touch(SDL_FINGERDOWN, 13, "Right");
    engine().runFor(1.5);
    EXPECT_GT(Input::current().getAxis("Horizontal"), 0) << "the right arrow, pressed in the "
                                                            "gap where the left one was lifted";
    EXPECT_GT(deltaAngle(before, yaw()), 5) << "degrees of turn to the right";
    EXPECT_GT(bike->bikeSpeed, 10) << "the pedal finger is still down";

    touch(SDL_FINGERUP, 13, "Right");
    touch(SDL_FINGERUP, 11, "Race");
    touch(SDL_FINGERDOWN, 14, "Brake");
    engine().runFor(3.0);
    EXPECT_LT(bike->bikeSpeed, 5) << "km/h after three seconds on the brake";
    EXPECT_FLOAT_EQ(Input::current().getAxis("Horizontal"), 0) << "no arrow is held";
}

// The tilt scheme on career level 1's straight start: a finger on the pedal, and the phone, held
// in landscape with its top to the left, kept upright or leaned 25 degrees one way or the other.
// Each lean is ridden from the same start and set against the upright ride, so the road's own bends
// do not count.
TEST_F(TouchRide, TheDevicesOrientationSteersInTheTiltScheme) {
    auto turnLeaning = [this](float beta) {
        start(1, 1);
        Input& input = Input::current();
        input.setSensorAcceleration(gravityFromOrientation(0, -90, 90));  // upright
        touch(SDL_FINGERDOWN, 21, "Race");
        engine().runFor(4.0);
        EXPECT_GT(bike->bikeSpeed, 10);
        EXPECT_NEAR(input.acceleration().x, 0, 1e-5) << "the emulation stands aside";
        const float before = yaw();
        input.setSensorAcceleration(gravityFromOrientation(beta, -90, 90));
        engine().runFor(1.5);
        return deltaAngle(before, yaw());
    };
    const float upright = turnLeaning(0);
    const float right = turnLeaning(25);
    const float left = turnLeaning(-25);
    EXPECT_GT(right - upright, 5) << "degrees of turn leaning right, beyond the upright ride's";
    EXPECT_LT(left - upright, -5) << "degrees of turn leaning left, beyond the upright ride's";
}

}  // namespace
}  // namespace zk::test
