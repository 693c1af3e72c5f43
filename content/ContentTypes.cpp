/*
 * Hands the mesh and texture libraries a factory for each name and adds one component type to the
 * registry, so content can be asked for by name once this has run.
 */
#include "content/ContentTypes.h"

#include "content/GeneratedTextures.h"
#include "content/Primitives.h"
#include "content/TerrainPatch.h"
#include "platform/core/Reflection.h"

namespace zk {

void registerContentTypes() {
    MeshLibrary::registerGenerator("box", [] { return makeBox(); });
    MeshLibrary::registerGenerator("sphere", [] { return makeSphere(); });
    MeshLibrary::registerGenerator("cylinder", [] { return makeCylinder(); });
    MeshLibrary::registerGenerator("plane", [] { return makePlane(10, 10, 10); });
    MeshLibrary::registerGenerator("quad", [] { return makePlane(1, 1, 1); });
    TextureLibrary::registerGenerator("white", [] {
        return std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255},
                                         "white");
    });
    TextureLibrary::registerGenerator("checker", [] {
        // 256 pixels over 8 cells gives squares of 32 pixels, white alternating with 75% grey.
        return makeCheckerTexture(256, 8, Color::white(), {0.75f, 0.75f, 0.75f, 1});
    });
    TextureLibrary::registerGenerator("particle", [] { return makeSoftDotTexture(64); });
    // The fixed seed repeats the same pattern on each run; a contrast of 0.25 keeps the values
    // between 0.75 and 1.
    TextureLibrary::registerGenerator("noise", [] { return makeNoiseTexture(256, 0.25f, 7); });
    Registry::instance().add<TerrainPatch>("TerrainPatch");
}

}  // namespace zk
