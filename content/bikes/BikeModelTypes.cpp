/*
 * Puts the tyre texture generators and the component type into their shared registries.
 */
#include "content/bikes/BikeModelTypes.h"

#include <string>

#include "content/bikes/BikeLooks.h"
#include "content/bikes/BikeModel.h"
#include "platform/core/Reflection.h"

namespace zk {

void registerBikeModelTypes() {
    // Captured by value, i still holds each generator's own index after the loop.
    for (int i = 0; i < kTyreLookCount; ++i)
        TextureLibrary::registerGenerator("tyre_look_" + std::to_string(i),
                                          [i] { return makeTyreLook(i); });
    Registry::instance().add<BikeModel>("BikeModel");
}

}  // namespace zk
