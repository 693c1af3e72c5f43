// SDL's finger events as the game's pointers: several fingers at once, each its own pointer,
// numbered from 1 (the mouse is 0), placed in drawable pixels with the origin at the bottom
// left. A browser's touches reach SDL as these same events. No window is needed: the events
// are made here and handed to the translation directly.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/input/Input.h"
#include "platform/sdl/SdlEvents.h"

namespace zk {
namespace {

constexpr SDL_TouchID kScreen = 7;
constexpr SDL_TouchID kPad = 8;

class SdlFingers : public ::testing::Test {
  protected:
    // A 2340 x 1080 phone whose window units are half its pixels.
    SdlInputEvents::View view{.width = 2340, .height = 1080, .scaleX = 2, .scaleY = 2};
    SdlInputEvents events;
    Input input;

    void finger(Uint32 type, SDL_FingerID f, float x, float y, SDL_TouchID touch = kScreen) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = f;
        e.tfinger.x = x;
        e.tfinger.y = y;
        events.handle(e, input, view);
    }
    void down(SDL_FingerID f, float x, float y, SDL_TouchID touch = kScreen) {
        finger(SDL_FINGERDOWN, f, x, y, touch);
    }
    void up(SDL_FingerID f, float x, float y, SDL_TouchID touch = kScreen) {
        finger(SDL_FINGERUP, f, x, y, touch);
    }
    std::optional<Pointer> pointer(int id) const {
        for (const Pointer& p : input.pointers()) {
            if (p.id == id) return p;
        }
        return std::nullopt;
    }
    int held() const {
        return int(std::count_if(input.pointers().begin(), input.pointers().end(),
                                 [](const Pointer& p) { return p.down; }));
    }
};

// Pedal with the right thumb and steer with the left at once: two pointers, both pressed in
// the same frame, at the pixels under each finger.
TEST_F(SdlFingers, TwoFingersAtOnceAreTwoPointersAtTheirPixels) {
    down(100, 0.9f, 0.8f);  // bottom right: the pedal
    down(200, 0.1f, 0.75f);
    // SDL's copy of a touch as a mouse click is not the mouse: no pointer 0 appears.
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    events.handle(synthetic, input, view);
    input.beginFrame();

    struct Case {
        int id;
        float x, y;
    } cases[] = {{1, 0.9f * 2340, 0.2f * 1080}, {2, 0.1f * 2340, 0.25f * 1080}};
    ASSERT_EQ(input.pointers().size(), 2u);
    for (const Case& c : cases) {
        auto p = pointer(c.id);
        ASSERT_TRUE(p) << "pointer " << c.id;
        EXPECT_TRUE(p->down && p->pressedThisFrame) << "pointer " << c.id;
        EXPECT_NEAR(p->position.x, c.x, 0.5f) << "pointer " << c.id;
        EXPECT_NEAR(p->position.y, c.y, 0.5f) << "pointer " << c.id;
    }
    EXPECT_FALSE(pointer(0));

    finger(SDL_FINGERMOTION, 200, 0.2f, 0.5f);  // the steering thumb slides
    input.beginFrame();
    EXPECT_NEAR(pointer(2)->position.x, 0.2f * 2340, 0.5f);
    EXPECT_NEAR(pointer(2)->position.y, 0.5f * 1080, 0.5f);
    EXPECT_NEAR(pointer(1)->position.x, 0.9f * 2340, 0.5f) << "the other finger stays put";
}

// One finger lifts, the other stays held; a finger that comes later takes the lowest free
// number.
TEST_F(SdlFingers, LiftingOneFingerKeepsTheOther) {
    down(100, 0.9f, 0.8f);
    down(200, 0.1f, 0.8f);
    input.beginFrame();
    up(100, 0.9f, 0.8f);
    input.beginFrame();
    EXPECT_TRUE(pointer(1)->releasedThisFrame);
    EXPECT_TRUE(pointer(2)->down);
    EXPECT_FALSE(pointer(2)->releasedThisFrame);
    input.beginFrame();
    EXPECT_FALSE(pointer(1)) << "a lifted pointer goes after its frame of release";
    down(300, 0.5f, 0.5f);
    input.beginFrame();
    EXPECT_TRUE(pointer(1) && pointer(1)->pressedThisFrame) << "the free number 1 is taken";
    EXPECT_EQ(held(), 2);
}

// A thumb that leaves the pedal and lands on the brake between two frames: the lift and the
// new press are heard as two pointers, so neither hides the other.
TEST_F(SdlFingers, ALiftAndAPressBetweenTwoFramesAreBothHeard) {
    down(100, 0.9f, 0.8f);
    input.beginFrame();
    up(100, 0.9f, 0.8f);
    down(101, 0.8f, 0.8f);
    input.beginFrame();
    ASSERT_TRUE(pointer(1));
    EXPECT_TRUE(pointer(1)->releasedThisFrame);
    EXPECT_FALSE(pointer(1)->down);
    ASSERT_TRUE(pointer(2)) << "the new finger has a number of its own";
    EXPECT_TRUE(pointer(2)->pressedThisFrame && pointer(2)->down);
    EXPECT_NEAR(pointer(2)->position.x, 0.8f * 2340, 0.5f);
}

// The same finger number on two touch surfaces is two fingers.
TEST_F(SdlFingers, FingersOfTwoTouchSurfacesAreApart) {
    down(0, 0.2f, 0.5f, kScreen);
    down(0, 0.7f, 0.5f, kPad);
    input.beginFrame();
    EXPECT_EQ(held(), 2);
    up(0, 0.7f, 0.5f, kPad);
    input.beginFrame();
    EXPECT_TRUE(pointer(1)->down) << "the screen's finger is still down";
    EXPECT_TRUE(pointer(2)->releasedThisFrame);
}

// After a reset (focus lost) the fingers that were down are forgotten: their late moves and
// lifts do nothing, and the next touch is pointer 1 again.
TEST_F(SdlFingers, AResetForgetsTheFingersThatWereDown) {
    down(100, 0.9f, 0.8f);
    down(200, 0.1f, 0.8f);
    input.beginFrame();
    events.reset(input);
    input.beginFrame();
    EXPECT_TRUE(input.pointers().empty());
    finger(SDL_FINGERMOTION, 100, 0.5f, 0.5f);
    up(200, 0.1f, 0.8f);
    input.beginFrame();
    EXPECT_TRUE(input.pointers().empty()) << "moves and lifts of forgotten fingers";
    down(300, 0.3f, 0.3f);
    input.beginFrame();
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_EQ(input.pointers()[0].id, 1);
}

}  // namespace
}  // namespace zk
