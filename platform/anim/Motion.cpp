/*
 * Gives parameter names process-wide numbers and plays a motion by walking from its root down to
 * the clips. A tree reads its parameter from the caller's table by id, neighbours() picks the
 * children on either side of that value, and duration() and sample() recurse into them with their
 * shares. Children have to be added in rising threshold order, since neighbours() takes the first
 * and last as the ends.
 */
#include "platform/anim/Motion.h"

#include <unordered_map>

namespace zk {

namespace {
struct ParameterNames {
    std::unordered_map<std::string, int> ids;
};
ParameterNames& parameterNames() {
    static ParameterNames p;
    return p;
}
}  // namespace

int parameterId(const std::string& name) {
    auto& ids = parameterNames().ids;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // The size before the insert is the next free id, so ids run 0, 1, 2 without gaps and can
    // index a plain table.
    int id = static_cast<int>(ids.size());
    ids.emplace(name, id);
    return id;
}

int findParameterId(const std::string& name) {
    const auto& ids = parameterNames().ids;
    auto it = ids.find(name);
    return it == ids.end() ? -1 : it->second;
}

int parameterIdCount() {
    return static_cast<int>(parameterNames().ids.size());
}

std::shared_ptr<Motion> Motion::clip(std::shared_ptr<const AnimClip> clip) {
    auto m = std::make_shared<Motion>();
    m->clip_ = std::move(clip);
    return m;
}

std::shared_ptr<Motion> Motion::blendTree(std::string parameter) {
    auto m = std::make_shared<Motion>();
    // Must come before the move below, which takes the string away.
    m->parameterId_ = parameterId(parameter);
    m->parameter_ = std::move(parameter);
    return m;
}

Motion& Motion::child(float threshold, std::shared_ptr<Motion> motion) {
    children_.push_back({threshold, std::move(motion)});
    return *this;
}

std::vector<float> Motion::weightsAt(float v) const {
    std::vector<float> w(children_.size(), 0.0f);
    if (children_.empty()) return w;
    std::size_t i0, i1;
    float u;
    neighbours(v, i0, i1, u);
    // Added rather than assigned: beyond either end i0 and i1 are the same child, which has to
    // come out as 1 + 0.
    w[i0] += 1 - u;
    w[i1] += u;
    return w;
}

void Motion::neighbours(float v, std::size_t& i0, std::size_t& i1, float& u) const {
    i0 = i1 = 0;
    u = 0;
    if (v <= children_.front().threshold) return;
    i0 = i1 = children_.size() - 1;
    if (v >= children_.back().threshold) return;
    for (std::size_t i = 0; i + 1 < children_.size(); ++i) {
        float a = children_[i].threshold, b = children_[i + 1].threshold;
        if (v >= a && v <= b) {
            i0 = i;
            i1 = i + 1;
            // With thresholds 0, 2 and 6, v = 3 falls in the second gap and u = (3 - 2) / (6 - 2)
            // = 0.25.
            u = b > a ? (v - a) / (b - a) : 0;
            return;
        }
    }
}

float Motion::duration(Parameters params) const {
    if (clip_) return clip_->length();
    if (children_.empty()) return 1;
    std::size_t i0, i1;
    float u;
    neighbours(value(params), i0, i1, u);
    float d = (1 - u) * children_[i0].motion->duration(params);
    if (u > 0) d += u * children_[i1].motion->duration(params);
    // A tree whose cycle comes to zero reports 1 second, as an empty one does.
    return d > 0 ? d : 1;
}

void Motion::sample(float normalizedTime, float weight, Parameters params,
                    const std::vector<int>& slotOf, Pose& out) const {
    if (weight <= 0) return;
    if (clip_) {
        float t = normalizedTime * clip_->length();
        clip_->sample(t, weight, slotOf, out);
        return;
    }
    if (children_.empty()) return;
    std::size_t i0, i1;
    float u;
    neighbours(value(params), i0, i1, u);
    // Both children get the same normalizedTime, so clips of different lengths stay in step.
    // Weight 0.5 at u = 0.25 splits into 0.375 and 0.125, which add up to 0.5 again.
    children_[i0].motion->sample(normalizedTime, weight * (1 - u), params, slotOf, out);
    if (u > 0) children_[i1].motion->sample(normalizedTime, weight * u, params, slotOf, out);
}

}  // namespace zk
