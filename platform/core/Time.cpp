/*
 * Turns uneven frame durations into whole fixed steps, carrying the unused remainder over to the
 * next frame, and gives game code static access to the running engine's clocks. The setters reject
 * values that the step arithmetic could not work with. The static calls hold no state: each looks
 * up the current engine and reads or changes its clock or frame time.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"

namespace zk {

// With a 0.02 step at scale 1, a 0.05 s frame gives 2 steps and leaves 0.01, so interpolation()
// reads 0.5.
FixedStepClock::Advance FixedStepClock::advance(double unscaled) {
    Advance a;
    // The argument order matters: std::max returns its first argument when the comparison fails,
    // so NaN becomes 0 just as a negative duration does.
    a.unscaledDelta = std::max(0.0, unscaled);
    double clamped = std::min(a.unscaledDelta, maximumDelta_);
    a.gameDelta = clamped * timeScale();
    accumulator_ += a.gameDelta;
    // Epsilon: 0.02 accumulated from float frame times must still count as one whole step.
    const double eps = 1e-9;
    double steps = 0;
    if (accumulator_ + eps >= fixedStep_) {
        steps = std::floor((accumulator_ + eps) / fixedStep_);
        // The epsilon can round the count up past what was accumulated; the floor at 0 keeps that
        // from leaving a negative remainder.
        accumulator_ = std::max(0.0, accumulator_ - steps * fixedStep_);
    }
    // A frame never runs more steps than the maximum frame time allows, nor more than a hard
    // cap: game time then falls behind rather than one frame running away. Counted in double,
    // so that no count overflows an int.
    const double allowed = std::ceil(maximumDelta_ * std::max(timeScale(), 1.0) / fixedStep_);
    const int cap = static_cast<int>(std::clamp(allowed, 1.0, double(maxStepsPerFrame)));
    // At scale 100 a frame of a third of a second asks for about 1666 steps: 200 run, the backlog
    // is dropped and gameDelta becomes 200 * 0.02 = 4 s, matching the steps run.
    if (steps > cap) {
        a.steps = cap;
        accumulator_ = 0;
        if (allowed > maxStepsPerFrame) a.gameDelta = cap * fixedStep_;
    } else {
        a.steps = static_cast<int>(steps);
    }
    return a;
}

void FixedStepClock::setFixedStep(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds > 0))
        throw SceneError("fixed step must be above 0, got " + std::to_string(seconds));
    fixedStep_ = seconds;
}

void FixedStepClock::setTimeScale(double scale) {
    if (!(scale >= 0 && scale <= maxTimeScale)) {
        std::ostringstream text;
        text << "time scale must be from 0 to " << maxTimeScale << ", got " << scale;
        throw SceneError(text.str());
    }
    timeScale_ = scale;
}

void FixedStepClock::setMaximumDelta(double seconds) {
    if (!(seconds > 0)) {
        throw SceneError("maximum frame time must be above 0, got " + std::to_string(seconds));
    }
    maximumDelta_ = seconds;
}

namespace {
Engine& eng() {
    return Engine::current();
}
}  // namespace

float Time::deltaTime() {
    return static_cast<float>(eng().frameTime().delta());
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(eng().frameTime().unscaledDelta);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(eng().clock().fixedStep());
}
float Time::time() {
    return static_cast<float>(eng().frameTime().gameTime);
}
// Keeps the precision that time() loses: past 131072 s neighbouring floats lie 1/64 s apart, close
// to a whole 0.02 step.
double Time::timeAsDouble() {
    return eng().frameTime().gameTime;
}
float Time::unscaledTime() {
    return static_cast<float>(eng().frameTime().unscaledTime);
}
float Time::timeScale() {
    return static_cast<float>(eng().clock().timeScale());
}
void Time::setTimeScale(float scale) {
    eng().clock().setTimeScale(scale);
}
void Time::setFixedDeltaTime(float seconds) {
    eng().clock().setFixedStep(seconds);
}
int Time::targetFrameRate() {
    return eng().frameTime().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    eng().frameTime().targetFrameRate = fps;
}
std::int64_t Time::frameCount() {
    return eng().frameTime().frameCount;
}
bool Time::inFixedStep() {
    return eng().frameTime().inFixedStep;
}

}  // namespace zk
