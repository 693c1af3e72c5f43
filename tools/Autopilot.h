#pragma once
// Rides a scene's track by itself, through the virtual input layer only ("Vertical" and
// "Horizontal", as the on-screen buttons would), never by touching the physics. It finds the
// bike (the object "rigid_bike" with its bicycle_code) and the route (the children of the object
// "Route", in riding order; the last one is the end), steers by pure pursuit towards a point a
// few metres ahead on the route, and holds a cruising speed that drops before sharp turns.
//
//   auto pilot = Autopilot::attach(engine);      // after the scene is loaded
//   while (!pilot->finished()) engine.frame(1.0 / 60.0);
//   std::cout << pilot->summary() << "\n";        // exit code: pilot->result().ok() ? 0 : 1
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace zk {

class bicycle_code;

struct RideResult {
    bool reachedEnd = false;
    bool crashed = false;
    bool timedOut = false;
    double seconds = 0;  // game time from attach to the end of the ride
    double metres = 0;   // along the ground
    int waypointsPassed = 0;
    int waypointCount = 0;
    float topSpeedKmh = 0;
    bool ok() const { return reachedEnd && !crashed; }
};

class Autopilot : public EngineSystem {
  public:
    struct Options {
        double timeLimit = 300;  // game seconds
        float cruiseKmh = 24;
        float cornerKmh = 14;      // before the sharpest turns
        float lookAhead = 6;       // metres
        float reachRadius = 3.5f;  // a waypoint this close counts as passed
    };

    // Finds the bike and the route in the engine's live scene and joins the engine's systems.
    // nullptr, with the reason in `error`, when either is missing.
    static std::shared_ptr<Autopilot> attach(Engine& engine, Options options,
                                             std::string* error = nullptr);
    static std::shared_ptr<Autopilot> attach(Engine& engine) { return attach(engine, Options{}); }

    bool finished() const { return finished_; }
    RideResult result() const { return result_; }
    // One line: "autopilot: reached the end of the route in 52.3 s, 281.4 m, top 25.1 km/h,
    // no crash".
    std::string summary() const;

    // Every frame, after the devices were read: the demand for this frame.
    void pollInput() override;

  private:
    Autopilot(Engine& engine, bicycle_code& bike, std::vector<Ref<SceneObject>> route,
              Options options);
    void finish();
    float desiredSpeed(std::size_t from) const;

    Engine& engine_;
    Ref<bicycle_code> bike_;
    std::vector<Ref<SceneObject>> route_;
    Options options_;
    std::size_t next_ = 0;
    double start_ = 0;
    Vec3 last_;
    bool finished_ = false;
    RideResult result_;
};

}  // namespace zk
