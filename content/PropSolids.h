#pragma once
// The solids of a set of props, gathered while the props are drawn (a trunk's capsule, a post's
// or a rail's box, a rock's hull) and built as static colliders on the props' layer. Props are
// merged per square area of their space into one CompoundCollider each, so a level with a
// thousand props adds a few dozen objects to the physics world, not a thousand.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace zk {

class SceneObject;

// The layer of every prop's collider.
constexpr int kPropsLayer = 8;

class PropSolids {
  public:
    explicit PropSolids(float areaSize = 64) : area_(areaSize) {}

    // All positions are in the space of the object the solids are built under.
    void trunk(Vec3 base, float radius, float height);
    void box(Vec3 centre, Vec3 right, Vec3 up, Vec3 forward, Vec3 half);
    void hull(std::vector<Vec3> points);
    std::size_t count() const { return count_; }

    // One child of `parent` called `name`, holding one object per area with a CompoundCollider.
    void build(SceneObject& parent, const std::string& name) const;

  private:
    struct Solid {
        int kind;  // 0 box, 1 capsule, 2 hull
        Vec3 position;
        Quat rotation;
        Vec3 size;
        std::vector<Vec3> points;
    };
    void put(Vec3 where, Solid s);
    float area_;
    std::map<std::pair<int, int>, std::vector<Solid>> areas_;
    std::size_t count_ = 0;
};

}  // namespace zk
