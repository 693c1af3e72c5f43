#pragma once
// Records every career, stunt and mini run: from the first frame of a level scene to its outcome,
// what the input layer gave the game in each frame (after every device, binding, on-screen
// button and the autopilot had their say), each widget clicked, the bike's pose ten times a
// second and the level time at each checkpoint. It joins the engine's systems last, so its input
// phase comes after all the others'.
//
// At the run's first frame the game's randomness is seeded again with the recorder's seed, so
// that the run starts the same way wherever it was started from (the command line, the menu, a
// restart).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "runs/RunFile.h"
#include "runs/RunWatch.h"

namespace zk {

class RunRecorder : public EngineSystem {
  public:
    // Joins the engine's systems (after everything added before) and listens to the UI's
    // clicks. `seed` is the randomness each run starts from.
    static std::shared_ptr<RunRecorder> install(Engine& engine, std::uint64_t seed);
    explicit RunRecorder(Engine& engine, std::uint64_t seed);

    bool recording() const { return recording_; }
    // The run being ridden or the last one ridden (ended or cut short by a scene change).
    const std::optional<Run>& run() const { return run_; }
    // The run to write to a file: the last one, and if it was cut short before its outcome, with
    // the frames it has and the bike's pose now as its end, so that a replay can check those.
    std::optional<Run> runToKeep() const;
    // Told once of each run that reached its outcome, in the frame it showed.
    void setRunEnded(std::function<void(const Run&)> ended) { ended_ = std::move(ended); }
    // The scene that just went live is no run (a replay of one): nothing of it is recorded.
    void skipScene() {
        seenActivations_ = engine_.sceneActivations();
        recording_ = false;
    }

    // Input phase, last of all: a level that went live starts a run; each frame's input joins it.
    void pollInput() override;
    // After the physics world's step: the ghost's poses, every kPoseInterval of game time.
    void stepWorld(double dt) override;
    // After the frame's updates: checkpoints and the outcome; the clock as the next frame finds
    // it.
    void render(double interpolation) override;

  private:
    void noteClock();
    Engine& engine_;
    std::uint64_t seed_;
    std::uint64_t seenActivations_ = 0;
    bool recording_ = false;
    std::optional<Run> run_;
    std::optional<RunWatch> watch_;
    std::uint64_t steps_ = 0;
    std::function<void(const Run&)> ended_;
    double accumulator_ = 0, gameTime_ = 0, unscaledTime_ = 0;
};

// The steps between two ghost poses at a fixed step of `fixedStep` seconds (at least 1).
std::uint64_t stepsPerPose(double fixedStep);

}  // namespace zk
