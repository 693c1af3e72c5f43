// How a mini run ends: the finish pays and unlocks, a ground contact that lasts a second fails.
#include "ads/AdsManager.h"
#include "ads/AnalyticsEvents.h"
#include "mini/GameManagerMini.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "progress/LevelCounts.h"
#include "progress/ProgressBatch.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/Saturating.h"
#include "progress/StoredChoice.h"

namespace zk {

namespace {
constexpr int kFinishBonus = 100;
}  // namespace

void GameManagerMini::StartDead() {
    startRoutine(Dead());
}

// Each ground contact runs its own check. A run that reached the finish is over: a check still
// pending then does nothing, so a completed level cannot also fail.
Routine GameManagerMini::Dead() {
    co_await WaitSeconds{1.0f};
    if (Finished || !isDead) co_return;
    Started = false;
    sound->PlayOneShot(levelFailedSound);
    music->mute = true;
    failedPanel->setActive(true);
    mainPanel->setActive(false);
    Time::setTimeScale(0);
    if (auto* ads = AdsManager::Instance()) {
        ads->showsmartBanner();
        ads->ShowInterstitail();
    }
    events::send(events::level_fail, events::mini_q4n, ProgressStore::ReadInt(keys::SelectedLevel));
}

void GameManagerMini::Completed() {
    if (Finished) return;
    Started = false;
    Finished = true;
    // The car's centre is still short of the line when its sensor meets it: at the finish the
    // read-out and the bar show the level's whole length.
    showDistance(static_cast<float>(levelDistance[selectedLevel() - 1]));
    int level = ProgressStore::ReadInt(keys::SelectedLevel);
    int unlocked = ProgressStore::ReadInt(keys::UnlockLevelsMini);
    int payout = saturatingAdd(Coins, kFinishBonus);
    // The unlock and the coins are one batch: a kill keeps both or neither.
    ProgressBatch changes;
    int next = unlockedAfter(level, unlocked, kMiniLevels);
    if (next != unlocked) changes.set(keys::UnlockLevelsMini, next);
    changes.add(keys::Cash, payout);
    changes.commit();
    sound->PlayOneShot(levelCompleteSound);
    music->mute = true;
    completePanel->setActive(true);
    mainPanel->setActive(false);
    coincompleteText->text = std::to_string(Coins);
    totalText->text = std::to_string(payout);
    SceneObject* car = engine().findWithTag("Car");
    if (!car) throw SceneError(describe() + ": no shown object tagged \"Car\" to hide");
    (car->parent() ? car->parent() : car)->setActive(false);
    if (auto* ads = AdsManager::Instance()) {
        ads->showsmartBanner();
        ads->ShowInterstitail();
    }
    events::send(events::level_complete, events::mini_q4n,
                 ProgressStore::ReadInt(keys::SelectedLevel));
}

}  // namespace zk
