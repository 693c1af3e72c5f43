#pragma once
// The coin burst: coin sprites appear around a point, scatter sideways and fly, each at its own
// speed, to `target` (the coin counter), where they vanish. The sprites are made once, when the
// scene starts, and wait hidden in a queue; a burst takes sprites from it and a landed sprite
// goes back, so a pickup creates and destroys nothing. With the queue empty, the rest of a burst
// is not shown.
//
// In a canvas, world positions are screen pixels, so a burst "from the animator" starts where
// the animator's object stands on screen.
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Easing.h"

namespace zk {

class AudioSource;

class QueueSpritesAnimator : public Component {
  public:
    TemplateRef animatedCoinTemplate;  // one coin sprite
    Ref<SceneObject> target;           // read once, when the scene starts
    int maxCoins = 0;                  // pool size
    float minAnimDuration = 0;         // a sprite's flight, seconds
    float maxAnimDuration = 0;
    Ease easeType = Ease::OutQuad;
    float spread = 0;  // half-width of the sideways scatter
    Ref<AudioSource> audioSource;
    std::string collectCoinSound;
    Vec3 targetPosition;

    int Coins() const { return coins_; }
    void Coins(int value) { coins_ = value; }
    // The idle sprites, oldest first.
    std::size_t idleCount() const { return count_; }

    // Fills the pool and reads the target's place.
    void onStarted() override;
    // Backspace: a burst to the target; V: one back from it.
    void onUpdate() override;
    static void reflect(TypeBuilder<QueueSpritesAnimator>& t);

    void AnimatePlus(Vec3 collectedCoinPosition, int amount);
    void AnimateMinus(Vec3 collectedCoinPosition, int amount);
    void AddCoins();
    void MinusCoins();

  private:
    void burst(Vec3 from, int amount, bool plus);
    void land(int slot, bool plus);
    // The idle queue: a ring over the pool's slots.
    bool take(int& slot);
    void giveBack(int slot);

    int coins_ = 0;
    std::vector<Ref<SceneObject>> pool_;
    std::vector<int> ring_;
    std::size_t head_ = 0, count_ = 0;
};

}  // namespace zk
