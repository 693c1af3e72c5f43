#pragma once
// A button. A click (a pointer that went down on it and up over it) runs `onClick`, an
// operation bound by object path and name with an optional argument. For hold-to-ride
// controls, `onPressed`/`onReleased` run when the first pointer presses it and the last lets
// go, and `holdAxis`/`holdButton` drive the virtual input layer while it is held (the
// accelerate button holds "Vertical" at +1, the "r" button holds virtual button "r").
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"

namespace zk {

class Button : public Selectable {
  public:
    OperationBinding onClick;
    OperationBinding onPressed;
    OperationBinding onReleased;
    std::string holdAxis;  // virtual axis set to holdAxisValue while held, 0 after
    float holdAxisValue = 1;
    std::string holdButton;  // virtual button held while the button is
    // Keys ("Escape") and gamepad raw axes ("GamepadStart"), space-separated, that press it
    // while a pointer could reach it; "" for none.
    std::string shortcut;

    // Hold-to-ride controls are left to the riding keys.
    bool takesFocus() const override { return navigable && holdAxis.empty() && holdButton.empty(); }

    // Code listeners, called after the bound operations.
    void addClickListener(std::function<void()> f) { clickListeners_.push_back(std::move(f)); }
    void addPressListener(std::function<void(bool pressed)> f) {
        pressListeners_.push_back(std::move(f));
    }

    int clickCount() const { return clicks_; }

    static void reflect(TypeBuilder<Button>& t);

  protected:
    void pressed(Vec2 pixel) override;
    void released(bool clicked) override;
    void clicked() override;

  private:
    std::vector<std::function<void()>> clickListeners_;
    std::vector<std::function<void(bool)>> pressListeners_;
    int clicks_ = 0;
};

}  // namespace zk
