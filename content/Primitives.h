#pragma once
// Procedural meshes. Every face winds counter-clockwise seen from outside (right-handed
// reading), normals point out, UVs run 0..1 across each face.
#include <functional>

#include "platform/render/Mesh.h"

namespace zk {

MeshData makeBox(Vec3 size = Vec3::one());
MeshData makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Upright along y, centred on the origin, with caps.
MeshData makeCylinder(float radius = 0.5f, float height = 1, int segments = 24);
// Flat on y = 0, facing up, `cells` squares along each side.
MeshData makePlane(float width = 10, float depth = 10, int cells = 1);
// A width x depth patch centred on the origin, with `cells` squares along each side, its
// height and (optionally) colour given per point; normals follow the surface.
MeshData makeTerrainPatch(float width, float depth, int cells,
                          const std::function<float(float x, float z)>& height,
                          const std::function<Color(float x, float z, float y)>& color = {});

}  // namespace zk
