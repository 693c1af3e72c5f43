#include "bike/RiderHold.h"

#include <string>

#include "bike/bicycle_code.h"
#include "platform/core/Log.h"
#include "platform/physics3d/RigidBody.h"

namespace zk {

void RiderHold::onPhysicsStep() {
    auto* bike = object().getComponent<bicycle_code>();
    auto* body = object().getComponent<RigidBody>();
    if (!bike || !body || body->isKinematic || bike->crashed) return;
    // As with the crash test, nothing throws the rider while a stunt runs.
    if (bike->stunt()) return;
    Vec3 blow = object().rotation().inverse() * body->contactImpulse() / body->mass;
    float across = Vec2{blow.x, blow.z}.length();
    if (across <= hold) return;
    Log::debug("the rider was thrown off by a blow of " + std::to_string(across) + " m/s");
    bike->crash();
    // A thrown rider is a crash like any other: the revive offer or the failure follows now,
    // whether or not the bike then topples into a crash attitude.
    bike->crashRules();
}

void RiderHold::reflect(TypeBuilder<RiderHold>& t) {
    t.field("hold", &RiderHold::hold).range(0, 1e6);
}

}  // namespace zk
