#pragma once
// The game's runs, as one service of the engine: the recorder of every level run,
// the best run of each level and its ghost, the replay of the run just finished, and sharing it
// as a run file. The completion panel's REPLAY and SHARE and the settings' ghost switch reach it
// through Runs::of.
//
// A replay asked for from the panel starts between two frames (the app calls betweenFrames):
// the level is loaded again with the run's choices on a store of its own (a replay pays,
// unlocks and reports nothing), and plays the run's inputs with the game's cameras. While it
// plays, P pauses it, F switches between normal and double speed and O the free orbit camera
// (the arrow keys turn it round the bike, W and S bring it nearer and further). At its end the
// real store is back and the panel shows again.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "runs/BestRuns.h"
#include "runs/RunGhost.h"
#include "runs/RunPlayer.h"
#include "runs/RunRecorder.h"

namespace zk {

class AnalyticsService;
class IntStore;
class SceneObject;

class Runs : public EngineSystem {
  public:
    // Installs the recorder and the ghost on `engine` (after its other systems) and the service.
    static Runs& install(Engine& engine, const std::filesystem::path& dataDir, std::uint64_t seed);
    static Runs* of(Engine& engine) { return engine.service<Runs>(); }
    Runs(Engine& engine, const std::filesystem::path& dataDir);

    RunRecorder& recorder() { return *recorder_; }
    RunGhost& ghost() { return *ghost_; }
    BestRuns& bestRuns() { return best_; }

    // The run just finished, to replay or share (nullopt before one reached its outcome).
    std::optional<Run> lastRun() const;

    // --- Replay ---
    // Asks for the last run to play again from the next frame; false when there is none.
    bool requestReplay();
    // Called by the app before each frame: starts an asked-for replay.
    void betweenFrames();
    bool replaying() const { return player_ != nullptr; }
    RunPlayer* player() const { return player_.get(); }
    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    // The wall seconds of the next frame: a replay's recorded one (0 while it is paused), else
    // `wall`.
    double nextFrameSeconds(double wall) const;
    // Frames to run per drawn frame: 2 at double speed.
    int framesPerWallFrame() const { return replaying() && !paused_ ? speed_ : 1; }
    // What the last replay came to ("replay: ..., as recorded" or where it diverged).
    const std::string& lastReplayVerdict() const { return lastVerdict_; }
    bool orbiting() const { return orbit_ != nullptr && orbitOn_; }
    void setPaused(bool p) {
        paused_ = p;
        if (player_) player_->setHeld(p);
    }
    void setSpeed(int s) { speed_ = s == 2 ? 2 : 1; }
    void setOrbit(bool on);

    // --- Share ---
    // Writes the last run to "runs/last.zkrun" in the data folder and hands it to the share path
    // of the Java runtime (on the desktop: its path on the clipboard). Returns the file, or an
    // empty path (with the reason logged).
    std::filesystem::path share();

    void pollInput() override;
    void render(double interpolation) override;

  private:
    void startReplay();
    void endReplay();
    void placeOrbit();
    Engine& engine_;
    std::filesystem::path dataDir_;
    BestRuns best_;
    std::shared_ptr<RunRecorder> recorder_;
    std::shared_ptr<RunGhost> ghost_;
    std::optional<Run> last_;
    bool replayAsked_ = false;
    std::shared_ptr<RunPlayer> player_;
    std::unique_ptr<IntStore> realStore_;
    std::unique_ptr<AnalyticsService> realAnalytics_;
    bool paused_ = false;
    int speed_ = 1;
    SceneObject* orbit_ = nullptr;
    bool orbitOn_ = false;
    float orbitYaw_ = 0, orbitDistance_ = 7;
    std::string lastVerdict_;
};

// The completion panel's REPLAY and SHARE buttons.
class RunPanel : public Component {
  public:
    void Replay();
    void Share();
    static void reflect(TypeBuilder<RunPanel>& t);
};

// The ghost's switch in a level's settings: the ON button shows while the ghost rides along,
// the OFF button while it is switched off; each switches to the other.
class GhostSetting : public Component {
  public:
    Ref<SceneObject> ghostOn;
    Ref<SceneObject> ghostOff;
    void onStarted() override;
    void GhostOn();
    void GhostOff();
    static void reflect(TypeBuilder<GhostSetting>& t);

  private:
    void show();
};

void registerRunsTypes();

}  // namespace zk
