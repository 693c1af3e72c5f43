#pragma once
// The ghost: in a career or stunt level with a kept best run, that run's bike and rider ride
// again, drawn see-through, from the poses recorded while it was ridden (never simulated, so it
// touches nothing and nothing touches it). It is a copy of the meshes of the bike being ridden,
// taken in their riding pose when the bike first shows, placed each frame at the best run's pose
// of the same moment of the level. It hides while a camera is inside it and once its run is
// over, and stays away when the player switched it off ("GhostOff").
//
// At each checkpoint the live run reaches, the HUD shows the time against the best run's at the
// same checkpoint for a few seconds: "-1.4 s" ahead (green), "+0.8 s" behind (red).
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "runs/BestRuns.h"
#include "runs/RunWatch.h"

namespace zk {

class SceneObject;
class Text;

class RunGhost : public EngineSystem {
  public:
    static constexpr float kAlpha = 0.35f;
    static constexpr float kHideDistance = 2.0f;  // metres from a camera
    static constexpr float kSplitSeconds = 3.0f;  // how long a checkpoint's split shows

    static std::shared_ptr<RunGhost> install(Engine& engine, BestRuns best);
    RunGhost(Engine& engine, BestRuns best);

    // The player's setting; on by default.
    static bool enabled(Engine& engine);
    static void setEnabled(Engine& engine, bool on);

    // The best run this level's ghost rides, when there is one.
    const std::optional<Run>& best() const { return best_; }
    // The ghost's objects (nullptr before it was built and in levels without one).
    SceneObject* root() const { return root_; }
    bool shown() const;
    // Fixed steps since the level started: the moment of the best run the ghost shows.
    std::uint64_t steps() const { return steps_; }
    // The switch's change, at once: off hides the ghost and its splits for the rest of the level.
    void setShown(bool on);
    // The split of the last checkpoint, in seconds against the best run (negative: ahead).
    std::optional<float> lastSplit() const { return lastSplit_; }
    // "-1.4 s", "+0.8 s", "±0.0 s"
    static std::string splitText(float seconds);
    // The best run's pose `stepsIn` fixed steps after its start (between recorded poses, in
    // between them; after its last one, nullopt).
    static std::optional<RunPose> poseAt(const Run& run, double stepsIn);

    void pollInput() override;
    void stepWorld(double dt) override;
    // After the frame's updates, before the cameras follow: the ghost goes to its pose.
    void animate(double dt) override;

  private:
    void startLevel();
    void build();
    void place();
    void split();
    Engine& engine_;
    BestRuns runs_;
    std::uint64_t seenActivations_ = 0;
    std::optional<Run> best_;
    std::optional<RunWatch> watch_;
    SceneObject* root_ = nullptr;
    Text* splitLabel_ = nullptr;
    double splitShownAt_ = 0;
    std::optional<float> lastSplit_;
    std::size_t checkpointsSeen_ = 0;
    const SceneObject* lastCheckpoint_ = nullptr;
    std::uint64_t steps_ = 0;
    bool on_ = true;
};

}  // namespace zk
