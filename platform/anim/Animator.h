#pragma once
// The skeletal animator: plays a controller (AnimatorController.h) on the bones below its
// object, which are plain scene nodes found by name. Every frame, after the frame updates and
// routines (AnimatorSystem::animate), it advances the layers' state machines, puts the blended
// pose on the bones, then runs its IK pass: components on its object that implement
// AnimatorIKReceiver set goals for the hands and feet and a look-at target, and the animator
// solves them on the humanoid bones (bonePrefix + "LeftArm", "LeftForeArm", "LeftHand",
// "LeftUpLeg", "LeftLeg", "LeftFoot", the same with "Right", "Spine", "Spine2" and "Head").
//
// Layers: layer 0 always counts fully; each further layer is laid over those below it with its
// weight, bone by bone, for the bones its motions key. Speed scales every layer's clock.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// A component on the animator's object that takes part in its IK pass.
class AnimatorIKReceiver {
  public:
    virtual ~AnimatorIKReceiver() = default;
    // Inside Animator::update, once for each layer whose IK pass is on, with that layer's
    // index, after the frame's pose is on the bones. Goals and weights set here apply to this
    // frame only (they start each pass at weight 0). Must not destroy objects.
    virtual void onAnimatorIK(int layer) = 0;
};

class Animator : public Component {
  public:
    std::string controller;                 // registered controller name
    std::string bonePrefix = "mixamorig:";  // humanoid bone names begin with it
    // How far a hand reaches for its goal, as a share of its arm's length. A hand goal farther
    // from the shoulder first turns the spine (from its first bone, "Spine") towards it, then,
    // if that is not enough, the body from the "Hips", as a rider's body follows the grips, so
    // that the arm keeps a bend. 1: the spine is left as the
    // pose has it and an arm stretches straight towards a goal out of reach.
    float armReach = 1;

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<Animator>& t);

    // --- Parameters ---
    // Unknown names are logged once and ignored.
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getTrigger(const std::string& name) const;

    // --- Layers and playback ---
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Clamped to [0, 1]; layer 0 always plays at full weight whatever is set.
    void setLayerWeight(int layer, float weight);
    float getLayerWeight(int layer) const;
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    // The state a layer plays (the one faded into while a fade runs).
    std::string currentState(int layer) const;
    // Cycles played in the current state (0..1 in its first cycle).
    float normalizedTime(int layer) const;
    bool inTransition(int layer) const;

    // --- IK goals, for AnimatorIKReceiver::onAnimatorIK ---
    void setIKPosition(AvatarIKGoal goal, Vec3 position);
    void setIKRotation(AvatarIKGoal goal, Quat rotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    Vec3 getIKPosition(AvatarIKGoal goal) const { return goal_(goal).position; }
    float getIKPositionWeight(AvatarIKGoal goal) const { return goal_(goal).positionWeight; }
    float getIKRotationWeight(AvatarIKGoal goal) const { return goal_(goal).rotationWeight; }
    void setLookAtPosition(Vec3 position) { lookAt_.position = position; }
    void setLookAtWeight(float weight, float body = 0, float head = 1, float eyes = 0,
                         float clamp = 0.5f);
    // Whether each goal reached its target in the last pass (false: out of reach).
    bool goalReached(AvatarIKGoal goal) const { return goal_(goal).reached; }

    // One frame of `dt` game seconds: states, pose, IK pass. Binds first if needed.
    void update(float dt);
    // Finds the bones and the controller again (after the skeleton changed).
    void rebind();
    bool bound() const { return bound_; }
    // A bone below the animator's object, by name; nullptr if there is none.
    SceneObject* bone(std::string_view name) const;

  private:
    struct Goal {
        Vec3 position;
        Quat rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
        bool reached = true;
    };
    struct LookAt {
        Vec3 position;
        float weight = 0, body = 0, head = 1, eyes = 0, clamp = 0.5f;
    };
    struct LayerRun {
        float weight = 1;
        int state = 0;
        float time = 0;
        int previous = -1;
        float previousTime = 0;
        float fade = 1;
        float fadeDuration = 0;
        Pose pose;
    };
    struct Limb {
        SceneObject* upper = nullptr;
        SceneObject* mid = nullptr;
        SceneObject* end = nullptr;
        Quat endOffset;  // the end's rotation relative to the animator's object, at bind
        Vec3 hintDir;    // where the middle joint points, in the animator object's axes
    };

    Goal& goal_(AvatarIKGoal g) { return goals_[static_cast<std::size_t>(g)]; }
    const Goal& goal_(AvatarIKGoal g) const { return goals_[static_cast<std::size_t>(g)]; }
    bool bind();
    void advance(int layer, float dt);
    void startState(LayerRun& run, int state, float fade);
    void applyPose();
    void ikPass();
    void spineTowardsHands();
    void warnUnknown(const std::string& name) const;
    // The slot of a float parameter the controller has, or -1.
    int floatSlot(const std::string& name) const;
    // The components of the object that take part in the IK pass, found again when the scene's
    // make-up changed.
    const std::vector<std::pair<Component*, AnimatorIKReceiver*>>& ikReceivers();

    std::shared_ptr<const AnimatorController> controller_;
    // Float parameters by parameter id (Motion.h); `hasFloat_` marks the controller's.
    std::vector<float> floats_;
    std::vector<unsigned char> hasFloat_;
    std::set<std::string> triggers_;
    std::set<std::string> knownTriggers_;
    std::vector<LayerRun> layers_;
    float speed_ = 1;

    bool bound_ = false;
    bool bindFailed_ = false;
    std::map<std::string, SceneObject*, std::less<>> bonesByName_;
    std::vector<SceneObject*> slots_;
    std::vector<Quat> bindRotation_;
    std::vector<Vec3> bindPosition_;
    std::vector<int> slotOf_;  // bone id -> slot, -1 when absent

    std::array<Goal, 4> goals_;
    std::array<Limb, 4> limbs_;
    LookAt lookAt_;
    SceneObject* head_ = nullptr;
    SceneObject* chest_ = nullptr;
    SceneObject* spine_ = nullptr;
    SceneObject* hips_ = nullptr;
    Vec3 headFace_, chestFace_;
    mutable std::set<std::string> warned_;
    std::vector<std::pair<Component*, AnimatorIKReceiver*>> ikReceivers_;
    std::uint64_t ikReceiversGeneration_ = 0;
    bool ikReceiversFound_ = false;
};

}  // namespace zk
