// The track's trigger volumes, as the bike's body enters them, and the bonus pop-up.
#include <array>
#include <string>

#include "bike/SmoothFallow.h"
#include "bike/bicycle_code.h"
#include "bike/pedalControls.h"
#include "level/GameManager.h"
#include "level/Timer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/ui/Text.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/Saturating.h"
#include "ui/QueueSpritesAnimator.h"

namespace zk {

namespace {

struct Bonus {
    const char* word;
    int coins;
};
constexpr std::array<Bonus, 3> kBonuses{{{"GOOD", 5}, {"NICE", 10}, {"EXCELLENT", 15}}};

constexpr int kCoinValue = 5;
constexpr int kStuntValue = 10;
constexpr float kStuntKmh = 30;

SmoothFallow& followOf(SceneObject& camera) {
    auto* follow = camera.getComponent<SmoothFallow>();
    if (!follow) throw SceneError("'" + camera.path() + "' has no SmoothFallow");
    return *follow;
}

}  // namespace

SceneObject& bicycle_code::joy(int i) const {
    return *manager->joyText[i];
}

void bicycle_code::showJoy(int i, const std::string& text) {
    SceneObject& o = joy(i);
    o.setActive(true);
    auto* label = o.getComponent<Text>();
    if (!label) throw SceneError("'" + o.path() + "' (a joyText) has no Text");
    label->text = text;
}

// The follow camera takes a framing; when the rider watches from the bike's front camera, the
// follow camera comes back first. With neither shown the cameras are left alone.
void bicycle_code::cameraTo(float distance, float height, const bool* fallow) {
    GameManager& m = *manager;
    if (!m.mainCamera->activeSelf()) {
        SceneObject* front = m.cycle[ProgressStore::ReadInt(keys::Bikes)].cameraFront.get();
        if (!front || !front->activeSelf()) return;
        front->setActive(false);
        m.mainCamera->setActive(true);
    }
    SmoothFallow& follow = followOf(*m.mainCamera);
    follow.distance = distance;
    follow.height = height;
    if (fallow) follow.fallow = *fallow;
}

// Every check reads the volume's tag afresh: a volume carries one tag, so at most one acts.
void bicycle_code::onTriggerEnter(SceneObject& other) {
    if (!manager) return;
    GameManager& m = *manager;
    auto is = [&](const char* tag) { return other.tag() == tag; };

    if (is("checkPoints") && !crashed) {
        saveLastCheckPointPos = &other;
        m.sound->PlayOneShot(m.checkPointSound);
        m.failed = false;
        // A checkpoint reached while the last one's pop-up shows is saved but pays nothing.
        if (!randamValue) {
            ran = Random::range(0, 3);
            const Bonus& bonus = kBonuses[std::size_t(ran)];
            showJoy(0, bonus.word);
            showJoy(1, "+" + std::to_string(bonus.coins));
            ProgressStore::WriteInt(keys::Val,
                                    saturatingAdd(ProgressStore::ReadInt(keys::Val), bonus.coins));
            startRoutine(TextOf());
            randamValue = true;
        }
        other.setActive(false);
    }
    if (is("Complete") && !crashed && !completed) {
        startRoutine(GameComplete());
        body().setKinematic(true);
        m.music->mute = true;
        completed = true;
        m.sound->PlayOneShot(m.levelCompleteSound);
        int mode = ProgressStore::ReadInt(keys::Mode);
        // The level's finish effect; a stored level the list does not have shows none.
        auto effect = [&](int n) {
            if (n >= 1 && n <= m.particles.size()) m.particles[n - 1]->setActive(true);
        };
        if (mode == 1) effect(ProgressStore::ReadInt(keys::Levels));
        if (mode == 2) effect(ProgressStore::ReadInt(keys::LevelsStunt));
        cameraTo(10, 3, nullptr);
    }
    if (is("Coins")) {
        m.sound->PlayOneShot(m.coinCollectionSound);
        showJoy(0, "+" + std::to_string(kCoinValue));
        startRoutine(TextOf());
        ProgressStore::WriteInt(keys::Cash,
                                saturatingAdd(ProgressStore::ReadInt(keys::Cash), kCoinValue));
        if (QueueSpritesAnimator* burst = coinsanim.get()) burst->AddCoins();
        engine().destroy(other);
    }
    // A bike without a stunt controller on its pedals (a rig with no rider) jumps a ramp plainly.
    bool stunts = linkToStunt.valid();
    if (stunts && is("BackFlip") && !flip && bikeSpeed >= kStuntKmh) stuntRamp(other, "BackFlip");
    if (stunts && is("FrontFlip") && bikeSpeed >= kStuntKmh && !flip) stuntRamp(other, "FrontFlip");
    if (stunts && is("RightFlip") && bikeSpeed >= kStuntKmh && !flip) stuntRamp(other, "RightFlip");
    if (is("DeadZone") && !completed && !crashed && !dead) {
        dead = true;
        Log::info("crashed");
        crashed = true;
        body().setKinematic(true);
        startRoutine(GameFailedStunt());
        m.failed = false;
        m.music->mute = true;
        m.timer().timerIsRunning = false;
        m.sound->PlayOneShot(m.levelFailedSound);
        // A dead zone is never revived.
        reviveLimit = 2;
    }
    if (is("SlopeEnter") && !longtrailEnter) {
        bool fallow = false;
        cameraTo(6, 10, &fallow);
        longtrailEnter = true;
        longtrailExit = false;
    }
    if (is("SlopeExit") && !longtrailExit) {
        bool fallow = true;
        cameraTo(3, 2, &fallow);
        longtrailEnter = false;
        longtrailExit = true;
    }
    if (is("StartingPoint") && !startingPoint) {
        SmoothFallow& follow = followOf(*m.mainCamera);
        follow.distance = 3;
        follow.height = 2;
        startingPoint = true;
        m.cutScene->setActive(false);
        engine().destroy(other);
    }
}

// A ramp's stunt runs on the bike, so it lives as long as the bike and not the volume.
void bicycle_code::stuntRamp(SceneObject& volume, const std::string& tag) {
    startStunt(tag);
    if (tag == "BackFlip") followOf(*camera).fallow = false;
    flip = true;
    showJoy(0, "+" + std::to_string(kStuntValue));
    startRoutine(TextOf());
    ProgressStore::WriteInt(keys::Cash,
                            saturatingAdd(ProgressStore::ReadInt(keys::Cash), kStuntValue));
    engine().destroy(volume);
}

void bicycle_code::startStunt(const std::string& tag) {
    pedalControls& stunts = *linkToStunt;
    if (tag == "BackFlip") startRoutine(stunts.StuntBackFlip360());
    if (tag == "FrontFlip") startRoutine(stunts.StuntFrontFlip360());
    if (tag == "RightFlip") startRoutine(stunts.StuntTurnLeft180());
}

// Pop-ups are not queued: the first routine still running hides every pop-up shown since.
Routine bicycle_code::TextOf() {
    co_await WaitSeconds{1.0f};
    randamValue = false;
    joy(0).setActive(false);
    joy(1).setActive(false);
}

}  // namespace zk
