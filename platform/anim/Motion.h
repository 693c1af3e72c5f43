#pragma once
// What a state plays: one clip, or a blend tree that mixes its children by a float parameter
// (children may be trees themselves, so two parameters make a grid: a tree of trees).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/anim/Pose.h"

namespace zk {

// Process-wide ids for float parameter names, as for bone names: a blend tree keeps the id of
// its parameter, and an animator keeps its parameters' values in a table by id, so sampling
// looks no name up.
int parameterId(const std::string& name);
// The id of a name some tree or controller uses, or -1.
int findParameterId(const std::string& name);
int parameterIdCount();

class Motion {
  public:
    static std::shared_ptr<Motion> clip(std::shared_ptr<const AnimClip> clip);
    // Children are placed at thresholds along `parameter`; add them in rising order.
    static std::shared_ptr<Motion> blendTree(std::string parameter);
    Motion& child(float threshold, std::shared_ptr<Motion> motion);

    bool isTree() const { return !clip_; }
    const std::string& parameter() const { return parameter_; }
    const std::shared_ptr<const AnimClip>& animClip() const { return clip_; }

    // The parameters' values by parameter id; an id past the end reads 0.
    using Parameters = std::span<const float>;
    // Seconds of one cycle at the current parameters (a tree: its children's, by weight).
    float duration(Parameters params) const;
    // Adds the motion at `normalizedTime` (0..1 of a cycle) into `out` with `weight`.
    void sample(float normalizedTime, float weight, Parameters params,
                const std::vector<int>& slotOf, Pose& out) const;

    // The children's weights for parameter value `v`: the two neighbours share by distance;
    // outside the thresholds the nearest end takes it all.
    std::vector<float> weightsAt(float v) const;

  private:
    void neighbours(float v, std::size_t& i0, std::size_t& i1, float& u) const;
    struct Child {
        float threshold;
        std::shared_ptr<Motion> motion;
    };
    float value(Parameters params) const {
        auto i = static_cast<std::size_t>(parameterId_);
        return parameterId_ >= 0 && i < params.size() ? params[i] : 0.0f;
    }
    std::shared_ptr<const AnimClip> clip_;
    std::string parameter_;
    int parameterId_ = -1;
    std::vector<Child> children_;
};

}  // namespace zk
