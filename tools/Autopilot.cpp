#include "tools/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bike/bicycle_code.h"
#include "bike/pedalControls.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "platform/input/Input.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/WheelCollider.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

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
    std::shared_ptr<Autopilot> pilot(new Autopilot(engine, options));
    // An advising pilot finds its bike and route in whichever scene comes.
    if (options.advise) {
        engine.addSystem(pilot);
        return pilot;
    }
    // A level with a finish shows its bike and route when its set-up says so; elsewhere (free
    // ride, the test tracks) both must be there.
    GameManager* m = GameManager::Instance;
    pilot->level_ = m && m->object().alive() && engine.findWithTag("Complete");
    if (!pilot->level_ && !pilot->bind()) {
        if (error) {
            bool bike = engine.find("rigid_bike") != nullptr;
            *error = std::string(bike ? "autopilot: no 'Route' with waypoints"
                                      : "autopilot: no 'rigid_bike' with a bicycle_code") +
                     " in scene '" + engine.activeSceneName() + "'";
        }
        return nullptr;
    }
    engine.addSystem(pilot);
    return pilot;
}

Autopilot::Autopilot(Engine& engine, Options options) : engine_(engine), options_(options) {
    start_ = engine.frameTime().gameTime;
    startCash_ = ProgressStore::ReadInt(keys::Cash);
}

// A ramp's trigger goes once its stunt has started.
int Autopilot::stuntsFired() const {
    int fired = 0;
    for (const Kicker& k : ramps_)
        fired += k.trigger.valid() ? 0 : 1;
    return fired;
}

bool Autopilot::bind() {
    SceneObject* bikeObject = engine_.find("rigid_bike");
    bicycle_code* bike = bikeObject ? bikeObject->getComponent<bicycle_code>() : nullptr;
    SceneObject* route = engine_.find("Route");
    if (!bike || !route || route->children().empty()) return false;
    bike_ = bike;
    for (SceneObject* p : route->children())
        route_.emplace_back(p);
    for (const char* tag : {"BackFlip", "FrontFlip", "RightFlip"})
        for (SceneObject* t : engine_.findAllWithTag(tag)) {
            Vec3 f = t->rotation() * Vec3::forward();
            ramps_.push_back({Ref<SceneObject>(t), t->position(), Vec3{f.x, 0, f.z}.normalized()});
        }
    last_ = bike->object().position();
    result_.waypointCount = static_cast<int>(route_.size());
    result_.stuntRamps = static_cast<int>(ramps_.size());
    result_.level = level_;
    return true;
}

// Slower before a sharp turn: the heading change at each waypoint of the next stretch sets the
// speed the bike may have there, and the rider brakes in time for it (the speed he may carry
// a few metres before a turn grows with the braking room). On the run-up of a stunt ramp the
// bike wants the ramp's speed, whatever the turns, until it is over the lip (the trigger goes as
// it fires, the kicker is still to be ridden).
float Autopilot::desiredSpeed(std::size_t from, Vec3 pos) const {
    float want = options_.cruiseKmh;
    for (std::size_t i = from; i + 2 < route_.size() && i < from + 12; ++i) {
        Vec2 a = flat(route_[i + 1]->position()) - flat(route_[i]->position());
        Vec2 b = flat(route_[i + 2]->position()) - flat(route_[i + 1]->position());
        float angle = std::abs(
            deltaAngle(std::atan2(a.x, a.y) * kRadToDeg, std::atan2(b.x, b.y) * kRadToDeg));
        float t = clampf(angle / 30.0f, 0, 1);
        float corner = (options_.cruiseKmh + (options_.cornerKmh - options_.cruiseKmh) * t) / 3.6f;
        float room = std::max(flatDistance(route_[i + 1]->position(), pos) - 4, 0.0f);
        float may = std::sqrt(corner * corner + 2 * options_.braking * room) * 3.6f;
        want = std::min(want, may);
    }
    for (const Kicker& k : ramps_) {
        SceneObject* trigger = k.trigger.get();
        if (trigger && !trigger->activeInHierarchy()) continue;
        float before = dot(k.at - pos, k.heading);
        if (before > -1 && before < options_.runUp && flatDistance(k.at, pos) < options_.runUp)
            want = std::max(want, options_.stuntKmh);
    }
    return want;
}

Vec3 Autopilot::routeDirection() const {
    std::size_t i = std::min(next_, route_.size() - 1);
    Vec3 a = route_[i > 0 ? i - 1 : 0]->position(), b = route_[i > 0 ? i : 1]->position();
    Vec3 d{b.x - a.x, 0, b.z - a.z};
    return d.length() > 1e-3f ? d.normalized() : Vec3::forward();
}

void Autopilot::followScene() {
    bool bikeGone = !route_.empty() && !bike_.valid();
    if (!bikeGone && scene_ == engine_.activeSceneName()) return;
    scene_ = engine_.activeSceneName();
    bike_ = {};
    route_.clear();
    ramps_.clear();
    next_ = 0;
    finished_ = false;
    turningRound_ = false;
    turnKeyAt_ = -10;
    result_ = {};
    advice_.reset();
    start_ = engine_.frameTime().gameTime;
    startCash_ = ProgressStore::ReadInt(keys::Cash);
    GameManager* m = GameManager::Instance;
    level_ = m && m->object().alive() && engine_.findWithTag("Complete");
}

void Autopilot::command(float horizontal, float throttle) {
    if (options_.advise) {
        advice_ =
            Advice{horizontal, throttle > 0 ? throttle : 0.0f, throttle < 0 ? -throttle : 0.0f};
        return;
    }
    VirtualInput::setAxis("Horizontal", horizontal);
    VirtualInput::setAxis("Vertical", throttle);
}

std::string Autopilot::adviceLine(const Advice& a) {
    char line[96];
    std::snprintf(line, sizeof line, "autopilot advice: steer %.2f pedal %.2f brake %.2f",
                  double(a.steer), double(a.pedal), double(a.brake));
    return line;
}

void Autopilot::pollInput() {
    if (turnKeyDown_) {  // a key press lasts one frame
        Input::of(engine()).setKey(Key::M, false);
        turnKeyDown_ = false;
    }
    if (options_.advise) followScene();
    if (finished_) return;
    result_.seconds = engine_.frameTime().gameTime - start_;
    // A player who follows the advice takes the time he takes.
    const bool outOfTime = !options_.advise && result_.seconds > options_.timeLimit;
    if (level_ && levelOutcome()) return;
    if (!bike_.valid() && route_.empty() && !bind()) {
        if (outOfTime) {
            result_.timedOut = true;
            finish();
        }
        return;
    }
    bicycle_code* bike = bike_.get();
    if (!bike) {
        finish();
        return;
    }
    SceneObject& body = bike->object();
    Vec3 pos = body.position();
    result_.metres += flatDistance(pos, last_);
    last_ = pos;
    result_.topSpeedKmh = std::max(result_.topSpeedKmh, bike->bikeSpeed);
    result_.stuntsStarted = stuntsFired();

    if (outOfTime) {
        result_.timedOut = true;
        finish();
        return;
    }
    // A level decides what a crash or the finish leads to; the pilot lets go and waits.
    if (bike->crashed || bike->completed) {
        result_.crashed = result_.crashed || bike->crashed;
        if (!level_) {
            finish();
            return;
        }
        command(0, 0);
        return;
    }
    // Passed: close enough, or already behind the bike along the route (whichever way the bike
    // faces: after a half turn it faces back).
    while (next_ < route_.size()) {
        Vec3 wp = route_[next_]->position();
        bool behind =
            dot(wp - pos, routeDirection()) < 0 && flatDistance(wp, pos) < 2 * options_.reachRadius;
        if (flatDistance(wp, pos) > options_.reachRadius && !behind) break;
        ++next_;
        result_.waypointsPassed = static_cast<int>(next_);
    }
    if (next_ >= route_.size()) {
        result_.reachedEnd = true;
        // A level's finish line lies before the route's end and stops the bike itself.
        if (!level_) {
            finish();
            return;
        }
        next_ = route_.size() - 1;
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
    float horizontal = clampf(steer / limit, -1, 1);
    // A target behind the bike: full lock towards it.
    if (std::abs(alpha) * kRadToDeg > 90) horizontal = alpha > 0 ? 1.0f : -1.0f;

    if (options_.naive) {
        command(horizontal, 1.0f);
        return;
    }

    float want = desiredSpeed(next_ > 0 ? next_ - 1 : 0, pos);
    float speed = bike->bikeSpeed;
    float throttle =
        speed < want ? 1.0f : (speed > want + 2 ? -clampf((speed - want) / 8, 0.3f, 1) : 0.0f);

    // A stunt: the rider stops pedalling and, while both wheels are off the ground, holds the
    // bars straight.
    const pedalControls* stunts = bike->linkToStunt.get();
    bool airborne = !bike->coll_frontWheel->isGrounded() && !bike->coll_rearWheel->isGrounded();
    if (stunts && stunts->inStunt) {
        throttle = 0;
        if (airborne) horizontal = 0;
    }
    // A half turn lands the bike facing back. The rider brakes it to a stand, turns it round
    // with the half-turn key (M) as a player would, and steers out what is left slowly.
    Input& input = Input::of(engine());
    bool stunting = stunts && stunts->inStunt;
    float facing = dot(body.forward(), routeDirection());
    if (facing < 0) turningRound_ = true;
    if (facing > 0.7f) turningRound_ = false;
    if (!stunting && facing < 0) {
        horizontal = 0;
        throttle = speed > 2 ? -1.0f : 0.0f;
        if (speed <= 2 && stunts && !options_.advise && result_.seconds - turnKeyAt_ > 2.5) {
            input.setKey(Key::M, true);
            turnKeyDown_ = true;
            turnKeyAt_ = result_.seconds;
        }
    } else if (!stunting && turningRound_) {
        want = std::min(want, options_.turnRoundKmh);
        throttle = speed < want ? 1.0f : (speed > want + 3 ? -0.5f : 0.0f);
    }
    command(horizontal, throttle);
}

void Autopilot::finish() {
    finished_ = true;
    command(0, 0);
    // The ride is over: nothing to advise until the next one.
    if (options_.advise) advice_.reset();
}

// The level's panels say how it ended; the times are the level timer's. A full-screen ad that
// opens with a panel holds the input layer, so the outcome is also read when asked for.
bool Autopilot::readOutcome(RideResult& r) const {
    GameManager* m = GameManager::Instance;
    if (!m) return false;
    bool complete = m->completePanel->activeSelf();
    bool failed = m->failedPanel->activeSelf();
    if (!complete && !failed) return false;
    r.outcome = complete ? LevelOutcome::Complete : LevelOutcome::Failed;
    r.levelSeconds = m->timer().timeRemaining;
    r.stars = complete ? int(m->star1->activeSelf()) + int(m->star2->activeSelf()) +
                             int(m->star3->activeSelf())
                       : 0;
    r.coins = ProgressStore::ReadInt(keys::Cash) - startCash_;
    if (const bicycle_code* bike = bike_.get()) {
        r.deadZone = bike->dead;
        r.crashed = r.crashed || bike->crashed;
    }
    r.stuntsStarted = stuntsFired();
    return true;
}

bool Autopilot::levelOutcome() {
    if (!GameManager::Instance) {
        finish();
        return true;
    }
    if (!readOutcome(result_)) return false;
    finish();
    return true;
}

RideResult Autopilot::result() const {
    RideResult r = result_;
    if (level_ && r.outcome == LevelOutcome::None) readOutcome(r);
    return r;
}

bool Autopilot::finished() const {
    return finished_ || result().outcome != LevelOutcome::None;
}

std::string Autopilot::summary() const {
    char line[256];
    const RideResult r = result();
    if (r.level) {
        if (r.outcome == LevelOutcome::Complete) {
            std::snprintf(line, sizeof line,
                          "autopilot: level complete in %.1f s, %d star%s, %d coins",
                          r.levelSeconds, r.stars, r.stars == 1 ? "" : "s", r.coins);
            if (r.stuntRamps > 0) {
                std::string withStunts = std::string(line) + ", stunts " +
                                         std::to_string(r.stuntsStarted) + "/" +
                                         std::to_string(r.stuntRamps);
                return withStunts;
            }
        } else if (r.outcome == LevelOutcome::Failed) {
            std::snprintf(line, sizeof line,
                          "autopilot: level failed at %.1f s (%s) at %.0f m, waypoint %d/%d",
                          r.levelSeconds, r.deadZone ? "dead zone" : "crash", r.metres,
                          r.waypointsPassed, r.waypointCount);
        } else {
            std::snprintf(line, sizeof line,
                          "autopilot: level not finished after %.1f s (%s) at %.0f m, waypoint "
                          "%d/%d",
                          r.seconds, r.timedOut ? "out of time" : "no level", r.metres,
                          r.waypointsPassed, r.waypointCount);
        }
        return line;
    }
    const char* how = r.reachedEnd ? "reached the end of the route"
                      : r.crashed  ? "crashed"
                      : r.timedOut ? "ran out of time"
                                   : "lost the bike";
    std::snprintf(line, sizeof line,
                  "autopilot: %s in %.1f s, %.1f m, waypoints %d/%d, top %.1f km/h, %s", how,
                  r.seconds, r.metres, r.waypointsPassed, r.waypointCount, r.topSpeedKmh,
                  r.crashed ? "crashed" : "no crash");
    return line;
}

}  // namespace zk
