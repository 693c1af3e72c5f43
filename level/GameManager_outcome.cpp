// The end of a run: completion with its stars and payout, the failure routine, and the revive.
#include <cmath>
#include <cstdio>
#include <string>

#include "ads/AdsManager.h"
#include "ads/AnalyticsEvents.h"
#include "bike/bicycle_code.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "progress/LevelCounts.h"
#include "progress/ProgressBatch.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/Saturating.h"
#include "progress/StoredChoice.h"

namespace zk {

namespace {

constexpr int kLevelBonus = 100;
constexpr float kFailedPanelDelay = 0.2f;

// The level after n opens (unlockedAfter, the mini game's rule too), as part of the outcome's
// batch; the count is written only when it changes.
void unlockAfter(ProgressBatch& changes, std::string_view unlockKey, int n, int lastLevel) {
    int stored = changes.read(unlockKey);
    int next = unlockedAfter(n, stored, lastLevel);
    if (next != stored) changes.set(unlockKey, next);
}

// The end of a run, completed or failed: the rectangle banner, then an interstitial.
void endOfRunAds() {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->showsmartBanner();
        ads->ShowInterstitail();
    }
}

}  // namespace

int GameManager::starsFor(int n, float seconds) {
    // Whole seconds, truncated: 45.9 s counts as 45.
    long t = std::lround(std::trunc(double(seconds)));
    if (t <= 5L * n + 20) return 3;
    if (t <= 5L * n + 40) return 2;
    return 1;
}

std::string GameManager::tenthsText(int tenths) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

// The unlock, the rating, the best time and the payout are one batch: a kill of the game keeps
// all of them or none, never the next level open without the coins.
void GameManager::GameCompleted() {
    int mode = ProgressStore::ReadInt(keys::Mode);
    int v = ProgressStore::ReadInt(keys::Val);
    int payout = saturatingAdd(v, kLevelBonus);
    ProgressBatch changes;
    int n = 0;
    if (mode == 1) {
        n = ProgressStore::ReadInt(keys::Levels);
        unlockAfter(changes, keys::UnlockLevels, n, kCareerLevels);
        rate(changes, keys::Timer, keys::BestTime, n);
    } else if (mode == 2) {
        n = ProgressStore::ReadInt(keys::LevelsStunt);
        unlockAfter(changes, keys::UnlockLevelsStunt, n, kStuntLevels);
        rate(changes, keys::TimerStunt, keys::BestTimeStunt, n);
    }
    changes.set(keys::DoubleCoins, payout);
    changes.add(keys::Cash, payout);
    changes.commit();
    if (mode == 1) events::send(events::level_complete, events::offroad_q4n, n);
    if (mode == 2) events::send(events::level_complete, events::stunt_q4n, n);
    completePanel->setActive(true);
    gamePlayPanel->setActive(false);
    levelBonus->text = std::to_string(kLevelBonus);
    checkPoints->text = std::to_string(v);
    total->text = std::to_string(payout);
    Timer& t = timer();
    t.timerIsRunning = false;
    if (mode == 0) {
        if (Text* label = rideTime.get())
            label->text = tenthsText(int(std::lround(t.timeRemaining * 10.0)));
        if (Text* label = bestTime.get()) label->text = "-";
    }
    endOfRunAds();
}

void GameManager::Completed() {
    ProgressBatch changes;
    rate(changes, keys::Timer, keys::BestTime, ProgressStore::ReadInt(keys::Levels));
    changes.commit();
}

void GameManager::CompletedStunt() {
    ProgressBatch changes;
    rate(changes, keys::TimerStunt, keys::BestTimeStunt, ProgressStore::ReadInt(keys::LevelsStunt));
    changes.commit();
}

// This run's stars are shown; the stored rating and best time only ever get better.
void GameManager::rate(ProgressBatch& changes, std::string_view starsKey, std::string_view bestKey,
                       int n) {
    Timer& t = timer();
    int stars = starsFor(n, t.timeRemaining);
    star1->setActive(true);
    star2->setActive(stars >= 2);
    star3->setActive(stars >= 3);
    std::string key = composedKey(starsKey, n);
    if (changes.read(key) <= stars) changes.set(key, stars);
    music->mute = true;

    int tenths = int(std::lround(double(t.timeRemaining) * 10.0));
    std::string best = composedKey(bestKey, n);
    int stored = changes.read(best);
    if (stored <= 0 || tenths < stored) changes.set(best, stored = tenths);
    if (Text* label = rideTime.get()) label->text = tenthsText(tenths);
    if (Text* label = bestTime.get()) label->text = tenthsText(stored);
}

// Paid once: the offer's button goes, and a second grant on the same panel pays nothing.
void GameManager::CoinsGiven() {
    guarded("CoinsGiven", [&] {
        if (coinsDoubled_) {
            Log::info("the level's coins were doubled already");
            return;
        }
        doubleCoinsButton->setActive(false);
        int payout = ProgressStore::ReadInt(keys::DoubleCoins);
        int doubled = saturatingAdd(payout, payout);
        // The coins and the doubled total land together.
        ProgressBatch changes;
        changes.add(keys::Cash, payout);
        changes.set(keys::DoubleCoins, doubled);
        changes.commit();
        coinsDoubled_ = true;
        total->text = std::to_string(doubled);
        rewardPanel->setActive(false);
        completePanel->setActive(true);
    });
}

// The offer's expiry is cancelled with it: a refused revive fails the run once, not again
// when the eight seconds are up.
void GameManager::GameFailed() {
    revivePanel->setActive(false);
    revive = true;
    if (bicycle_code* cycle = currentCycle()) cycle->cancelInvoke("RveiveCancel");
    startRoutine(Failed());
}

void GameManager::GameFailed2() {
    startRoutine(Failed());
}

Routine GameManager::Failed() {
    co_await WaitSeconds{kFailedPanelDelay};
    failedPanel->setActive(true);
    music->mute = true;
    switch (ProgressStore::ReadInt(keys::Mode)) {
        case 1:
            events::send(events::level_fail, events::offroad_q4n,
                         ProgressStore::ReadInt(keys::Levels));
            break;
        case 2:
            events::send(events::level_fail, events::stunt_q4n,
                         ProgressStore::ReadInt(keys::LevelsStunt));
            break;
        default:
            break;
    }
    endOfRunAds();
}

// Game time stands still while the video shows, so the offer's expiry waits for it.
void GameManager::ShowRewardedVideoRevive() {
    guarded("ShowRewardedVideoRevive", [&] {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardBasedVideo(0);
    });
}

// A paid revive puts the bike back on its last checkpoint and ends the offer's expiry: the
// player who watched the video rides on, even if the bike still lay where it fell.
void GameManager::GameRevive() {
    guarded("GameRevive", [&] {
        revivePanel->setActive(false);
        revive = false;
        music->mute = false;
        timer().timerIsRunning = true;
        bicycle_code* cycle = currentCycle();
        if (!cycle) return;
        cycle->cancelInvoke("RveiveCancel");
        if (cycle->crashed) cycle->Respawn();
    });
}

double GameManager::reviveTimeLeft() {
    bicycle_code* cycle = currentCycle();
    return cycle ? cycle->invokeTimeLeft("RveiveCancel") : -1;
}

bicycle_code* GameManager::currentCycle() {
    SceneObject* b = bike[bikeIndex()].get();
    return b ? b->getComponent<bicycle_code>() : nullptr;
}

}  // namespace zk
