/*
 * Ties recording, best runs, ghost and replay together for the game. The recorder hands each run
 * that reached its outcome to last_ and best_, and last_ is what a replay plays and share writes
 * out. A replay is asked for inside a frame but starts and ends in betweenFrames, with the real
 * store and analytics set aside in the meantime. While player_ is set, pollInput reads the
 * replay's keys and render places the orbit camera. The button classes at the end reach all this
 * through Runs::of.
 */
#include "runs/Runs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "level/GameManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/java/JavaBridge.h"
#include "platform/render/Camera.h"
#include "platform/store/MemoryIntStore.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

Runs& Runs::install(Engine& engine, const std::filesystem::path& dataDir, std::uint64_t seed) {
    auto runs = std::make_shared<Runs>(engine, dataDir);
    runs->recorder_ = RunRecorder::install(engine, seed);
    runs->ghost_ = RunGhost::install(engine, runs->best_);
    Runs& ref = *runs;
    // The recorder is owned by Runs, so its callback holds only a weak reference; a shared one
    // would form a cycle and keep both alive.
    std::weak_ptr<Runs> weak = runs;
    runs->recorder_->setRunEnded([weak](const Run& run) {
        auto r = weak.lock();
        if (!r) return;
        // Set whether or not the run is a new best. Runs cut short never come through here, so
        // last_ has an outcome whenever it is set.
        r->last_ = run;
        if (r->best_.offer(run)) {
            Log::info("the best run of level " + std::to_string(run.start.level) + ": " +
                      describe(run.outcome));
        }
    });
    engine.setService<Runs>(runs);
    engine.addSystem(runs);
    return ref;
}

Runs::Runs(Engine& engine, const std::filesystem::path& dataDir)
    : engine_(engine), dataDir_(dataDir), best_(BestRuns::folderIn(dataDir)) {}

std::optional<Run> Runs::lastRun() const {
    return last_;
}

bool Runs::requestReplay() {
    // A second request during a replay is refused, since startReplay would then set the replay's
    // own store aside as the real one.
    if (!last_ || replaying()) return false;
    // Only a flag is set, because startReplay loads a scene at once and this call may come from a
    // button in the middle of a frame.
    replayAsked_ = true;
    return true;
}

void Runs::betweenFrames() {
    // The replay ends once its last frame was drawn (and its outcome seen).
    if (player_ && player_->finished()) endReplay();
    if (replayAsked_) {
        replayAsked_ = false;
        startReplay();
    }
    if (player_) player_->betweenFrames();
}

double Runs::nextFrameSeconds(double wall) const {
    if (!player_) return wall;
    // A played frame must last as long as it did in the recording, or the level would step
    // differently, so the wall time is ignored during a replay.
    return paused_ ? 0.0 : player_->nextFrameSeconds();
}

void Runs::startReplay() {
    // A store of its own, with the player's settings: the replay's outcome pays nothing twice.
    auto store = std::make_unique<MemoryIntStore>();
    IntStore& real = ProgressStore::backend(engine_);
    for (std::string_view key : {keys::music, keys::Sound, keys::Quality, keys::Memory,
                                 keys::GhostOff, keys::UnlockLevels, keys::UnlockLevelsStunt})
        store->writeInt(key, real.readInt(key));
    // The panel at the replay's end shows the level's best time as it stands.
    const int level = last_->start.level;
    for (std::string_view prefix : {keys::BestTime, keys::BestTimeStunt}) {
        const std::string key = composedKey(prefix, level);
        store->writeInt(key, real.readInt(key));
    }
    // The coin counter shows what it showed when the run started.
    store->writeInt(keys::Cash, std::max(0, real.readInt(keys::Cash) - last_->outcome.coins));
    // This has to come before startLevel, which writes the run's level, bike and rider into
    // whatever store is installed. The store returned is kept for endReplay to put back.
    realStore_ = ProgressStore::install(engine_, std::move(store));
    realAnalytics_ = Analytics::install(engine_, std::make_unique<RecordingAnalytics>());
    std::string why;
    if (!RunPlayer::startLevel(engine_, *last_, why)) {
        Log::warning(why);
        // No player exists yet, but the store and analytics are already swapped, so endReplay is
        // needed here too.
        endReplay();
        return;
    }
    // The recorder leaves the replayed level alone.
    recorder_->skipScene();
    // attach gets a copy of the run, so last_ stays whole for another replay or a share.
    player_ = RunPlayer::attach(engine_, *last_, &why);
    if (!player_) {
        Log::warning(why);
        endReplay();
        return;
    }
    paused_ = false;
    speed_ = 1;
    // The pointer may name an object of the scene just left, so it is dropped and setOrbit makes a
    // new camera when one is wanted.
    orbit_ = nullptr;
    orbitOn_ = false;
    Log::info("replay: " + describe(last_->outcome));
}

// Also called when a replay failed to start, so each part copes with what was never set up. The
// verdict has to be read before the player is let go.
void Runs::endReplay() {
    if (player_) {
        lastVerdict_ = player_->verdict();
        Log::info(lastVerdict_);
    }
    player_.reset();
    // Moving the store out leaves realStore_ empty, so a second call does not install it again.
    if (realStore_) ProgressStore::install(engine_, std::move(realStore_));
    if (realAnalytics_) Analytics::install(engine_, std::move(realAnalytics_));
    // attach turned the widgets' own input off; without this the menus would stay deaf after a
    // replay.
    UiSystem::of(engine_).setReadsInput(true);
    // The double-coins offer came with the run's own panel; a replay does not renew it.
    if (GameManager* manager = GameManager::Instance) {
        if (SceneObject* offer = manager->doubleCoinsButton.get()) offer->setActive(false);
    }
    // The last restored frame may have left keys held down that no device will ever release.
    Input::of(engine_).reset();
    setOrbit(false);
    paused_ = false;
    speed_ = 1;
}

void Runs::setOrbit(bool on) {
    // Switching on is ignored outside a replay. Since endReplay lets go of the player first, the
    // camera cannot stay on after it.
    orbitOn_ = on && replaying();
    if (orbitOn_ && !orbit_) {
        orbit_ = &engine_.createObject("ReplayOrbitCamera");
        auto* camera = orbit_->addComponent<Camera>();
        // The higher depth draws this camera after those of lower depth, so its picture covers the
        // level's own view.
        camera->depth = 50;
        camera->farClipPlane = 1500;
    }
    if (orbit_) orbit_->setActive(orbitOn_);
}

// The replay's keys come from the devices, before the recording takes the input layer over.
void Runs::pollInput() {
    if (!player_) return;
    Input& in = Input::of(engine_);
    if (in.getKeyDown(Key::P)) setPaused(!paused_);
    if (in.getKeyDown(Key::F)) setSpeed(speed_ == 2 ? 1 : 2);
    if (in.getKeyDown(Key::O)) setOrbit(!orbitOn_);
    if (orbitOn_) {
        const float dt = float(engine_.frameTime().unscaledDelta);
        // Yaw turns at 90 degrees a second: Right held for 0.5 s adds 45, and both arrows together
        // cancel out.
        orbitYaw_ += 90.0f * dt * float(in.getKey(Key::Right) - in.getKey(Key::Left));
        // S moves the camera away and W brings it closer, at 6 units a second, held between 2.5
        // and 40.
        orbitDistance_ = std::clamp(
            orbitDistance_ + 6.0f * dt * float(in.getKey(Key::S) - in.getKey(Key::W)), 2.5f, 40.0f);
    }
}

void Runs::placeOrbit() {
    if (!orbitOn_ || !orbit_) return;
    // A watch made for this one call, used only for its pose, which also covers the car of a mini
    // level.
    RunWatch watch(engine_, player_->recorded().start.bike);
    const Vec3 target = watch.pose().position + Vec3{0, 1, 0};
    const float yaw = orbitYaw_ * std::numbers::pi_v<float> / 180.0f;
    // At a distance of 10, yaw 0 puts the eye at (0, 4.5, 10) from the target and yaw 90 at (10,
    // 4.5, 0). The height grows with the distance, so the viewing angle stays the same.
    const Vec3 eye = target + Vec3{std::sin(yaw) * orbitDistance_, orbitDistance_ * 0.45f,
                                   std::cos(yaw) * orbitDistance_};
    orbit_->setPosition(eye);
    orbit_->setRotation(Quat::lookRotation(target - eye, {0, 1, 0}));
}

void Runs::render(double) {
    if (!player_) return;
    // Done here and not in pollInput so that the camera follows the pose after this frame's
    // updates.
    placeOrbit();
}

// Returns the file's path, or an empty path when there is no run, the file cannot be written or
// the Java calls fail. In the last case the file still stays on disk.
std::filesystem::path Runs::share() {
    if (!last_) {
        Log::warning("SHARE: no run to share");
        return {};
    }
    const std::filesystem::path folder = BestRuns::folderIn(dataDir_);
    const std::filesystem::path file = folder / "last.zkrun";
    std::error_code ec;
    // The error code is not looked at: if the folder is missing, writing the file fails and
    // reports it.
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!writeRunFile(file, *last_, error)) {
        Log::warning("SHARE: " + error);
        return {};
    }
    const RunStart& s = last_->start;
    const std::string body = std::string("A Zembrik run: ") + (s.mode == 2 ? "stunt" : "career") +
                             " level " + std::to_string(s.level) + ", " + describe(last_->outcome) +
                             ". Open it with the game to watch it: " + file.string();
    try {
        JavaClass intentClass("android.content.Intent");
        JavaObject intent("android.content.Intent");
        intent.call("setAction", {intentClass.getStaticString("ACTION_SEND")});
        intent.call("setType", {std::string("text/plain")});
        intent.call("putExtra",
                    {intentClass.getStaticString("EXTRA_SUBJECT"), std::string("Zembrik run")});
        // The text carries the file's path; the file itself is not attached to the intent.
        intent.call("putExtra", {intentClass.getStaticString("EXTRA_TEXT"), body});
        JavaClass player(kPlayerActivityClass);
        JavaObject activity(player.getStaticObject(kCurrentActivityField));
        activity.call("startActivity", {intent.handle()});
    } catch (const JavaError& e) {
        Log::warning(std::string("SHARE: ") + e.what());
        return {};
    }
    Log::info("SHARE: the run file is " + file.string());
    return file;
}

// --- The panel's buttons and the ghost's switch ---

void RunPanel::Replay() {
    // Both a missing Runs service and a refused request end in the same warning.
    Runs* runs = Runs::of(engine());
    if (!runs || !runs->requestReplay()) Log::warning("REPLAY: no run to play again");
}

void RunPanel::Share() {
    if (Runs* runs = Runs::of(engine())) runs->share();
}

void RunPanel::reflect(TypeBuilder<RunPanel>& t) {
    t.operation("Replay", &RunPanel::Replay);
    t.operation("Share", &RunPanel::Share);
}

void GhostSetting::onStarted() {
    show();
}

void GhostSetting::show() {
    // Read from the stored setting each time, so exactly one of the two objects is switched on;
    // either may be unset.
    const bool on = RunGhost::enabled(engine());
    if (SceneObject* o = ghostOn.get()) o->setActive(on);
    if (SceneObject* o = ghostOff.get()) o->setActive(!on);
}

void GhostSetting::GhostOn() {
    // The setting is stored first, because show() reads it back. Without a Runs service the choice
    // is still kept, and only the live ghost is not told.
    RunGhost::setEnabled(engine(), true);
    if (Runs* runs = Runs::of(engine())) runs->ghost().setShown(true);
    show();
}

void GhostSetting::GhostOff() {
    RunGhost::setEnabled(engine(), false);
    if (Runs* runs = Runs::of(engine())) runs->ghost().setShown(false);
    show();
}

void GhostSetting::reflect(TypeBuilder<GhostSetting>& t) {
    t.field("ghostOn", &GhostSetting::ghostOn);
    t.field("ghostOff", &GhostSetting::ghostOff);
    t.operation("GhostOn", &GhostSetting::GhostOn);
    t.operation("GhostOff", &GhostSetting::GhostOff);
}

void registerRunsTypes() {
    auto& r = Registry::instance();
    r.add<RunPanel>("RunPanel");
    r.add<GhostSetting>("GhostSetting");
}

}  // namespace zk
