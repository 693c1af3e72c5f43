/*
 * Builds a 3D level out of the choices kept in the progress store and carries it to the moment the
 * ride begins. onCreated branches on the mode: free ride and off-road put the bike on its start
 * and open the countdown at once, while a stunt level shows its intro first and leaves the bike to
 * GamePlay. Both paths meet in PlayGame, which swaps the countdown for the gameplay panel and
 * starts the timer. The chosen bike, level and handlebar are not cached in members: the small
 * helpers read them from the store on each call, so the store is the state these steps share. The
 * registration at the end gives fields and operations the names they are reached by from outside
 * C++.
 */
#include "level/GameManager.h"

#include <algorithm>
#include <string>

#include "ads/AnalyticsEvents.h"
#include "ads/RewardDispatch.h"
#include "bike/SmoothFallow.h"
#include "bike/bicycle_code.h"
#include "level/CutScene.h"
#include "level/Timer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/core/Time.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/StoredChoice.h"

namespace zk {

// Null until a manager's onCreated has run and again after the current one is destroyed, so
// readers outside a level must check it.
GameManager* GameManager::Instance = nullptr;

namespace {

constexpr std::string_view kReader = "GameManager";

std::string levelCaption(int n) {
    return "LEVEL NO : " + std::to_string(n);
}

}  // namespace

// The stored choices are taken first, each one the scene has (a damaged store's value falls
// back, with a warning, and the fallback is stored): every later reader, here and in the bike's
// parts, finds a value the scene can play.
void GameManager::onCreated() {
    Instance = this;
    RewardDispatch::Register(RewardSide::Level, *this);
    // The scale is global to Time and the pause and settings panels nearly stop it, so a new level
    // sets normal speed whatever the last scene left.
    Time::setTimeScale(1);
    connectGearLabel();
    int mode = storedMode();
    int b = bikeIndex();
    // Called for its side effect only: an unusable handlebar choice is replaced in the store
    // before anything reads it. With an empty cycle list no index is valid, and the check keeps
    // handlebarIndex from reading past the end.
    if (b < cycle.size()) handlebarIndex(b);
    switch (mode) {
        case 1: {
            int n = levelNumber(keys::Levels);
            currentBike().setActive(true);
            placeBike(*levelsTransform[n - 1]);
            showHandlebar();
            levels[n - 1]->setActive(true);
            levelText->text = levelCaption(n);
            freeModeProps->setActive(false);
            // Showing the panel is what sets the countdown going; its last timed call leads to
            // PlayGame.
            counterPanel->setActive(true);
            events::send(events::level_start, events::offroad_q4n, n);
            break;
        }
        // The bike stays hidden and unplaced here, and the main camera is off while the intro has
        // the view. GamePlay makes up for both and sends the level_start event this branch leaves
        // out.
        case 2: {
            int n = levelNumber(keys::LevelsStunt);
            mainCamera->setActive(false);
            cutScene->setActive(true);
            levels[n - 1]->setActive(true);
            levelText->text = levelCaption(n);
            freeModeProps->setActive(false);
            break;
        }
        default:  // 0, free ride
            currentBike().setActive(true);
            placeBike(*freeTransform);
            showHandlebar();
            levelText->setEnabled(false);
            freeModeProps->setActive(true);
            levelShowImage->setActive(false);
            counterPanel->setActive(true);
            // Free ride has no level number, so a fixed 1 is reported.
            events::send(events::level_start, events::free_q4n, 1);
            break;
    }
}

// The gameplay panel stays hidden until PlayGame, so the controls are not on screen during the
// intro or the countdown.
void GameManager::onStarted() {
    gamePlayPanel->setActive(false);
    ControlOnStart();
    MusicManage();
    SoundManage();
    Quality();
    // Both amounts belong to a single run. GameCompleted pays Val plus the bonus of 100, so a
    // leftover 50 would turn a payout of 100 into 150, and CoinsGiven pays out whatever
    // DoubleCoins holds.
    ProgressStore::WriteInt(keys::Val, 0);
    ProgressStore::WriteInt(keys::DoubleCoins, 0);
}

void GameManager::onDestroyed() {
    // The next scene's manager may be created before this one is destroyed; Instance then points
    // to the newer one and must be left alone.
    if (Instance == this) Instance = nullptr;
    RewardDispatch::Clear(*this);
}

// Second half of the stunt set-up. The level object itself was shown by onCreated, which also
// stored a playable number, so reading it again gives the same level.
void GameManager::GamePlay() {
    int n = levelNumber(keys::LevelsStunt);
    currentBike().setActive(true);
    mainCamera->setActive(true);
    counterPanel->setActive(true);
    placeBike(*levelsTransform[n - 1]);
    showHandlebar();
    auto* follow = mainCamera->getComponent<SmoothFallow>();
    if (!follow) throw SceneError(describe() + ": mainCamera has no SmoothFallow");
    // These replace the scene's follow distance and height for stunt levels; onCreated leaves them
    // as they are in the other modes.
    follow->distance = 4;
    follow->height = 2;
    events::send(events::level_start, events::stunt_q4n, n);
}

void GameManager::PlayGame() {
    gamePlayPanel->setActive(true);
    counterPanel->setActive(false);
    // The stopwatch starts only now, so the countdown does not count towards the riding time that
    // decides the stars.
    timer().timerIsRunning = true;
}

void GameManager::guarded(const char* operation, const std::function<void()>& steps) {
    engine().guard(this, operation, steps);
}

// Throws instead of returning null, so callers such as PlayGame and rate use the reference
// unchecked.
Timer& GameManager::timer() {
    auto* t = object().getComponent<Timer>();
    if (!t) throw SceneError(describe() + ": no Timer on the manager's object");
    return *t;
}

// Every bike writes its gear to this level's label: "R" in red, "F" in green. The hook holds the
// manager weakly, so a bike that outlives it writes nothing.
void GameManager::connectGearLabel() {
    Ref<GameManager> self(this);
    for (const auto& entry : bike) {
        SceneObject* b = entry.get();
        // Inside this loop the local cycle hides the member list of the same name. An empty entry
        // or a bike without the component is skipped.
        auto* cycle = b ? b->getComponent<bicycle_code>() : nullptr;
        if (!cycle) continue;
        cycle->gearChanged = [self](bool reverse) {
            GameManager* m = self.get();
            // The label is looked up on each gear change, not captured, so a scene without
            // gearText is simply left unwritten.
            Text* label = m ? m->gearText.get() : nullptr;
            if (!label) return;
            label->text = reverse ? "R" : "F";
            label->color = reverse ? Color{0.9f, 0.2f, 0.2f, 1} : Color{0.25f, 0.8f, 0.4f, 1};
        };
    }
}

// A scene with the stunt intro plays all three modes; one without it (the off-road scene holds
// a bare object in its place) cannot play a stunt level, whose bike shows when the intro ends.
// A mode the scene cannot play falls back to the one it is made for.
int GameManager::storedMode() {
    bool intro = cutScene.get() && cutScene->getComponent<CutScene>();
    // The arguments are the count, then the fallback. With the intro, modes 0 to 2 are valid and a
    // stored 7 becomes 2; without it only 0 and 1 are, and a stored 2 becomes 1.
    return storedIndex(kReader, keys::Mode, intro ? 3 : 2, intro ? 2 : 1, StoredFallback::Store);
}

int GameManager::levelNumber(std::string_view key) {
    // The shorter list sets the limit because level n takes entry n - 1 from both. Ten levels with
    // eight placements allow 1 to 8, and a stored 9 falls back to 1.
    int count = std::min(levels.size(), levelsTransform.size());
    return storedLevel(kReader, key, count, 1, StoredFallback::Store);
}

int GameManager::bikeIndex() {
    // One index serves both lists, in currentBike and in showHandlebar, so it has to exist in
    // each.
    int count = std::min(bike.size(), cycle.size());
    return storedIndex(kReader, keys::Bikes, count, 0, StoredFallback::Store);
}

// The caller must pass an index that exists in cycle. Each bike has its own store entry, so
// changing bikes does not lose the handlebar fitted to another.
int GameManager::handlebarIndex(int b) {
    return storedIndex(kReader, composedKey(keys::Handles, b), cycle[b].handle.size(), 0,
                       StoredFallback::Store);
}

// Follows the store: if "Bikes" changed during a ride, the next call would return another bike.
// The entry must be set, as it is dereferenced unchecked.
SceneObject& GameManager::currentBike() {
    return *bike[bikeIndex()];
}

// Only switches the fitted handlebar on; the other variants have to be hidden already.
void GameManager::showHandlebar() {
    int b = bikeIndex();
    cycle[b].handle[handlebarIndex(b)]->setActive(true);
}

// A body moved by its node alone would keep the speed it had; the new start is a standstill.
void GameManager::placeBike(SceneObject& placement) {
    SceneObject& b = currentBike();
    b.setPosition(placement.position());
    b.setRotation(placement.rotation());
    // The bike is handed the placement object itself, so callers must pass one that belongs to the
    // scene, not a temporary.
    if (auto* cycle = b.getComponent<bicycle_code>()) cycle->startPad = &placement;
    // Covers the bodies of child parts too: one left with its old speed would drag on a bike that
    // is otherwise at rest.
    for (RigidBody* body : b.getComponentsInChildren<RigidBody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}

void GameManager::click() {
    // This also leaves the click as the source's current clip, replacing whatever was set before.
    sound->clip = buttonClickSound;
    sound->PlayOneShot(buttonClickSound);
}

// Each string is separate from the C++ name beside it. Renaming a member is harmless while its
// string stays; changing a string cuts off whatever refers to it. The private coinsDoubled_ is not
// registered.
void GameManager::reflect(TypeBuilder<GameManager>& t) {
    t.field("pausePanel", &GameManager::pausePanel);
    t.field("completePanel", &GameManager::completePanel);
    t.field("failedPanel", &GameManager::failedPanel);
    t.field("loadingPanel", &GameManager::loadingPanel);
    t.field("settingPanel", &GameManager::settingPanel);
    t.field("gamePlayPanel", &GameManager::gamePlayPanel);
    t.field("counterPanel", &GameManager::counterPanel);
    t.field("revivePanel", &GameManager::revivePanel);
    t.field("rewardPanel", &GameManager::rewardPanel);
    t.field("revive", &GameManager::revive);
    t.field("failed", &GameManager::failed);
    t.field("bike", &GameManager::bike);
    t.field("levels", &GameManager::levels);
    t.field("levelsTransform", &GameManager::levelsTransform);
    t.field("freeTransform", &GameManager::freeTransform);
    t.field("levelText", &GameManager::levelText);
    t.field("fillbar", &GameManager::fillbar);
    t.field("sound", &GameManager::sound);
    t.field("soundOn", &GameManager::soundOn);
    t.field("soundOff", &GameManager::soundOff);
    t.field("musicOn", &GameManager::musicOn);
    t.field("musicOff", &GameManager::musicOff);
    t.field("arrowToggle", &GameManager::arrowToggle);
    t.field("tiltToggle", &GameManager::tiltToggle);
    t.field("low", &GameManager::low);
    t.field("medium", &GameManager::medium);
    t.field("high", &GameManager::high);
    t.field("buttonClickSound", &GameManager::buttonClickSound);
    t.field("checkPointSound", &GameManager::checkPointSound);
    t.field("levelCompleteSound", &GameManager::levelCompleteSound);
    t.field("coinCollectionSound", &GameManager::coinCollectionSound);
    t.field("levelFailedSound", &GameManager::levelFailedSound);
    t.field("music", &GameManager::music);
    // Must keep the same order as "bike", since one stored index picks from both lists.
    t.field("cycle", &GameManager::cycle);
    t.field("joyText", &GameManager::joyText);
    t.field("star1", &GameManager::star1);
    t.field("star2", &GameManager::star2);
    t.field("star3", &GameManager::star3);
    t.field("levelBonus", &GameManager::levelBonus);
    t.field("checkPoints", &GameManager::checkPoints);
    t.field("total", &GameManager::total);
    t.field("doubleCoinsButton", &GameManager::doubleCoinsButton);
    // This and bestTime may stay unset: rate and GameCompleted check both before writing, which
    // they do not do for total or levelBonus.
    t.field("rideTime", &GameManager::rideTime);
    t.field("bestTime", &GameManager::bestTime);
    t.field("race", &GameManager::race);
    t.field("brake", &GameManager::brake);
    t.field("right", &GameManager::right);
    t.field("left", &GameManager::left);
    t.field("raceTransform", &GameManager::raceTransform);
    t.field("raceTransformTilt", &GameManager::raceTransformTilt);
    t.field("brakeTransform", &GameManager::brakeTransform);
    t.field("brakeTransformTilt", &GameManager::brakeTransformTilt);
    t.field("rightTransform", &GameManager::rightTransform);
    t.field("leftTransform", &GameManager::leftTransform);
    // levelNumber does not look at this list when it limits the level, so it needs an entry for
    // every level the other two offer.
    t.field("particles", &GameManager::particles);
    t.field("mainCamera", &GameManager::mainCamera);
    t.field("freeModeProps", &GameManager::freeModeProps);
    t.field("levelShowImage", &GameManager::levelShowImage);
    t.field("gearText", &GameManager::gearText);
    t.field("cutScene", &GameManager::cutScene);

    t.operation("GamePlay", &GameManager::GamePlay);
    t.operation("PlayGame", &GameManager::PlayGame);
    t.operation("MusicOn", &GameManager::MusicOn);
    t.operation("MusicOff", &GameManager::MusicOff);
    t.operation("SoundOn", &GameManager::SoundOn);
    t.operation("SoundOff", &GameManager::SoundOff);
    t.operation("ArrowControl", &GameManager::ArrowControl);
    t.operation("TiltControl", &GameManager::TiltControl);
    // The only operation in this list that takes an argument.
    t.operation("GraphicFunc", &GameManager::GraphicFunc);
    t.operation("ControlOnStart", &GameManager::ControlOnStart);
    t.operation("MusicManage", &GameManager::MusicManage);
    t.operation("SoundManage", &GameManager::SoundManage);
    t.operation("Quality", &GameManager::Quality);
    t.operation("ToPause", &GameManager::ToPause);
    t.operation("ToResume", &GameManager::ToResume);
    t.operation("ToSetting", &GameManager::ToSetting);
    t.operation("FromSetting", &GameManager::FromSetting);
    t.operation("ToRestart", &GameManager::ToRestart);
    t.operation("ToRestartStunt", &GameManager::ToRestartStunt);
    t.operation("ToNext", &GameManager::ToNext);
    t.operation("ToNextStunt", &GameManager::ToNextStunt);
    t.operation("ToMenu", &GameManager::ToMenu);
    t.operation("ToReward", &GameManager::ToReward);
    t.operation("ToRewardClose", &GameManager::ToRewardClose);
    t.operation("ShowRewardedVideoCoins", &GameManager::ShowRewardedVideoCoins);
    t.operation("ShowAds", &GameManager::ShowAds);
    t.operation("ChangeCamera", &GameManager::ChangeCamera);
    t.operation("GameCompleted", &GameManager::GameCompleted);
    // GameCompleted does not go through this or CompletedStunt; it calls rate inside its own
    // batch, so that stars and payout are committed together.
    t.operation("Completed", &GameManager::Completed);
    t.operation("CompletedStunt", &GameManager::CompletedStunt);
    t.operation("CoinsGiven", &GameManager::CoinsGiven);
    // The Failed routine is not registered itself. This operation closes the revive offer before
    // starting it, while GameFailed2 starts it directly.
    t.operation("GameFailed", &GameManager::GameFailed);
    t.operation("GameFailed2", &GameManager::GameFailed2);
    t.operation("ShowRewardedVideoRevive", &GameManager::ShowRewardedVideoRevive);
    t.operation("GameRevive", &GameManager::GameRevive);
}

}  // namespace zk
