/*
 * Sorts solids into square cells by x and z as they are added, then turns each occupied cell into
 * one object with a compound collider. Adding only stores descriptions; no object exists until
 * build() is called, and build() leaves the stored solids in place, so a second call makes a
 * second set.
 */
#include "content/PropSolids.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics3d/CompoundCollider.h"

namespace zk {

void PropSolids::put(Vec3 where, Solid s) {
    // Rounding down rather than towards zero keeps the cells equal around the origin: with cells
    // of 64, x = -10 falls in cell -1 and x = 10 in cell 0.
    std::pair<int, int> key{static_cast<int>(std::floor(where.x / area_)),
                            static_cast<int>(std::floor(where.z / area_))};
    areas_[key].push_back(std::move(s));
    ++count_;
}

void PropSolids::trunk(Vec3 base, float radius, float height) {
    put(base, {1, base, Quat::identity(), {radius, height, 0}, {}});
}

void PropSolids::box(Vec3 centre, Vec3 /*right*/, Vec3 up, Vec3 forward, Vec3 half) {
    // The axes are at right angles: the rotation taking z to forward and y to up places it.
    put(centre, {0, centre, Quat::lookRotation(forward, up), half * 2.0f, {}});
}

void PropSolids::hull(std::vector<Vec3> points) {
    // Fewer than four points cannot enclose a volume, so they are dropped without being counted.
    if (points.size() < 4) return;
    Vec3 mid;
    for (Vec3 p : points)
        mid = mid + p;
    mid = mid / float(points.size());
    // The middle only picks the cell; the points stay in the parent's space.
    put(mid, {2, mid, Quat::identity(), {}, std::move(points)});
}

void PropSolids::build(SceneObject& parent, const std::string& name) const {
    if (areas_.empty()) return;
    Engine& engine = parent.engine();
    SceneObject& holder = engine.createObject(name, &parent);
    holder.setLayer(kPropsLayer);
    for (const auto& [key, solids] : areas_) {
        SceneObject& o = engine.createObject(
            "Area " + std::to_string(key.first) + " " + std::to_string(key.second), &holder);
        o.setLayer(kPropsLayer);
        auto* c = o.addComponent<CompoundCollider>();
        c->friction = 0.7f;
        for (const Solid& s : solids) {
            if (s.kind == 0) c->addBox(s.position, s.rotation, s.size);
            if (s.kind == 1) c->addCapsule(s.position, s.size.x, s.size.y);
            if (s.kind == 2) c->addHull(s.points);
        }
        c->markChanged();
    }
}

}  // namespace zk
