// The stunt levels' trick buttons: where they stand on a phone's screen, and that a finger on one
// starts the stunt its key starts.
#include <algorithm>

#include "bike/bicycle_code.h"
#include "bike/biker_logic_mecanim.h"
#include "bike/pedalControls.h"
#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/device/Device.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

const char* kTricks[] = {"Tricks/BackFlip", "Tricks/FrontFlip", "Tricks/HalfTurn", "Tricks/Manual",
                         "Jump"};

struct PixelRect {
    float x0, y0, x1, y1;
    bool overlaps(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

class TrickButtons : public LevelScene {
  protected:
    // Stunt level 1 on a screen of the given size, ridden once its intro and countdown are over.
    void loadOn(int width, int height, bool pointers = false) {
        beforeLoad = [=](Engine& e) {
            UiSystem& ui = UiSystem::install(e);
            ui.setReadsInput(pointers);
            ui.setScreenSize(width, height);
        };
        load("Stunt Mode", 2, "LevelsStunt", 1);
        size_ = {float(width), float(height)};
        where_ = " at " + std::to_string(width) + "x" + std::to_string(height);
    }
    void rideOn() {
        for (int i = 0; i < 60 * 14 && !engine().findPath("Canvas/GamePlay")->activeSelf(); ++i)
            engine().frame(1.0 / 60.0);
        ASSERT_TRUE(engine().findPath("Canvas/GamePlay")->activeSelf());
        UiSystem::of(engine()).layout();
    }
    PixelRect rectOf(SceneObject& o) {
        UiRect r = o.getComponent<Graphic>()->rect();
        Vec3 a = o.transformPoint({r.x, r.y, 0});
        Vec3 b = o.transformPoint({r.x + r.width, r.y + r.height, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    Vec2 centreOf(const std::string& path) {
        PixelRect r = rectOf(*engine().findPath("Canvas/GamePlay/" + path));
        return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    }
    // Android's smallest comfortable touch target, and the standard banner's height.
    float dp() const { return std::max(1.0f, std::min(size_.x, size_.y) / 360.0f); }

    Vec2 size_;
    std::string where_;
};

// Each trick button is on screen, a thumb's size (48 dp a side at least), below the banner's
// strip at the top (50 dp), and overlaps no other control of the ride, whichever the steering.
TEST_F(TrickButtons, ThumbSizedClearOfTheOtherControlsAndTheBannerAtEverySize) {
    const int sizes[][2] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {2520, 1080}};
    for (auto& s : sizes) {
        for (int controls : {0, 1}) {
            presets["Controls"] = controls;
            loadOn(s[0], s[1]);
            rideOn();
            SceneObject* play = engine().findPath("Canvas/GamePlay");
            std::vector<std::pair<std::string, PixelRect>> others;
            for (Selectable* sel : play->getComponentsInChildren<Selectable>())
                if (sel->object().parent()->name() != "Tricks" && sel->object().name() != "Jump")
                    others.emplace_back(sel->object().path(), rectOf(sel->object()));
            ASSERT_GE(others.size(), 7u) << "pause, settings, camera, pedal, brake...";
            for (const char* trick : kTricks) {
                SceneObject* b = engine().findPath(std::string("Canvas/GamePlay/") + trick);
                ASSERT_TRUE(b && b->activeInHierarchy()) << trick;
                std::string where =
                    std::string(trick) + where_ + " steering " + std::to_string(controls);
                PixelRect r = rectOf(*b);
                EXPECT_GE(r.x0, 0) << where;
                EXPECT_GE(r.y0, 0) << where;
                EXPECT_LE(r.x1, size_.x) << where;
                EXPECT_LE(r.y1, size_.y - 50 * dp()) << where << " reaches the banner's strip";
                EXPECT_GE(std::min(r.x1 - r.x0, r.y1 - r.y0), 48 * dp()) << where;
                for (const auto& [path, o] : others)
                    EXPECT_FALSE(r.overlaps(o)) << where << " overlaps " << path;
                for (const char* other : kTricks) {
                    if (other == trick) continue;
                    SceneObject* o = engine().findPath(std::string("Canvas/GamePlay/") + other);
                    EXPECT_FALSE(r.overlaps(rectOf(*o))) << where << " overlaps " << other;
                }
            }
        }
    }
    // The career and free ride scene has no trick buttons; its hop stays.
    loadOn(2340, 1080);
    load("ZUV_bicycle_FullSuspension", 1, "Levels", 1);
    EXPECT_EQ(engine().findPath("Canvas/GamePlay/Tricks"), nullptr);
    EXPECT_NE(engine().findPath("Canvas/GamePlay/Jump"), nullptr);
}

// A finger on a trick button, through the real pointer path, starts the stunt of its key: the
// rider's clip, the stunt's flags, and for the flips the way the bike turns (the back flip's
// button turns it as the N key does, the front flip's the other way).
TEST_F(TrickButtons, AFingerOnATrickButtonStartsTheStuntOfItsKey) {
    struct Row {
        const char* what;
        const char* button;  // nullptr: the key instead
        Key key;
        const char* clip;
        bool inStunt;
        int pitch;  // the sign of the turn about the bike's right axis; 0: not looked at
    };
    const Row rows[] = {
        {"back flip button", "Tricks/BackFlip", Key::Unknown, "backflip360", true, 1},
        {"N key", nullptr, Key::N, "backflip360", true, 1},
        {"front flip button", "Tricks/FrontFlip", Key::Unknown, "backflip360", true, -1},
        {"half turn button", "Tricks/HalfTurn", Key::Unknown, "rightflip180", true, 0},
        {"manual button", "Tricks/Manual", Key::Unknown, "manual", false, 0},
        {"bunny hop button", "Jump", Key::Unknown, "bunnyHop", false, 0},
    };
    int backFlipSign = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        loadOn(2340, 1080, true);
        rideOn();
        auto* bike = engine().findPath("Bikes/Trail/rigid_bike")->getComponent<bicycle_code>();
        ASSERT_TRUE(bike);
        pedalControls& stunts = *bike->linkToStunt;
        Animator& rider = *engine()
                               .findPath("Bikes/Trail/rigid_bike")
                               ->getComponentInChildren<biker_logic_mecanim>()
                               ->myAnimator;
        auto* body = bike->object().getComponent<RigidBody>();
        Input& input = Input::current();
        ASSERT_FALSE(stunts.stuntIsOn);
        if (r.button)
            input.pointerDown(1, centreOf(r.button));
        else
            input.setKey(r.key, true);
        float pitch = 0;
        for (int f = 0; f < 12; ++f) {
            engine().frame(1.0 / 60.0);
            pitch += dot(body->angularVelocity(), bike->object().right());
        }
        EXPECT_EQ(rider.currentState(1), r.clip);
        EXPECT_EQ(stunts.inStunt, r.inStunt);
        if (r.pitch != 0) {
            int sign = pitch > 0 ? 1 : -1;
            if (r.pitch == 1 && backFlipSign == 0) backFlipSign = sign;
            EXPECT_EQ(sign, r.pitch * backFlipSign) << "turn about the right axis " << pitch;
        }
        if (r.button)
            input.pointerUp(1, centreOf(r.button));
        else
            input.setKey(r.key, false);
    }
}

// The pause card lists the trick keys to a player who has keys, and not on a phone.
TEST_F(TrickButtons, ThePauseCardListsTheTrickKeysOnlyWhereThereAreKeys) {
    for (bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "desktop" : "phone");
        beforeLoad = [keyboard](Engine& e) {
            auto device = std::make_unique<SilentDeviceBackend>();
            device->keyboard = keyboard;
            Device::of(e).setBackend(std::move(device));
        };
        load("Stunt Mode", 2, "LevelsStunt", 1);
        rideOn();
        GameManager::Instance->ToPause();
        engine().frame(1.0 / 60.0);
        ASSERT_TRUE(engine().findPath("Canvas/Pause")->activeInHierarchy());
        EXPECT_EQ(engine().findPath("Canvas/Pause/Card/TrickKeys")->activeInHierarchy(), keyboard);
        GameManager::Instance->ToResume();
        GameManager::Instance->ToPause();  // shown again, it keeps to the device
        engine().frame(1.0 / 60.0);
        EXPECT_EQ(engine().findPath("Canvas/Pause/Card/TrickKeys")->activeInHierarchy(), keyboard);
    }
}

}  // namespace
}  // namespace zk::test
