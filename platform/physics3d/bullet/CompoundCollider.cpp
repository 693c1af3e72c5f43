/*
 * Collects boxes, capsules and hulls as plain parts in the collider's own space, then builds one
 * Bullet compound from them with a child per part. Scale is left out of the parts and applied once
 * to the finished compound. Bullet does not delete a compound's children, so the ShapeData owns
 * them.
 */
#include "platform/physics3d/CompoundCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SceneError.h"
#include "platform/physics3d/bullet/BulletObjects.h"

namespace zk {

void CompoundCollider::addBox(Vec3 centre, Quat rotation, Vec3 size) {
    Part p;
    p.kind = Part::Kind::Box;
    p.position = centre;
    p.rotation = rotation;
    p.size = size;
    parts_.push_back(std::move(p));
}

// `base` is the capsule's lowest point and `height` its full length, raised to at least two radii.
// Radius 1 and height 1 become height 2, centred 1 above the base. `size` carries radius and
// height.
void CompoundCollider::addCapsule(Vec3 base, float radius, float height) {
    Part p;
    p.kind = Part::Kind::Capsule;
    height = std::max(height, 2 * radius);
    p.position = base + Vec3{0, height * 0.5f, 0};
    p.size = {radius, height, 0};
    parts_.push_back(std::move(p));
}

void CompoundCollider::addHull(std::vector<Vec3> points) {
    Part p;
    p.kind = Part::Kind::Hull;
    p.points = std::move(points);
    parts_.push_back(std::move(p));
}

std::unique_ptr<detail::ShapeData> CompoundCollider::makeShape(Vec3 scale) const {
    if (parts_.empty()) throw SceneError(describe() + ": a compound collider needs a part");
    auto d = std::make_unique<detail::ShapeData>();
    auto* compound = new btCompoundShape(true, static_cast<int>(parts_.size()));
    d->shape = compound;
    for (const Part& p : parts_) {
        btCollisionShape* child = nullptr;
        btTransform at;
        at.setIdentity();
        at.setOrigin(btVector3(p.position.x, p.position.y, p.position.z));
        at.setRotation(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w));
        switch (p.kind) {
            case Part::Kind::Box:
                child = new btBoxShape(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f);
                break;
            case Part::Kind::Capsule:
                // Takes the two caps off again: radius 0.5 and height 2 leave a cylinder of 1.
                child = new btCapsuleShape(p.size.x, std::max(p.size.y - 2 * p.size.x, 0.0f));
                break;
            case Part::Kind::Hull: {
                // Throwing midway leaks nothing, as `d` already owns the compound and the earlier
                // children.
                if (p.points.size() < 4) {
                    throw SceneError(describe() + ": a convex hull part needs four points");
                }
                auto* hull = new btConvexHullShape();
                for (Vec3 q : p.points)
                    hull->addPoint(btVector3(q.x, q.y, q.z), false);
                hull->setMargin(0.005f);
                hull->recalcLocalAabb();
                child = hull;
                // Hull points are already in collider space, so the part needs no placement.
                at.setIdentity();
                break;
            }
        }
        d->children.push_back(child);
        compound->addChildShape(at, child);
    }
    // Must follow the loop: Bullet rescales the children present at the time, both their shapes
    // and their positions.
    compound->setLocalScaling(btVector3(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)));
    return d;
}

void CompoundCollider::reflect(TypeBuilder<CompoundCollider>&) {}

}  // namespace zk
