#pragma once
// The "ads" test scene's controller: one operation per button (banners at each position, the
// interstitial from either network, rewarded videos of each kind, a trip to the background),
// a log panel with the manager's state and its recent log lines, and a stand-in for the level
// and the menu that takes every reward and says so ("granted GameRevive").
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class Text;

class AdsDemo : public Component {
  public:
    Ref<Text> logText;
    Ref<Text> stateText;
    int lines = 16;

    void onCreated() override;
    void onUpdate() override;
    void onDestroyed() override;

    // Buttons.
    void BannerAt(int position);  // 0 top centre, 1 top left, 2 top right
    void HideBanner();
    void Rectangle();
    void HideRectangle();
    void Interstitial();
    void SecondaryInterstitial();
    void Rewarded(int kind);
    void BackgroundAndBack();

    // What the reward dispatch calls.
    void GameRevive() { granted("GameRevive"); }
    void CoinsGiven() { granted("CoinsGiven"); }
    void IapUnlockLevelsCareer() { granted("IapUnlockLevelsCareer"); }
    void IapUnlockLevelsStunt() { granted("IapUnlockLevelsStunt"); }
    void IapUnlockLevelsMini() { granted("IapUnlockLevelsMini"); }
    int grants = 0;

    static void reflect(TypeBuilder<AdsDemo>& t);

  private:
    void granted(const std::string& what);
};

}  // namespace zk
