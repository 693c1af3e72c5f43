/*
 * Adds each of the renderer's component types to the one shared registry, under a string equal to
 * its class name that has to be kept in step by hand.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace zk {

void registerRenderTypes() {
    auto& r = Registry::instance();
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    r.add<RenderEnvironment>("RenderEnvironment");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<ParticleSystem>("ParticleSystem");
}

}  // namespace zk
