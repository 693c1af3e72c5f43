/*
 * Feeds a recorded run back into the engine frame by frame and compares how it ends. startLevel
 * writes the run's choices to the store and loads the scene; only then can attach check the live
 * level, set the clock and add the player as a system. In each frame pollInput replays the clicks
 * and input and moves frame_ on, then render lets watch_ read the level into replayed_. diverged
 * and verdict set replayed_ against run_ once the frames or the level are over.
 */
#include "runs/RunPlayer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

bool RunPlayer::startLevel(Engine& engine, const Run& run, std::string& error) {
    const RunStart& s = run.start;
    IntStore& store = ProgressStore::backend(engine);
    // levelStart knows a mini level by the manager in its scene, so mode 3 stores its level but no
    // mode.
    if (s.mode == 3) {
        store.writeInt(keys::SelectedLevel, s.level);
    } else {
        store.writeInt(keys::Mode, s.mode);
        store.writeInt(s.mode == 1 ? keys::Levels : keys::LevelsStunt, s.level);
    }
    store.writeInt(keys::Bikes, s.bike);
    store.writeInt(composedKey(keys::Handles, s.bike), s.handlebar);
    store.writeInt(keys::Rider, s.rider);
    store.writeInt(keys::Controls, s.controls);
    Random::of(engine).seed(s.seed);
    try {
        engine.loadScene(s.scene);
    } catch (const std::exception& e) {
        error = "replay: the run's scene '" + s.scene + "' cannot be loaded: " + e.what();
        return false;
    }
    return true;
}

std::shared_ptr<RunPlayer> RunPlayer::attach(Engine& engine, Run run, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::shared_ptr<RunPlayer> {
        if (error) *error = why;
        return nullptr;
    };
    // s refers into run, so nothing may read it once run is moved into the player below.
    const RunStart& s = run.start;
    auto live = RunWatch::levelStart(engine);
    if (!live) return refuse("replay: scene '" + s.scene + "' is no career, stunt or mini level");
    // A level falls back to its first level, bike or handlebar when it has no such entry, and
    // stores what it plays: a run for a level the scene lacks shows up here.
    auto mismatch = [&](const char* what, int recorded, int played) {
        return refuse("replay refused: the run rode " + std::string(what) + " " +
                      std::to_string(recorded) + ", which scene '" + s.scene +
                      "' does not have (it plays " + std::to_string(played) + ")");
    };
    if (live->mode != s.mode) return mismatch("mode", s.mode, live->mode);
    if (live->level != s.level) return mismatch("level", s.level, live->level);
    if (live->bike != s.bike) return mismatch("bike", s.bike, live->bike);
    if (live->handlebar != s.handlebar) return mismatch("handlebar", s.handlebar, live->handlebar);
    FixedStepClock& clock = engine.clock();
    clock.setFixedStep(s.fixedStep);
    clock.setTimeScale(s.timeScale);
    // The time left over from the frame before helps decide how many fixed steps the first frame
    // takes: with steps of 0.02 s and a frame of 0.01 s, a leftover of 0.015 s gives one step, and
    // a leftover of 0 gives none.
    clock.setAccumulator(s.accumulator);
    engine.frameTime().gameTime = s.gameTime;
    engine.frameTime().unscaledTime = s.unscaledTime;
    // Only the recording speaks to the game: widgets are clicked as the run clicked them.
    UiSystem::of(engine).setReadsInput(false);
    auto player = std::make_shared<RunPlayer>(engine, std::move(run));
    engine.addSystem(player);
    return player;
}

// run_ is declared before watch_, so it already holds the run when watch_ is given the bike from
// it; the parameter has been moved from by then.
RunPlayer::RunPlayer(Engine& engine, Run run)
    : engine_(engine), run_(std::move(run)), watch_(engine, run_.start.bike) {
    replayed_.start = run_.start;
}

double RunPlayer::nextFrameSeconds() const {
    return frame_ < run_.frames.size() ? run_.frames[frame_].seconds : 1.0 / 60.0;
}

// The replay's own pointer, for the presses of held buttons.
constexpr int kReplayPointer = -7;

void RunPlayer::click(const RunClick& c) {
    SceneObject* o = engine_.findPath(c.path);
    Selectable* widget = o ? o->getComponent<Selectable>() : nullptr;
    bool done = widget != nullptr;
    if (widget && c.kind == RunClick::Kind::Click) done = widget->click();
    if (widget && c.kind == RunClick::Kind::Press) {
        // Asked before the press goes out, since the press itself may change the answer.
        done = widget->isInteractable();
        widget->pointerDown(kReplayPointer, {});
    }
    if (widget && c.kind == RunClick::Kind::Release) widget->pointerUp(kReplayPointer, {}, false);
    if (!done) {
        // Only the first missing widget is kept for the verdict, and it is enough to make the
        // replay count as diverged.
        if (missingClick_.empty()) missingClick_ = c.path;
        Log::warning("replay: frame " + std::to_string(frame_) + " clicks '" + c.path +
                     "', which is not there to click");
    }
}

void RunPlayer::betweenFrames() {
    if (finished() || held_) return;
    // Stops at the first click made inside a frame, which keeps the recorded order: pollInput
    // plays that one and those after it.
    for (; click_ < run_.clicks.size() && run_.clicks[click_].frame <= frame_ &&
           run_.clicks[click_].beforeFrame;
         ++click_)
        click(run_.clicks[click_]);
}

void RunPlayer::pollInput() {
    if (finished()) return;
    if (held_) {
        if (frame_ > 0) {
            InputFrame still = run_.frames[frame_ - 1].input;
            // Without its edges cleared, a key pressed in the last frame played would count as
            // pressed anew in each held frame.
            still.keysDown = still.keysUp = 0;
            still.buttonsDown = still.buttonsUp = 0;
            Input::of(engine_).restore(still);
        }
        return;
    }
    // Loading the scene may have drawn random numbers. The recorder seeds again at its run's first
    // frame, so the replay does the same.
    if (frame_ == 0) Random::of(engine_).seed(run_.start.seed);
    for (; click_ < run_.clicks.size() && run_.clicks[click_].frame <= frame_; ++click_)
        click(run_.clicks[click_]);
    const RunFrame& f = run_.frames[frame_];
    Input::of(engine_).restore(f.input);
    replayed_.frames.push_back(f);
    // On the last frame this makes finished() true before the frame is rendered, which is why
    // render tests ended_ for its early return.
    ++frame_;
}

void RunPlayer::render(double) {
    if (ended_ || held_ || replayed_.frames.empty()) return;
    if (watch_.observe(replayed_)) ended_ = true;
    if (finished() && !ended_) {
        // The frames ran out before any outcome: where the bike is now is the final pose.
        RunPose p = watch_.pose();
        replayed_.outcome.frames = static_cast<std::uint32_t>(replayed_.frames.size());
        replayed_.outcome.position = p.position;
        replayed_.outcome.rotation = p.rotation;
    }
}

bool RunPlayer::diverged() const {
    if (!finished()) return false;
    const RunOutcome &a = run_.outcome, &b = replayed_.outcome;
    // A run cut short ends where its bike was then.
    const bool elsewhere = a.end == RunEnd::None && (a.position - b.position).length() > kSamePlace;
    // Seconds must match exactly. The place has kSamePlace of slack and counts only when the
    // recorded run was cut short.
    return a.end != b.end || a.frames != b.frames || a.seconds != b.seconds || a.stars != b.stars ||
           a.coins != b.coins || elsewhere || !missingClick_.empty();
}

std::string RunPlayer::verdict() const {
    const RunOutcome &a = run_.outcome, &b = replayed_.outcome;
    // diverged() is false while frames remain, so without this test an unfinished replay would
    // read as one that went as recorded.
    if (!finished()) return "replay: still playing, frame " + std::to_string(frame_);
    if (!diverged()) return "replay: " + describe(b) + ", as recorded";
    std::string why = "replay diverged from its recording: recorded " + describe(a) + " at frame " +
                      std::to_string(a.frames) + ", replayed " + describe(b) + " at frame " +
                      std::to_string(b.frames);
    if (a.end == RunEnd::None)
        why += ", the bike " + std::to_string((a.position - b.position).length()) +
               " m from where the run left it";
    if (!missingClick_.empty()) why += "; the widget '" + missingClick_ + "' was not there";
    return why;
}

}  // namespace zk
