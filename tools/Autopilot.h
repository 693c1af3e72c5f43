#pragma once
// Rides a scene's track by itself, through the input layer only ("Vertical" and "Horizontal", as
// the on-screen buttons would, and the half-turn key M), never by touching the physics. It finds
// the bike (the shown object "rigid_bike" with its bicycle_code) and the route (the children of the
// shown object "Route", in riding order; the last one is the end), steers by pure pursuit
// towards a point a few metres ahead on the route, and holds a cruising speed that drops before
// sharp turns and rises to full pedalling on the run-up of a stunt ramp. In a ramp's stunt it stops
// pedalling and holds the bars straight in the air; a half turn lands the bike facing back, and
// the pilot brakes to a stand, turns round with M and steers out the rest at walking pace.
//
// In a level (a GameManager and a finish line) it waits for the bike to be shown (a stunt level's
// intro), rides on to the level's outcome and reports that: the completion panel with the run's
// time, stars and coins, or the failure panel and why. Elsewhere the ride ends at the route's end.
//
//   auto pilot = Autopilot::attach(engine);      // after the scene is loaded
//   while (!pilot->finished()) engine.frame(1.0 / 60.0);
//   std::cout << pilot->summary() << "\n";        // exit code: pilot->result().ok() ? 0 : 1
//
// An advising pilot (Options::advise) works the same out every frame but touches no control:
// it keeps what it would do (advice()) for a player, or a test, to follow. It follows the scenes
// as they come (the splash, the menu, a level, the same level again, the next one) and rides
// whichever bike and route the live scene has; it never finishes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace zk {

class bicycle_code;

enum class LevelOutcome { None, Complete, Failed };

struct RideResult {
    bool reachedEnd = false;
    bool crashed = false;
    bool timedOut = false;
    // In a level scene: how the level ended, on the level timer's clock, the stars and the coins
    // the run earned (the growth of "Cash"); a failure says whether a dead zone caused it.
    bool level = false;
    LevelOutcome outcome = LevelOutcome::None;
    double levelSeconds = 0;
    int stars = 0;
    int coins = 0;
    bool deadZone = false;
    int stuntsStarted = 0;  // stunt ramps whose trigger fired
    int stuntRamps = 0;     // stunt ramp triggers of the level
    double seconds = 0;     // game time from attach to the end of the ride
    double metres = 0;      // along the ground
    int waypointsPassed = 0;
    int waypointCount = 0;
    float topSpeedKmh = 0;
    bool ok() const { return level ? outcome == LevelOutcome::Complete : reachedEnd && !crashed; }
};

class Autopilot : public EngineSystem {
  public:
    struct Options {
        double timeLimit = 300;  // game seconds
        float cruiseKmh = 28;
        float cornerKmh = 12;      // before the sharpest turns
        float braking = 1.5f;      // m/s², the slowing the rider plans on before a turn
        float lookAhead = 6;       // metres
        float reachRadius = 3.5f;  // a waypoint this close counts as passed
        // Wanted on a stunt ramp's run-up: the kicker's climb takes some 6 km/h of it, and the
        // trigger over the lip fires from 30.
        float stuntKmh = 38;
        float runUp = 70;  // metres before a stunt ramp where the run-up starts
        // Until the bike faces the route again (after a half turn), at most this speed.
        float turnRoundKmh = 8;
        // A naive rider: steers along the route with the pedals pushed all the way, never
        // brakes or slows for a turn, a drop or a ramp, and never starts or turns out of a
        // trick. What it cannot ride asks for skill.
        bool naive = false;
        // Advises only: the controls are left to someone else (see above).
        bool advise = false;
    };

    // What the skilled rider would do this frame: the steering (-1 full left to 1 full right,
    // as "Horizontal"), the pedal and the brake (0 to 1 each; never both).
    struct Advice {
        float steer = 0;
        float pedal = 0;
        float brake = 0;
    };

    // Finds the bike and the route in the engine's live scene and joins the engine's systems.
    // nullptr, with the reason in `error`, when either is missing.
    static std::shared_ptr<Autopilot> attach(Engine& engine, Options options,
                                             std::string* error = nullptr);
    static std::shared_ptr<Autopilot> attach(Engine& engine) { return attach(engine, Options{}); }

    bool finished() const;
    RideResult result() const;
    // One line: "autopilot: reached the end of the route in 52.3 s, 281.4 m, top 25.1 km/h,
    // no crash"; in a level "autopilot: level complete in 47.3 s, 3 stars, 115 coins" or
    // "autopilot: level failed at 31.0 s (dead zone) at 212 m, waypoint 9/31".
    std::string summary() const;
    // An advising pilot's advice for this frame; none while the live scene has no bike and route
    // to ride (the menu), before its first frame there, and once its ride is over.
    std::optional<Advice> advice() const { return advice_; }
    // "autopilot advice: steer -0.31 pedal 1.00 brake 0.00"
    static std::string adviceLine(const Advice& advice);

    // Every frame, after the devices were read: the demand for this frame.
    void pollInput() override;

  private:
    Autopilot(Engine& engine, Options options);
    bool bind();
    void finish();
    // The controls for this frame: set, or only kept as advice.
    void command(float horizontal, float throttle);
    // An advising pilot starts afresh when the live scene changes or its bike goes.
    void followScene();
    bool levelOutcome();
    bool readOutcome(RideResult& r) const;
    int stuntsFired() const;
    float desiredSpeed(std::size_t from, Vec3 pos) const;
    Vec3 routeDirection() const;  // flat, along the route at the next waypoint

    Engine& engine_;
    Ref<bicycle_code> bike_;
    std::vector<Ref<SceneObject>> route_;
    // The stunt ramps' triggers (gone once fired) and where they stood, facing the road.
    struct Kicker {
        Ref<SceneObject> trigger;
        Vec3 at;
        Vec3 heading;
    };
    std::vector<Kicker> ramps_;
    Options options_;
    bool level_ = false;
    int startCash_ = 0;
    std::size_t next_ = 0;
    double start_ = 0;
    Vec3 last_;
    bool finished_ = false;
    bool turnKeyDown_ = false;   // M is held for this frame
    bool turningRound_ = false;  // from facing back until the bike faces the route
    double turnKeyAt_ = -10;
    RideResult result_;
    std::string scene_;  // the scene an advising pilot rides in
    std::optional<Advice> advice_;
};

}  // namespace zk
