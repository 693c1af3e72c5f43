#pragma once
// A short notice over the game, as a phone's system shows one ("Copied to the clipboard"): one
// line on a dark plate low on the screen, for a few seconds of unscaled time, so
// a paused game shows it too. It takes no pointers, so nothing under it goes out of reach. Its
// canvas survives scene changes and draws over the game's canvases, under an ad's. A new
// notice replaces the one on screen.
//
// Owned by the UI system, which counts its time down in pollInput.
#include <string>

#include "platform/core/Ref.h"

namespace zk {

class Engine;
class SceneObject;
class Text;

class UiNotice {
  public:
    // `textWidth`: the line's width in the canvas's units at kFontSize (the plate fits it).
    void show(Engine& engine, const std::string& text, float textWidth, double seconds = kSeconds);
    // What is on screen now; "" when nothing is.
    const std::string& text() const { return text_; }
    // Counts the notice's time down; it goes when its time is up.
    void update(double unscaledDelta);

    static constexpr double kSeconds = 2.5;
    static constexpr int kFontSize = 38;
    static constexpr const char* kFont = "DejaVuSans-Bold";
    // Over every canvas of the game, under the ads' (1 << 20).
    static constexpr int kSortOrder = (1 << 20) - 1;

  private:
    SceneObject& root(Engine& engine);
    Ref<SceneObject> root_;
    Ref<SceneObject> plate_;
    Ref<Text> label_;
    std::string text_;
    double left_ = 0;
};

}  // namespace zk
