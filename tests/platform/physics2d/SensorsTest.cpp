#include "Physics2dFixture.h"
#include "platform/physics2d/LayerFilter2D.h"

namespace zk::test {
namespace {

// A ball rolls through a sensor: one enter and one exit on both objects, stays in between, and a
// sensor on a chain of many edges counts the chain once.
TEST_F(Physics2dTest, ASensorReportsEnterAndExitOnce) {
    ground({{-50, 0}, {-10, 0}, {-5, 0}, {0, 0}, {5, 0}, {10, 0}, {50, 0}});
    SceneObject& gate = engine().createObject("gate");
    gate.setPosition({0, 1, 0});
    auto* box = gate.addComponent<BoxCollider2D>();
    box->size = {2, 2};
    box->isTrigger = true;
    auto* gateLog = gate.addComponent<TriggerLog>();

    RigidBody2D& ball = body("ball", {-6, 0.5f});
    ball.object().getComponent<CircleCollider2D>()->friction = 0;
    auto* ballLog = ball.object().addComponent<TriggerLog>();
    ball.gravityScale = 0;
    ball.setVelocity({5, 0});
    steps(150);
    ASSERT_GT(ball.position().x, 5);
    EXPECT_EQ(gateLog->count("enter ball"), 1);
    EXPECT_EQ(gateLog->count("exit ball"), 1);
    EXPECT_GT(gateLog->count("stay ball"), 5);
    EXPECT_EQ(ballLog->count("enter gate"), 1);
    EXPECT_EQ(ballLog->count("exit gate"), 1);
    EXPECT_EQ(gateLog->events.front(), "enter ball");
    EXPECT_EQ(gateLog->events.back(), "exit ball");

    // A sensor riding along the many-edged ground touches it once for the whole way.
    RigidBody2D& sled = body<BoxCollider2D>("sled", {-12, 0.2f});
    auto* skid = sled.object().getComponent<BoxCollider2D>();
    skid->size = {0.5f, 0.5f};
    skid->isTrigger = true;
    auto* sledLog = sled.object().addComponent<TriggerLog>();
    sled.gravityScale = 0;
    sled.setVelocity({8, 0});
    steps(200);
    ASSERT_GT(sled.position().x, 12);
    EXPECT_EQ(sledLog->count("enter ground"), 1);
    EXPECT_EQ(sledLog->count("exit ground"), 0);
}

// A collider that leaves (hidden) ends its pairs without an exit; the events of one step come
// exits first, so a sensor passing from one piece of ground to the next ends on the new one.
TEST_F(Physics2dTest, ExitsComeBeforeEntersAndHiddenCollidersDropOut) {
    ground();
    SceneObject& coin = engine().createObject("coin");
    coin.setPosition({0, 0.5f, 0});
    auto* c = coin.addComponent<CircleCollider2D>();
    c->isTrigger = true;
    auto* coinLog = coin.addComponent<TriggerLog>();
    RigidBody2D& ball = body("ball", {0, 0.5f});
    ball.gravityScale = 0;
    steps(2);
    EXPECT_EQ(coinLog->count("enter ball"), 1);
    ball.object().setActive(false);
    steps(2);
    EXPECT_EQ(coinLog->count("exit ball"), 0);
    coinLog->events.clear();
    ball.object().setActive(true);
    ball.object().setPosition({0, 0.5f, 0});
    steps(1);
    EXPECT_EQ(coinLog->count("enter ball"), 1) << "back again: a new enter";

    // Two touching sensors swapped in one step: the exit of the old is reported first.
    SceneObject& left = engine().createObject("left");
    left.setPosition({20, 0.5f, 0});
    left.addComponent<BoxCollider2D>()->isTrigger = true;
    SceneObject& right = engine().createObject("right");
    right.setPosition({30, 0.5f, 0});
    right.addComponent<BoxCollider2D>()->isTrigger = true;
    ball.object().setPosition({20, 0.5f, 0});
    auto* ballLog = ball.object().addComponent<TriggerLog>();
    steps(1);
    ballLog->events.clear();
    ball.object().setPosition({30, 0.5f, 0});
    steps(1);
    ASSERT_GE(ballLog->events.size(), 2u);
    EXPECT_EQ(ballLog->events[0], "exit left");
    EXPECT_EQ(ballLog->events[1], "enter right");
}

// Colliders without a body, solid or sensors, are all fixtures of one still Box2D body; one
// moved by game code is placed again, and a sensor moved that way over a body it touches keeps
// that pair: it reports no second enter while they still touch, one exit once they part, and an
// enter again when it comes back.
TEST_F(Physics2dTest, StillCollidersShareOneBodyAndAMovedSensorKeepsItsPairs) {
    ground();
    std::vector<SceneObject*> coins;
    for (int i = 0; i < 12; ++i) {
        SceneObject& c = engine().createObject("coin" + std::to_string(i));
        c.setPosition({10.0f + 3.0f * static_cast<float>(i), 1, 0});
        c.addComponent<CircleCollider2D>()->isTrigger = true;
        coins.push_back(&c);
    }
    SceneObject& wall = engine().createObject("wall");
    wall.setPosition({-20, 2, 0});
    wall.addComponent<BoxCollider2D>()->size = {1, 4};
    RigidBody2D& box = body<BoxCollider2D>("box", {0, 1});
    box.object().getComponent<BoxCollider2D>()->size = {2, 2};
    box.gravityScale = 0;
    auto* boxLog = box.object().addComponent<TriggerLog>();
    SceneObject& coin = engine().createObject("coin");
    coin.setPosition({0, 1, 0});
    coin.addComponent<CircleCollider2D>()->isTrigger = true;
    auto* coinLog = coin.addComponent<TriggerLog>();
    steps(2);
    EXPECT_EQ(world().box2dBodyCount(), 2) << "the box, and one for the 15 still colliders";
    EXPECT_EQ(coinLog->count("enter box"), 1);

    // Rising a little every step, as a collected coin does: it stays in the box for a while.
    int inside = 0;
    for (int i = 0; i < 40; ++i) {
        coin.setPosition(coin.position() + Vec3{0, 0.1f, 0});
        steps(1);
        if (coin.position().y < 2.3f) ++inside;
    }
    EXPECT_GT(inside, 5);
    EXPECT_EQ(coinLog->count("enter box"), 1) << "moved while touching: no second enter";
    EXPECT_EQ(boxLog->count("enter coin"), 1);
    EXPECT_EQ(coinLog->count("exit box"), 1);
    EXPECT_EQ(boxLog->count("exit coin"), 1);
    EXPECT_GE(coinLog->count("stay box"), inside - 1);

    coin.setPosition({0, 1, 0});
    steps(1);
    EXPECT_EQ(coinLog->count("enter box"), 2) << "back again: a new enter";
    // The moved solid one is where its object went, the others where they stood.
    wall.setPosition({-30, 2, 0});
    steps(1);
    RaycastHit2D hit;
    EXPECT_TRUE(world().raycast({-40, 2}, {1, 0}, 30, hit));
    EXPECT_NEAR(hit.point.x, -30.5f, 1e-3f);
    EXPECT_EQ(hit.object(), &wall);
    EXPECT_EQ(world().box2dBodyCount(), 2);
}

// A layer filter keeps its layer to the layers it lists: a pickup sensor of layer 10 that meets
// only the coins' layer 9 hears nothing of the ground or the ball it overlaps, while another
// filter keeps the ball's layer 8 to the ground. Lifting the pickup's filter lets the ground in
// but not the ball, which the other filter still keeps apart; lifting both lets everything meet.
TEST_F(Physics2dTest, ALayerFilterKeepsALayerToTheLayersItMeets) {
    ground();
    SceneObject& rules = engine().createObject("rules");
    rules.setActive(false);  // the filters take their fields as they are enabled
    auto* pickupRule = rules.addComponent<LayerFilter2D>();
    pickupRule->layer = 10;
    pickupRule->meets = List<int>({9});
    auto* ballRule = rules.addComponent<LayerFilter2D>();
    ballRule->layer = 8;
    ballRule->meets = List<int>({0});
    rules.setActive(true);

    RigidBody2D& pickup = body<BoxCollider2D>("pickup", {0, 0.5f});
    pickup.object().setLayer(10);
    pickup.gravityScale = 0;
    pickup.object().getComponent<BoxCollider2D>()->size = {3, 2};
    pickup.object().getComponent<BoxCollider2D>()->isTrigger = true;
    auto* pickupLog = pickup.object().addComponent<TriggerLog>();
    SceneObject& coin = engine().createObject("coin");
    coin.setLayer(9);
    coin.setPosition({0.2f, 0.8f, 0});
    coin.addComponent<CircleCollider2D>()->isTrigger = true;
    auto* coinLog = coin.addComponent<TriggerLog>();
    RigidBody2D& ball = body("ball", {-0.5f, 0.5f});
    ball.object().setLayer(8);
    ball.gravityScale = 0;

    steps(3);
    EXPECT_EQ(pickupLog->count("enter coin"), 1);
    EXPECT_EQ(pickupLog->count("enter ground"), 0);
    EXPECT_EQ(pickupLog->count("enter ball"), 0);
    EXPECT_EQ(coinLog->count("enter ball"), 0);
    EXPECT_FALSE(world().layersCollide(0, 10));
    EXPECT_FALSE(world().layersCollide(8, 9));

    pickupRule->setEnabled(false);
    steps(3);
    EXPECT_EQ(pickupLog->count("enter ground"), 1);
    EXPECT_EQ(pickupLog->count("enter ball"), 0) << "the ball's filter still holds";
    EXPECT_EQ(pickupLog->count("enter coin"), 1) << "the coin stayed in, no second enter";

    ballRule->setEnabled(false);
    steps(3);
    EXPECT_EQ(pickupLog->count("enter ball"), 1);
    EXPECT_EQ(coinLog->count("enter ball"), 1);
    EXPECT_EQ(world().layersMet(8), kAllLayers2D);

    // A layer out of range is refused by name, and changes nothing.
    rules.setActive(false);
    auto* bad = rules.addComponent<LayerFilter2D>();
    bad->layer = 3;
    bad->meets = List<int>({40});
    rules.setActive(true);
    EXPECT_TRUE(Log::contains("meets: layers run from 0 to 31, got 40"));
    EXPECT_EQ(world().layersMet(3), kAllLayers2D);
}

}  // namespace
}  // namespace zk::test
