#pragma once
// A joint between the rigid body on its object and `connectedBody` (normally the body of a
// parent bone), pinned at this object's origin. Ball joints swing inside a cone around
// `axis` and twist about it; hinges turn about `axis` between two angles. Angles are
// measured from the bind pose: this object's local rotation when it was created, so a
// ragdoll posed after creation starts bent inside its limits instead of being pulled back.
//
// The constraint is made in the first physics step after both bodies exist and is taken out
// when either side is disabled or destroyed. Put the Joint before the RigidBody on
// its object: a destroyed object's components go in order, children first, so the joint
// always leaves while both bodies are still there. Hiding a tree hides parents first: a
// Ragdoll on the tree's root takes all its joints out before any body goes.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class RigidBody;
class PhysicsWorld;
namespace detail {
struct JointObject;
}

enum class JointKind { Ball = 0, Hinge = 1 };

class Joint : public Component {
  public:
    Joint();
    ~Joint() override;

    Ref<RigidBody> connectedBody;
    int kind = 0;            // JointKind
    Vec3 axis{0, -1, 0};     // in this object's space: twist axis, or the hinge's axis
    float swingLimit = 45;   // ball: degrees the axis may swing, one way ...
    float swingLimit2 = 45;  // ... and the other
    float twistLimit = 20;   // ball: degrees of twist either way
    float lowAngle = -90;    // hinge: degrees
    float highAngle = 90;
    bool enableCollision = false;  // the two bodies touch each other

    void onCreated() override;
    void onPhysicsStep() override;
    void onDisabled() override;
    void onDestroyed() override;
    static void reflect(TypeBuilder<Joint>& t);

    bool connected() const { return constraint_ != nullptr; }
    // Makes the constraint now if both bodies can be built (tests, ragdoll creation).
    bool connect();
    // Takes the constraint out of the world (idempotent).
    void detach();
    // A hinge's angle from the bind pose in degrees (0 for ball joints or when not connected).
    float hingeAngle() const;

  private:
    RigidBody* ownBody() const;
    std::unique_ptr<detail::JointObject> constraint_;
    PhysicsWorld* world_ = nullptr;
    Quat bindRotation_;
};

}  // namespace zk
