#pragma once
// A bicycle's looks, built when the bike is created: the frame on the body, and on each moving
// node its part (wheels with rims, spokes and tyres, upper fork on the handlebar, the fork's
// sliding lower legs, swing arm, shock and coil, crank and pedals, the handlebar variants).
// The parts are shaped from where the bike's template puts those nodes, so the physics and the
// looks cannot disagree. It also places the rider's IK targets on the grips and pedals.
//
// Every frame (after-frame update) the fork's lower legs turn with the handlebar, which the
// bike's physics step steers about the raked steering axis.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace zk {

class BikeModel : public Component {
  public:
    int style = 0;  // FrameStyle
    Color frameColor{0.8f, 0.1f, 0.1f, 1};
    Color accentColor{0.95f, 0.95f, 0.95f, 1};
    float wheelRadius = 0.36f;
    float tyreWidth = 0.03f;
    float rake = -20;        // the handlebar's rake in degrees (the bike's frontAnge)
    float seatTube = 0.45f;  // bottom bracket to the top of the seat tube
    float crankArm = 0.17f;
    float gripHalfWidth = 0.34f;
    float gripRise = 0.05f;   // grips above the bar clamp
    float gripBack = -0.03f;  // grips ahead (+) or behind (-) the clamp
    float rearRestY = 1e9f;   // the rear wheel's local height at rest; 1e9: from the scene
    std::shared_ptr<Material> tyreMaterial;
    std::shared_ptr<Material> partsMaterial;  // unset: the shared "bike_parts"

    Ref<SceneObject> frontWheel, rearWheel, handlebar, forkLower, crank, pedalLeft, pedalRight;
    Ref<SceneObject> saddle;
    Ref<SceneObject> swingArm, shock, shockMount, coil;  // full suspension only
    List<Ref<SceneObject>> handles;                      // the handlebar variants
    List<int> handleStyles;  // the bar shape of each variant (0 flat, 1 riser, 2 braced, 3 swept)
    Ref<SceneObject> handTargetLeft, handTargetRight, footTargetLeft, footTargetRight;

    void onCreated() override;
    void onLateUpdate() override;
    static void reflect(TypeBuilder<BikeModel>& t);

  private:
    void attach(SceneObject& node, const std::string& name, struct MeshData data,
                const std::shared_ptr<Material>& material);
    Vec3 inBike(const SceneObject& node) const;

    Vec3 lowerRest_;  // the fork's lower legs at rest, in their parent's space
};

}  // namespace zk
