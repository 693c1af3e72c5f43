/*
 * Reads a level's state for both the recorder and the player. levelStart turns the stored choices
 * into a RunStart, and a RunWatch made on the live level then follows the bike or car. observe is
 * the per-frame entry: it adds checkpoint times, looks for an end panel and has finish fill in the
 * outcome. A mini level takes its own branch throughout, chosen by mini_.
 */
#include "runs/RunWatch.h"

#include <algorithm>

#include "bike/bicycle_code.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "mini/GameManagerMini.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

namespace {
GameManagerMini* miniManager(Engine& engine) {
    return engine.findComponent<GameManagerMini>();
}
}  // namespace

std::optional<RunStart> RunWatch::levelStart(Engine& engine) {
    IntStore& store = ProgressStore::backend(engine);
    RunStart s;
    s.scene = engine.activeSceneName();
    if (miniManager(engine)) {
        s.mode = 3;
        // A stored 0 counts as level 1. Bike and handlebar keep their RunStart defaults here, as a
        // mini level has no choice of either.
        s.level = std::max(1, store.readInt(keys::SelectedLevel));
        s.rider = store.readInt(keys::Rider);
        s.controls = store.readInt(keys::Controls);
        return s;
    }
    GameManager* manager = GameManager::Instance;
    // Instance is shared by the whole process, so a manager that belongs to another engine does
    // not count.
    if (!manager || &manager->engine() != &engine) return std::nullopt;
    s.mode = store.readInt(keys::Mode);
    if (s.mode != 1 && s.mode != 2) return std::nullopt;
    s.level = store.readInt(s.mode == 1 ? keys::Levels : keys::LevelsStunt);
    s.bike = store.readInt(keys::Bikes);
    // The handlebar is stored per bike, so the bike has to be read first.
    s.handlebar = store.readInt(composedKey(keys::Handles, s.bike));
    s.rider = store.readInt(keys::Rider);
    s.controls = store.readInt(keys::Controls);
    return s;
}

// The balance is read here, so a watch made after coins were paid out would leave them out of the
// run's earnings.
RunWatch::RunWatch(Engine& engine, int bike)
    : engine_(engine),
      bike_(bike),
      mini_(miniManager(engine)),
      cashAtStart_(ProgressStore::backend(engine).readInt(keys::Cash)) {}

bicycle_code* RunWatch::cycle() const {
    GameManager* manager = GameManager::Instance;
    // The bike number comes from the store or a run file, so it is checked against the manager's
    // list before use.
    if (!manager || bike_ < 0 || bike_ >= manager->bike.size()) return nullptr;
    SceneObject* root = manager->bike[bike_].get();
    return root ? root->getComponentInChildren<bicycle_code>(true) : nullptr;
}

RunPose RunWatch::pose() const {
    if (GameManagerMini* mini = mini_.get()) {
        if (SceneObject* car = mini->player.get()) return {car->position(), car->rotation()};
        // A mini level without its car gives a default pose and does not fall through to the bike.
        return {};
    }
    if (bicycle_code* c = cycle()) return {c->object().position(), c->object().rotation()};
    return {};
}

namespace {
// Which of a level's two end panels is on screen, if either.
RunEnd shownEnd(const Ref<SceneObject>& complete, const Ref<SceneObject>& failed) {
    // Complete is tested first and wins if both panels are up. A panel counts only if its parents
    // are active too.
    if (complete.get() && complete->activeInHierarchy()) return RunEnd::Complete;
    if (failed.get() && failed->activeInHierarchy()) return RunEnd::Failed;
    return RunEnd::None;
}
}  // namespace

// The outcome's figures once an end panel shows: what the run earned if it was completed, its
// frames, its time and where the bike (or car) ended.
void RunWatch::finish(Run& run, RunEnd end, float seconds) const {
    RunOutcome& o = run.outcome;
    o.end = end;
    // A balance of 1000 at the start and 1115 now gives 115 coins. For a failed run the field is
    // left as it was.
    if (end == RunEnd::Complete)
        o.coins = ProgressStore::backend(engine_).readInt(keys::Cash) - cashAtStart_;
    o.frames = static_cast<std::uint32_t>(run.frames.size());
    o.seconds = seconds;
    const RunPose p = pose();
    o.position = p.position;
    o.rotation = p.rotation;
}

float RunWatch::levelSeconds() const {
    GameManager* manager = GameManager::Instance;
    return manager ? manager->timer().timeRemaining : 0.0f;
}

bool RunWatch::observe(Run& run) {
    if (GameManagerMini* mini = mini_.get()) {
        const RunEnd end = shownEnd(mini->completePanel, mini->failedPanel);
        if (end == RunEnd::None) return false;
        // The side-view levels keep no timer of their own: the time the run's frames took.
        double seconds = 0;
        for (const RunFrame& f : run.frames)
            seconds += f.seconds;
        finish(run, end, static_cast<float>(seconds));
        return true;
    }
    GameManager* manager = GameManager::Instance;
    if (!manager) return false;
    if (bicycle_code* c = cycle()) {
        const SceneObject* checkpoint = c->saveLastCheckPointPos.get();
        // A checkpoint counts when it differs from the one seen in the frame before, so staying at
        // one adds its time once.
        if (checkpoint && checkpoint != lastCheckpoint_) run.checkpoints.push_back(levelSeconds());
        lastCheckpoint_ = checkpoint;
    }
    const RunEnd end = shownEnd(manager->completePanel, manager->failedPanel);
    if (end == RunEnd::None) return false;
    if (end == RunEnd::Complete) {
        // Counted from zero by each star's own active flag, whatever its parents' state.
        run.outcome.stars = 0;
        for (const Ref<SceneObject>* star : {&manager->star1, &manager->star2, &manager->star3}) {
            if (star->get() && (*star)->activeSelf()) ++run.outcome.stars;
        }
    }
    finish(run, end, levelSeconds());
    // Nothing here remembers that the run ended, so callers stop observing after the first true:
    // the recorder clears recording_ and the player sets ended_.
    return true;
}

}  // namespace zk
