/*
 * Pays a coin into the run on contact, then lifts and fades the pickup until it is destroyed.
 * onTriggerEnter sets Fade and canCompute, and onPhysicsStep does nothing until both are true.
 */
#include "mini/ScoreItem.h"

#include "mini/GameManagerMini.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace zk {

void ScoreItem::reflect(TypeBuilder<ScoreItem>& t) {
    t.field("Score", &ScoreItem::Score);
    t.field("man", &ScoreItem::man);
    t.field("sprite", &ScoreItem::sprite);
    t.field("Up__Vector3", &ScoreItem::Up__Vector3);
    t.field("speed", &ScoreItem::speed);
    t.field("FadeSpeed", &ScoreItem::FadeSpeed);
    t.field("type", &ScoreItem::type).range(0, 1);
    t.field("trans", &ScoreItem::trans);
    t.field("Fade", &ScoreItem::Fade);
    t.field("canCompute", &ScoreItem::canCompute);
}

void ScoreItem::onStarted() {
    trans = &object();
    man = engine().findComponent<GameManagerMini>();
    sprite = object().getComponentInChildren<MeshRenderer>();
}

void ScoreItem::onTriggerEnter(SceneObject& other) {
    if (!other.compareTag("CoinTrigger")) return;
    // Fuel skips the payout but still rises and fades. A coin met again while fading pays again.
    if (type == ScoreType::Coin) man->AddCoin(Score);
    Fade = canCompute = true;
}

void ScoreItem::onPhysicsStep() {
    if (!Fade || !canCompute) return;
    float dt = Time::fixedDeltaTime();
    trans->translate(trans->transformDirection(Up__Vector3 * (dt * speed)));
    const std::shared_ptr<Material>& m = sprite->material();
    float a = m->color().a;
    if (a <= 0) {
        engine().destroy(object());
        canCompute = false;
        return;
    }
    // At the default FadeSpeed of 2.3 an opaque item reaches 0 after about 0.43 s, and a later
    // step then destroys it.
    m->setColor({1, 1, 1, a - FadeSpeed * dt});
}

}  // namespace zk
