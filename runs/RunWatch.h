#pragma once
// What a recording and its replay both read off a level while it is ridden: the choices it
// plays, the bike, the checkpoints reached and how the run ended. Both read them at the same
// moments of a frame, so a replay that rides the run again sees the same values.
#include <optional>

#include "platform/core/Ref.h"
#include "runs/RunFile.h"

namespace zk {

class Engine;
class SceneObject;
class bicycle_code;
class GameManagerMini;

class RunWatch {
  public:
    // The choices of the level that just went live, as its manager plays them; nullopt when the
    // live scene is no career, stunt or mini level (mode 3: the side-view car's levels, whose
    // "bike" is the car, 0).
    static std::optional<RunStart> levelStart(Engine& engine);

    // Made while the level is live, which also tells a mini level from a bike's.
    // Coins count from the balance at this moment: what the run earned, picked up and paid.
    RunWatch(Engine& engine, int bike);
    // The bike being ridden (its body), also while a stunt level's intro keeps it hidden.
    bicycle_code* cycle() const;
    // The bike's body, or in a mini level the car.
    RunPose pose() const;
    // Once a frame, after the frame's updates: a checkpoint newly reached adds the level's
    // time; an outcome on screen ends the run (returns true the first time it is seen).
    bool observe(Run& run);

  private:
    float levelSeconds() const;
    void finish(Run& run, RunEnd end, float seconds) const;
    Engine& engine_;
    int bike_;
    // Looked up once: a search of the whole scene every frame and step cost a sixth of a ride.
    Ref<GameManagerMini> mini_;
    int cashAtStart_ = 0;
    const SceneObject* lastCheckpoint_ = nullptr;
};

}  // namespace zk
