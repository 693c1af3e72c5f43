/*
 * Enters one mesh generator and four component types into program-wide registries, each under a
 * string name.
 */
#include "content/LevelContentTypes.h"

#include "content/IntroPath.h"
#include "content/Landscape.h"
#include "content/MeshBuilder.h"
#include "content/TrackBuilder.h"
#include "platform/core/Reflection.h"

namespace zk {

void registerLevelContentTypes() {
    MeshLibrary::registerGenerator("wedge", [] { return makeWedge(); });
    // These strings are separate from the C++ class names, so renaming a class does not change its
    // registered name.
    Registry::instance().add<TrackBuilder>("TrackBuilder");
    Registry::instance().add<Landscape>("Landscape");
    Registry::instance().add<IntroPath>("IntroPath");
    Registry::instance().add<Spin>("Spin");
}

}  // namespace zk
