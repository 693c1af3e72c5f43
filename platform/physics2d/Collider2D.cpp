/*
 * Turns the collider fields of a scene into checked shape descriptions in the object's own axes. A
 * collider joins the 2D world when enabled and leaves it when disabled, and markChanged passes on
 * later edits. The shape functions test their inputs for NaN and infinity, apply the scale to
 * sizes, points and offsets, and judge lengths and areas on the scaled values, since a small scale
 * can shrink good data to nothing. A failed check throws through refuse, so a caller gets either a
 * complete ShapeSpec2D or a SceneError.
 */
#include "platform/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneError.h"
#include "platform/core/SceneObject.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/RigidBody2D.h"

namespace zk {

namespace {
// Points closer than this are one point to Box2D (half its linear slop).
constexpr float kWeld = 0.0025f;
// Below this a polygon has no area worth simulating.
constexpr float kMinArea = 1e-5f;

// Twice the signed area of triangle o, a, b: positive when b lies left of the way from o to a. For
// (0,0), (1,0), (0,1) it is 1 * 1 - 0 * 0 = 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise (monotone chain), without collinear points.
std::vector<Vec2> hull(std::vector<Vec2> p) {
    // Both chains below rely on this order, by x and then by y. Coordinates must not be NaN, which
    // would break the comparison, so callers check them first.
    std::sort(p.begin(), p.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<Vec2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Drops the middle point on a right turn, and on a zero, which is how collinear and
        // repeated points vanish.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The upper chain walks back from the second to last point. The limit t keeps it from popping
    // the lower chain's end, and the test before the decrement lets the unsigned i reach 0 without
    // wrapping.
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The walk back ends on the starting point again, so that last entry is dropped.
    h.resize(k - 1);
    return h;
}
}  // namespace

void Collider2D::reflect(TypeBuilder<Collider2D>& t) {
    t.field("offset", &Collider2D::offset);
    t.field("isTrigger", &Collider2D::isTrigger);
    t.field("friction", &Collider2D::friction).range(0, 100);
    t.field("bounciness", &Collider2D::bounciness).range(0, 1);
    t.field("density", &Collider2D::density).range(0, 1e6);
}

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
    t.field("size", &BoxCollider2D::size);
    t.field("angle", &BoxCollider2D::angle);
}

void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) {
    t.field("radius", &CircleCollider2D::radius);
}

void PolygonCollider2D::reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.field("points", &PolygonCollider2D::points);
}

void EdgeCollider2D::reflect(TypeBuilder<EdgeCollider2D>& t) {
    t.field("points", &EdgeCollider2D::points);
    t.field("loop", &EdgeCollider2D::loop);
}

void Collider2D::onEnabled() {
    PhysicsWorld2D::of(engine()).addCollider(*this);
}

void Collider2D::onDisabled() {
    PhysicsWorld2D::of(engine()).removeCollider(*this);
}

void Collider2D::markChanged() {
    // Looks the world up without creating it: if there is none yet, there is no built shape to
    // refresh.
    if (auto* w = engine().system<PhysicsWorld2D>()) w->colliderChanged(*this);
}

RigidBody2D* Collider2D::attachedRigidbody() const {
    for (SceneObject* o = &object(); o; o = o->parent()) {
        // The nearest body on the way up decides. If it is disabled the collider counts as static;
        // the search does not go on to a body further up.
        if (auto* b = o->getComponent<RigidBody2D>()) return b->activeAndEnabled() ? b : nullptr;
    }
    return nullptr;
}

void Collider2D::refuse(const std::string& field, const std::string& why) const {
    throw SceneError(describe() + ": " + field + ": " + why);
}

void Collider2D::checkFinite(const std::string& field, float v) const {
    if (!std::isfinite(v)) refuse(field, "is not a finite number");
}

void Collider2D::checkFinite(const std::string& field, Vec2 v) const {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) refuse(field, "is not a finite number");
}

namespace {
Vec2 scaled(Vec2 v, Vec2 s) {
    return {v.x * s.x, v.y * s.y};
}
}  // namespace

ShapeSpec2D BoxCollider2D::shape(Vec2 scale) const {
    checkFinite("offset", offset);
    checkFinite("size", size);
    checkFinite("angle", angle);
    checkFinite("scale", scale);
    Vec2 s = scaled(size, scale);
    // A zero or negative scale on either axis ends here too, because the scaled side is then not
    // above the limit.
    if (s.x <= 2 * kWeld || s.y <= 2 * kWeld)
        refuse("size", "needs both sides above " + std::to_string(2 * kWeld) + " after scaling");
    ShapeSpec2D shapeSpec;
    shapeSpec.kind = ShapeSpec2D::Kind::Box;
    shapeSpec.offset = scaled(offset, scale);
    shapeSpec.half = s * 0.5f;
    shapeSpec.angle = angle;
    return shapeSpec;
}

ShapeSpec2D CircleCollider2D::shape(Vec2 scale) const {
    checkFinite("offset", offset);
    checkFinite("radius", radius);
    checkFinite("scale", scale);
    // A circle stays a circle under uneven scale by taking the larger factor: radius 0.5 at scale
    // (2, 3) becomes 1.5.
    float r = radius * std::max(scale.x, scale.y);
    if (r <= kWeld) refuse("radius", "must be above " + std::to_string(kWeld) + " after scaling");
    ShapeSpec2D shapeSpec;
    shapeSpec.kind = ShapeSpec2D::Kind::Circle;
    shapeSpec.offset = scaled(offset, scale);
    shapeSpec.radius = r;
    return shapeSpec;
}

ShapeSpec2D PolygonCollider2D::shape(Vec2 scale) const {
    checkFinite("offset", offset);
    checkFinite("scale", scale);
    // Counts the points as given, before the hull: nine points are refused even if only four are
    // corners. Eight is Box2D's default vertex limit.
    if (points.size() < 3 || points.size() > 8) refuse("points", "needs 3 to 8 points");
    std::vector<Vec2> pts;
    for (int i = 0; i < points.size(); ++i) {
        checkFinite("points[" + std::to_string(i) + "]", points[i]);
        pts.push_back(scaled(points[i], scale));
    }
    // Runs on scaled points, so a mirroring scale still yields counter-clockwise order.
    std::vector<Vec2> h = hull(pts);
    float area = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
        Vec2 a = h[i], b = h[(i + 1) % h.size()];
        // Sums to twice the area, positive for this winding. The unit square from (0,0) gives 0 +
        // 1 + 1 + 0 = 2, halved to 1 in the check below.
        area += a.x * b.y - a.y * b.x;
        if ((b - a).length() <= kWeld)
            refuse("points", "has points closer than " + std::to_string(kWeld));
    }
    if (h.size() < 3 || area * 0.5f < kMinArea)
        refuse("points", "has no area (the points lie on one line)");
    ShapeSpec2D shapeSpec;
    shapeSpec.kind = ShapeSpec2D::Kind::Polygon;
    shapeSpec.offset = scaled(offset, scale);
    shapeSpec.points = std::move(h);
    return shapeSpec;
}

ShapeSpec2D EdgeCollider2D::shape(Vec2 scale) const {
    checkFinite("offset", offset);
    checkFinite("scale", scale);
    std::size_t need = loop ? 3 : 2;
    if (static_cast<std::size_t>(points.size()) < need)
        refuse("points", loop ? "a loop needs 3 points" : "needs 2 points");
    ShapeSpec2D shapeSpec;
    shapeSpec.kind = ShapeSpec2D::Kind::Chain;
    shapeSpec.loop = loop;
    shapeSpec.offset = scaled(offset, scale);
    for (int i = 0; i < points.size(); ++i) {
        checkFinite("points[" + std::to_string(i) + "]", points[i]);
        Vec2 p = scaled(points[i], scale);
        // Chain points must be more than 0.005 apart, twice the polygon's limit. The empty test
        // comes first because the first point has no predecessor for back() to return.
        if (!shapeSpec.points.empty() && (p - shapeSpec.points.back()).length() <= 2 * kWeld)
            refuse("points[" + std::to_string(i) + "]",
                   "lies on the point before it (closer than " + std::to_string(2 * kWeld) + ")");
        shapeSpec.points.push_back(p);
    }
    // The loop above never compares the closing edge. A closed chain must not repeat its first
    // point at the end of the list.
    if (loop && (shapeSpec.points.front() - shapeSpec.points.back()).length() <= 2 * kWeld)
        refuse("points", "the loop's last point lies on its first");
    return shapeSpec;
}

}  // namespace zk
