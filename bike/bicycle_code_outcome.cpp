// What a crash, the finish and a dead zone lead to: the outcome rules of a crash, the revive
// offer's expiry, and the routines that hand the end of the run to the level's manager.
#include "bike/bicycle_code.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics3d/RigidBody.h"

namespace zk {

namespace {
constexpr float kOfferDelay = 1.5f;
constexpr float kOfferExpiry = 8.0f;
constexpr float kFailDelay = 1.5f;
constexpr float kDeadZoneDelay = 0.5f;
constexpr float kFinishDelay = 2.0f;
}  // namespace

// One revive per run, and only once a checkpoint gave the bike somewhere to go back to; before
// that, or after the revive, a crash fails the level. The finish makes every crash harmless.
void bicycle_code::crashRules() {
    GameManager* m = manager.get();
    if (!m) return;
    if (saveLastCheckPointPos && !m->revive && !completed && reviveLimit < 1) {
        Log::info("1");
        startRoutine(GameRevive());
        m->music->mute = true;
        m->revive = true;
        m->timer().timerIsRunning = false;
        m->sound->PlayOneShot(m->levelFailedSound);
        reviveLimit += 1;
        invoke("RveiveCancel", kOfferExpiry);
    } else if (m->failed && !completed) {
        Log::info("2");
        startRoutine(GameFailed());
        m->failed = false;
        m->music->mute = true;
        m->timer().timerIsRunning = false;
        m->sound->PlayOneShot(m->levelFailedSound);
        reviveLimit = 2;
    }
}

void bicycle_code::crashedRule() {
    GameManager* m = manager.get();
    if (m && reviveLimit == 1 && !m->revive) m->failed = true;
}

Routine bicycle_code::GameComplete() {
    co_await WaitSeconds{kFinishDelay};
    manager->GameCompleted();
}

Routine bicycle_code::GameRevive() {
    co_await WaitSeconds{kOfferDelay};
    manager->revivePanel->setActive(true);
}

Routine bicycle_code::GameFailed() {
    co_await WaitSeconds{kFailDelay};
    GameManager& m = *manager;
    m.startRoutine(m.Failed());
}

Routine bicycle_code::GameFailedStunt() {
    co_await WaitSeconds{kDeadZoneDelay};
    body().setKinematic(true);
    GameManager& m = *manager;
    m.startRoutine(m.Failed());
}

void bicycle_code::RveiveCancel() {
    manager->GameFailed();
}

}  // namespace zk
