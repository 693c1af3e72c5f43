/*
 * Activates at most one child and scales it over time. ShowPage resets the age from which the
 * update works out the scale, and enabling the object starts with all children hidden by asking
 * for page -1.
 */
#include "showcase/Pages.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace zk {

void Pages::onEnabled() {
    ShowPage(-1);
}

void Pages::ShowPage(int index) {
    const auto& kids = object().children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        kids[i]->setActive(static_cast<int>(i) == index);
    page_ = index;
    age_ = 0;
}

void Pages::onUpdate() {
    const auto& kids = object().children();
    if (page_ < 0 || page_ >= static_cast<int>(kids.size())) return;
    age_ += Time::deltaTime();
    float t = popSeconds > 0 ? clampf(age_ / popSeconds, 0, 1) : 1;
    // Eases out, fast at first: with popScale 1.8 and t = 0.5 the eased share is 0.75, so the
    // scale is 1.8 - 0.8 * 0.75 = 1.2.
    float s = popScale + (1 - popScale) * (1 - (1 - t) * (1 - t));
    kids[static_cast<std::size_t>(page_)]->setLocalScale({s, s, 1});
}

void Pages::reflect(TypeBuilder<Pages>& t) {
    t.field("popScale", &Pages::popScale).range(0.01, 100);
    t.field("popSeconds", &Pages::popSeconds).range(0, 100);
    t.operation("ShowPage", &Pages::ShowPage);
}

}  // namespace zk
