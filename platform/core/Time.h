#pragma once
// Game time. The frame clock is fed one unscaled frame duration per frame; the game clock is
// that times the time scale, clamped so one long frame cannot run hundreds of physics steps.
#include <algorithm>
#include <cstdint>

namespace zk {

// The fixed-step loop without a clock: durations go in, steps and the interpolation fraction
// come out.
class FixedStepClock {
  public:
    // Beyond these one frame would take seconds of wall time (and its step count would not fit
    // an int): faster-than-life runs stay below the scale, and no frame runs more steps.
    static constexpr double maxTimeScale = 100;
    static constexpr int maxStepsPerFrame = 200;

    struct Advance {
        int steps = 0;         // fixed steps to run this frame
        double gameDelta = 0;  // scaled, clamped frame duration
        double unscaledDelta = 0;
    };

    Advance advance(double unscaledFrameSeconds);
    // Where the drawn frame lies between the last step and the next, in [0, 1).
    double interpolation() const { return fixedStep_ > 0 ? accumulator_ / fixedStep_ : 0; }

    double fixedStep() const { return fixedStep_; }
    // Game seconds gathered towards the next step. A recorded run puts back the value its first
    // frame started from, so that its frames run the same steps again.
    double accumulator() const { return accumulator_; }
    void setAccumulator(double seconds) { accumulator_ = std::max(0.0, seconds); }
    void setFixedStep(double seconds);
    // Reads 0 while the clock is held.
    double timeScale() const { return held_ ? 0.0 : timeScale_; }
    void setTimeScale(double scale);
    // Held, game time stands still (something covers the game: a full-screen ad). A time scale
    // set meanwhile is kept for the release, so the game goes on at the scale it last chose.
    // Each cover holds by its own bit and time moves again once none holds: a portrait card
    // over a full-screen ad that goes away leaves the ad's hold in place.
    static constexpr unsigned holdByAd = 1, holdByPortrait = 2;
    void setHeld(bool held, unsigned by = holdByAd) { held_ = held ? held_ | by : held_ & ~by; }
    bool held() const { return held_ != 0; }
    double maximumDelta() const { return maximumDelta_; }
    void setMaximumDelta(double seconds);

  private:
    double fixedStep_ = 0.02;
    double timeScale_ = 1.0;
    double maximumDelta_ = 1.0 / 3.0;  // unscaled seconds of game time one frame may cover
    double accumulator_ = 0;
    unsigned held_ = 0;
};

// Read-only view of the running engine's clocks for game code. Valid while an Engine exists.
class Time {
  public:
    static float deltaTime();  // game seconds of this frame (fixedDeltaTime inside steps)
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();  // game seconds since the engine started
    static double timeAsDouble();
    static float unscaledTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static void setFixedDeltaTime(float seconds);
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);  // -1: as fast as the platform allows
    static std::int64_t frameCount();
    static bool inFixedStep();
};

}  // namespace zk
