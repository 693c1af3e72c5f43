// The coin burst: a fixed pool of sprites fly to the target and go back to the queue.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/TestContext.h"
#include "ui/Gradient.h"
#include "ui/QueueSpritesAnimator.h"

namespace zk {
namespace {

class CoinBurst : public ::testing::Test, public test::TestContext {
  protected:
    void SetUp() override {
        Random::seed(3);
        SceneObject& counter = engine().createObject("Counter");
        counter.setPosition({1500, 950, 0});
        target = &counter;
        SceneObject& a = engine().createObject("Burst");
        a.setPosition({900, 400, 0});
        sound = a.addComponent<AudioSource>();
        anim = a.addComponent<QueueSpritesAnimator>();
        anim->animatedCoinTemplate = TemplateRef{"coin_sprite"};
        anim->target = &counter;
        anim->maxCoins = 5;
        anim->minAnimDuration = 0.4f;
        anim->maxAnimDuration = 0.8f;
        anim->spread = 50;
        anim->audioSource = sound;
        anim->collectCoinSound = "coin";
        engine().runFrames(1);
    }
    int shown() const {
        int n = 0;
        for (SceneObject* c : anim->object().children())
            n += c->activeSelf();
        return n;
    }

    SceneObject* target = nullptr;
    AudioSource* sound = nullptr;
    QueueSpritesAnimator* anim = nullptr;
};

TEST_F(CoinBurst, APoolOfFiveServesOneBurstAndDropsTheNextWhileItFlies) {
    ASSERT_EQ(anim->object().children().size(), 5u);
    EXPECT_EQ(shown(), 0) << "idle sprites are hidden";
    std::size_t objects = engine().objectCount();
    anim->AddCoins();
    EXPECT_EQ(shown(), 5);
    engine().runFor(0.1);
    anim->AddCoins();  // the pool is empty: nothing more is shown, the sound still plays
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(sound->playOnceCount(), 2);
    engine().runFor(1.0);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(anim->Coins(), 5);
    EXPECT_EQ(anim->idleCount(), 5u);
    EXPECT_EQ(engine().objectCount(), objects) << "a burst creates and destroys nothing";
    // Back in the queue, the same sprites fly again; a reverse burst takes its coins back.
    anim->MinusCoins();
    EXPECT_EQ(shown(), 5);
    engine().runFor(1.0);
    EXPECT_EQ(anim->Coins(), 0);
}

// The developer's burst keys: Backspace flies coins in, Delete takes them back; V, which leans
// the rider back in a level, starts no burst.
TEST_F(CoinBurst, EachBurstKeyDoesOneThingAndVIsNotOne) {
    struct Case {
        Key key;
        int shown, coinsAfter;
    } cases[] = {{Key::V, 0, 0}, {Key::Backspace, 5, 5}, {Key::Delete, 5, -5}};
    addInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(keyName(c.key));
        Input& input = Input::of(engine());
        input.setKey(c.key, true);
        engine().runFrames(1);
        input.setKey(c.key, false);
        EXPECT_EQ(shown(), c.shown);
        engine().runFor(1.2);
        EXPECT_EQ(shown(), 0);
        EXPECT_EQ(anim->Coins(), c.coinsAfter);
        anim->Coins(0);
    }
}

// A partial burst leaves the queue's head partway round the ring; the sprites that land go back
// behind the ones still idle, and the next bursts still find every sprite of the pool, each once.
TEST_F(CoinBurst, BurstsAfterAPartialOneStillFindEverySprite) {
    anim->AnimatePlus({100, 100, 0}, 3);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(anim->idleCount(), 2u);
    anim->AnimatePlus({100, 100, 0}, 4);  // two left: the other two are dropped
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(anim->idleCount(), 0u);
    engine().runFor(1.0);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(anim->Coins(), 5);
    EXPECT_EQ(anim->idleCount(), 5u);
    anim->AnimatePlus({100, 100, 0}, 2);
    engine().runFor(1.0);
    EXPECT_EQ(anim->Coins(), 7);
    for (int burst = 0; burst < 3; ++burst) {
        SCOPED_TRACE(burst);
        anim->AddCoins();
        EXPECT_EQ(shown(), 5) << "five different sprites fly";
        EXPECT_EQ(anim->idleCount(), 0u);
        engine().runFor(1.0);
        EXPECT_EQ(shown(), 0);
        EXPECT_EQ(anim->idleCount(), 5u);
    }
    EXPECT_EQ(anim->Coins(), 22);
}

TEST_F(CoinBurst, AnEmptyBurstOnlySoundsAndAMovedTargetDoesNotMoveTheLanding) {
    anim->AnimatePlus({100, 100, 0}, 0);
    EXPECT_EQ(sound->playOnceCount(), 1);
    EXPECT_EQ(shown(), 0);
    Vec3 captured = target->position();
    target->setPosition({10, 10, 0});
    anim->AnimatePlus({100, 100, 0}, 3);
    EXPECT_EQ(shown(), 3);
    for (SceneObject* c : anim->object().children()) {
        if (!c->activeSelf()) continue;
        EXPECT_NEAR(c->position().y, 100, 1e-3f) << "the scatter runs along x only";
        EXPECT_LE(std::abs(c->position().x - 100), 50.0f);
    }
    engine().runFor(1.0);
    EXPECT_EQ(anim->Coins(), 3);
    int landed = 0;
    for (SceneObject* c : anim->object().children())
        if (distance(c->position(), captured) < 1e-3f) ++landed;
    EXPECT_EQ(landed, 3) << "the sprites land where the target stood when the scene started";
}

}  // namespace
}  // namespace zk
