#pragma once
// A toggle: on or off, flipped by a click, its `graphic` (the check mark) drawn only while on.
// Toggles that share a ToggleGroup are exclusive: turning one on turns the others off, and
// unless the group allows switching off, clicking the one that is on leaves it on.
// `onValueChanged` runs each time the value changes, by click or by code.
#include <vector>

#include "platform/ui/Selectable.h"

namespace zk {

class ToggleGroup;

class Toggle : public Selectable {
  public:
    bool isOn = true;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;
    OperationBinding onValueChanged;

    // Sets the value; the group and the bound operation hear of a change when `notify`.
    void setIsOn(bool on, bool notify = true);
    int changeCount() const { return changes_; }

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    static void reflect(TypeBuilder<Toggle>& t);

  protected:
    void clicked() override;

  private:
    friend class ToggleGroup;
    void showGraphic();
    Ref<ToggleGroup> joined_;
    int changes_ = 0;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    std::vector<Toggle*> activeToggles() const;
    bool anyTogglesOn() const { return !activeToggles().empty(); }
    // Turns every toggle of the group off (only when switching off is allowed).
    void setAllTogglesOff();

    // A group that starts with none on (and may not) turns its first toggle on; one that
    // starts with several on keeps the first.
    void onStarted() override;
    static void reflect(TypeBuilder<ToggleGroup>& t);

  private:
    friend class Toggle;
    void join(Toggle* t);
    void leave(Toggle* t);
    void turnedOn(Toggle* t);
    std::vector<Toggle*> toggles_;
};

}  // namespace zk
