/*
 * Flies pooled sprites between two points and counts them as they land. onStarted must run first:
 * it makes the sprites and queues their slot numbers. A burst then takes a slot per sprite, places
 * the sprite and starts a tween, whose completion calls land to hide it, queue the slot again and
 * change the coin count. The keys and the AddCoins and MinusCoins operations all end in burst.
 */
#include "ui/QueueSpritesAnimator.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

namespace zk {

void QueueSpritesAnimator::reflect(TypeBuilder<QueueSpritesAnimator>& t) {
    t.field("animatedCoinTemplate", &QueueSpritesAnimator::animatedCoinTemplate);
    t.field("target", &QueueSpritesAnimator::target);
    t.field("maxCoins", &QueueSpritesAnimator::maxCoins).range(0, 1000);
    t.field("minAnimDuration", &QueueSpritesAnimator::minAnimDuration).range(0, 60);
    t.field("maxAnimDuration", &QueueSpritesAnimator::maxAnimDuration).range(0, 60);
    t.field("easeType", &QueueSpritesAnimator::easeType)
        .range(0, static_cast<double>(Ease::Count) - 1);
    t.field("spread", &QueueSpritesAnimator::spread);
    t.field("audioSource", &QueueSpritesAnimator::audioSource);
    t.field("collectCoinSound", &QueueSpritesAnimator::collectCoinSound);
    t.field("targetPosition", &QueueSpritesAnimator::targetPosition);
    t.field("Coins", &QueueSpritesAnimator::coins_);
    t.operation("AddCoins", &QueueSpritesAnimator::AddCoins);
    t.operation("MinusCoins", &QueueSpritesAnimator::MinusCoins);
}

void QueueSpritesAnimator::onStarted() {
    // Copied once, so a target that moves later doesn't change where sprites fly until
    // targetPosition is set again.
    targetPosition = target->position();
    pool_.clear();
    pool_.reserve(static_cast<std::size_t>(maxCoins));
    // One ring entry per pool slot: a slot is either queued or in flight, so giveBack can't
    // overwrite a waiting one.
    ring_.assign(static_cast<std::size_t>(maxCoins), 0);
    head_ = count_ = 0;
    for (int i = 0; i < maxCoins; ++i) {
        SceneObject& coin = engine().instantiate(animatedCoinTemplate, object().position(),
                                                 Quat::identity(), &object());
        coin.setActive(false);
        pool_.push_back(&coin);
        giveBack(i);
    }
}

void QueueSpritesAnimator::onUpdate() {
    Input& input = Input::of(engine());
    if (input.getKeyDown(Key::Backspace)) AnimatePlus(object().position(), 5);
    // Delete, not V: V leans the rider back, and one key does one thing.
    if (input.getKeyDown(Key::Delete)) AnimateMinus(targetPosition, 5);
}

bool QueueSpritesAnimator::take(int& slot) {
    if (count_ == 0) return false;
    slot = ring_[head_];
    head_ = (head_ + 1) % ring_.size();
    --count_;
    return true;
}

void QueueSpritesAnimator::giveBack(int slot) {
    // The first free place after the waiting slots, wrapped round: with 4 entries, head_ 3 and
    // count_ 2, the slot goes to (3 + 2) % 4 = 1.
    ring_[(head_ + count_) % ring_.size()] = slot;
    ++count_;
}

void QueueSpritesAnimator::burst(Vec3 from, int amount, bool plus) {
    audioSource->PlayOneShot(collectCoinSound);
    for (int i = 0; i < amount; ++i) {
        int slot = 0;
        if (!take(slot)) continue;  // dropped, not deferred
        SceneObject& coin = *pool_[static_cast<std::size_t>(slot)];
        coin.setActive(true);
        coin.setPosition(from + Vec3{Random::range(-spread, spread), 0, 0});
        float seconds = Random::range(minAnimDuration, maxAnimDuration);
        // A reverse sprite flies to where the animator stands as it leaves.
        Vec3 to = plus ? targetPosition : object().position();
        // The slot travels with the tween and stays out of the ring until land returns it, so no
        // other burst can reuse this sprite in mid-flight.
        tweenMove(coin, to, seconds).setEase(easeType).setOnComplete([this, slot, plus] {
            land(slot, plus);
        });
    }
}

void QueueSpritesAnimator::land(int slot, bool plus) {
    pool_[static_cast<std::size_t>(slot)]->setActive(false);
    giveBack(slot);
    // Counts landings, not requests: with 3 idle sprites, a burst of 5 changes coins_ by 3 once
    // they have landed.
    coins_ += plus ? 1 : -1;
}

void QueueSpritesAnimator::AnimatePlus(Vec3 collectedCoinPosition, int amount) {
    burst(collectedCoinPosition, amount, true);
}

void QueueSpritesAnimator::AnimateMinus(Vec3 collectedCoinPosition, int amount) {
    burst(collectedCoinPosition, amount, false);
}

void QueueSpritesAnimator::AddCoins() {
    AnimatePlus(object().position(), 5);
}

void QueueSpritesAnimator::MinusCoins() {
    AnimateMinus(targetPosition, 5);
}

}  // namespace zk
