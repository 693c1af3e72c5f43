/*
 * Keeps a toggle's value, its graphic and its group in step. Changes go through setIsOn: a click
 * or the group sets the value, the graphic follows, and with notify the group turns the other
 * members off before the toggle's own operation runs. Membership of a group lasts from onEnabled
 * to onDisabled or onDestroyed.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace zk {

void Toggle::setIsOn(bool on, bool notify) {
    // Members already off return here, so turnedOn can call the whole group without counting or
    // announcing a change for them.
    if (on == isOn) return;
    isOn = on;
    showGraphic();
    if (!notify) return;
    ++changes_;
    if (ToggleGroup* g = joined_.get(); on && g) g->turnedOn(this);
    if (!onValueChanged.empty()) onValueChanged.call();
}

void Toggle::clicked() {
    if (ToggleGroup* g = joined_.get(); isOn && g && !g->allowSwitchOff) return;
    setIsOn(!isOn);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn);
}

void Toggle::onEnabled() {
    if (ToggleGroup* g = group.get()) {
        // Remembered apart from `group`, so leaving reaches the group that was joined even if
        // `group` is reassigned meanwhile.
        joined_ = g;
        g->join(this);
    }
    showGraphic();
}

void Toggle::onDisabled() {
    Selectable::onDisabled();
    if (ToggleGroup* g = joined_.get()) g->leave(this);
    joined_ = nullptr;
}

void Toggle::onDestroyed() {
    if (ToggleGroup* g = joined_.get()) g->leave(this);
    joined_ = nullptr;
}

void Toggle::reflect(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn);
    t.field("group", &Toggle::group);
    t.field("graphic", &Toggle::graphic);
    t.field("onValueChanged", &Toggle::onValueChanged);
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_) {
        if (t->isOn) on.push_back(t);
    }
    return on;
}

void ToggleGroup::setAllTogglesOff() {
    if (!allowSwitchOff) return;
    // Over a copy, since a bound operation may disable a toggle and so shrink toggles_ during the
    // loop.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        t->setIsOn(false);
}

void ToggleGroup::onStarted() {
    auto on = activeToggles();
    for (std::size_t i = 1; i < on.size(); ++i)
        on[i]->setIsOn(false, false);
    if (on.empty() && !allowSwitchOff && !toggles_.empty()) toggles_.front()->setIsOn(true, false);
}

void ToggleGroup::join(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::leave(Toggle* t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::turnedOn(Toggle* on) {
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t != on) t->setIsOn(false);
    }
}

void ToggleGroup::reflect(TypeBuilder<ToggleGroup>& t) {
    t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace zk
