#pragma once
// 2D colliders: the shapes of 2D bodies, of static ground and of sensors. A collider below a
// RigidBody2D (on its object or a descendant, down to the next body) is part of that body; any
// other collider is static. A sensor (`isTrigger`) never pushes anything: it reports the
// colliders that enter, stay in and leave it (Component::onTriggerEnter / Stay / Exit, on both
// objects). The object's layer is the collider's layer (PhysicsWorld2D::setLayerCollision).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

namespace detail {
struct Fixture2D;
}
class RigidBody2D;

// A shape checked and ready for the backend, in the object's own axes (scale applied).
struct ShapeSpec2D {
    enum class Kind { Box, Circle, Polygon, Chain } kind = Kind::Box;
    Vec2 offset;
    float angle = 0;  // degrees, boxes only
    Vec2 half;        // box half extents
    float radius = 0;
    std::vector<Vec2> points;  // polygon (convex, counter-clockwise) or chain
    bool loop = false;
};

class Collider2D : public Component {
  public:
    // --- Scene data ---
    Vec2 offset;  // in the object's local axes
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;
    float density = 1.0f;  // shares the body's mass between its colliders

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<Collider2D>& t);

    // Call after changing a field at run time, so the world rebuilds the shape.
    void markChanged();
    // The body this collider is part of, or nullptr for a static one.
    RigidBody2D* attachedRigidbody() const;
    // The checked shape for the object's scale; throws SceneError naming the field when the
    // data is NaN, infinite or degenerate.
    virtual ShapeSpec2D shape(Vec2 scale) const = 0;

    detail::Fixture2D* handle() const { return handle_; }
    void setHandle(detail::Fixture2D* h) { handle_ = h; }

  protected:
    // Helpers for the checks: a SceneError "describe(): field: why".
    [[noreturn]] void refuse(const std::string& field, const std::string& why) const;
    void checkFinite(const std::string& field, Vec2 v) const;
    void checkFinite(const std::string& field, float v) const;

  private:
    detail::Fixture2D* handle_ = nullptr;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    float angle = 0;  // degrees, about the offset
    ShapeSpec2D shape(Vec2 scale) const override;
    static void reflect(TypeBuilder<BoxCollider2D>& t);
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    ShapeSpec2D shape(Vec2 scale) const override;
    static void reflect(TypeBuilder<CircleCollider2D>& t);
};

// A convex polygon of 3 to 8 points (any winding; the hull of the points is used).
class PolygonCollider2D : public Collider2D {
  public:
    List<Vec2> points;
    ShapeSpec2D shape(Vec2 scale) const override;
    static void reflect(TypeBuilder<PolygonCollider2D>& t);
};

// An edge chain for ground: smooth for wheels rolling over its joints. It is solid on the left
// of the way its points run, so ground listed from left to right holds bodies up from above;
// sensors meet it from either side. `loop` closes it (then solid on the outside of a
// counter-clockwise ring).
class EdgeCollider2D : public Collider2D {
  public:
    List<Vec2> points;
    bool loop = false;
    ShapeSpec2D shape(Vec2 scale) const override;
    static void reflect(TypeBuilder<EdgeCollider2D>& t);
};

}  // namespace zk
