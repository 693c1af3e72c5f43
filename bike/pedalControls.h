#pragma once
// The pedal assembly, on the scene object "bicycle_pedals". Every physics step it turns the
// crank and the pedals with the bike's speed while the rider pedals, lets them coast on a
// decaying `energy` once he stops (a look only: nothing else reads it), plays the pedalling
// sound, and carries the rider (`veloMan`) sideways with the steering and rolls him with the
// sideways weight.
//
// The stunts are routines that push the bike's body with fixed forces and torques at fixed
// instants, start the rider's clip and raise the flags the physics step reads. Keys and the
// virtual buttons ("Jump" and the trick buttons') start them here; the track's ramps start the
// flips and the half turn on the bike (`startRoutine(linkToStunt->StuntBackFlip360())`). A routine
// does nothing until it is started, and then runs on whichever component started it.
//
// pedalControls.cpp: set-up, input, crank and energy. pedalControls_stunts.cpp: the routines.
#include <string>
#include <string_view>

#include "bike/controlHub.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace zk {

class bicycle_code;
class biker_logic_mecanim;
class RigidBody;

class pedalControls : public Component {
  public:
    Ref<bicycle_code> linkToBike;          // "rigid_bike", found at start
    Ref<biker_logic_mecanim> linkToRider;  // "char_anim", found at start
    Ref<SceneObject> pedalLeft;
    Ref<SceneObject> pedalRight;
    Ref<controlHub> outsideControls;
    float energy = 0;  // 0 to about 10
    Ref<SceneObject> CoM;
    Ref<SceneObject> veloMan;    // the rider's carrier on the bike
    Ref<SceneObject> stuntBike;  // the body the stunts push
    bool stuntIsOn = false;      // a stunt runs: no crash test
    bool inStunt = false;        // a flip or the half turn runs
    bool abc = false;            // the bunny hop is locked

    // --- Set-up, input, crank (pedalControls.cpp) ---
    void onStarted() override;
    // The virtual buttons of the on-screen trick buttons (the bunny hop's is "Jump").
    static constexpr std::string_view kBackFlipButton = "BackFlip";    // or key N
    static constexpr std::string_view kFrontFlipButton = "FrontFlip";  // no key
    static constexpr std::string_view kHalfTurnButton = "HalfTurn";    // or key M
    static constexpr std::string_view kManualButton = "Manual";        // or the digit key 2
    // Starts stunts from the keys and the virtual buttons that went down this frame.
    void onUpdate() override;
    // Crank, pedals, energy, pedalling sound and the rider's carrier.
    void onPhysicsStep() override;
    void EnergyWaste();
    static void reflect(TypeBuilder<pedalControls>& t);

    // --- Stunts (pedalControls_stunts.cpp) ---
    Routine StuntBunnyHope();
    Routine StuntBackFlip360();
    Routine StuntFrontFlip360();
    Routine StuntTurnLeft180();
    Routine StuntBunnyShiftRight();
    Routine StuntHoldForOneSecond();
    void StuntManual();

  private:
    // Turns the crank and both pedals by `degrees` (the left one the other way).
    void turnCrank(float degrees);
    RigidBody& stuntBody() const;
    Routine flip360(float torque, bool back);
    // The flip pulse: the flip torque about the crank's right axis, then the body's yaw nudge.
    void flipPulse(float torque);
    void yawNudge();
    // The last pulse of a flip or the turn: its sound, and the follow camera heads again.
    void stuntLanding(const std::string& clip);
    void stuntEnd();
};

}  // namespace zk
