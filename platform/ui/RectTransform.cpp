/*
 * Computes a widget's size and pivot position from its parent's rectangle and keeps the object's
 * local position in step. The last position written is remembered, so a later difference can be
 * told apart as a move made elsewhere. Parents must be laid out before their children, whose
 * placement needs the parent's rectangle.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace zk {

void RectTransform::layout(const UiRect& parentRect) {
    SceneObject& o = object();
    Vec3 local = o.localPosition();
    // Before the first layout there is nothing to compare with, so the object's own x and y are
    // simply replaced.
    if (hasWritten_) {
        constexpr float kMoved = 1e-4f;
        Vec2 moved{local.x - written_.x, local.y - written_.y};
        if (std::abs(moved.x) > kMoved || std::abs(moved.y) > kMoved) {
            // If layout wrote x = 10 and the object now stands at 25, the offset grows by 15.
            // Smaller differences than the threshold count as rounding.
            anchoredPosition = anchoredPosition + moved;
        }
    }
    Vec2 parentSize{parentRect.width, parentRect.height};
    // Anchors 0 and 1 with a sizeDelta of -20 in a parent 300 wide give a width of 280.
    Vec2 size{(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
              (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
    Vec2 reference{
        parentRect.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * parentSize.x,
        parentRect.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * parentSize.y};
    Vec2 at = reference + anchoredPosition;
    o.setLocalPosition({at.x, at.y, local.z});
    written_ = at;
    hasWritten_ = true;
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::matchPlace(const RectTransform& other) {
    anchorMin = other.anchorMin;
    anchorMax = other.anchorMax;
    pivot = other.pivot;
    anchoredPosition = other.anchoredPosition;
    Vec3 there = other.object().localPosition();
    object().setLocalPosition({there.x, there.y, object().localPosition().z});
    // Recording the copied place as written stops the next layout from adding the jump to
    // anchoredPosition. sizeDelta is not copied, so the widget keeps its own.
    written_ = {there.x, there.y};
    hasWritten_ = other.hasWritten_;
}

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace zk
