#pragma once
// The bicycle's body: once per physics step it turns the input record into wheel torques,
// steering, suspension stiffness and sideways grip, moves the centre-of-mass marker with the
// rider's weight, measures the speed, handles the reverse gear and the respawn, and tests for a
// crash by the body's roll and pitch.
//
// Local axes: x sideways, y up, z forward. Roll is the local Euler z angle, pitch the local
// Euler x angle, both in degrees in [0, 360).
//
// bicycle_code.cpp: set-up and the physics step. bicycle_code_wheels.cpp: the wheel visuals
// and the suspension restorations. bicycle_code_triggers.cpp: the track's trigger volumes and
// the bonus pop-up. bicycle_code_outcome.cpp: what a crash, the finish and a dead zone lead to.
#include <functional>
#include <string>

#include "bike/Curve.h"
#include "bike/controlHub.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/WheelCollider.h"
#include "platform/ui/Text.h"

namespace zk {

class AudioSource;
class GameManager;
class RigidBody;
class pedalControls;
class QueueSpritesAnimator;

class bicycle_code : public Component {
  public:
    bicycle_code();

    Ref<WheelCollider> coll_frontWheel;
    Ref<WheelCollider> coll_rearWheel;
    Ref<SceneObject> meshFrontWheel;
    Ref<SceneObject> meshRearWheel;
    bool isFrontWheelInAir = true;
    float stiffPowerGain = 0;
    float tmpMassShift = 0;
    bool crashed = false;
    bool completed = false;
    float crashAngle01 = 0;  // roll window, inclusive
    float crashAngle02 = 0;
    float crashAngle03 = 0;  // pitch window, inclusive
    float crashAngle04 = 0;
    Ref<SceneObject> CoM;
    float normalCoM = 0;
    float CoMWhenCrahsed = 0;
    Ref<SceneObject> rearPendulumn;
    Ref<SceneObject> steeringWheel;
    Ref<SceneObject> suspensionFront_down;
    int normalFrontSuspSpring = 0;
    int normalRearSuspSpring = 0;
    bool forgeBlocked = true;
    float baseDistance = 0;
    Curve wheelbarRestrictCurve;
    float tempMaxWheelAngle = 0;
    Vec3 wheelCCenter;
    RaycastHit hit;
    float frontBrakePower = 0;
    float LegsPower = 0;
    float airRes = 0;
    Ref<SceneObject> ctrlHub;
    Ref<controlHub> outsideControls;
    float frontWheelAPD = 0;
    Ref<SceneObject> pedals;
    Ref<pedalControls> linkToStunt;  // on "bicycle_pedals"; runs the stunts
    bool rearPend = false;
    float bikeSpeed = 0;
    bool isReverseOn = false;
    int frontAnge = -20;
    int reviveLimit = 0;
    // The riding sound: the first AudioSource on the bike's object. Clip ids: pedalling, and
    // the sounds a back flip and a front flip (or the half turn) end with.
    Ref<AudioSource> cycleSound;
    std::string soundplay;
    std::string soundBackFlip;
    std::string soundFrontFlip;
    Ref<SceneObject> saveLastCheckPointPos;
    // Where the level put the bike: before the first checkpoint a respawn goes back there.
    Ref<SceneObject> startPad;
    Ref<GameManager> manager;
    // The follow camera (carries SmoothFallow); a flip hands it back its heading at its end.
    Ref<SceneObject> camera;
    // A ramp started a stunt that is still running; the stunt clears it at its end.
    bool flip = false;

    // The speedometer's text, "0" pattern: what the speed label shows.
    std::string speedText = "0";
    // The speedometer label; may be left empty.
    Ref<Text> showSpeed;

    // --- Track triggers and scoring (bicycle_code_triggers.cpp) ---
    bool dead = false;         // a dead zone was entered
    int ran = 0;               // the last checkpoint bonus drawn: 0 "GOOD", 1 "NICE", 2 "EXCELLENT"
    bool randamValue = false;  // a checkpoint bonus pop-up is showing
    bool longtrailEnter = false;
    bool longtrailExit = false;
    bool startingPoint = false;
    Ref<QueueSpritesAnimator> coinsanim;  // the coin burst to the counter; may be left empty

    // The engine reports the body entering a volume: the tag decides what the track does.
    void onTriggerEnter(SceneObject& other) override;
    // The bonus pop-up: hides both bonus texts one game second after it starts.
    Routine TextOf();

    // --- End of the run (bicycle_code_outcome.cpp) ---
    // The finish: two seconds on, the level is completed.
    Routine GameComplete();
    // A crash after a checkpoint: the revive offer shows 1.5 s after the crash.
    Routine GameRevive();
    // A crash that fails the level: the manager's failure routine 1.5 s after it.
    Routine GameFailed();
    // A dead zone: the bike stops and the manager's failure routine runs 0.5 s after entry.
    Routine GameFailedStunt();
    // The revive offer expired (a delayed call 8 s after the crash; a respawn cancels it).
    void RveiveCancel();
    // The bike goes back to the last checkpoint, as the restart control has it.
    void Respawn() { respawn(); }
    // The outcome rules of a crash, run in every step the bike lies in a crash attitude and once
    // at a crash from a blow: the revive offer, the failure, or nothing.
    void crashRules();
    // Every step while crashed: after a granted revive the next crash fails the level.
    void crashedRule();

    // --- Seams for the parts of the game that plug into the step. Each default is what a bare
    // bike needs. ---
    // Runs in every step in which the bike is in a crash attitude, after the crash rules.
    std::function<void()> crashOutcome;
    // Runs in every step while crashed, after the rear drive is cut and the crashed rule.
    std::function<void()> crashedStep;
    // The gear was toggled: the level's gear label shows "R" in red or "F" in green.
    std::function<void(bool reverse)> gearChanged;
    // The speedometer's text changed (`speedText`), for listeners beyond the label.
    std::function<void(const std::string&)> speedChanged;

    void onStarted() override;
    void onPhysicsStep() override;
    static void reflect(TypeBuilder<bicycle_code>& t);

    // Wheels and suspension, called from the physics step.
    void ApplyLocalPositionToVisuals(WheelCollider& collider);
    void RearSuspensionRestoration();
    void FrontSuspensionRestoration(int sprWeakness);
    void suspensionVisuals();

    RigidBody& body() const;
    float roll() const;
    float pitch() const;
    // The bike crashes as its crash test has it (low drag, `crashed`, the marker at
    // `CoMWhenCrahsed`, applied), without the outcome rules. For what throws the rider off other
    // than the bike's angles; such a crash then runs crashRules() itself.
    void crash();
    // A stunt is running (`linkToStunt`'s `stuntIsOn`): no crash test, no coasting reset of the
    // weight, no rider thrown off.
    bool stunt() const;

  private:
    SceneObject& joy(int i) const;
    void showJoy(int i, const std::string& text);
    void cameraTo(float distance, float height, const bool* fallow);
    void stuntRamp(SceneObject& volume, const std::string& tag);
    void startStunt(const std::string& tag);
    void setMarker(Vec3 local) { CoM->setLocalPosition(local); }
    Vec3 marker() const { return CoM->localPosition(); }
    void applyMarker();
    void drive(controlHub& hub);
    void brakes(controlHub& hub);
    void respawn();
    void crashTest();
};

}  // namespace zk
