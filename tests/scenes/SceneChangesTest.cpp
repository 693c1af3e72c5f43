// Going in and out of a level as a player does, in one run: every visit to the menu finds the
// engine holding what the visit before it held, so that a long session's memory stays flat
// (bench/soak_bench.cpp runs the same cycle through the buttons for as long as asked).
#include <gtest/gtest.h>

#include "platform/core/EnabledList.h"
#include "platform/render/MeshRenderer.h"
#include "progress/ProgressKeys.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

TEST(SceneChanges, EveryVisitToTheMenuHoldsWhatTheVisitBeforeHeld) {
    TestContext t;
    t.addInput();
    t.set(keys::UnlockLevels, 4);
    struct Visit {
        std::size_t objects, routines, renderersHeld, renderers;
    };
    std::vector<Visit> visits;
    for (int cycle = 0; cycle < 4; ++cycle) {
        t.loadScene("Menu");
        t.seconds(0.5);
        // The renderers' list as the renderer of a headless run leaves it: never read.
        auto& renderers = EnabledList<MeshRenderer>::of(t.engine());
        const std::size_t held = renderers.held();
        visits.push_back(
            {t.engine().objectCount(), t.engine().routineCount(), held, renderers.items().size()});
        t.set(keys::Mode, 0);
        t.loadScene("ZUV_bicycle_FullSuspension");
        t.seconds(1);
    }
    for (std::size_t n = 1; n < visits.size(); ++n) {
        SCOPED_TRACE("visit " + std::to_string(n + 1));
        const Visit& v = visits[n];
        const Visit& before = visits[n - 1];
        EXPECT_EQ(v.objects, before.objects);
        EXPECT_EQ(v.routines, before.routines);
        EXPECT_EQ(v.renderers, before.renderers);
        // Entries of renderers gone with their level are dropped, not kept as gaps.
        EXPECT_LE(v.renderersHeld, 2 * v.renderers + 1);
    }
}

}  // namespace
}  // namespace zk::test
