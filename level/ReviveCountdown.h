#pragma once
// The revive offer's time left, on the offer's panel: the whole seconds until the offer runs
// out, counted down in game time while the panel shows (a paused game or a video on screen
// holds it). Once a respawn has stopped the expiry the label is empty: the offer then waits
// for the player's answer.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class GameManager;
class Text;

class ReviveCountdown : public Component {
  public:
    Ref<GameManager> manager;
    Ref<Text> text;  // "Ends in 6 s"

    void onUpdate() override;
    static void reflect(TypeBuilder<ReviveCountdown>& t);

    // The label for a time left in seconds ("" when negative: nothing pending).
    static std::string caption(double secondsLeft);
};

}  // namespace zk
