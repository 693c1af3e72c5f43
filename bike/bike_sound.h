#pragma once
// The skid sound, on the bicycle's body next to bicycle_code: starts once when the rear wheel
// begins to slide or the front wheel is braked at full force, faster than 1 km/h, and stops
// when that ends. Both wheels share one source, made at start: a start for one wheel restarts
// the clip, and a stop for one silences the other too.
#include <string>

#include "bike/bicycle_code.h"
#include "bike/controlHub.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class AudioSource;

class bike_sound : public Component {
  public:
    Ref<bicycle_code> linkToBike;  // on the same object, found at start
    Ref<AudioSource> skidSound;    // added to the object at start
    std::string skid;              // clip id
    bool isSkidingFront = false;
    bool isSkidingRear = false;
    Ref<controlHub> outsideControls;

    void onStarted() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<bike_sound>& t);
};

}  // namespace zk
