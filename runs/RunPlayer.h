#pragma once
// Plays a recorded run again: the level is started with the run's choices and seed, the clock
// is put where the run's first frame found it, and every frame the input layer reads what it
// read then and the widgets clicked then are clicked again. The UI takes no input of its own
// meanwhile. When the recorded frames are over (or the outcome shows) the replay compares its
// outcome with the recorded one: the same end, frame, level time, stars and coins, or it says
// where they part.
//
//   std::string why;
//   if (!RunPlayer::startLevel(engine, run, why)) ...        // loads the run's scene
//   auto player = RunPlayer::attach(engine, run, &why);       // nullptr: the level does not match
//   while (!player->finished()) engine.frame(player->nextFrameSeconds());
//   std::cout << player->verdict() << "\n";
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "runs/RunFile.h"
#include "runs/RunWatch.h"

namespace zk {

class RunPlayer : public EngineSystem {
  public:
    static constexpr float kSamePlace = 0.001f;  // metres: a cut-short run's end, found again

    // Writes the run's choices into the engine's store, seeds its randomness and loads the
    // run's scene now. False, with the reason in `error`, when the scene cannot be loaded.
    static bool startLevel(Engine& engine, const Run& run, std::string& error);
    // After startLevel: checks that the live level plays the run's mode, level, bike and
    // handlebar, puts the clock where the run found it and joins the engine's systems last.
    static std::shared_ptr<RunPlayer> attach(Engine& engine, Run run, std::string* error);

    RunPlayer(Engine& engine, Run run);
    // The wall seconds the next frame covers, as the run's frame did.
    double nextFrameSeconds() const;
    bool finished() const { return frame_ >= run_.frames.size() || ended_; }
    std::size_t frame() const { return frame_; }
    const Run& recorded() const { return run_; }
    const Run& replayed() const { return replayed_; }
    // True once finished with an outcome that differs from the recorded one.
    bool diverged() const;
    // "replay: level complete in 14.90 s, 3 stars, 115 coins, as recorded" or
    // "replay diverged from its recording: recorded ..., replayed ...".
    std::string verdict() const;

    // Between two frames, before the next one: the clicks the run made there (a script's).
    // Whatever runs the frames calls it before each one.
    void betweenFrames();

    // Held, frames replay nothing new: the input stays that of the last frame played, without
    // its edges (a paused replay's frames have no time, so nothing moves).
    void setHeld(bool held) { held_ = held; }

    void pollInput() override;
    void render(double interpolation) override;

  private:
    bool held_ = false;
    Engine& engine_;
    Run run_;
    Run replayed_;
    RunWatch watch_;
    std::size_t frame_ = 0;
    std::size_t click_ = 0;
    bool ended_ = false;
    std::string missingClick_;
    void click(const RunClick& c);
};

}  // namespace zk
