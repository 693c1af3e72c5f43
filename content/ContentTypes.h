#pragma once
// Registers the generated content by name: meshes "box", "sphere", "cylinder", "plane",
// "quad"; textures "white", "checker", "particle", "noise"; and the TerrainPatch component.
// Safe to call any number of times.
namespace zk {

void registerContentTypes();

}  // namespace zk
