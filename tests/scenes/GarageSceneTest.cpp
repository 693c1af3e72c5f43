// The real menu scene's garage: what it tells and marks is what the player sees.
#include "menu/MenuManager.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "tests/scenes/SceneFixture.h"

namespace zk::test {
namespace {

// The menu names each bike's tyre material before the bikes' templates define it; whichever is
// read first makes it, so both must give it its look, or the garage's tyre marks (and every
// level ridden after the menu) would find a tyre without one.
TEST_F(LevelScene, EveryGarageBikeWearsItsTyreLookAndTheGarageMarksIt) {
    presets["Cash"] = 20000;
    load("Menu", 0, nullptr, 0);
    MenuManager& menu = *MenuManager::instance;
    menu.ToPlay();
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        auto tyre = MaterialLibrary::get("tyre_bike_" + std::to_string(n));
        ASSERT_TRUE(tyre->mainTexture());
        EXPECT_EQ(tyre->mainTexture()->name(), "tyre_look_" + std::to_string(n));
        if (n > 0) {
            menu.NextPlayer();
            menu.BuyBike();
        }
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(engine()
                          .findPath("Canvas/Garage/Upgrade/Tyre" + std::to_string(t) + "/Mark")
                          ->activeSelf(),
                      t == n)
                << "tyre button " << t;
    }
}

}  // namespace
}  // namespace zk::test
