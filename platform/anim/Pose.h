#pragma once
// A pose being built: per bone slot, a rotation and a position with the weight gathered so
// far. Clips add into it; a slot with no weight was not keyed and is left to the layers below.
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace zk {

class Pose {
  public:
    void reset(std::size_t slots) {
        rotation_.assign(slots, Quat::identity());
        positionSum_.assign(slots, Vec3{});
        rotationWeight_.assign(slots, 0.0f);
        positionWeight_.assign(slots, 0.0f);
    }
    std::size_t size() const { return rotation_.size(); }

    // Weighted mean by running fastSlerp: exact for one contribution, and order-free enough for
    // the small angles between the poses of one blend.
    void addRotation(std::size_t slot, Quat q, float weight) {
        if (weight <= 0) return;
        float total = rotationWeight_[slot] + weight;
        rotation_[slot] =
            rotationWeight_[slot] <= 0 ? q : fastSlerp(rotation_[slot], q, weight / total);
        rotationWeight_[slot] = total;
    }
    void addPosition(std::size_t slot, Vec3 p, float weight) {
        if (weight <= 0) return;
        positionSum_[slot] += p * weight;
        positionWeight_[slot] += weight;
    }

    float rotationWeight(std::size_t slot) const { return rotationWeight_[slot]; }
    float positionWeight(std::size_t slot) const { return positionWeight_[slot]; }
    Quat rotation(std::size_t slot) const { return rotation_[slot]; }
    Vec3 position(std::size_t slot) const {
        float w = positionWeight_[slot];
        return w > 0 ? positionSum_[slot] / w : Vec3{};
    }

  private:
    std::vector<Quat> rotation_;
    std::vector<Vec3> positionSum_;
    std::vector<float> rotationWeight_;
    std::vector<float> positionWeight_;
};

}  // namespace zk
