/*
 * Starts a mini run and keeps its live figures: onStarted shows the chosen level and sizes the
 * progress bar, onUpdate follows the car's furthest x, and AddCoin raises the coin count. Started
 * gates the distance read-out; Dead and Completed clear it when the run ends, and Completed then
 * calls showDistance itself with the level's full length. Coins stays in memory during the run and
 * reaches the progress store only through Completed.
 */
#include "mini/GameManagerMini.h"

#include <algorithm>
#include <cmath>

#include "ads/AnalyticsEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/Saturating.h"
#include "progress/StoredChoice.h"

namespace zk {

namespace {
constexpr std::string_view kReader = "mini";
}  // namespace

void GameManagerMini::reflect(TypeBuilder<GameManagerMini>& t) {
    t.field("cars", &GameManagerMini::cars);
    t.field("levels", &GameManagerMini::levels);
    t.field("levelDistance", &GameManagerMini::levelDistance);
    t.field("mainPanel", &GameManagerMini::mainPanel);
    t.field("pausePanel", &GameManagerMini::pausePanel);
    t.field("completePanel", &GameManagerMini::completePanel);
    t.field("failedPanel", &GameManagerMini::failedPanel);
    t.field("loadingPanel", &GameManagerMini::loadingPanel);
    t.field("DistanceTXT", &GameManagerMini::DistanceTXT);
    t.field("CoinTXT", &GameManagerMini::CoinTXT);
    t.field("DitanceSlider", &GameManagerMini::DitanceSlider);
    t.field("player", &GameManagerMini::player);
    t.field("Started", &GameManagerMini::Started);
    t.field("Finished", &GameManagerMini::Finished);
    t.field("Coins", &GameManagerMini::Coins);
    t.field("fillbar", &GameManagerMini::fillbar);
    t.field("DistanceTemp", &GameManagerMini::DistanceTemp);
    t.field("coincompleteText", &GameManagerMini::coincompleteText);
    t.field("totalText", &GameManagerMini::totalText);
    t.field("sound", &GameManagerMini::sound);
    t.field("buttonClickSound", &GameManagerMini::buttonClickSound);
    t.field("levelCompleteSound", &GameManagerMini::levelCompleteSound);
    t.field("coinCollectionSound", &GameManagerMini::coinCollectionSound);
    t.field("levelFailedSound", &GameManagerMini::levelFailedSound);
    t.field("music", &GameManagerMini::music);
    t.field("isDead", &GameManagerMini::isDead);
    t.operation("GamePause", &GameManagerMini::GamePause);
    t.operation("GameResume", &GameManagerMini::GameResume);
    t.operation("GameRestart", &GameManagerMini::GameRestart);
    t.operation("GameHome", &GameManagerMini::GameHome);
    t.operation("GameNext", &GameManagerMini::GameNext);
    t.operation("LoadingScene", &GameManagerMini::LoadingScene);
    t.operation("AddCoin", &GameManagerMini::AddCoin);
    t.operation("StartDead", &GameManagerMini::StartDead);
    t.operation("Completed", &GameManagerMini::Completed);
    t.operation("showAds", &GameManagerMini::showAds);
}

// Completed subtracts 1 from this result to index levelDistance, so it has to lie between 1 and
// levelCount.
int GameManagerMini::selectedLevel() const {
    return storedLevel(kReader, keys::SelectedLevel, levelCount(), 1);
}

// A level needs an entry in both lists, so the shorter one sets the count: 10 levels with 8
// distances give 8 playable levels.
int GameManagerMini::levelCount() const {
    return std::min(levels.size(), levelDistance.size());
}

void GameManagerMini::onStarted() {
    Time::setTargetFrameRate(60);
    // GamePause slows the time scale to 0.001 and Dead stops it at 0, so a run sets normal speed
    // for itself before anything in it is timed.
    Time::setTimeScale(1);
    Log::debug(std::to_string(ProgressStore::ReadInt(keys::SelectedLevel)));
    // A level the scene does not hold would index past its lists: play the first one, and
    // store it, so the unlock rule and the reports speak of the level that is played.
    int n = storedLevel(kReader, keys::SelectedLevel, levelCount(), 1, StoredFallback::Store);
    levels[n - 1]->setActive(true);
    DitanceSlider->object().setActive(true);
    // The bar's value is the car's raw world x, so its maximum has to be the level's length in the
    // same units.
    DitanceSlider->maxValue = static_cast<float>(levelDistance[n - 1]);
    player = &cars.require();
    // Set after player, because onUpdate reads the player's position as soon as Started is true.
    Started = true;
    Finished = false;
    sound->volume = static_cast<float>(ProgressStore::ReadInt(keys::Sound));
    music->volume = static_cast<float>(ProgressStore::ReadInt(keys::music));
    events::send(events::level_start, events::mini_q4n,
                 ProgressStore::ReadInt(keys::SelectedLevel));
}

void GameManagerMini::onUpdate() {
    if (!Started) return;
    float x = player->position().x;
    // Only new ground counts: a car that reached 120 and rolls back to 110 still shows 120, and
    // the read-out moves again once x is back at 120.
    if (x >= DistanceTemp) showDistance(x);
}

// The text rounds down while the bar and DistanceTemp keep the exact value: at 57.9 the label
// reads 57 and the bar stands at 57.9.
void GameManagerMini::showDistance(float x) {
    DistanceTXT->text = std::to_string(static_cast<long long>(std::floor(x)));
    DistanceTemp = x;
    DitanceSlider->setValue(x, false);
}

void GameManagerMini::AddCoin(int value) {
    // The routine waits before it touches the label, so the stretch below comes first and the
    // shrink follows.
    startRoutine(TakeCoins());
    SceneObject& label = CoinTXT->object();
    Vec3 s = label.localScale();
    label.setLocalScale({s.x, s.y + 0.7f, s.z});
    if (!coinCollectionSound.empty()) sound->PlayOneShot(coinCollectionSound);
    Coins = saturatingAdd(Coins, value);
    CoinTXT->text = std::to_string(Coins);
}

// Takes off 0.7 from the scale found after the wait rather than restoring a remembered one, so
// overlapping coins cancel out: two quick pickups take a height of 1 to 2.4, and their two
// routines bring it back to 1.
Routine GameManagerMini::TakeCoins() {
    co_await WaitSeconds{0.03f};
    SceneObject& label = CoinTXT->object();
    Vec3 s = label.localScale();
    label.setLocalScale({s.x, s.y - 0.7f, s.z});
}

}  // namespace zk
