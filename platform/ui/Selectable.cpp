/*
 * Tracks which pointers hold a widget and turns their raw events into pressed, dragged, clicked
 * and released for subclasses. The list of held pointer ids is the shared state: its first entry
 * starts a press and its emptying ends one. Clicks from code take the same note-then-clicked path,
 * without a press or release.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace zk {

bool Selectable::isInteractable() const {
    return interactable && activeAndEnabled();
}

bool Selectable::click() {
    if (!isInteractable()) return false;
    noteClick();
    clicked();
    return true;
}

void Selectable::noteClick() {
    if (UiSystem* ui = engine().service<UiSystem>())
        ui->noteEvent(*this, UiSystem::WidgetEvent::Click);
}

void Selectable::notePress(bool down) {
    if (UiSystem* ui = engine().service<UiSystem>())
        ui->noteEvent(*this, down ? UiSystem::WidgetEvent::Press : UiSystem::WidgetEvent::Release);
}

Graphic* Selectable::tintedGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return object().getComponent<Graphic>();
}

void Selectable::pointerDown(int pointerId, Vec2 pixel) {
    if (!isInteractable()) return;
    if (std::find(pointers_.begin(), pointers_.end(), pointerId) != pointers_.end()) return;
    pointers_.push_back(pointerId);
    if (pointers_.size() == 1) {
        notePress(true);
        pressed(pixel);
    }
    // A further pointer also moves the widget once, where it lands; after that, pointerDrag
    // follows only the pointer that has held longest.
    dragged(pixel);
}

void Selectable::pointerDrag(int pointerId, Vec2 pixel) {
    if (!pointers_.empty() && pointers_.front() == pointerId && isInteractable()) dragged(pixel);
}

void Selectable::pointerUp(int pointerId, Vec2, bool inside) {
    auto it = std::find(pointers_.begin(), pointers_.end(), pointerId);
    if (it == pointers_.end()) return;
    // Erased before the click runs: if a lone pointer's click disables the widget, onDisabled
    // finds none held and leaves the released call to the code below.
    pointers_.erase(it);
    bool click = inside && isInteractable();
    if (click) {
        noteClick();
        clicked();
    }
    if (pointers_.empty()) {
        notePress(false);
        released(click);
    }
}

void Selectable::onDisabled() {
    if (pointers_.empty()) return;
    // With the ids gone, a later pointerUp for them returns early and cannot click.
    pointers_.clear();
    released(false);
}

void Selectable::updateTint() {
    Graphic* g = tintedGraphic();
    if (!g) return;
    Color tint = !interactable ? disabledColor : (isPressed() ? pressedColor : normalColor);
    g->setTint(tint);
}

void Selectable::reflect(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable);
    t.field("navigable", &Selectable::navigable);
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("normalColor", &Selectable::normalColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("disabledColor", &Selectable::disabledColor);
}

}  // namespace zk
