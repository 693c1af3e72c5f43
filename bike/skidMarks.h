#pragma once
// Skid marks, on the bicycle's body next to bicycle_code. Every physics step in which the rear
// wheel slides (its sideways grip lowered by the rear brake) or the front wheel is braked at
// full force, on the ground and faster than 1 km/h, a copy of the mark template is laid at the
// wheel's contact, pointing back at the previous mark; front marks are smaller. The copies
// fade and remove themselves (skidMarksDestroy); nothing here removes them.
//
// A mark lies in the ground's plane at the contact, 2 cm above it, so it neither sinks into a
// slope nor floats over it.
#include "bike/bicycle_code.h"
#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics3d/WheelCollider.h"

namespace zk {

class skidMarks : public Component {
  public:
    Ref<bicycle_code> linkToBike;  // on the same object, found at start
    TemplateRef skidMarkDecal;     // the mark template
    WheelHit hit;
    Vec3 skidMarkPos;
    Quat rotationToLastSkidmark;
    Vec3 lastSkidMarkPos;  // shared by both wheels; zero until the first mark
    Vec3 relativePos;

    void onStarted() override;
    void onPhysicsStep() override;
    static void reflect(TypeBuilder<skidMarks>& t);

    // The copies laid since the scene started.
    int marksLaid() const { return laid_; }

  private:
    void lay(WheelCollider& wheel, float scale);

    int laid_ = 0;
};

}  // namespace zk
