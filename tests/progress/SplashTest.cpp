// The splash: its bar fills on game time, the menu loads behind it held back, and the menu
// comes in only once the bar has stood full for a second.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "progress/Splash.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

// Runs a two-object splash scene against a tiny menu scene and measures, in game time, when the
// bar fills and when the menu replaces it. SetUp only registers the scenes; each test loads the
// splash itself and then advances the engine by hand, so timing depends on the frame lengths
// passed in.
class SplashTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override {
        engine().registerScene(
            "splash",
            {{"objects",
              {{{"name", "Splash"},
                {"components", {{{"type", "Splash"}, {"fields", {{"fillbar", "Bar"}}}}}}},
               {{"name", "Bar"},
                {"components", {{{"type", "Image"}, {"fields", {{"fillAmount", 0}}}}}}}}}});
        engine().registerScene("Menu", {{"objects", {{{"name", "MenuMarker"}}}}});
    }
};

TEST_F(SplashTest, TheMenuComesInOnlyAfterTheBarHasStoodFullForASecond) {
    for (double frame : {1.0 / 60.0, 1.0 / 20.0, 0.25}) {
        SCOPED_TRACE(frame);
        engine().loadScene("splash");
        Image* bar = engine().findPath("Bar")->getComponent<Image>();
        // The same engine serves each frame length, so times are taken relative to this load.
        const double start = engine().frameTime().gameTime;
        double fullSince = -1;
        int frames = 0;
        // The cap ends the loop if the menu never comes, and the scene check below then fails. At
        // 1/60 s it allows about 33 s.
        while (engine().activeSceneName() == "splash" && frames++ < 2000) {
            double before = engine().frameTime().gameTime;
            ASSERT_LE(bar->fillAmount, 1.0f);
            // The bar is read before the frame runs, so fullSince is the time at which it was
            // first seen full.
            if (bar->fillAmount >= 1 && fullSince < 0) fullSince = before - start;
            engine().frame(frame);
        }
        ASSERT_EQ(engine().activeSceneName(), "Menu");
        ASSERT_GE(fullSince, 0) << "the bar was full before the menu came";
        double shownAt = engine().frameTime().gameTime - start;
        EXPECT_GE(shownAt - fullSince, 1.0 - 1e-6);
        // The two extra frames allow for stepping: at 0.25 s a frame the menu may take up to 1.5
        // s.
        EXPECT_LE(shownAt - fullSince, 1.0 + 2 * frame + 1e-6);
        // About 7 s to 0.7 on the clock, then the load's share.
        EXPECT_GT(fullSince, 6.9);
        EXPECT_LT(fullSince, 7.5 + 3 * frame);
    }
    EXPECT_FALSE(Log::contains("error"));
}

TEST_F(SplashTest, NoLoadStartsBeforeTheBarReachesSevenTenths) {
    engine().loadScene("splash");
    auto* splash = engine().findPath("Splash")->getComponent<Splash>();
    engine().runFor(6.9);
    EXPECT_FALSE(splash->startLoading);
    // This brings the total to 7.05 s, just past the point where the bar reaches 0.7.
    engine().runFor(0.15);
    EXPECT_TRUE(splash->startLoading);
    EXPECT_EQ(engine().activeSceneName(), "splash");
}

}  // namespace
}  // namespace zk::test
