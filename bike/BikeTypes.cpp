/*
 * Enters the bike's component classes, from controls and physics to sound and skid marks, in the
 * one registry that `Registry::instance()` hands out, each under a text name.
 */
#include "bike/BikeTypes.h"

#include "bike/RideSound.h"
#include "bike/RiderHold.h"
#include "bike/bicycle_code.h"
#include "bike/bike_sound.h"
#include "bike/biker_logic_mecanim.h"
#include "bike/controlHub.h"
#include "bike/keyboardControls.h"
#include "bike/pedalControls.h"
#include "bike/rear_suspensionAmmo.h"
#include "bike/skidMarks.h"
#include "bike/skidMarksDestroy.h"

namespace zk {

void registerBikeTypes() {
    Registry& r = Registry::instance();
    // The text is spelled exactly like the class, case included, but the compiler doesn't tie the
    // two: renaming a class leaves its registered name unchanged.
    r.add<controlHub>("controlHub");
    r.add<keyboardControls>("keyboardControls");
    r.add<bicycle_code>("bicycle_code");
    r.add<rear_suspensionAmmo>("rear_suspensionAmmo");
    r.add<RiderHold>("RiderHold");
    r.add<RideSound>("RideSound");
    r.add<biker_logic_mecanim>("biker_logic_mecanim");
    r.add<pedalControls>("pedalControls");
    r.add<skidMarks>("skidMarks");
    r.add<skidMarksDestroy>("skidMarksDestroy");
    r.add<bike_sound>("bike_sound");
}

}  // namespace zk
