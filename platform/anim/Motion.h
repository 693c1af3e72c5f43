#pragma once
// What a state plays: one clip, or a blend tree that mixes its children by a float parameter
// (children may be trees themselves, so two parameters make a grid: a tree of trees).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/anim/Pose.h"

namespace zk {

class Motion {
  public:
    static std::shared_ptr<Motion> clip(std::shared_ptr<const AnimClip> clip);
    // Children are placed at thresholds along `parameter`; add them in rising order.
    static std::shared_ptr<Motion> blendTree(std::string parameter);
    Motion& child(float threshold, std::shared_ptr<Motion> motion);

    bool isTree() const { return !clip_; }
    const std::string& parameter() const { return parameter_; }
    const std::shared_ptr<const AnimClip>& animClip() const { return clip_; }

    using ParameterLookup = std::function<float(const std::string&)>;
    // Seconds of one cycle at the current parameters (a tree: its children's, by weight).
    float duration(const ParameterLookup& params) const;
    // Adds the motion at `normalizedTime` (0..1 of a cycle) into `out` with `weight`.
    void sample(float normalizedTime, float weight, const ParameterLookup& params,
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
    std::shared_ptr<const AnimClip> clip_;
    std::string parameter_;
    std::vector<Child> children_;
};

}  // namespace zk
