/*
 * Registers looks and controllers as named factories, and the body component by its type name.
 */
#include "content/rider/RiderTypes.h"

#include <string>

#include "content/rider/RiderBody.h"
#include "content/rider/RiderClips.h"
#include "content/rider/RiderLooks.h"
#include "platform/core/Reflection.h"

namespace zk {

void registerRiderTypes() {
    // Each generator captures its own copy of the index, so it still makes the right look after
    // the loop has ended.
    for (int i = 0; i < kRiderLookCount; ++i)
        TextureLibrary::registerGenerator("rider_look_" + std::to_string(i),
                                          [i] { return makeRiderLook(i); });
    AnimatorControllerLibrary::registerController(kRiderController, makeRiderController);
    AnimatorControllerLibrary::registerController(kOnFootController, makeOnFootController);
    Registry& r = Registry::instance();
    r.add<RiderBody>("RiderBody");
}

}  // namespace zk
