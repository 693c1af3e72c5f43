#pragma once
// Drives the mini car by itself, through the on-screen pedals' own operations (CarInput's Gas,
// Brake and ReleaseGasBrake, as a finger on the buttons would), never by touching the physics.
// On the ground it holds the gas, easing off when the nose rises too far or the car runs at its
// limit; in the air it levels the car with the air control (gas lifts the nose, brake drops it).
// It stops when the run completes or fails, or after its time limit.
//
//   auto pilot = MiniAutopilot::attach(engine);   // nullptr: the scene has no mini run
//   while (!pilot->finished()) engine.frame(1.0 / 60.0);
//   std::cout << pilot->summary() << "\n";        // exit code: pilot->ok() ? 0 : 1
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace zk {

class CarController;
class CarInput;
class GameManagerMini;

class MiniAutopilot : public EngineSystem {
  public:
    struct Options {
        double timeLimit = 240;  // game seconds
        // A naive driver: the gas held all the way, on the ground and in the air.
        bool naive = false;
    };
    // Joins the engine's systems when the live scene runs a mini level; nullptr otherwise.
    static std::shared_ptr<MiniAutopilot> attach(Engine& engine, Options options);
    static std::shared_ptr<MiniAutopilot> attach(Engine& engine) {
        return attach(engine, Options{});
    }

    bool finished() const { return finished_; }
    bool ok() const { return completed_; }
    bool completed() const { return completed_; }
    bool failed() const { return failed_; }
    double seconds() const { return seconds_; }
    // One line: "autopilot: level complete in 41.3 s, 212.0 m, coins 120, top 47.5 km/h".
    std::string summary() const;

    void pollInput() override;

  private:
    MiniAutopilot(Engine& engine, GameManagerMini& manager, CarController& car, CarInput& input,
                  Options options);
    void press(int pedal);  // +1 gas, -1 brake, 0 neither
    void finish();

    Engine& engine_;
    Ref<GameManagerMini> manager_;
    Ref<CarController> car_;
    Ref<CarInput> input_;
    Options options_;
    double start_ = 0;
    double seconds_ = 0;
    float startX_ = 0;
    float metres_ = 0;
    float topKmh_ = 0;
    int level_ = 0;
    int pedal_ = 2;  // none pressed yet
    bool finished_ = false;
    bool completed_ = false;
    bool failed_ = false;
    bool seenStart_ = false;
};

}  // namespace zk
