/*
 * Moves an object along a smooth curve while it looks at a moving target, and separately turns
 * objects at a steady rate. Enabling rewinds the move to its first point; each update then adds
 * the frame's time, places the object and, on arrival, runs the hook. `elapsed_` and `done_` carry
 * the progress between frames.
 */
#include "content/IntroPath.h"

#include <algorithm>
#include <cstring>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace zk {

namespace {

// Catmull-Rom curve: it passes through each point, and the end points stand in for their missing
// neighbours. Four points at t = 0.5 give f = 1.5, halfway between points 1 and 2; t = 1 gives i =
// 2 and u = 1, the last point.
Vec3 along(const List<Vec3>& pts, float t) {
    if (pts.empty()) return {};
    if (pts.size() == 1) return pts[0];
    float f = clampf(t, 0, 1) * float(pts.size() - 1);
    int i = std::min(static_cast<int>(f), pts.size() - 2);
    float u = f - float(i);
    auto p = [&](int k) { return pts[std::clamp(k, 0, pts.size() - 1)]; };
    Vec3 p0 = p(i - 1), p1 = p(i), p2 = p(i + 1), p3 = p(i + 2);
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

}  // namespace

void IntroPath::onEnabled() {
    elapsed_ = 0;
    done_ = false;
    place(0);
}

void IntroPath::place(float t) {
    if (points.empty()) return;
    Vec3 at = along(points, t);
    object().setPosition(at);
    if (targets.empty()) return;
    Vec3 look = targets.size() >= points.size() ? along(targets, t) : targets[targets.size() - 1];
    if ((look - at).lengthSquared() > 1e-6f) object().lookAt(look);
}

void IntroPath::onUpdate() {
    if (done_) return;
    elapsed_ += Time::deltaTime();
    float t = duration > 0 ? elapsed_ / duration : 1;
    place(std::min(t, 1.0f));
    if (t < 1) return;
    // Set before the hook runs, so a hook that enables the object again keeps the fresh start from
    // onEnabled.
    done_ = true;
    onFinished.call();
}

void IntroPath::reflect(TypeBuilder<IntroPath>& t) {
    t.field("points", &IntroPath::points);
    t.field("targets", &IntroPath::targets);
    t.field("duration", &IntroPath::duration).range(0, 600);
    t.field("onFinished", &IntroPath::onFinished);
}

void Spin::onUpdate() {
    // Frames of one length turn by the same quaternion: worked out again only when the turn
    // changes (its three sines and cosines were most of a coin's frame).
    Vec3 angles = degreesPerSecond * Time::deltaTime();
    if (!turnKnown_ || std::memcmp(&angles, &lastAngles_, sizeof angles) != 0) {
        lastAngles_ = angles;
        lastTurn_ = Quat::euler(angles);
        turnKnown_ = true;
    }
    SceneObject& o = object();
    o.setLocalRotation(o.localRotation() * lastTurn_);
}

void Spin::reflect(TypeBuilder<Spin>& t) {
    t.field("degreesPerSecond", &Spin::degreesPerSecond);
}

}  // namespace zk
