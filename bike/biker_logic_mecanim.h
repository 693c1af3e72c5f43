#pragma once
// The rider, on the scene object "char_anim": feeds the animator's "lean" and "moveAlong"
// from the input record, pins hands and feet to their targets on the bike in the animator's
// IK pass, blends in the standstill layer (right foot down) and the reversing layer by the
// bike's speed, fires the stunt animations for the stunt controller (`PlayA`), and swaps the
// rider for a ragdoll on the scene's first crash. A restart removes the ragdoll again.
//
// Runs its frame update before the animator's update of the same frame, so the weights set
// here apply to that frame's IK pass.
#include <string>

#include "bike/bicycle_code.h"
#include "bike/controlHub.h"
#include "platform/anim/Animator.h"
#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class biker_logic_mecanim : public Component, public AnimatorIKReceiver {
  public:
    Ref<Animator> myAnimator;
    int IK_rightWeight = 1;
    int IK_leftWeight = 1;
    float IK_rightLegWeight = 1.0f;
    int IK_leftLegWeight = 1;
    float bikerLeanAngle = 0;
    float bikerMoveAlong = 0;
    float reverseSpeed = 0;
    Ref<SceneObject> lookPoint;
    Ref<SceneObject> camPoint;
    Ref<SceneObject> IK_rightHandTarget;
    Ref<SceneObject> IK_leftHandTarget;
    Ref<SceneObject> IK_rightLegTarget;
    Ref<SceneObject> IK_leftLegTarget;
    TemplateRef ragDoll;
    bool ragdollLaunched = false;
    Ref<SceneObject> fakeCharPhysJoint;
    Ref<SceneObject> bikeRideOn;
    Ref<bicycle_code> bikeStatusCrashed;
    Ref<SceneObject> ctrlHub;
    Ref<controlHub> outsideControls;

    void onStarted() override;
    void onUpdate() override;
    void onAnimatorIK(int layer) override;
    static void reflect(TypeBuilder<biker_logic_mecanim>& t);

    void PlayA(const std::string& stunt);
    void bikerComeback();
    void createRagDoll();

    // The eleven bones the ragdoll copies: rider bone -> ragdoll bone, relative paths.
    static const std::pair<const char*, const char*> kRagdollBones[11];

  private:
    void blendRules(const controlHub& hub, float dt);
    void speedLayers();
};

}  // namespace zk
