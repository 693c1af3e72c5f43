/*
 * Adds the two camera components to the shared registry under their class names.
 */
#include "bike/CameraTypes.h"

#include "bike/SmoothFallow.h"
#include "bike/camSwitcher.h"

namespace zk {

void registerCameraTypes() {
    Registry::instance().add<SmoothFallow>("SmoothFallow");
    Registry::instance().add<camSwitcher>("camSwitcher");
}

}  // namespace zk
