#pragma once
// A slider from `minValue` to `maxValue`, left to right. A pointer pressing or dragging on it
// sets the value from where it is across the slider's rectangle. `fillRect` stretches from the
// left to the value and `handleRect` sits on it (their anchors are set by the slider).
// `onValueChanged` runs on each change; an operation bound without an argument that takes a
// number receives the new value.
#include "platform/ui/Selectable.h"

namespace zk {

class RectTransform;

class Slider : public Selectable {
  public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    OperationBinding onValueChanged;

    void setValue(float v, bool notify = true);
    // 0 to 1 across the range.
    float normalizedValue() const;
    void setNormalizedValue(float t) {
        setValue(minValue + (maxValue - minValue) * clampf(t, 0, 1));
    }

    // Places the fill and the handle; the UI system calls it before laying out the children.
    void updateVisuals();
    static void reflect(TypeBuilder<Slider>& t);

  protected:
    void dragged(Vec2 pixel) override;

  private:
    float clampValue(float v) const;
};

}  // namespace zk
