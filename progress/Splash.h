#pragma once
// The app's first scene: a bar that fills in about 7 s to 0.7, then loads the menu in the
// background with its activation held back, fills the rest as the menu loads, and lets the
// menu in only after the bar has stood full for a second.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class Image;

class Splash : public Component {
  public:
    Ref<Image> fillbar;
    bool startLoading = false;  // the menu load has begun

    // Game time: the bar waits while the game is slowed.
    void onUpdate() override;
    // The held-back load of `SceneName`.
    Routine LoadingScene(std::string SceneName);

    static void reflect(TypeBuilder<Splash>& t);
};

// Registers Splash; safe to call any number of times.
void registerProgressTypes();

}  // namespace zk
