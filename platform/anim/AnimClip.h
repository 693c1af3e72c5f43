#pragma once
// A clip: bone rotations (and bone positions, used for the hips) keyed over time, linear
// between keys (rotations by fastSlerp, Math.h). Bones are named; a name is turned into a
// process-wide bone id once, so every animator maps ids to its own nodes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Pose.h"
#include "platform/core/Math.h"

namespace zk {

// Process-wide ids for bone names ("mixamorig:Hips" -> 0, ...).
int boneId(std::string_view name);
// The id of a name some clip keys, or -1.
int findBoneId(std::string_view name);
const std::string& boneName(int id);
int boneIdCount();

class AnimClip {
  public:
    explicit AnimClip(std::string name, float length = 1.0f, bool loop = true);

    const std::string& name() const { return name_; }
    // Seconds; at least the last key's time.
    float length() const { return length_; }
    bool loop() const { return loop_; }

    // Keys are kept sorted by time; a key at an existing time replaces it.
    AnimClip& rotationKey(std::string_view bone, float time, Quat rotation);
    AnimClip& positionKey(std::string_view bone, float time, Vec3 position);

    // Samples at `time` seconds (wrapped when looping, held at the ends otherwise) into `out`
    // with `weight`; `slotOf[boneId]` gives the pose slot, or -1 for a bone the animator lacks.
    void sample(float time, float weight, const std::vector<int>& slotOf, Pose& out) const;

    // The rotation of a bone's track at `time`, or identity when the clip does not key it.
    Quat rotationAt(std::string_view bone, float time) const;
    bool keys(std::string_view bone) const;

  private:
    template <class T>
    struct Track {
        int bone = -1;
        std::vector<float> times;
        std::vector<T> values;
    };
    template <class T>
    static void insertKey(std::vector<Track<T>>& tracks, int bone, float time, T value);
    float wrap(float time) const;
    void findSharedTimes();

    std::string name_;
    float length_;
    bool loop_;
    std::vector<Track<Quat>> rotations_;
    std::vector<Track<Vec3>> positions_;
    // Whether every track keys the same times (a clip keyed a whole pose at a time): then one
    // search finds the keys of all of them.
    bool sharedTimes_ = true;
};

}  // namespace zk
