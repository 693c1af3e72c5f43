#pragma once
// Base of the widgets pointers act on (buttons, toggles, sliders). The UI system hands each
// pointer that goes down on a widget to the nearest Selectable at or above the graphic it hit;
// that pointer stays with the widget until it goes up. Several pointers may hold several
// widgets, or the same one, at once. The widget's graphic is tinted by its state.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class Graphic;

class Selectable : public Component {
  public:
    bool interactable = true;
    // Walked by the arrow keys and the d-pad (UiFocus); off for controls whose keys do
    // something else.
    bool navigable = true;
    Ref<Graphic> targetGraphic;  // unset: the Graphic on this object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, enabled and shown.
    bool isInteractable() const;
    bool isPressed() const { return !pointers_.empty(); }
    // Clicks it as a pointer would (the script runner's "click"); false when not interactable.
    bool click();
    int pointerCount() const { return static_cast<int>(pointers_.size()); }
    // The graphic it is tinted through and found by (targetGraphic, else its own).
    Graphic* graphic() const { return tintedGraphic(); }
    // Whether the keyboard and gamepad focus may rest on it.
    virtual bool takesFocus() const { return navigable; }

    // --- From the UI system ---
    void pointerDown(int pointerId, Vec2 pixel);
    void pointerDrag(int pointerId, Vec2 pixel);
    // `inside`: the pointer went up over this widget (a click).
    void pointerUp(int pointerId, Vec2 pixel, bool inside);
    void updateTint();

    void onDisabled() override;
    static void reflect(TypeBuilder<Selectable>& t);

  protected:
    Graphic* tintedGraphic() const;
    // The first pointer pressed it / the last one let go; `inside` is false when it was let
    // go elsewhere or cut short (hidden, disabled).
    virtual void pressed(Vec2 /*pixel*/) {}
    virtual void released(bool /*clicked*/) {}
    virtual void clicked() {}
    virtual void dragged(Vec2 /*pixel*/) {}

  private:
    void noteClick();
    void notePress(bool down);
    std::vector<int> pointers_;
};

}  // namespace zk
