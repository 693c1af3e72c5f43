// Coins and the follow camera of the mini scene.
#include <cmath>

#include "MiniFixture.h"
#include "content/MiniTrack.h"
#include "mini/ScoreItem.h"
#include "mini/SmoothFollow2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace zk::test {
namespace {

// A coin pays its Score each time a "CoinTrigger" collider enters it, even while it fades; a
// fuel can only fades; other colliders collect nothing. A collected pickup rises and is gone
// after about 1 / FadeSpeed seconds.
TEST_F(MiniScene, PickupsPayOnTheCoinTriggerAndFadeAway) {
    load(1);
    auto items = engine().findComponents<ScoreItem>();
    ASSERT_GE(items.size(), 3u);
    SceneObject* collector = engine().findWithTag("CoinTrigger");
    ASSERT_NE(collector, nullptr);
    ScoreItem& coin = *items[0];
    coin.Score = 100;
    coin.onTriggerEnter(*ground);
    EXPECT_EQ(manager->Coins, 0) << "the ground collects nothing";
    coin.onTriggerEnter(*collector);
    EXPECT_EQ(manager->Coins, 100);
    coin.onTriggerEnter(*collector);
    EXPECT_EQ(manager->Coins, 200) << "touched twice: paid twice";

    ScoreItem& fuel = *items[1];
    fuel.type = ScoreType::Fuel;
    fuel.onTriggerEnter(*collector);
    EXPECT_EQ(manager->Coins, 200);
    EXPECT_TRUE(fuel.Fade);

    Life coinLife = coin.object().life(), fuelLife = fuel.object().life();
    float y0 = coin.object().position().y;
    seconds(0.2);
    EXPECT_GT(coin.object().position().y, y0 + 2) << "rising at 16.1 units a second";
    Color c = coin.sprite->material()->color();
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_LT(c.a, 0.7f);
    seconds(0.35);
    EXPECT_FALSE(coinLife->alive);
    EXPECT_FALSE(fuelLife->alive);
    EXPECT_TRUE(items[2]->object().alive()) << "untouched coins stay";
}

// A coin shows its face to the side view: the disc's axis runs along the view, never up (the
// disc would be seen edge-on). Those near the camera turn about the vertical, the far ones
// stand still.
TEST_F(MiniScene, CoinsFaceTheCameraAndTurnNearIt) {
    load(1);
    auto items = engine().findComponents<ScoreItem>();
    ASSERT_GE(items.size(), 3u);
    float camX = Camera::main()->object().position().x;
    ScoreItem *near = nullptr, *far = nullptr;
    for (ScoreItem* i : items) {
        float dx = std::abs(i->object().position().x - camX);
        if (!near || dx < std::abs(near->object().position().x - camX)) near = i;
        if (!far || dx > std::abs(far->object().position().x - camX)) far = i;
    }
    ASSERT_GT(std::abs(far->object().position().x - camX), 60.0f);
    Vec3 axis = far->sprite->object().up();  // a cylinder's axis is its own y
    EXPECT_NEAR(std::abs(axis.z), 1.0f, 1e-3f) << "an unturned coin faces the camera";
    EXPECT_NEAR(near->sprite->object().up().y, 0.0f, 1e-3f) << "a turning one stays upright";
    EXPECT_EQ(near->object().up().y, 1.0f) << "the coin itself stands upright, so it rises up";
    Quat nearBefore = near->sprite->object().rotation();
    Quat farBefore = far->sprite->object().rotation();
    seconds(0.3);
    Vec3 turned = near->sprite->object().up();
    EXPECT_NEAR(turned.y, 0.0f, 1e-3f) << "turning about the vertical only";
    EXPECT_FALSE(near->sprite->object().rotation() == nearBefore);
    EXPECT_TRUE(far->sprite->object().rotation() == farBefore);
}

// The camera holds the car 30 % from the left and at mid height, at its distance from the
// track; a target that is gone leaves it still.
TEST_F(MiniScene, TheCameraHoldsTheCarAndStopsWhenItIsGone) {
    load(1);
    seconds(0.5);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* follow = cam->object().getComponent<SmoothFollow2D>();
    ASSERT_NE(follow, nullptr);
    ASSERT_TRUE(follow->target);
    EXPECT_NEAR(cam->object().position().z, -car->cameraDistance, 1e-4f);
    // The whole car moves, and the camera holds it where it is drawn this frame.
    SceneObject& whole = *car->object().parent();
    whole.setPosition(whole.position() + Vec3{60, 12, 0} - car->object().position());
    engine().runFrames(1, kFrame);
    Vec3 drawnAt;
    Quat drawnTurn;
    car->object().drawnPose(drawnAt, drawnTurn);
    Vec3 v = cam->worldToViewportPoint(drawnAt);
    EXPECT_NEAR(v.x, 0.3f, 0.02f);
    EXPECT_NEAR(v.y, 0.5f, 0.02f);
    EXPECT_LT(cam->object().position().z, -car->cameraDistance) << "high above the ground";

    Vec3 before = cam->object().position();
    engine().destroyImmediate(car->object().parent() ? *car->object().parent() : car->object());
    engine().runFrames(3, kFrame);
    EXPECT_EQ(cam->object().position(), before);
}

// Over level 1's kicker, the gas held: in the air the camera stands back far enough to show the
// ground below the car and where it comes down, the car held at its place on the screen all the
// while; after the landing it comes back to its own distance.
TEST_F(MiniScene, TheCameraShowsTheLandingAndKeepsTheCarAtItsPlace) {
    load(1);
    const MiniProfile::Kicker k =
        engine().findPath("Levels/Level1")->getComponent<MiniTrack>()->profile().kickers.at(0);
    const MiniProfile& track =
        engine().findPath("Levels/Level1")->getComponent<MiniTrack>()->profile();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* follow = cam->object().getComponent<SmoothFollow2D>();
    ASSERT_NE(follow, nullptr);
    seconds(0.4);
    car->HoriTemp = 1;
    float base = car->cameraDistance, farthest = 0, worstHold = 0;
    int airFrames = 0, groundShown = 0;
    double landedAt = -1, backAt = -1, t = 0;
    bool flying = false;
    while (t < 25 && car->object().position().x < k.landingEnd + 60) {
        seconds(kFrame);
        t += kFrame;
        Vec3 at;
        Quat turn;
        car->object().drawnPose(at, turn);
        Vec3 v = cam->worldToViewportPoint(at);
        worstHold = std::max({worstHold, std::abs(v.x - 0.3f), std::abs(v.y - 0.5f)});
        float distance = at.z - cam->object().position().z;
        farthest = std::max(farthest, distance);
        float below = track.heightAt(at.x);
        if (at.x > k.lipX && at.x < k.landingEnd && at.y - below > 6) {
            flying = true;
            ++airFrames;
            Vec3 g = cam->worldToViewportPoint({at.x, below, 0});
            if (g.y > 0 && g.y < 1) ++groundShown;
        }
        if (flying && landedAt < 0 && at.x > k.landingEnd) landedAt = t;
        if (landedAt > 0 && backAt < 0 && distance < base + 0.05f) backAt = t;
    }
    ASSERT_GT(airFrames, 10);
    EXPECT_LT(worstHold, 0.02f) << "the car stays at its place on the screen";
    EXPECT_GT(farthest, base * 1.4f) << "stood back in the air";
    EXPECT_LE(farthest, base * follow->zoomOutLimit + 1e-3f);
    EXPECT_GE(groundShown, airFrames - 3) << "the ground below in view through the drop";
    ASSERT_GT(landedAt, 0);
    EXPECT_GT(backAt, landedAt) << "back to its own distance after the landing";
    EXPECT_LT(backAt, landedAt + 4);
}

}  // namespace
}  // namespace zk::test
