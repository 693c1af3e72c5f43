// The buttons of a level's panels: pause and resume, the settings panel, restart, next level,
// back to the menu, the double-coins offer, and the camera switch.
//
// Pause and settings lay over the ride with time nearly stopped (a ten-thousandth, so physics
// and routines keep their state), the music muted and the timer stopped. Every way out of a
// level sets time back to full speed and replaces the scene through the loading routine.
#include <string>

#include "ads/AdsManager.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/SceneFlow.h"

namespace zk {

namespace {
constexpr float kPausedTimeScale = 0.0001f;
constexpr const char* kOffroadScene = "ZUV_bicycle_FullSuspension";
constexpr const char* kStuntScene = "Stunt Mode";

template <class F>
void withAds(F&& f) {
    if (AdsManager* ads = AdsManager::Instance()) f(*ads);
}
// The medium rectangle a pause or a completion may have put up.
void hideRectangle() {
    withAds([](AdsManager& a) {
        if (a.rectanglebanner) a.rectanglebanner->hide();
    });
}
void pauseAds() {
    withAds([](AdsManager& a) {
        a.showsmartBanner();
        a.ShowInterstitail();
    });
}
}  // namespace

void GameManager::ToPause() {
    guarded("ToPause", [&] {
        Time::setTimeScale(kPausedTimeScale);
        click();
        pausePanel->setActive(true);
        music->mute = true;
        timer().timerIsRunning = false;
        pauseAds();
    });
}

void GameManager::ToResume() {
    guarded("ToResume", [&] {
        Time::setTimeScale(1);
        click();
        pausePanel->setActive(false);
        music->mute = false;
        timer().timerIsRunning = true;
        hideRectangle();
    });
}

void GameManager::ToSetting() {
    guarded("ToSetting", [&] {
        Time::setTimeScale(kPausedTimeScale);
        timer().timerIsRunning = false;
        click();
        settingPanel->setActive(true);
        music->mute = true;
        withAds([](AdsManager& a) { a.showsmartBanner(); });
    });
}

// The steering scheme may have changed on the panel: the buttons move to its layout.
void GameManager::FromSetting() {
    guarded("FromSetting", [&] {
        Time::setTimeScale(1);
        timer().timerIsRunning = true;
        click();
        settingPanel->setActive(false);
        music->mute = false;
        ControlOnStart();
        hideRectangle();
    });
}

// The scene now running is loaded again, so a restart keeps its mode: a stunt level stays in
// the stunt scene, free ride stays free ride ("Mode" is not touched).
void GameManager::ToRestart() {
    guarded("ToRestart", [&] { restartSteps(); });
}

void GameManager::ToRestartStunt() {
    guarded("ToRestartStunt", [&] { restartSteps(); });
}

void GameManager::restartSteps() {
    Time::setTimeScale(1);
    click();
    pausePanel->setActive(false);
    completePanel->setActive(false);
    failedPanel->setActive(false);
    loadingPanel->setActive(true);
    failed = false;
    startRoutine(LoadingScene(engine().activeSceneName()));
    hideRectangle();
}

// The last level of the mode is not raised, so "next" there plays it again.
void GameManager::ToNext() {
    guarded("ToNext", [&] { nextSteps(keys::Levels, kOffroadScene); });
}

void GameManager::ToNextStunt() {
    guarded("ToNextStunt", [&] { nextSteps(keys::LevelsStunt, kStuntScene); });
}

void GameManager::nextSteps(std::string_view levelKey, const char* scene) {
    click();
    int n = ProgressStore::ReadInt(levelKey);
    if (n < static_cast<int>(levels.size())) ProgressStore::WriteInt(levelKey, n + 1);
    completePanel->setActive(false);
    loadingPanel->setActive(true);
    startRoutine(LoadingScene(scene));
    hideRectangle();
}

// No loading panel: the level stays on screen until the menu has loaded.
void GameManager::ToMenu() {
    guarded("ToMenu", [&] {
        Time::setTimeScale(1);
        click();
        failed = false;
        startRoutine(LoadingScene("Menu"));
        hideRectangle();
    });
}

void GameManager::ToReward() {
    guarded("ToReward", [&] {
        click();
        rewardPanel->setActive(true);
        completePanel->setActive(false);
    });
}

void GameManager::ToRewardClose() {
    guarded("ToRewardClose", [&] {
        click();
        rewardPanel->setActive(false);
        completePanel->setActive(true);
    });
}

// A granted reward comes back through the reward dispatch as CoinsGiven, which pays the
// level's coins again and closes the offer.
void GameManager::ShowRewardedVideoCoins() {
    guarded("ShowRewardedVideoCoins",
            [&] { withAds([](AdsManager& a) { a.ShowRewardBasedVideo(1); }); });
}

void GameManager::ShowAds() {
    withAds([](AdsManager& a) { a.ShowInterstitail(); });
}

Routine GameManager::LoadingScene(std::string SceneName) {
    return loadingRoutine(engine(), std::move(SceneName), fillbar);
}

void GameManager::ChangeCamera() {
    bool followShown = mainCamera->activeSelf();
    mainCamera->setActive(!followShown);
    cycle[bikeIndex()].cameraFront->setActive(followShown);
}

}  // namespace zk
