#pragma once
// The root of a screen of UI. A canvas lays its subtree out in a reference resolution and
// scales it to the screen: with `matchWidthOrHeight` 1 the reference height fills the screen
// height (landscape phones from 16:9 to 21:9 then differ only in how much width they show),
// with 0 the width does, and values between blend the two in log space.
//
// In a canvas, world space is screen pixels (origin bottom-left): the canvas object sits at the
// screen centre scaled by the scale factor, so a widget's world position is where it is on
// screen, and moving or tweening a widget's object moves it on screen.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/UiDrawList.h"

namespace zk {

class Canvas : public Component {
  public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 1;  // 0 match width, 1 match height
    int sortOrder = 0;             // higher draws on top

    // Reference units to pixels for a screen of that size.
    static float scaleFor(Vec2 reference, Vec2 screen, float match);
    float scaleFactor(Vec2 screen) const {
        return scaleFor(referenceResolution, screen, matchWidthOrHeight);
    }

    // Set by the last layout: the canvas's own rectangle, in its units, around its centre.
    const UiRect& rect() const { return rect_; }
    float lastScale() const { return lastScale_; }

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<Canvas>& t);

  private:
    friend class UiSystem;
    UiRect rect_;
    float lastScale_ = 1;
};

}  // namespace zk
