#pragma once
// The rider's hold on the bike. What the tyres meet reaches him through the suspension and his
// legs, and the bike's low centre of mass stands for the balance he keeps over it. A blow the
// tyres do not take (the front of the bike against a wall, the frame striking the ground) comes
// through his arms instead, and a hard one throws him off: the bike crashes at once, its centre of
// mass goes up to where a riderless bike has it (`CoMWhenCrahsed`) and it topples. The crash
// takes the same outcome rules as one the crash test finds (revive offer, failure), at once.
//
// The blow is the change of speed that the last step's contacts gave the body, across its own up
// axis (along that axis the legs take it). Riding into a wall at 22 km/h is a blow of about
// 5.6 m/s in one step; a bump the bike rolls over knocks the frame by about 0.5 m/s.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class RiderHold : public Component {
  public:
    // The hardest blow, as a change of speed in m/s, that the rider rides out.
    float hold = 3.0f;

    // Before the world's step: judges the blow of the step before.
    void onPhysicsStep() override;
    static void reflect(TypeBuilder<RiderHold>& t);
};

}  // namespace zk
