#pragma once
// The centre line of a track: a smooth curve through control points (Catmull-Rom), resampled
// at an even spacing along its length. The track builder makes the road from it, the landscape
// carves the ground to it, and the scene generator places the track's trigger volumes and the
// autopilot's route on it, so all three agree on where the road is.
//
// Heading is the yaw in degrees of the flat forward direction (0 along +z, 90 along +x); the
// right side of the track is forward turned by +90 degrees.
#include <vector>

#include "platform/core/Math.h"

namespace zk {

struct TrackSample {
    Vec3 position;
    Vec3 forward;  // flat, unit length
    float distance = 0;
};

class TrackPath {
  public:
    TrackPath() = default;
    explicit TrackPath(const std::vector<Vec3>& controlPoints, float spacing = 1.0f);

    bool empty() const { return samples_.size() < 2; }
    float length() const { return empty() ? 0 : samples_.back().distance; }
    const std::vector<TrackSample>& samples() const { return samples_; }
    // The point `distance` metres along the line (clamped to its ends).
    TrackSample at(float distance) const;
    float headingAt(float distance) const;
    static Vec3 rightOf(Vec3 forward) { return {forward.z, 0, -forward.x}; }

    struct Nearest {
        bool found = false;
        float along = 0;    // distance along the line of the closest point
        float lateral = 0;  // signed, + on the right
        float height = 0;   // of the centre line there
        float offset = 0;   // flat distance from the line
    };
    // The closest point of the line in the x-z plane, if one lies within `reach` metres.
    // The first call builds a grid for that reach.
    Nearest nearest(Vec2 xz, float reach) const;

  private:
    void buildIndex(float reach) const;

    std::vector<TrackSample> samples_;
    mutable float indexReach_ = -1;
    mutable float cell_ = 16;
    mutable Vec2 origin_;
    mutable int cellsX_ = 0, cellsZ_ = 0;
    mutable std::vector<std::vector<int>> cells_;  // segment indices per cell
};

}  // namespace zk
