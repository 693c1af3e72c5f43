#pragma once
// Registers the renderer's component types (Camera, Light, RenderEnvironment, MeshRenderer,
// ParticleSystem) with the reflection registry. Safe to call any number of times.
namespace zk {

void registerRenderTypes();

}  // namespace zk
