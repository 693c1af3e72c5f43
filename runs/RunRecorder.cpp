/*
 * Builds a Run while a level is ridden. pollInput notices a new scene activation, starts a run if
 * the scene is a level and adds one frame of input; stepWorld adds poses; render has watch_ look
 * for the outcome and ends the run. All three depend on recording_, and a run that is over stays
 * in run_ until the next level replaces it.
 */
#include "runs/RunRecorder.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace zk {

// An interval of 0.1 s at a step of 0.02 s gives 5. A step more than twice the interval rounds to
// 0, and the floor of 1 keeps stepWorld from taking a remainder by zero.
std::uint64_t stepsPerPose(double fixedStep) {
    return std::max<std::uint64_t>(1, std::llround(Run::kPoseInterval / fixedStep));
}

std::shared_ptr<RunRecorder> RunRecorder::install(Engine& engine, std::uint64_t seed) {
    auto recorder = std::make_shared<RunRecorder>(engine, seed);
    engine.addSystem(recorder);
    std::weak_ptr<RunRecorder> weak = recorder;
    UiSystem::of(engine).setClickListener([weak](Selectable& widget, UiSystem::WidgetEvent event) {
        auto r = weak.lock();
        if (!r || !r->recording_) return;
        const auto kind = event == UiSystem::WidgetEvent::Click   ? RunClick::Kind::Click
                          : event == UiSystem::WidgetEvent::Press ? RunClick::Kind::Press
                                                                  : RunClick::Kind::Release;
        // The frame count is the index of the frame whose input is stored next. A click during the
        // input phase of frame 7 finds frames 0 to 6 stored and gets number 7, so the replay makes
        // it just before it restores that frame's input.
        r->run_->clicks.push_back({static_cast<std::uint32_t>(r->run_->frames.size()),
                                   widget.object().path(), !r->engine_.inFrame(), kind});
    });
    return recorder;
}

RunRecorder::RunRecorder(Engine& engine, std::uint64_t seed) : engine_(engine), seed_(seed) {
    // A scene already live when the recorder came is a run from its first frame on.
    noteClock();
}

std::optional<Run> RunRecorder::runToKeep() const {
    std::optional<Run> run = run_;
    if (run && run->outcome.end == RunEnd::None && watch_) {
        run->outcome.frames = static_cast<std::uint32_t>(run->frames.size());
        const RunPose p = watch_->pose();
        run->outcome.position = p.position;
        run->outcome.rotation = p.rotation;
    }
    return run;
}

void RunRecorder::noteClock() {
    accumulator_ = engine_.clock().accumulator();
    gameTime_ = engine_.frameTime().gameTime;
    unscaledTime_ = engine_.frameTime().unscaledTime;
}

void RunRecorder::pollInput() {
    if (engine_.sceneActivations() != seenActivations_) {
        seenActivations_ = engine_.sceneActivations();
        recording_ = false;
        if (auto start = RunWatch::levelStart(engine_)) {
            start->seed = seed_;
            start->fixedStep = engine_.clock().fixedStep();
            // These are the values noted at the end of the frame before, because attach puts them
            // back before the replay's first frame.
            start->accumulator = accumulator_;
            start->timeScale = engine_.clock().timeScale();
            start->gameTime = gameTime_;
            start->unscaledTime = unscaledTime_;
            Random::of(engine_).seed(seed_);
            run_.emplace();
            run_->start = *start;
            watch_.emplace(engine_, start->bike);
            steps_ = 0;
            recording_ = true;
        }
    }
    if (!recording_) return;
    // A run that reaches the limit stays in run_ without an outcome, and ended_ is not called for
    // it.
    if (run_->frames.size() >= kRunMaxFrames) {
        recording_ = false;
        return;
    }
    run_->frames.push_back({engine_.frameTime().unscaledDelta, Input::of(engine_).capture()});
}

void RunRecorder::stepWorld(double) {
    if (!recording_) return;
    // The count is tested before it goes up, so the first step gives a pose: at 5 steps per pose,
    // steps 0, 5, 10 and so on.
    if (steps_++ % stepsPerPose(run_->start.fixedStep) == 0 && run_->poses.size() < kRunMaxPoses)
        run_->poses.push_back(watch_->pose());
}

void RunRecorder::render(double) {
    // Noted even when nothing is recorded, since the next level's first frame needs the values.
    noteClock();
    if (!recording_) return;
    if (watch_->observe(*run_)) {
        recording_ = false;
        if (ended_) ended_(*run_);
    }
}

}  // namespace zk
