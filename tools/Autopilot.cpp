#include "tools/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bike/bicycle_code.h"
#include "platform/input/Input.h"

namespace zk {

namespace {
Vec2 flat(Vec3 v) {
    return {v.x, v.z};
}
float flatDistance(Vec3 a, Vec3 b) {
    return (flat(a) - flat(b)).length();
}
}  // namespace

std::shared_ptr<Autopilot> Autopilot::attach(Engine& engine, Options options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::shared_ptr<Autopilot>();
    };
    SceneObject* bikeObject = engine.find("rigid_bike");
    bicycle_code* bike = bikeObject ? bikeObject->getComponent<bicycle_code>() : nullptr;
    if (!bike)
        return fail("autopilot: no 'rigid_bike' with a bicycle_code in scene '" +
                    engine.activeSceneName() + "'");
    SceneObject* route = engine.find("Route");
    if (!route || route->children().empty())
        return fail("autopilot: no 'Route' with waypoints in scene '" + engine.activeSceneName() +
                    "'");
    std::vector<Ref<SceneObject>> points;
    for (SceneObject* p : route->children())
        points.emplace_back(p);
    std::shared_ptr<Autopilot> pilot(new Autopilot(engine, *bike, std::move(points), options));
    engine.addSystem(pilot);
    return pilot;
}

Autopilot::Autopilot(Engine& engine, bicycle_code& bike, std::vector<Ref<SceneObject>> route,
                     Options options)
    : engine_(engine), bike_(&bike), route_(std::move(route)), options_(options) {
    start_ = engine.frameTime().gameTime;
    last_ = bike.object().position();
    result_.waypointCount = static_cast<int>(route_.size());
}

// Slower before a sharp turn: the heading change over the next stretch of route sets the speed.
float Autopilot::desiredSpeed(std::size_t from) const {
    float turn = 0;
    for (std::size_t i = from; i + 2 < route_.size() && i < from + 3; ++i) {
        Vec2 a = flat(route_[i + 1]->position()) - flat(route_[i]->position());
        Vec2 b = flat(route_[i + 2]->position()) - flat(route_[i + 1]->position());
        float angle = std::abs(
            deltaAngle(std::atan2(a.x, a.y) * kRadToDeg, std::atan2(b.x, b.y) * kRadToDeg));
        turn = std::max(turn, angle);
    }
    float t = clampf(turn / 30.0f, 0, 1);
    return options_.cruiseKmh + (options_.cornerKmh - options_.cruiseKmh) * t;
}

void Autopilot::pollInput() {
    if (finished_) return;
    bicycle_code* bike = bike_.get();
    if (!bike) {
        finish();
        return;
    }
    SceneObject& body = bike->object();
    Vec3 pos = body.position();
    result_.seconds = engine_.frameTime().gameTime - start_;
    result_.metres += flatDistance(pos, last_);
    last_ = pos;
    result_.topSpeedKmh = std::max(result_.topSpeedKmh, bike->bikeSpeed);

    if (bike->crashed) {
        result_.crashed = true;
        finish();
        return;
    }
    // Passed: close enough, or already behind the bike.
    while (next_ < route_.size()) {
        Vec3 wp = route_[next_]->position();
        Vec3 ahead = body.inverseTransformDirection(wp - pos);
        bool behind = ahead.z < 0 && flatDistance(wp, pos) < 2 * options_.reachRadius;
        if (flatDistance(wp, pos) > options_.reachRadius && !behind) break;
        ++next_;
        result_.waypointsPassed = static_cast<int>(next_);
    }
    if (next_ >= route_.size()) {
        result_.reachedEnd = true;
        finish();
        return;
    }
    if (result_.seconds > options_.timeLimit) {
        result_.timedOut = true;
        finish();
        return;
    }

    // Pure pursuit: the first point of the route at least lookAhead metres away.
    Vec3 target = route_.back()->position();
    for (std::size_t i = next_; i < route_.size(); ++i) {
        if (flatDistance(route_[i]->position(), pos) >= options_.lookAhead) {
            target = route_[i]->position();
            break;
        }
    }
    Vec3 local = body.inverseTransformDirection(target - pos);
    float alpha = std::atan2(local.x, local.z);
    float reach = std::max(Vec2{local.x, local.z}.length(), 1.0f);
    float wheelbase = std::max(bike->baseDistance, 0.5f);
    float steer = std::atan(2 * wheelbase * std::sin(alpha) / reach) * kRadToDeg;
    float limit = std::max(bike->tempMaxWheelAngle, 1.0f);
    VirtualInput::setAxis("Horizontal", clampf(steer / limit, -1, 1));

    float want = desiredSpeed(next_ > 0 ? next_ - 1 : 0);
    float speed = bike->bikeSpeed;
    float throttle = speed < want ? 1.0f : (speed > want + 5 ? -0.3f : 0.0f);
    VirtualInput::setAxis("Vertical", throttle);
}

void Autopilot::finish() {
    finished_ = true;
    VirtualInput::setAxis("Vertical", 0);
    VirtualInput::setAxis("Horizontal", 0);
}

std::string Autopilot::summary() const {
    char line[256];
    const char* how = result_.reachedEnd ? "reached the end of the route"
                      : result_.crashed  ? "crashed"
                      : result_.timedOut ? "ran out of time"
                                         : "lost the bike";
    std::snprintf(line, sizeof line,
                  "autopilot: %s in %.1f s, %.1f m, waypoints %d/%d, top %.1f km/h, %s", how,
                  result_.seconds, result_.metres, result_.waypointsPassed, result_.waypointCount,
                  result_.topSpeedKmh, result_.crashed ? "crashed" : "no crash");
    return line;
}

}  // namespace zk
