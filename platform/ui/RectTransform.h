#pragma once
// A widget's rectangle, placed in its parent's rectangle by anchors and a pivot (all in
// fractions of the parent's size) plus an offset and a size difference (in canvas units):
//   size             = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivot in parent  = parentMin + lerp(anchorMin, anchorMax, pivot) * parentSize
//                      + anchoredPosition
// Equal anchors pin the widget to a point of its parent with a fixed size; spread anchors
// stretch it. The layout writes the pivot's place into the object's local position; when game
// code moves the object (setPosition, a tween), the next layout takes the move into
// anchoredPosition, so both ways of placing a widget agree.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/UiDrawList.h"

namespace zk {

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The rectangle from the last layout, in the object's local space (the pivot is 0, 0).
    const UiRect& rect() const { return rect_; }
    Vec2 size() const { return {rect_.width, rect_.height}; }

    // Places this widget in `parentRect` (the parent's local rectangle).
    void layout(const UiRect& parentRect);
    // Takes the anchors, pivot and offset of `other`, a widget of the same parent, and stands
    // where it stands: it then follows the same place through changes of the screen's size.
    void matchPlace(const RectTransform& other);

    static void reflect(TypeBuilder<RectTransform>& t);

  private:
    UiRect rect_;
    Vec2 written_;
    bool hasWritten_ = false;
};

}  // namespace zk
