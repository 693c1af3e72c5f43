// Every button of the level's panels can be reached on a phone: on screen and not covered by
// another widget, at 16:9 and 21:9 sizes, for both steering layouts. Every panel of the menu,
// the levels and the mini game lays out clear of each banner its scene can show with it.
#include <algorithm>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/ads/LocalAdNetwork.h"

#include "bike/bicycle_code.h"
#include "level/GameManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

class PanelLayout : public LevelScene {
  protected:
    // Loads career level 3 on a screen of the given size, as a phone opens it.
    void loadOn(int width, int height) {
        beforeLoad = [=, this](Engine& e) {
            UiSystem& ui = UiSystem::install(e);
            ui.setReadsInput(readsPointers);
            ui.setScreenSize(width, height);
        };
        load("ZUV_bicycle_FullSuspension", 1, "Levels", 3);
        where_ = " at " + std::to_string(width) + "x" + std::to_string(height);
        size_ = {float(width), float(height)};
    }
    // Checks that each shown button or toggle under `panel` lies on the screen and is the
    // widget a finger on its centre reaches; with `clearOfRectangle`, also that none reaches
    // under the medium-rectangle banner (300 x 250 dp at the bottom left) that the panel shows.
    void expectReachable(const std::string& panel, bool clearOfRectangle = false) {
        UiSystem& ui = UiSystem::of(engine());
        ui.layout();
        SceneObject* root = engine().findPath(panel);
        ASSERT_TRUE(root && root->activeInHierarchy()) << panel;
        int checked = 0;
        for (Selectable* s : root->getComponentsInChildren<Selectable>()) {
            auto* g = s->object().getComponent<Graphic>();
            ASSERT_TRUE(g) << s->object().path();
            UiRect r = g->rect();
            Vec3 a = s->object().transformPoint({r.x, r.y, 0});
            Vec3 b = s->object().transformPoint({r.x + r.width, r.y + r.height, 0});
            std::string where = s->object().path() + where_;
            EXPECT_GE(std::min(a.x, b.x), 0) << where;
            EXPECT_GE(std::min(a.y, b.y), 0) << where;
            EXPECT_LE(std::max(a.x, b.x), size_.x) << where;
            EXPECT_LE(std::max(a.y, b.y), size_.y) << where;
            Vec2 centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
            EXPECT_EQ(ui.selectableAt(centre), s) << where << " is covered";
            if (clearOfRectangle) {
                float density = std::max(1.0f, std::min(size_.x, size_.y) / 360.0f);
                bool under =
                    std::min(a.x, b.x) < 300 * density && std::min(a.y, b.y) < 250 * density;
                EXPECT_FALSE(under) << where << " lies under the rectangle banner";
            }
            ++checked;
        }
        EXPECT_GT(checked, 0) << panel;
    }
    // The centre of a widget in window pixels.
    Vec2 centreOf(const std::string& path) {
        SceneObject* o = engine().findPath(path);
        UiRect r = o->getComponent<Graphic>()->rect();
        Vec3 c = o->transformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
        return {c.x, c.y};
    }
    void expectOnMarker(const std::string& button, const std::string& marker) {
        UiSystem::of(engine()).layout();
        Vec3 b = engine().findPath("Canvas/GamePlay/" + button)->position();
        Vec3 m = engine().findPath("Canvas/GamePlay/" + marker)->position();
        EXPECT_LT(distance(b, m), 1.0f) << button << " is not on " << marker << where_;
    }

    bool readsPointers = false;
    std::string where_;
    Vec2 size_;
};

constexpr int kSizes[][2] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {2520, 1080}};

// Which banners are up while a panel shows.
enum Banners { kNone = 0, kStandard = 1, kRectangle = 2 };

struct PanelCase {
    const char* panel;
    const char* base;  // the base panel shown under an overlay ("" for none)
    int banners;
};
struct SceneCase {
    const char* scene;
    int mode;
    const char* levelKey;
    std::vector<PanelCase> panels;
};

// The menu's base panels sit under the standard banner at the top; its overlays swap it for
// the rectangle (the exit confirmation opened by the back key keeps the standard one). The
// level's and the mini game's panels over a stopped or ended ride show the rectangle. Panels
// without buttons (the loading screens, the menu's coins notice) are left out.
const SceneCase kScenes[] = {
    {"Menu",
     0,
     nullptr,
     {{"Canvas/Main", "", kStandard},
      {"Canvas/Garage", "", kStandard},
      {"Canvas/ModeChoice", "", kStandard},
      {"Canvas/CareerLevels", "", kStandard},
      {"Canvas/StuntLevels", "", kStandard},
      {"Canvas/MiniLevels", "", kStandard},
      {"Canvas/Settings", "Canvas/Main", kRectangle},
      {"Canvas/Reward", "Canvas/Main", kRectangle},
      {"Canvas/Reward", "Canvas/CareerLevels", kRectangle},
      {"Canvas/Exit", "Canvas/Main", kRectangle},
      {"Canvas/Exit", "Canvas/Garage", kStandard}}},
    {"ZUV_bicycle_FullSuspension",
     1,
     "Levels",
     {{"Canvas/GamePlay", "", kNone},
      {"Canvas/Pause", "Canvas/GamePlay", kRectangle},
      {"Canvas/Settings", "Canvas/GamePlay", kRectangle},
      {"Canvas/Complete", "", kRectangle},
      {"Canvas/Reward", "", kRectangle},
      {"Canvas/Failed", "", kRectangle},
      {"Canvas/Revive", "Canvas/GamePlay", kNone},
      {"Canvas/Revive", "Canvas/GamePlay", kRectangle}}},
    {"Stunt Mode",
     2,
     "LevelsStunt",
     {{"Canvas/GamePlay", "", kNone},
      {"Canvas/Pause", "Canvas/GamePlay", kRectangle},
      {"Canvas/Settings", "Canvas/GamePlay", kRectangle},
      {"Canvas/Complete", "", kRectangle},
      {"Canvas/Reward", "", kRectangle},
      {"Canvas/Failed", "", kRectangle},
      {"Canvas/Revive", "Canvas/GamePlay", kNone}}},
    {"Mini",
     0,
     "SelectedLevel",
     {{"Canvas/Hud", "", kNone},
      {"Canvas/Pause", "", kRectangle},
      {"Canvas/Complete", "", kRectangle},
      {"Canvas/Failed", "", kRectangle}}},
};

// A widget's rectangle on the screen, in window pixels.
struct ScreenBox {
    float x0, y0, x1, y1;
    bool overlaps(const ScreenBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};
ScreenBox boxOf(const SceneObject& o, const Graphic& g) {
    UiRect r = g.rect();
    Vec3 a = o.transformPoint({r.x, r.y, 0});
    Vec3 b = o.transformPoint({r.x + r.width, r.y + r.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class BannerClearance : public LevelScene {
  protected:
    // Every base panel and overlay of the scene hidden, so a case shows only its own.
    void hideAll(const SceneCase& scene) {
        for (const PanelCase& p : scene.panels) {
            engine().findPath(p.panel)->setActive(false);
            if (*p.base) engine().findPath(p.base)->setActive(false);
        }
    }
    // The real banners of the ad manager, drawn by the local network, as the case has them.
    void showBanners(int banners) {
        AdsManager* ads = AdsManager::Instance();
        ASSERT_TRUE(ads);
        banners& kStandard ? ads->showBanner() : ads->hideBanner();
        banners& kRectangle ? ads->showsmartBanner() : ads->hidesmartBanner();
        frames(2);
    }
    std::vector<ScreenBox> bannerBoxes() {
        std::vector<ScreenBox> out;
        SceneObject* layer = engine().findPath("Local Ads/Banners");
        if (!layer) return out;
        for (SceneObject* b : layer->children()) {
            if (!b->activeInHierarchy()) continue;
            if (auto* g = b->getComponent<Graphic>()) out.push_back(boxOf(*b, *g));
        }
        return out;
    }
};

TEST_F(BannerClearance, EveryPanelOfEverySceneIsClearOfItsBanners) {
    for (const SceneCase& scene : kScenes) {
        for (auto& size : kSizes) {
            beforeLoad = [&](Engine& e) {
                ads::LocalAdNetwork::install(e, {});
                // As the splash's would be; a scene's own copy then removes itself.
                e.instantiate("AdsManager");
                UiSystem& ui = UiSystem::install(e);
                ui.setReadsInput(false);
                ui.setScreenSize(size[0], size[1]);
            };
            load(scene.scene, scene.mode, scene.levelKey, 1);
            seconds(1);  // the banners load
            const Vec2 screen{float(size[0]), float(size[1])};
            for (const PanelCase& c : scene.panels) {
                std::string where = std::string(scene.scene) + " " + c.panel + " over '" + c.base +
                                    "' at " + std::to_string(size[0]) + "x" +
                                    std::to_string(size[1]);
                SCOPED_TRACE(where);
                hideAll(scene);
                if (*c.base) engine().findPath(c.base)->setActive(true);
                engine().findPath(c.panel)->setActive(true);
                showBanners(c.banners);
                std::vector<ScreenBox> banners = bannerBoxes();
                int expected = (c.banners & kStandard ? 1 : 0) + (c.banners & kRectangle ? 1 : 0);
                ASSERT_EQ(int(banners.size()), expected) << "banners drawn";
                UiSystem& ui = UiSystem::of(engine());
                ui.layout();
                int checked = 0;
                for (Selectable* s :
                     engine().findPath(c.panel)->getComponentsInChildren<Selectable>()) {
                    auto* g = s->object().getComponent<Graphic>();
                    ASSERT_TRUE(g) << s->object().path();
                    ScreenBox box = boxOf(s->object(), *g);
                    const std::string name = s->object().path();
                    EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= screen.x &&
                                box.y1 <= screen.y)
                        << name << " runs off the screen";
                    for (const ScreenBox& b : banners)
                        EXPECT_FALSE(box.overlaps(b)) << name << " lies under a banner";
                    Vec2 centre{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
                    EXPECT_EQ(ui.selectableAt(centre), s) << name << " is covered";
                    ++checked;
                }
                EXPECT_GT(checked, 0);
            }
        }
    }
}

TEST_F(PanelLayout, InRideControlsOfBothSteeringLayouts) {
    for (auto& size : kSizes) {
        for (int controls : {0, 1}) {
            presets["Controls"] = controls;
            loadOn(size[0], size[1]);
            GameManager::Instance->PlayGame();
            expectReachable("Canvas/GamePlay");
            expectOnMarker("Race", controls ? "RaceMarkTilt" : "RaceMark");
            expectOnMarker("Brake", controls ? "BrakeMarkTilt" : "BrakeMark");
        }
    }
}

// A window made fullscreen, or a phone's split screen, changes the size during a level.
TEST_F(PanelLayout, TheRidingButtonsStayOnTheirMarkersWhenTheScreenChanges) {
    for (int controls : {0, 1}) {
        presets["Controls"] = controls;
        loadOn(1280, 720);
        GameManager::Instance->PlayGame();
        for (auto& size : kSizes) {
            UiSystem::of(engine()).setScreenSize(size[0], size[1]);
            where_ = " resized to " + std::to_string(size[0]) + "x" + std::to_string(size[1]);
            size_ = {float(size[0]), float(size[1])};
            expectReachable("Canvas/GamePlay");
            expectOnMarker("Race", controls ? "RaceMarkTilt" : "RaceMark");
            expectOnMarker("Brake", controls ? "BrakeMarkTilt" : "BrakeMark");
        }
    }
}

TEST_F(PanelLayout, PauseSettingsAndEndOfLevelCards) {
    for (auto& size : kSizes) {
        loadOn(size[0], size[1]);
        for (const char* panel : {"Canvas/Pause", "Canvas/Settings", "Canvas/Complete",
                                  "Canvas/Failed", "Canvas/Revive", "Canvas/Reward"}) {
            SceneObject* p = engine().findPath(panel);
            p->setActive(true);
            expectReachable(panel, true);
            p->setActive(false);
        }
    }
}

// Escape (the phone's Back) closes the level's offers as their refuse buttons do: the double
// coins go back to the completion panel, a refused revive fails the run.
TEST_F(PanelLayout, TheBackKeyRefusesTheLevelsOffers) {
    readsPointers = true;
    loadOn(1280, 720);
    GameManager& m = *GameManager::Instance;
    auto back = [&] {
        Input::current().setKey(Key::Escape, true);
        engine().frame(1.0 / 60.0);
        Input::current().setKey(Key::Escape, false);
        engine().frame(1.0 / 60.0);
    };
    m.completePanel->setActive(true);
    m.ToReward();
    back();
    EXPECT_FALSE(m.rewardPanel->activeSelf());
    EXPECT_TRUE(m.completePanel->activeSelf());
    EXPECT_FALSE(m.pausePanel->activeSelf()) << "the key went to the offer alone";
    m.completePanel->setActive(false);

    m.revive = true;
    m.revivePanel->setActive(true);
    back();
    EXPECT_FALSE(m.revivePanel->activeSelf());
    EXPECT_FALSE(m.pausePanel->activeSelf()) << "the key went to the offer alone";
    engine().runFor(0.5);
    EXPECT_TRUE(m.failedPanel->activeSelf()) << "the refusal fails the run";
}

// Two fingers on the pedal and steering buttons ride the bike through the real pointer path;
// the brake button then slows it down.
TEST_F(PanelLayout, TheOnScreenButtonsRideTheBike) {
    readsPointers = true;
    presets["Controls"] = 0;
    loadOn(2340, 1080);
    engine().runFor(4.5);  // the countdown
    ASSERT_TRUE(engine().findPath("Canvas/GamePlay")->activeSelf());
    auto* bike = engine().findPath("Bikes/Trail/rigid_bike")->getComponent<bicycle_code>();
    ASSERT_TRUE(bike);
    Input& input = Input::current();
    input.pointerDown(1, centreOf("Canvas/GamePlay/Race"));
    engine().runFor(4.0);
    EXPECT_GT(bike->bikeSpeed, 10) << "km/h after four seconds on the pedal button";
    const float yaw = bike->object().eulerAngles().y;
    input.pointerDown(2, centreOf("Canvas/GamePlay/Left"));
    engine().runFor(1.5);
    // The direction, not only the size: swapped buttons would turn as far the other way.
    EXPECT_LT(input.getAxis("Horizontal"), 0) << "the left button steers left";
    EXPECT_LT(deltaAngle(yaw, bike->object().eulerAngles().y), -5)
        << "degrees of turn to the left with the left button held";
    input.pointerUp(2, centreOf("Canvas/GamePlay/Left"));
    input.pointerUp(1, centreOf("Canvas/GamePlay/Race"));
    input.pointerDown(3, centreOf("Canvas/GamePlay/Brake"));
    float before = bike->bikeSpeed;
    engine().runFor(3.0);
    EXPECT_GT(before, 15);
    EXPECT_LT(bike->bikeSpeed, 5) << "km/h after three seconds on the brake button";
    input.pointerUp(3, centreOf("Canvas/GamePlay/Brake"));
}

}  // namespace
}  // namespace zk::test
