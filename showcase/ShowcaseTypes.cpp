/*
 * Puts four component classes into the shared type registry, each under its own class name and
 * with no second type given.
 */
#include "showcase/ShowcaseTypes.h"

#include "platform/core/Reflection.h"
#include "showcase/ChaseCamera.h"
#include "showcase/Pages.h"
#include "showcase/RiderStuntKeys.h"
#include "showcase/ToggleRelay.h"

namespace zk {

void registerShowcaseTypes() {
    Registry& r = Registry::instance();
    r.add<Pages>("Pages");
    r.add<ToggleRelay>("ToggleRelay");
    r.add<ChaseCamera>("ChaseCamera");
    r.add<RiderStuntKeys>("RiderStuntKeys");
}

}  // namespace zk
