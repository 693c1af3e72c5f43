/*
 * Fills the shared registries in one call: the common content and physics types go in first, then
 * one mesh generator and four components, each keyed by the name string given with it.
 */
#include "content/LevelContentTypes.h"

#include "content/ContentTypes.h"
#include "content/IntroPath.h"
#include "content/Landscape.h"
#include "content/MeshBuilder.h"
#include "content/TrackBuilder.h"
#include "platform/core/Reflection.h"
#include "platform/physics3d/Physics3dTypes.h"

namespace zk {

void registerLevelContentTypes() {
    registerContentTypes();
    registerPhysics3dTypes();
    MeshLibrary::registerGenerator("wedge", [] { return makeWedge(); });
    Registry::instance().add<TrackBuilder>("TrackBuilder");
    Registry::instance().add<Landscape>("Landscape");
    Registry::instance().add<IntroPath>("IntroPath");
    Registry::instance().add<Spin>("Spin");
}

}  // namespace zk
