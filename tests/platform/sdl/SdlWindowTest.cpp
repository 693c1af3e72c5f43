// The SDL window's event pump, fed events pushed into SDL's queue: input reaches Input with the
// window's coordinates turned into the drawable's (origin bottom-left), and pauses, resizes and
// quit reach the app through WindowEvents and pumpEvents' answer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlWindow.h"

namespace zk {
namespace {

struct RecordedEvents : WindowEvents {
    std::vector<bool> paused;
    std::vector<std::pair<int, int>> sizes;
    void appPaused(bool on) override { paused.push_back(on); }
    void resized(int width, int height) override { sizes.emplace_back(width, height); }
};

class SdlWindowTest : public ::testing::Test {
  protected:
    static constexpr int kW = 320, kH = 200;
    void SetUp() override {
        Log::setEcho(false);
        window = openSdlWindow({.width = kW, .height = kH, .offscreen = true}, &events);
        if (!window) GTEST_SKIP() << "no GL context can be made here (offscreen video driver)";
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own opening events
    }
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void pushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    RecordedEvents events;
    std::unique_ptr<Window> window;
    Input input;
};

TEST_F(SdlWindowTest, OpeningTellsTheFirstSize) {
    EXPECT_EQ(events.sizes, (std::vector<std::pair<int, int>>{{kW, kH}}));
    EXPECT_EQ(window->width(), kW);
    EXPECT_EQ(window->height(), kH);
    EXPECT_TRUE(events.paused.empty());
}

TEST_F(SdlWindowTest, KeysMouseAndSticksReachInput) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    push(key);
    SDL_Event repeat = key;  // a held key's repeats are not new presses
    repeat.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    repeat.key.repeat = 1;
    push(repeat);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    push(click);
    SDL_Event right = click;  // only the left button is a pointer
    right.button.button = SDL_BUTTON_RIGHT;
    push(right);
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    stick.caxis.value = -32767;  // pushed all the way up
    push(stick);

    EXPECT_TRUE(window->pumpEvents(input));
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown(Key::A));
    EXPECT_FALSE(input.getKey(Key::Escape));
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_EQ(input.pointers()[0].id, 0);
    EXPECT_FLOAT_EQ(input.pointers()[0].position.x, 10);
    EXPECT_FLOAT_EQ(input.pointers()[0].position.y, kH - 20);
    EXPECT_FLOAT_EQ(input.getAxisRaw("GamepadLeftY"), 1);
    EXPECT_TRUE(events.paused.empty());
}

TEST_F(SdlWindowTest, PausesAndQuitReachTheApp) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    push(key);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    push(background);
    background.type = SDL_APP_DIDENTERFOREGROUND;
    push(background);
    EXPECT_TRUE(window->pumpEvents(input));
    EXPECT_EQ(events.paused, (std::vector<bool>{true, false, true, false, true, false}));
    // Focus lost lets go of what was held when it went.
    EXPECT_FALSE(input.getKey(Key::W));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window->pumpEvents(input));
}

}  // namespace
}  // namespace zk
