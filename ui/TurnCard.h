#pragma once
// The card that asks the player to turn the phone. Zembrik is played in landscape; a phone's
// browser may still show it upright, so while the screen is taller than it is wide a card
// covers every canvas (the ads' too), game time stands still, the sound is silent and nothing
// under the card hears a key, an axis or a pointer. Turned back, the card goes and the game
// goes on where it stood. An engine system, installed after the UI system it draws with.
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace zk {

class SceneObject;
class Text;

class TurnCard : public EngineSystem {
  public:
    // Over the local ad network's canvas.
    static constexpr int sortOrder = 1 << 21;

    static TurnCard& install(Engine& engine);
    // The engine's card, or nullptr when none was installed.
    static TurnCard* of(Engine& engine);

    // After the UI system's pointers: shows or hides the card for the screen's shape, and
    // while it shows, drops this frame's keys and axes.
    void pollInput() override;
    bool shown() const { return shown_; }

  private:
    SceneObject& root();
    void layout(int width, int height);
    void show(bool on);

    Ref<SceneObject> root_;
    Ref<SceneObject> card_;
    Ref<SceneObject> phone_;
    Ref<SceneObject> glass_;
    Ref<Text> title_;
    Ref<Text> hint_;
    bool shown_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace zk
