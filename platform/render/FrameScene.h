#pragma once
// One frame as the renderer hands it to a backend: plain data, gathered from the scene's
// cameras, lights, renderers and particle systems, already culled and sorted.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace zk {

class Mesh;
class Material;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model;
    bool castShadows = true;
    bool receiveShadows = true;
    float viewDistance = 0;  // camera to bounds centre, for sorting
};

// Vertices built on the CPU for this frame (particle quads).
struct DynamicVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};
struct DynamicBatch {
    const Material* material = nullptr;
    std::shared_ptr<const Material> ownedMaterial;  // when `material` was made for this frame
    std::vector<DynamicVertex> vertices;
    std::vector<std::uint32_t> indices;
};

struct CameraView {
    Mat4 view, projection, viewProjection;
    Vec3 position;
    Vec3 forward;
    float nearPlane = 0.3f, farPlane = 1000;
    // In pixels of the window, origin bottom-left.
    float viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    CameraClear clear = CameraClear::Sky;
    Color background;
    std::vector<DrawItem> opaque;       // front to back
    std::vector<DrawItem> transparent;  // back to front
    std::vector<DynamicBatch> particles;
    int culled = 0;  // renderers left out by the draw distance or the view
};

struct FrameScene {
    int width = 0, height = 0;  // window pixels
    float renderScale = 1;
    int msaa = 0;
    int shadowMapSize = 0;     // 0: no shadows this frame
    int shadowTaps = 4;        // lookups of the shadow map per pixel, 1 or 4
    bool blendMipmaps = true;  // textures blend two mipmap levels, or take the nearer one
    Vec3 lightDirection{0, -1, 0};
    Color lightColor = Color::white();
    float lightIntensity = 0;
    float shadowStrength = 0;
    Mat4 lightViewProjection;
    std::vector<DrawItem> shadowCasters;
    Color skyTop, skyHorizon, skyBottom, ambientSky, ambientGround, fogColor;
    bool fog = false;
    float fogStart = 0, fogEnd = 0;
    std::vector<CameraView> cameras;  // in drawing order
};

}  // namespace zk
