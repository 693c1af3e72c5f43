// The card that asks to turn the phone, on the real scenes: a portrait screen covers the game,
// stops its time and keeps every press from what lies under it; landscape brings the game back
// where it stood.
#include "bike/bicycle_code.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/TurnCard.h"

namespace zk::test {
namespace {

constexpr int kLong = 2340, kShort = 1080;

class TurnCardScene : public LevelScene {
  protected:
    void loadLandscape(const std::string& scene, int mode, const char* levelKey, int level) {
        beforeLoad = [](Engine& e) {
            AudioSystem::install(e, {.silent = true});
            UiSystem& ui = UiSystem::install(e);
            ui.setReadsInput(true);
            ui.setScreenSize(kLong, kShort);
            TurnCard::install(e);
        };
        load(scene, mode, levelKey, level);
    }
    void setScreen(int width, int height) {
        UiSystem::of(engine()).setScreenSize(width, height);
        engine().runFrames(2);
        UiSystem::of(engine()).layout();
    }
    // Whether the topmost graphic that takes a pointer at `pixel` is one of the card's.
    bool cardTakes(Vec2 pixel) {
        Graphic* g = UiSystem::of(engine()).hitTest(pixel);
        if (!g) return false;
        const SceneObject* o = &g->object();
        while (o->parent())
            o = o->parent();
        return o->name() == "Turn Card";
    }
    Vec2 centreOf(const std::string& path) {
        SceneObject* o = engine().findPath(path);
        UiRect r = o->getComponent<Graphic>()->rect();
        Vec3 c = o->transformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
        return {c.x, c.y};
    }
    TurnCard& card() { return *TurnCard::of(engine()); }
};

// In the menu and in a level: portrait shows the card, covers the whole screen and holds game
// time; landscape takes it away and time runs again.
TEST_F(TurnCardScene, PortraitCoversTheSceneAndHoldsItsTime) {
    struct Case {
        const char* scene;
        int mode;
        const char* levelKey;
    } cases[] = {{"Menu", 1, nullptr}, {"ZUV_bicycle_FullSuspension", 1, "Levels"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        loadLandscape(c.scene, c.mode, c.levelKey, 1);
        engine().runFor(1.0);
        EXPECT_FALSE(card().shown());
        EXPECT_FALSE(cardTakes({kLong / 2.0f, kShort / 2.0f}));

        setScreen(kShort, kLong);
        ASSERT_TRUE(card().shown());
        const double frozen = engine().frameTime().gameTime;
        engine().runFrames(120);
        EXPECT_DOUBLE_EQ(engine().frameTime().gameTime, frozen) << "game time under the card";
        EXPECT_TRUE(AudioSystem::of(engine()).silenced());
        for (Vec2 p : {Vec2{1, 1}, Vec2{kShort / 2.0f, kLong / 2.0f}, Vec2{kShort - 1.0f, 1},
                       Vec2{1, kLong - 1.0f}, Vec2{kShort - 1.0f, kLong - 1.0f}}) {
            EXPECT_TRUE(cardTakes(p)) << "pixel " << p.x << "," << p.y;
        }

        setScreen(kLong, kShort);
        EXPECT_FALSE(card().shown());
        EXPECT_FALSE(engine().clock().held());
        EXPECT_FALSE(AudioSystem::of(engine()).silenced());
        engine().runFrames(60);
        EXPECT_NEAR(engine().frameTime().gameTime - frozen, 1.0, 0.05) << "time runs again";
    }
}

// A finger on the pedal and the throttle key, both while the card shows, do not ride the bike
// when the phone is turned back: they went to the card.
TEST_F(TurnCardScene, PressesUnderTheCardDoNotReachTheRide) {
    presets["Controls"] = 0;
    loadLandscape("ZUV_bicycle_FullSuspension", 1, "Levels", 3);
    engine().runFor(4.5);  // the countdown
    auto* bike = engine().findPath("Bikes/Trail/rigid_bike")->getComponent<bicycle_code>();
    ASSERT_TRUE(bike);
    setScreen(kShort, kLong);
    ASSERT_TRUE(card().shown());
    Input& input = Input::current();
    input.pointerDown(1, centreOf("Canvas/GamePlay/Race"));
    input.setKey(Key::W, true);
    engine().runFrames(30);
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0) << "the throttle under the card";
    setScreen(kLong, kShort);
    engine().runFor(2.0);
    EXPECT_LT(bike->bikeSpeed, 1) << "km/h from presses the card took";
    input.pointerUp(1, {});
    engine().runFrames(2);
    // The same finger on the pedal now rides.
    input.pointerDown(2, centreOf("Canvas/GamePlay/Race"));
    engine().runFor(3.0);
    EXPECT_GT(bike->bikeSpeed, 8) << "km/h after three seconds on the pedal";
}

// A full-screen ad holds the game too: the card going away must leave the ad's hold.
TEST_F(TurnCardScene, TheCardLeavesAnotherCoversHoldInPlace) {
    loadLandscape("Menu", 1, nullptr, 1);
    engine().runFor(0.5);
    engine().clock().setHeld(true, FixedStepClock::holdByAd);
    AudioSystem::of(engine()).setSilenced(true);
    setScreen(kShort, kLong);
    setScreen(kLong, kShort);
    EXPECT_FALSE(card().shown());
    EXPECT_TRUE(engine().clock().held()) << "the ad still covers the game";
    EXPECT_TRUE(AudioSystem::of(engine()).silenced());
    const double frozen = engine().frameTime().gameTime;
    engine().runFrames(30);
    EXPECT_DOUBLE_EQ(engine().frameTime().gameTime, frozen);
    engine().clock().setHeld(false, FixedStepClock::holdByAd);
    engine().runFrames(30);
    EXPECT_GT(engine().frameTime().gameTime, frozen);
}

}  // namespace
}  // namespace zk::test
