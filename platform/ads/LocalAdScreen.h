#pragma once
// What the local ad network draws: its banners and the full-screen card, as UI objects under
// one canvas that survives scene changes and draws over every other canvas. Sizes are in
// pixels: banners are their dp size times the screen density, the card fills most of the
// screen. Made only where the engine has a UI system; headless tests run the ads without it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Ref.h"

namespace zk {
class SceneObject;
class Text;
}  // namespace zk

namespace zk::ads {

class LocalAdScreen {
  public:
    // nullptr when the engine has no UI system.
    static std::unique_ptr<LocalAdScreen> create(Engine& engine, LocalAdNetwork& net);
    LocalAdScreen(Engine& engine, LocalAdNetwork& net);
    ~LocalAdScreen();

    // Each frame: follows the screen's size.
    void frame();
    void openFullScreen(const std::string& network, FullScreenKind kind);
    void closeFullScreen();
    void setCountdown(double seconds);
    void setBanners(const std::vector<LocalAdNetwork::BannerSlot>& shown);

    // Pixels per dp on a screen of that size: a landscape phone is about 360 dp high.
    static float density(int width, int height);

  private:
    SceneObject& root();
    void layout();

    Engine& engine_;
    LocalAdNetwork& net_;
    Ref<SceneObject> root_;
    Ref<SceneObject> fullScreen_;
    Ref<SceneObject> card_;
    Ref<SceneObject> skip_;
    Ref<SceneObject> close_;
    Ref<SceneObject> bannerLayer_;
    Ref<Text> title_;
    Ref<Text> kind_;
    Ref<Text> countdown_;
    Ref<Text> closeLabel_;
    Ref<Text> skipLabel_;
    std::vector<Ref<SceneObject>> banners_;
    std::vector<LocalAdNetwork::BannerSlot> slots_;
    int width_ = 0, height_ = 0;
};

}  // namespace zk::ads
