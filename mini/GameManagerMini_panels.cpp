// The mini level's buttons: pause and resume, and the ways out, each through a scene load.
#include <functional>

#include "ads/AdsManager.h"
#include "mini/GameManagerMini.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/SceneFlow.h"

namespace zk {

void GameManagerMini::click() {
    sound->PlayOneShot(buttonClickSound);
}

void GameManagerMini::GamePause() {
    click();
    // Not 0: the physics and the routines keep their state at a thousandth of the speed.
    Time::setTimeScale(kPausedTimeScale);
    music->mute = true;
    pausePanel->setActive(true);
    mainPanel->setActive(false);
    if (auto* ads = AdsManager::Instance()) {
        ads->showsmartBanner();
        ads->ShowInterstitail();
    }
}

void GameManagerMini::hideRectangle() {
    if (auto* ads = AdsManager::Instance()) ads->hidesmartBanner();
}

void GameManagerMini::GameResume() {
    click();
    Time::setTimeScale(1);
    music->mute = false;
    pausePanel->setActive(false);
    mainPanel->setActive(true);
    hideRectangle();
}

// Restart and home leave the same way: every panel gives way to the loading screen.
void GameManagerMini::leaveTo(const std::string& scene) {
    click();
    Time::setTimeScale(1);
    pausePanel->setActive(false);
    completePanel->setActive(false);
    failedPanel->setActive(false);
    loadingPanel->setActive(true);
    hideRectangle();
    LoadingScene(scene);
}

void GameManagerMini::GameRestart() {
    leaveTo("Mini");
}

void GameManagerMini::GameHome() {
    leaveTo("Menu");
}

void GameManagerMini::GameNext() {
    click();
    Time::setTimeScale(1);
    completePanel->setActive(false);
    loadingPanel->setActive(true);
    hideRectangle();
    int level = ProgressStore::ReadInt(keys::SelectedLevel);
    if (level < levels.size()) {
        ProgressStore::WriteInt(keys::SelectedLevel, level + 1);
        LoadingScene("Mini");
    } else {
        LoadingScene("Menu");
    }
}

void GameManagerMini::LoadingScene(const std::string& SceneName) {
    startRoutine(loadingRoutine(engine(), SceneName, fillbar));
}

void GameManagerMini::showAds() {
    if (auto* ads = AdsManager::Instance()) ads->ShowInterstitail();
}

}  // namespace zk
