/*
 * Turns a recorded run into a moving bike by counting fixed steps. pollInput notices that a scene
 * was activated and startLevel loads the best run for it; stepWorld then counts steps, and animate
 * maps that count to a recorded pose, moves the copied meshes there and compares checkpoint times.
 * best_ gates the work: while it is empty, no steps are counted and nothing is built or drawn. The
 * copy is built lazily, on the first animate that finds the bike active.
 */
#include "runs/RunGhost.h"

#include <cmath>
#include <cstdio>

#include "bike/bicycle_code.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "runs/RunRecorder.h"

namespace zk {

std::shared_ptr<RunGhost> RunGhost::install(Engine& engine, BestRuns best) {
    auto ghost = std::make_shared<RunGhost>(engine, std::move(best));
    engine.addSystem(ghost);
    return ghost;
}

RunGhost::RunGhost(Engine& engine, BestRuns best) : engine_(engine), runs_(std::move(best)) {}

bool RunGhost::enabled(Engine& engine) {
    return ProgressStore::backend(engine).readInt(keys::GhostOff) != 1;
}

// Only stores the setting, which startLevel reads at the next level; setShown is what changes the
// level being played.
void RunGhost::setEnabled(Engine& engine, bool on) {
    ProgressStore::backend(engine).writeInt(keys::GhostOff, on ? 0 : 1);
}

bool RunGhost::shown() const {
    return root_ && root_->activeSelf();
}

std::string RunGhost::splitText(float seconds) {
    char text[32];
    // Rounding comes before the zero test so that a tiny split never prints as "-0.0 s": -0.04
    // rounds to negative zero, which equals 0 and takes the ± text.
    const double tenths = std::round(double(seconds) * 10.0) / 10.0;
    if (tenths == 0) return "\u00b10.0 s";
    std::snprintf(text, sizeof text, "%+.1f s", tenths);
    return text;
}

std::optional<RunPose> RunGhost::poseAt(const Run& run, double stepsIn) {
    if (run.poses.empty()) return std::nullopt;
    // Pose k was taken after step k * per + 1 of the run.
    const double per = double(stepsPerPose(run.start.fixedStep));
    // With 5 steps per pose, stepsIn 8.5 gives at = 1.5, halfway between poses 1 and 2. The clamp
    // holds pose 0 until the first step is done.
    const double at = std::max(0.0, (stepsIn - 1.0) / per);
    const auto k = static_cast<std::size_t>(at);
    if (k + 1 >= run.poses.size()) {
        // The last pose has no successor to blend with, so it is returned only when hit exactly;
        // any later moment counts as the run being over.
        if (k + 1 == run.poses.size() && at == double(k)) return run.poses.back();
        return std::nullopt;
    }
    const float t = float(at - double(k));
    const RunPose &a = run.poses[k], &b = run.poses[k + 1];
    return RunPose{lerp(a.position, b.position, t), fastSlerp(a.rotation, b.rotation, t)};
}

void RunGhost::startLevel() {
    best_.reset();
    watch_.reset();
    root_ = nullptr;  // the last level's ghost went with its scene
    splitLabel_ = nullptr;
    lastSplit_.reset();
    checkpointsSeen_ = 0;
    lastCheckpoint_ = nullptr;
    steps_ = 0;
    auto start = RunWatch::levelStart(engine_);
    on_ = enabled(engine_);
    // Read also when switched off, so that switching it on later finds the moment it is at.
    // The side-view car has no ghost.
    if (!start || start->mode == 3) return;
    best_ = runs_.best(start->mode, start->level);
    // watch_ is filled exactly when best_ is, which is why build and split use it unchecked once
    // animate has tested best_.
    if (best_) watch_.emplace(engine_, start->bike);
}

void RunGhost::pollInput() {
    if (engine_.sceneActivations() != seenActivations_) {
        seenActivations_ = engine_.sceneActivations();
        startLevel();
    }
}

void RunGhost::stepWorld(double) {
    // Counts even while the ghost is switched off, so it reappears at the right moment.
    if (best_) ++steps_;
}

// A copy of every shown mesh of the bike being ridden, placed as it is placed against the
// bike's body now, in a see-through copy of its material and casting no shadow.
void RunGhost::build() {
    bicycle_code* cycle = watch_->cycle();
    GameManager* manager = GameManager::Instance;
    // Giving up here leaves root_ null, so animate tries again next frame.
    if (!cycle || !manager || !cycle->object().activeInHierarchy()) return;
    // The meshes of the bike being ridden, in the pose it shows first.
    SceneObject* bikeRoot = &cycle->object();
    // Climbs to the ancestor just below the topmost object, so that meshes outside the body's own
    // subtree are copied too.
    while (bikeRoot->parent() && bikeRoot->parent()->parent())
        bikeRoot = bikeRoot->parent();
    const SceneObject& body = cycle->object();
    const Quat toBody = body.rotation().inverse();
    root_ = &engine_.createObject("Ghost");
    for (MeshRenderer* part : bikeRoot->getComponentsInChildren<MeshRenderer>()) {
        if (!part->mesh || !part->enabled()) continue;
        const SceneObject& o = part->object();
        SceneObject& copy = engine_.createObject(o.name(), root_);
        // Offsets are taken in the body's frame because place gives root_ the body's recorded
        // position and rotation. The copies sit flat under root_, so each takes its full world
        // scale.
        copy.setLocalPosition(toBody * (o.position() - body.position()));
        copy.setLocalRotation(toBody * o.rotation());
        copy.setLocalScale(o.lossyScale());
        auto* drawn = copy.addComponent<MeshRenderer>();
        drawn->mesh = part->mesh;
        drawn->castShadows = false;
        drawn->receiveShadows = false;
        // A material of its own keeps the fading off the ridden bike. Alpha is multiplied, so a
        // part already at 0.5 ends at 0.175.
        auto material = std::make_shared<Material>(part->drawMaterial().name() + " (Ghost)");
        Color c = part->drawMaterial().color();
        c.a *= kAlpha;
        material->setColor(c);
        material->setMainTexture(part->drawMaterial().mainTexture());
        material->setBlendMode(BlendMode::Transparent);
        material->setUnlit(part->drawMaterial().unlit());
        drawn->setSharedMaterial(std::move(material));
    }
    // The split's label, on the HUD under the coin counter.
    if (SceneObject* hud = manager->gamePlayPanel.get()) {
        SceneObject& label = engine_.createObject("GhostSplit", hud);
        auto* rect = label.addComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
        rect->anchoredPosition = {-360, -250};
        rect->sizeDelta = {250, 70};
        splitLabel_ = label.addComponent<Text>();
        splitLabel_->fontSize = 52;
        splitLabel_->alignment = TextAnchor::MiddleCenter;
        splitLabel_->wrap = false;
        label.setActive(false);
    }
}

void RunGhost::place() {
    auto pose = poseAt(*best_, double(steps_) + engine_.clock().interpolation());
    if (!pose) {
        root_->setActive(false);
        return;
    }
    root_->setPosition(pose->position);
    root_->setRotation(pose->rotation);
    bool underCamera = false;
    for (Camera* camera : Camera::allCameras(engine_)) {
        if ((camera->object().position() - pose->position).length() < kHideDistance)
            underCamera = true;
    }
    root_->setActive(!underCamera);
}

void RunGhost::split() {
    bicycle_code* cycle = watch_->cycle();
    GameManager* manager = GameManager::Instance;
    if (!cycle || !manager) return;
    const SceneObject* checkpoint = cycle->saveLastCheckPointPos.get();
    if (checkpoint && checkpoint != lastCheckpoint_) {
        // Checkpoints are paired by the order reached: the k-th new one here meets the k-th
        // recorded time, and any beyond the recorded ones show no split.
        const std::size_t k = checkpointsSeen_++;
        if (k < best_->checkpoints.size()) {
            // Reaching it at 12.0 against a recorded 13.4 gives -1.4, ahead and green; an exact
            // tie is green too.
            lastSplit_ = manager->timer().timeRemaining - best_->checkpoints[k];
            if (splitLabel_) {
                splitLabel_->text = splitText(*lastSplit_);
                splitLabel_->color =
                    *lastSplit_ <= 0 ? Color{0.35f, 1.0f, 0.4f, 1} : Color{1.0f, 0.4f, 0.35f, 1};
                splitLabel_->object().setActive(true);
                splitShownAt_ = engine_.frameTime().gameTime;
            }
        }
    }
    lastCheckpoint_ = checkpoint;
    if (splitLabel_ && splitLabel_->object().activeSelf() &&
        engine_.frameTime().gameTime - splitShownAt_ > kSplitSeconds)
        splitLabel_->object().setActive(false);
}

void RunGhost::setShown(bool on) {
    on_ = on;
    if (!on) {
        // animate returns early while off, so both objects must be hidden here. Switching on needs
        // only the flag, as the next animate places the ghost.
        if (root_) root_->setActive(false);
        if (splitLabel_) splitLabel_->object().setActive(false);
    }
}

void RunGhost::animate(double) {
    if (!best_ || !on_) return;
    if (!root_) build();
    if (!root_) return;
    place();
    split();
}

}  // namespace zk
