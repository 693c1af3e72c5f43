#pragma once
// Keyboard and gamepad focus: the arrow keys or the d-pad walk the widgets a pointer could
// press now, Enter or the gamepad's A presses the focused one, and a ring shows which it is.
//
// Which widgets take part: interactable and shown, `navigable`, not a hold-to-ride control,
// and the one a pointer at its centre would reach, so a panel laid over others (its dim
// backdrop catches pointers) keeps the focus among its own buttons; none that an ad (or
// anything else on a canvas drawn later that takes pointers) covers even in part. The first arrow
// press only shows the focus, on the widget nearest the top left; a pointer press hides it again.
//
// A button's `shortcut` (key names, "Escape", or gamepad raw axes, "GamepadStart") presses
// it while it is reachable: controls left out of the walk (the in-ride buttons, whose keys
// ride the bike) are reached that way.
//
// Runs in UiSystem::pollInput after the pointers, on the unscaled clock, so a paused game
// (time scale 0.0001) is still navigable.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"

namespace zk {

class Input;
class SceneObject;
class Selectable;
class UiSystem;
struct UiBatch;

enum class FocusMove { None, Up, Down, Left, Right };

class UiFocus {
  public:
    // Reads this frame's navigation keys and buttons and acts on them.
    void update(UiSystem& ui, const Input& input);
    // The steps, for tests: walk one way, press the focused widget.
    void move(UiSystem& ui, FocusMove direction);
    bool press(UiSystem& ui);
    void clear();

    // The focused widget while the focus is shown, else nullptr.
    Selectable* focused() const;
    // The widgets the focus can walk now, in drawing order.
    std::vector<Selectable*> candidates(const UiSystem& ui) const;

    // Adds the ring around the focused widget to a batch drawn with the atlas; nothing while
    // the widget is out of reach (covered, or under an ad). The UI system draws it with the
    // widget's own canvas, so what later canvases draw (an ad) lies over it.
    void drawRing(const UiSystem& ui, UiBatch& batch) const;
    // Whether a pointer at the widget's centre reaches it and nothing that takes pointers on
    // a canvas drawn later covers any part of it.
    static bool reachable(const UiSystem& ui, const Selectable& s);
    // The top-level canvas's object that draws `o`.
    static const SceneObject* rootCanvasOf(const SceneObject& o);
    Color ringColor{1.0f, 0.78f, 0.23f, 1};
    float ringWidth = 5;  // pixels

  private:
    // A gamepad raw axis: its last value, and whether it went down in the frame it was read.
    struct RawEdge {
        float last = 0;
        std::uint64_t frame = 0;  // the update() it was read in; 0 for never
        bool went = false;
    };
    // One name of a shortcut: a key, or else a raw axis.
    struct ShortcutName {
        Key key = Key::Unknown;
        std::string axis;
    };
    bool edge(const Input& input, std::string_view rawAxis);
    void runShortcuts(UiSystem& ui, const Input& input);
    // A shortcut's names, split once per text (the scenes use a handful of texts).
    const std::vector<ShortcutName>& shortcutNames(const std::string& shortcut);

    Ref<Selectable> focused_;
    std::map<std::string, RawEdge, std::less<>> raw_;
    std::map<std::string, std::vector<ShortcutName>, std::less<>> shortcuts_;
    std::uint64_t frame_ = 0;  // update() calls
};

}  // namespace zk
