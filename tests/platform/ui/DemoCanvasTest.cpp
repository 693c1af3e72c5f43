// The demo scene's UI panel: every widget loads from the scene file, fits the screen at the
// phone sizes we target, and draws in a handful of batches.
#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneFile.h"
#include "tests/platform/ui/UiFixture.h"
#include "ui/Gradient.h"

namespace zk::test {
namespace {

TEST_F(UiTest, DemoPanelLoadsFitsTheScreenAndBatches) {
    Json demo = readJsonFile(Engine::defaultAssetsDir() / "scenes" / "demo.json");
    Json canvasOnly = {{"objects", Json::array()}};
    for (const auto& o : demo["objects"]) {
        if (o.value("name", "") == "Canvas") canvasOnly["objects"].push_back(o);
    }
    ASSERT_EQ(canvasOnly["objects"].size(), 1u);
    engine().registerScene("demo_ui", canvasOnly);
    engine().loadScene("demo_ui");
    for (const char* path :
         {"Canvas/Panel/Caption", "Canvas/Panel/EnergyBack/EnergyFill", "Canvas/Panel/Play",
          "Canvas/Panel/Controls/Tilt", "Canvas/Panel/Volume", "Canvas/Panel/Timer/Ring"}) {
        EXPECT_NE(engine().findPath(path), nullptr) << path;
    }
    EXPECT_NE(engine().findPath("Canvas/Panel/Caption")->getComponent<Gradient>(), nullptr);
    engine().runFrames(1);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
        ui->setScreenSize(w, h);
        ui->layout();
        const UiDrawList& list = ui->buildDrawList();
        EXPECT_LE(list.batches.size(), 2u);
        for (const auto& b : list.batches) {
            for (const auto& v : b.vertices) {
                EXPECT_GE(v.position.x, 0);
                EXPECT_LE(v.position.x, static_cast<float>(w));
                EXPECT_GE(v.position.y, 0);
                EXPECT_LE(v.position.y, static_cast<float>(h));
            }
        }
    }
    // Play clicks through its binding into the canvas's audio source.
    Vec2 play = {engine().findPath("Canvas/Panel/Play")->position().x,
                 engine().findPath("Canvas/Panel/Play")->position().y - 40};
    pointers({down(1, play)});
    pointers({up(1, play)});
    auto* fx = engine().findPath("Canvas")->getComponent<AudioSource>();
    EXPECT_EQ(fx->playOnceCount(), 1);
    EXPECT_EQ(fx->lastClipPlayed(), "click") << "the synthesised click is in assets/sounds";
}

}  // namespace
}  // namespace zk::test
