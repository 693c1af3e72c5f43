/*
 * Gives bone names process-wide ids and plays back tracks keyed by those ids. rotationKey and
 * positionKey insert a key in time order, stretch the clip's length if needed and refresh
 * sharedTimes_. sample wraps the time, finds the keys around it and adds the blended value to the
 * pose slot that slotOf names for the track's bone.
 */
#include "platform/anim/AnimClip.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace zk {

namespace {
// An id is the name's index in names, so ids run from 0 without gaps and both containers must grow
// together.
struct BoneNames {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // stable references
};
BoneNames& boneNames() {
    static BoneNames b;
    return b;
}

// The key pair around t and the blend between them.
template <class T>
void locate(const std::vector<float>& times, float t, std::size_t& i0, std::size_t& i1, float& u) {
    // With keys at 0, 1 and 3 and t = 2, the search stops at index 2, giving i0 = 1, i1 = 2 and u
    // = 0.5. Before the first key or from the last one on, both indices name the same key. The
    // list must not be empty; insertKey adds a key to each track it creates.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    if (it == times.begin()) {
        i0 = i1 = 0;
        u = 0;
        return;
    }
    if (it == times.end()) {
        i0 = i1 = times.size() - 1;
        u = 0;
        return;
    }
    i1 = static_cast<std::size_t>(it - times.begin());
    i0 = i1 - 1;
    float span = times[i1] - times[i0];
    u = span > 0 ? (t - times[i0]) / span : 0;
}
}  // namespace

// An unknown name is registered, so even a query such as keys() can grow the table; findBoneId
// leaves it unchanged.
int boneId(std::string_view name) {
    BoneNames& b = boneNames();
    auto it = b.ids.find(std::string(name));
    if (it != b.ids.end()) return it->second;
    int id = static_cast<int>(b.names.size());
    b.names.emplace_back(name);
    b.ids.emplace(std::string(name), id);
    return id;
}

int findBoneId(std::string_view name) {
    BoneNames& b = boneNames();
    auto it = b.ids.find(std::string(name));
    return it == b.ids.end() ? -1 : it->second;
}

const std::string& boneName(int id) {
    // at() throws std::out_of_range for an unknown id; a negative one becomes a huge index and
    // throws too.
    return boneNames().names.at(static_cast<std::size_t>(id));
}

int boneIdCount() {
    return static_cast<int>(boneNames().names.size());
}

// The small minimum keeps wrap from calling fmod with a zero length, which would give NaN.
AnimClip::AnimClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 1e-3f)), loop_(loop) {}

template <class T>
void AnimClip::insertKey(std::vector<Track<T>>& tracks, int bone, float time, T value) {
    auto tr =
        std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.bone == bone; });
    if (tr == tracks.end()) {
        tracks.push_back({bone, {}, {}});
        tr = tracks.end() - 1;
    }
    // The first time not below the new one is either the equal key to replace or the place to
    // insert. times and values share this index, so they must stay the same length.
    auto at = std::lower_bound(tr->times.begin(), tr->times.end(), time);
    std::size_t i = static_cast<std::size_t>(at - tr->times.begin());
    if (at != tr->times.end() && *at == time) {
        tr->values[i] = value;
        return;
    }
    tr->times.insert(at, time);
    tr->values.insert(tr->values.begin() + static_cast<std::ptrdiff_t>(i), value);
}

AnimClip& AnimClip::rotationKey(std::string_view bone, float time, Quat rotation) {
    insertKey(rotations_, boneId(bone), time, rotation.normalized());
    length_ = std::max(length_, time);
    findSharedTimes();
    return *this;
}

AnimClip& AnimClip::positionKey(std::string_view bone, float time, Vec3 position) {
    insertKey(positions_, boneId(bone), time, position);
    length_ = std::max(length_, time);
    findSharedTimes();
    return *this;
}

// Runs after every key, because a clip filled one track at a time is out of step between calls.
// With no track or just one, the flag stays true.
void AnimClip::findSharedTimes() {
    const std::vector<float>* first = nullptr;
    sharedTimes_ = true;
    auto check = [&](const std::vector<float>& times) {
        if (!first) {
            first = &times;
        } else if (times != *first) {
            sharedTimes_ = false;
        }
    };
    for (const auto& tr : rotations_)
        check(tr.times);
    for (const auto& tr : positions_)
        check(tr.times);
}

float AnimClip::wrap(float time) const {
    if (loop_) {
        // For a length of 2, time 5 becomes 1 and time -0.5 becomes 1.5, as fmod keeps the sign.
        // Time 2 itself becomes 0, the start of the next round.
        float t = std::fmod(time, length_);
        return t < 0 ? t + length_ : t;
    }
    return std::clamp(time, 0.0f, length_);
}

void AnimClip::sample(float time, float weight, const std::vector<int>& slotOf, Pose& out) const {
    if (weight <= 0) return;
    float t = wrap(time);
    std::size_t i0 = 0, i1 = 0;
    float u = 0;
    bool located = false;
    // With shared times the first track's keys are every track's.
    auto find = [&](const std::vector<float>& times) {
        if (located) return;
        locate<float>(times, t, i0, i1, u);
        // Stays false when the tracks' times differ, so that each track then searches its own
        // keys.
        located = sharedTimes_;
    };
    for (const auto& tr : rotations_) {
        // slotOf may have been made before this bone's id was registered; such a bone counts as
        // one the animator lacks.
        if (tr.bone >= static_cast<int>(slotOf.size())) continue;
        int slot = slotOf[static_cast<std::size_t>(tr.bone)];
        if (slot < 0) continue;
        find(tr.times);
        out.addRotation(static_cast<std::size_t>(slot), fastSlerp(tr.values[i0], tr.values[i1], u),
                        weight);
    }
    for (const auto& tr : positions_) {
        if (tr.bone >= static_cast<int>(slotOf.size())) continue;
        int slot = slotOf[static_cast<std::size_t>(tr.bone)];
        if (slot < 0) continue;
        find(tr.times);
        out.addPosition(static_cast<std::size_t>(slot), lerp(tr.values[i0], tr.values[i1], u),
                        weight);
    }
}

Quat AnimClip::rotationAt(std::string_view bone, float time) const {
    int id = boneId(bone);
    for (const auto& tr : rotations_) {
        if (tr.bone != id) continue;
        std::size_t i0, i1;
        float u;
        locate<Quat>(tr.times, wrap(time), i0, i1, u);
        return fastSlerp(tr.values[i0], tr.values[i1], u);
    }
    return Quat::identity();
}

bool AnimClip::keys(std::string_view bone) const {
    int id = boneId(bone);
    return std::any_of(rotations_.begin(), rotations_.end(),
                       [&](const auto& t) { return t.bone == id; }) ||
           std::any_of(positions_.begin(), positions_.end(),
                       [&](const auto& t) { return t.bone == id; });
}

}  // namespace zk
