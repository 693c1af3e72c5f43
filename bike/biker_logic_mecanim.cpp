/*
 * Animates the rider from the control hub's input and the bike's state, and swaps him for a
 * ragdoll at a crash. Each update turns the rider with a physics joint, moves the lean and
 * move-along blends towards the input or back to rest, handles a restart and a crash, and last
 * picks animation layers by speed. That last step also sets the foot weights that the IK callback
 * uses to pin the feet to their targets. Start must have found the hub, the animator and the bike
 * before any of this runs.
 */
#include "bike/biker_logic_mecanim.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneError.h"
#include "platform/core/Time.h"
#include "platform/physics3d/RigidBody.h"

namespace zk {

namespace {
constexpr const char* kHips = "mixamorig:Hips";
constexpr const char* kSpine = "mixamorig:Hips/mixamorig:Spine";
constexpr const char* kSpine1 = "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1";
// A macro and not a constant, because the paths below are joined from adjacent string literals at
// compile time.
#define ZK_CHEST "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2"
constexpr const char* kHead = ZK_CHEST "/mixamorig:Neck/mixamorig:Head";
constexpr const char* kLeftArm = ZK_CHEST "/mixamorig:LeftShoulder/mixamorig:LeftArm";
constexpr const char* kLeftForeArm =
    ZK_CHEST "/mixamorig:LeftShoulder/mixamorig:LeftArm/mixamorig:LeftForeArm";
constexpr const char* kRightArm = ZK_CHEST "/mixamorig:RightShoulder/mixamorig:RightArm";
constexpr const char* kRightForeArm =
    ZK_CHEST "/mixamorig:RightShoulder/mixamorig:RightArm/mixamorig:RightForeArm";
#undef ZK_CHEST
constexpr const char* kLeftUpLeg = "mixamorig:Hips/mixamorig:LeftUpLeg";
constexpr const char* kLeftLeg = "mixamorig:Hips/mixamorig:LeftUpLeg/mixamorig:LeftLeg";
constexpr const char* kRightUpLeg = "mixamorig:Hips/mixamorig:RightUpLeg";
constexpr const char* kRightLeg = "mixamorig:Hips/mixamorig:RightUpLeg/mixamorig:RightLeg";

// A blend rule: moves `value` by `step` and stops it at `limit` from the side it came from.
void rule(bool fires, float& value, float step, float limit, Animator& a, const char* param) {
    if (!fires) return;
    value += step;
    // With step -0.16 and limit -0.5, a value of -0.45 stops at -0.5. A value already past the
    // limit, such as -0.8, is brought back to -0.5 in one call.
    value = step < 0 ? std::max(value, limit) : std::min(value, limit);
    a.setFloat(param, value);
}
}  // namespace

// Each pair is a bone path in the rider's rig and the path in the ragdoll that takes its rotation.
// They differ in the second pair, where the rider's Spine1 poses the ragdoll's Spine. The count of
// 11 is repeated in createRagDoll() and must change with it.
const std::pair<const char*, const char*> biker_logic_mecanim::kRagdollBones[11] = {
    {kHips, kHips},
    {kSpine1, kSpine},
    {kHead, kHead},
    {kLeftArm, kLeftArm},
    {kLeftForeArm, kLeftForeArm},
    {kRightArm, kRightArm},
    {kRightForeArm, kRightForeArm},
    {kLeftUpLeg, kLeftUpLeg},
    {kLeftLeg, kLeftLeg},
    {kRightUpLeg, kRightUpLeg},
    {kRightLeg, kRightLeg},
};

void biker_logic_mecanim::reflect(TypeBuilder<biker_logic_mecanim>& t) {
    t.field("myAnimator", &biker_logic_mecanim::myAnimator);
    t.field("IK_rightWeight", &biker_logic_mecanim::IK_rightWeight);
    t.field("IK_leftWeight", &biker_logic_mecanim::IK_leftWeight);
    t.field("IK_rightLegWeight", &biker_logic_mecanim::IK_rightLegWeight);
    t.field("IK_leftLegWeight", &biker_logic_mecanim::IK_leftLegWeight);
    t.field("bikerLeanAngle", &biker_logic_mecanim::bikerLeanAngle);
    t.field("bikerMoveAlong", &biker_logic_mecanim::bikerMoveAlong);
    t.field("reverseSpeed", &biker_logic_mecanim::reverseSpeed);
    t.field("lookPoint", &biker_logic_mecanim::lookPoint);
    t.field("camPoint", &biker_logic_mecanim::camPoint);
    t.field("IK_rightHandTarget", &biker_logic_mecanim::IK_rightHandTarget);
    t.field("IK_leftHandTarget", &biker_logic_mecanim::IK_leftHandTarget);
    t.field("IK_rightLegTarget", &biker_logic_mecanim::IK_rightLegTarget);
    t.field("IK_leftLegTarget", &biker_logic_mecanim::IK_leftLegTarget);
    t.field("ragDoll", &biker_logic_mecanim::ragDoll);
    t.field("ragdollLaunched", &biker_logic_mecanim::ragdollLaunched);
    t.field("fakeCharPhysJoint", &biker_logic_mecanim::fakeCharPhysJoint);
    t.field("bikeRideOn", &biker_logic_mecanim::bikeRideOn);
    t.field("bikeStatusCrashed", &biker_logic_mecanim::bikeStatusCrashed);
    t.field("ctrlHub", &biker_logic_mecanim::ctrlHub);
    t.field("outsideControls", &biker_logic_mecanim::outsideControls);
    t.operation("PlayA", &biker_logic_mecanim::PlayA);
    t.operation("bikerComeback", &biker_logic_mecanim::bikerComeback);
    t.operation("createRagDoll", &biker_logic_mecanim::createRagDoll);
}

void biker_logic_mecanim::onStarted() {
    ctrlHub = engine().find("gameScenario");
    outsideControls = ctrlHub->getComponent<controlHub>();
    outsideControls.require();
    myAnimator = object().getComponent<Animator>();
    myAnimator.require();
    // The look target starts as `camPoint`, whatever the reflected field held.
    lookPoint = camPoint;
    bikeStatusCrashed = bikeRideOn->getComponent<bicycle_code>();
    bikeStatusCrashed.require();
    myAnimator->setLayerWeight(2, 0);
}

// Steering and mass shift drive the same two blends, and the rules run in order, so a later rule
// starts from the value an earlier one left. At 8 per second a full steering input takes the lean
// from 0 to 1 in 0.125 s; a mass shift, at 6 per second, needs about 0.17 s.
void biker_logic_mecanim::blendRules(const controlHub& hub, float dt) {
    Animator& a = *myAnimator;
    float& lean = bikerLeanAngle;
    float& along = bikerMoveAlong;
    const float H = hub.Horizontal, V = hub.Vertical;
    const float HMS = hub.HorizontalMassShift, VMS = hub.VerticalMassShift;
    rule(H < 0 && lean > -1, lean, -8 * dt, H, a, "lean");
    rule(H > 0 && lean < 1, lean, 8 * dt, H, a, "lean");
    rule(V > 0 && along < 1, along, 3 * dt, V, a, "moveAlong");
    rule(V < 0 && along > -1, along, -3 * dt, V, a, "moveAlong");
    rule(HMS < 0 && lean > -1, lean, -6 * dt, HMS, a, "lean");
    rule(HMS > 0 && lean < 1, lean, 6 * dt, HMS, a, "lean");
    rule(VMS > 0 && along < 1, along, 3 * dt, VMS, a, "moveAlong");
    rule(VMS < 0 && along > -1, along, -3 * dt, VMS, a, "moveAlong");
}

void biker_logic_mecanim::onUpdate() {
    SceneObject* fake = fakeCharPhysJoint.get();
    // Without the joint the whole update is skipped, including the restart and the crash check.
    if (!fake) return;
    Vec3 pose = fake->localEulerAngles();
    // Pitch and yaw follow the joint; the rider keeps his own local z angle.
    object().setLocalEulerAngles({pose.x, pose.y, object().localEulerAngles().z});

    controlHub& hub = *outsideControls;
    blendRules(hub, Time::deltaTime());

    // A restart undoes the visible part of createRagDoll(): the ragdoll, found by its instance
    // name, goes and the rider's mesh shows again.
    if (hub.restartBike) {
        if (SceneObject* rd = engine().find("char_ragDoll(Clone)")) engine().destroy(*rd);
        SceneObject* body = object().findChild("Male_Parabole_A");
        if (!body) throw SceneError("'" + object().path() + "' has no child 'Male_Parabole_A'");
        body->setActive(true);
        Log::debug("yaha ay ha");
    }
    bikerComeback();
    // The ragdoll launches only for a bike object with this exact name, so renaming it in the
    // scene would stop the launch.
    if (bikeRideOn->name() == "rigid_bike" && bikeStatusCrashed->crashed && !ragdollLaunched)
        createRagDoll();
    speedLayers();
}

// Eases each blend back towards zero, but only while both of its inputs are exactly zero, so it
// does not work against blendRules(). A full lean fades in about 0.17 s at 6 per second, a full
// move-along in 0.5 s at 2 per second.
void biker_logic_mecanim::bikerComeback() {
    const controlHub& hub = *outsideControls;
    Animator& a = *myAnimator;
    float dt = Time::deltaTime();
    if (hub.Horizontal == 0 && hub.HorizontalMassShift == 0) {
        if (bikerLeanAngle > 0) {
            bikerLeanAngle -= 6 * dt;
            a.setFloat("lean", bikerLeanAngle);
        }
        if (bikerLeanAngle < 0) {
            bikerLeanAngle += 6 * dt;
            a.setFloat("lean", bikerLeanAngle);
        }
    }
    if (hub.Vertical == 0 && hub.VerticalMassShift == 0) {
        if (bikerMoveAlong > 0) {
            bikerMoveAlong -= 2 * dt;
            a.setFloat("moveAlong", bikerMoveAlong);
        }
        if (bikerMoveAlong < 0) {
            bikerMoveAlong += 2 * dt;
            a.setFloat("moveAlong", bikerMoveAlong);
        }
    }
}

void biker_logic_mecanim::speedLayers() {
    Animator& a = *myAnimator;
    bicycle_code& bike = *bikeStatusCrashed;
    RigidBody* rb = bikeRideOn->getComponent<RigidBody>();
    // Converts m/s to km/h, rounded to one decimal: 1.5 m/s gives 5.4. A bike without a body
    // counts as standing still.
    float s = rb ? static_cast<float>(roundHalfEven(rb->velocity().length() * 3.6, 1)) : 0.0f;
    // Speed is tested before the reverse gear, so above 5 km/h the riding pose with both feet
    // pinned applies in either gear.
    if (s > 5) {
        a.setFloat("reverseSpeed", 0);
        a.setLayerWeight(3, 0);
        a.setLayerWeight(2, 0);
        a.setSpeed(1);
        IK_rightLegWeight = 1.0f;
        IK_leftLegWeight = 1;
        reverseSpeed = 0;
        return;
    }
    if (bike.isReverseOn) {
        reverseSpeed = bike.bikeSpeed / 3;
        // The animator parameter gets the uncapped value, while playback speed and the field stop
        // at 1: a bike speed of 4.5 gives 1.5 and 1.
        a.setFloat("reverseSpeed", reverseSpeed);
        a.setLayerWeight(3, 0);
        a.setLayerWeight(2, 1);
        a.setSpeed(std::min(reverseSpeed, 1.0f));
        IK_rightLegWeight = 0;
        IK_leftLegWeight = 0;
        reverseSpeed = std::min(reverseSpeed, 1.0f);
        return;
    }
    a.setFloat("reverseSpeed", 0);
    reverseSpeed = 0;
    Vec3 e = bikeRideOn->localEulerAngles();
    // Euler angles lie in [0, 360), so a small tilt to the other side reads as 355 and not -5;
    // hence two ranges per axis. Beyond them the layer and foot weights keep their last values.
    bool upright = (e.z <= 15 || e.z >= 345) && (e.x <= 10 || e.x >= 350);
    if (!upright) return;
    // Layer 3 fades in as the bike slows: 0 at 5 km/h, 0.6 at 2 and 1 at rest. It meets the zero
    // weight set above 5 km/h without a jump.
    a.setLayerWeight(3, (5 - s) / 5);
    IK_rightLegWeight = 0;
}

void biker_logic_mecanim::onAnimatorIK(int /*layer*/) {
    Animator& a = *myAnimator;
    // An empty target leaves its goal untouched. Hand weights come from the fields, while
    // speedLayers() changes the foot weights, and a weight of 0 leaves the foot to the animation.
    auto pin = [&](const Ref<SceneObject>& target, AvatarIKGoal goal, float weight) {
        SceneObject* t = target.get();
        if (!t) return;
        a.setIKPositionWeight(goal, weight);
        a.setIKRotationWeight(goal, weight);
        a.setIKPosition(goal, t->position());
        a.setIKRotation(goal, t->rotation());
    };
    pin(IK_rightHandTarget, AvatarIKGoal::RightHand, static_cast<float>(IK_rightWeight));
    pin(IK_leftHandTarget, AvatarIKGoal::LeftHand, static_cast<float>(IK_leftWeight));
    pin(IK_rightLegTarget, AvatarIKGoal::RightFoot, IK_rightLegWeight);
    pin(IK_leftLegTarget, AvatarIKGoal::LeftFoot, static_cast<float>(IK_leftLegWeight));
    if (SceneObject* look = lookPoint.get()) {
        a.setLookAtPosition(look->position());
        a.setLookAtWeight(0.35f, 0, 1, 0, 0.5f);
    }
}

// Maps a stunt name to an animator trigger. The names must match to the letter, "bannyhope"
// included; an unknown one does nothing, and "CompAnim" shares the right flip's trigger.
void biker_logic_mecanim::PlayA(const std::string& stunt) {
    Animator& a = *myAnimator;
    if (stunt == "bannyhope") a.setTrigger("bunnyHop");
    if (stunt == "manual") a.setTrigger("manual");
    if (stunt == "backflip360") a.setTrigger("backflip360");
    if (stunt == "rightflip180") a.setTrigger("rightflip180");
    if (stunt == "CompAnim") a.setTrigger("rightflip180");
}

// Replaces the rider's mesh with a ragdoll in the same place and pose.
void biker_logic_mecanim::createRagDoll() {
    if (ragdollLaunched) return;
    auto bone = [](SceneObject& root, const char* path) -> SceneObject& {
        SceneObject* b = root.findChild(path);
        if (!b) throw SceneError("'" + root.path() + "' has no bone '" + path + "'");
        return *b;
    };
    Quat pose[11];
    // All rotations are read before anything changes, so a bone missing from the rider throws
    // while his mesh still shows.
    for (std::size_t i = 0; i < 11; ++i)
        pose[i] = bone(object(), kRagdollBones[i].first).localRotation();
    SceneObject* body = object().findChild("Male_Parabole_A");
    if (!body) throw SceneError("'" + object().path() + "' has no child 'Male_Parabole_A'");
    Vec3 position = object().position();
    Quat rotation = object().rotation();
    body->setActive(false);
    Log::debug("yeh b aya ha");
    SceneObject& doll = engine().instantiate(ragDoll, position, rotation);
    // Local rotations carry the pose over joint by joint, whatever the ragdoll's place in the
    // world.
    for (std::size_t i = 0; i < 11; ++i)
        bone(doll, kRagdollBones[i].second).setLocalRotation(pose[i]);
    // `crashed` can stay true for many frames; this flag keeps later updates from launching
    // another ragdoll.
    ragdollLaunched = true;
}

}  // namespace zk
