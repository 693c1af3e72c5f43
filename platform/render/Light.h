#pragma once
// The scene's directional light (the sun). It shines along its object's forward (+z); the
// first active one is used. Shadows follow the quality level as well as `shadows` here.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace zk {

class Light : public Component {
  public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.8f;  // 0 = no darkening, 1 = shadowed areas get only ambient
    float shadowDistance = 60;    // metres in front of the camera that receive shadows

    Vec3 direction() const;
    static Light* sun(Engine& engine);  // the first active light in the scene, or nullptr
    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<Light>& t);
};

// Sky gradient, ambient light and fog of the scene; the first active one is used, defaults
// otherwise.
class RenderEnvironment : public Component {
  public:
    Color skyTop{0.25f, 0.45f, 0.80f, 1};
    Color skyHorizon{0.72f, 0.82f, 0.92f, 1};
    Color skyBottom{0.45f, 0.47f, 0.45f, 1};
    Color ambientSky{0.42f, 0.48f, 0.58f, 1};
    Color ambientGround{0.30f, 0.27f, 0.22f, 1};
    bool fog = true;
    Color fogColor{0.72f, 0.82f, 0.92f, 1};
    float fogStart = 60;
    float fogEnd = 300;

    // The first active one, or the defaults.
    static const RenderEnvironment& active(Engine& engine);
    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<RenderEnvironment>& t);
};

}  // namespace zk
