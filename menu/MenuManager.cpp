/*
 * Brings the menu scene up, answers the back key, and publishes the menu's fields and operations
 * by name. Creation joins the reward dispatch and settles the drawing quality; start then fills
 * the displays from the progress store, setting each garage index and the first item's ownership
 * before the display that needs them. From then on the per-frame work is the back key alone, which
 * opens or closes panels and tracks whether a banner swap has to be undone. Click, guarded and
 * LoadingScene are shared helpers for the class's other operations.
 */
#include "menu/MenuManager.h"

#include "ads/RewardDispatch.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Quality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/QualityRule.h"
#include "progress/SceneFlow.h"

namespace zk {

MenuManager* MenuManager::instance = nullptr;

// Registration, then the quality guess for a player who has not chosen one. The guess is put
// in force at once: the settings panel shows the stored level, which must be the one drawn.
void MenuManager::onCreated() {
    instance = this;
    // The menu's rewards (coins, level unlocks) reach it through the dispatch.
    RewardDispatch::Register(RewardSide::Menu, *this);
    // Runs before applyStoredQuality, so that a level guessed here is the one that call puts in
    // force.
    detectQuality(Device::current().systemMemorySize());
    applyStoredQuality();
}

// Set-up. The settings displays catch their own failures; a failure in the bike display skips
// the steps after it.
void MenuManager::onStarted() {
    ControlOnStart();
    MusicManage();
    SoundManage();
    Quality();
    CashAdjustment();
    // Set before SelectedPlayer, because i names the bike the garage shows; the other way round,
    // the display would work from the value the scene came with.
    i = storedIndex(keys::Bikes, bike.size());
    std::string firstBike = composedKey(keys::BuyBikes, 0);
    // Bike 0 belongs to the player from the first start. The key is written only when it is
    // absent, so a stored value is never overwritten, and it is written before the display that
    // follows.
    if (!ProgressStore::HasKey(firstBike)) ProgressStore::WriteInt(firstBike, 1);
    SelectedPlayer();
    // The rider follows the same order as the bike: index, ownership of rider 0, then display.
    j = storedIndex(keys::Rider, riderTexture.size());
    std::string firstRider = composedKey(keys::BuyRider, 0);
    if (!ProgressStore::HasKey(firstRider)) ProgressStore::WriteInt(firstRider, 1);
    SelectedRider();
    UnlockLevels();
    StarFun();
    // This step can only hide the picture: with a stored 3 it stays as the scene has it, with 4 or
    // more it goes.
    checkIAP();
    // Once free ride is open the lock picture goes, until the next start of the menu.
    if (ProgressStore::ReadInt(keys::UnlockLevels) >= 4) lockFreeMode->setActive(false);
    adsShowBanner();
}

// A reward that arrives after the menu is gone grants nothing.
void MenuManager::onDestroyed() {
    RewardDispatch::Clear(*this);
}

// The back key toggles the exit confirmation over whatever is shown, the loading screen too,
// except over the video offer, which it closes as NO THANKS does. The confirmation that its
// button opened put the rectangle up in the standard banner's place; the back key that closes
// it puts the standard one back, as NO does, so no rectangle stays over the base panel.
void MenuManager::onUpdate() {
    // A press is handled by just one of the three cases below, tried in this order: close the
    // confirmation, close the offer, open the confirmation.
    if (!Input::of(engine()).backPressed()) return;
    // Tested before the offer because the confirmation can lie over it: with both showing, the
    // first press closes the confirmation and the second the offer.
    if (exitPanel->activeInHierarchy()) {
        exitPanel->setActive(false);
        // The standard banner returns only if the swap is pending and neither settings nor the
        // offer is still showing. Opened by its button over the main panel, the flag is true and
        // both panels are hidden, so the banners swap back; opened by the back key, the flag is
        // false and they are left alone.
        if (exitSwappedBanners_ && !settingPanel->activeInHierarchy() &&
            !rewardPanel->activeInHierarchy())
            adsBannerToStandard();
        // Cleared even when the swap back was skipped, so that it cannot carry over to a later
        // confirmation.
        exitSwappedBanners_ = false;
        return;
    }
    if (rewardPanel->activeInHierarchy()) {
        // Calls the offer's own closing handler instead of just hiding the panel, and returns so
        // that the same press does not go on to open the confirmation.
        FromReward();
        return;
    }
    exitPanel->setActive(true);
    // A true value left over from an earlier opening would make the next back press swap banners
    // that this opening never touched.
    exitSwappedBanners_ = false;
}

// The fill bar is the only part of the menu handed to the routine, so a caller that wants
// loadingPanel on screen has to show it.
Routine MenuManager::LoadingScene(std::string SceneName) {
    return loadingRoutine(engine(), std::move(SceneName), fillbar);
}

void MenuManager::click() {
    sound->clip = buttonClickSound;
    // The clip id is passed directly; the assignment above also leaves it as the source's current
    // clip.
    sound->PlayOneShot(buttonClickSound);
}

// Nothing here undoes the steps that ran before a failing one, so a step that must happen whatever
// fails later belongs early in the list.
void MenuManager::guarded(const char* operation, const std::function<void()>& steps) {
    engine().guard(this, operation, steps);
}

// The published strings stand apart from the member pointers: renaming a member in C++ leaves its
// published name unchanged, while editing a string changes the name that lookups must use.
void MenuManager::reflect(TypeBuilder<MenuManager>& t) {
    t.field("menuPanel", &MenuManager::menuPanel);
    t.field("garragePanel", &MenuManager::garragePanel);
    t.field("levelPanel", &MenuManager::levelPanel);
    t.field("levelPanelStunt", &MenuManager::levelPanelStunt);
    t.field("levelPanelMini", &MenuManager::levelPanelMini);
    t.field("loadingPanel", &MenuManager::loadingPanel);
    t.field("settingPanel", &MenuManager::settingPanel);
    t.field("exitPanel", &MenuManager::exitPanel);
    t.field("modePanel", &MenuManager::modePanel);
    t.field("notEnoughCoins", &MenuManager::notEnoughCoins);
    t.field("rewardPanel", &MenuManager::rewardPanel);
    t.field("sound", &MenuManager::sound);
    t.field("soundOn", &MenuManager::soundOn);
    t.field("soundOff", &MenuManager::soundOff);
    t.field("buttonClickSound", &MenuManager::buttonClickSound);
    t.field("music", &MenuManager::music);
    t.field("musicOn", &MenuManager::musicOn);
    t.field("musicOff", &MenuManager::musicOff);
    t.field("arrowToggle", &MenuManager::arrowToggle);
    t.field("tiltToggle", &MenuManager::tiltToggle);
    t.field("low", &MenuManager::low);
    t.field("medium", &MenuManager::medium);
    t.field("high", &MenuManager::high);
    // The stored bike index is bounded by this list's size alone, so playerCost and cycle, which
    // share the index, need at least as many entries: with four bikes, index 3 must exist in both.
    t.field("bike", &MenuManager::bike);
    t.field("NextBtn", &MenuManager::NextBtn);
    t.field("PreBtn", &MenuManager::PreBtn);
    t.field("driveBtn", &MenuManager::driveBtn);
    t.field("lockBike", &MenuManager::lockBike);
    t.field("upGrade", &MenuManager::upGrade);
    t.field("costBike", &MenuManager::costBike);
    t.field("playerCostText", &MenuManager::playerCostText);
    t.field("playerCost", &MenuManager::playerCost);
    t.field("tyretexture", &MenuManager::tyretexture);
    t.field("rid", &MenuManager::rid);
    t.field("rider", &MenuManager::rider);
    // Its size bounds the stored rider index in the same way, so riderCost needs an entry for each
    // texture.
    t.field("riderTexture", &MenuManager::riderTexture);
    t.field("NextBtnRider", &MenuManager::NextBtnRider);
    t.field("PreBtnRider", &MenuManager::PreBtnRider);
    t.field("SelectBtn", &MenuManager::SelectBtn);
    t.field("lockRider", &MenuManager::lockRider);
    t.field("costRider", &MenuManager::costRider);
    t.field("riderCostText", &MenuManager::riderCostText);
    t.field("riderCost", &MenuManager::riderCost);
    t.field("cash", &MenuManager::cash);
    t.field("levels", &MenuManager::levels);
    t.field("levelLocks", &MenuManager::levelLocks);
    t.field("levelStar", &MenuManager::levelStar);
    t.field("levelsStunt", &MenuManager::levelsStunt);
    t.field("levelLocksStunt", &MenuManager::levelLocksStunt);
    t.field("levelStarStunt", &MenuManager::levelStarStunt);
    t.field("fillbar", &MenuManager::fillbar);
    t.field("lockFreeMode", &MenuManager::lockFreeMode);
    t.field("lockFreeModetext", &MenuManager::lockFreeModetext);
    t.field("cycle", &MenuManager::cycle);
    // A value the scene gives i or j is provisional, as onStarted replaces both from the store.
    t.field("i", &MenuManager::i);
    t.field("j", &MenuManager::j);
    t.field("bikeInfo", &MenuManager::bikeInfo);
    t.field("riderInfo", &MenuManager::riderInfo);
    t.field("riderState", &MenuManager::riderState);
    t.field("handleMarks", &MenuManager::handleMarks);
    t.field("tyreMarks", &MenuManager::tyreMarks);
    t.field("levelsMini", &MenuManager::levelsMini);
    t.field("levelLocksMini", &MenuManager::levelLocksMini);
    t.field("rewardText", &MenuManager::rewardText);
    t.field("subject", &MenuManager::subject);
    t.field("count", &MenuManager::count);
    t.field("levelsButton", &MenuManager::levelsButton);
    t.field("levelsButton2", &MenuManager::levelsButton2);
    // The private exitSwappedBanners_ is not published: it is state of the running menu and starts
    // false.
    t.field("levelsButtonstunt", &MenuManager::levelsButtonstunt);

    // The methods differ in what they take: ToPlay nothing, SetHandle an int, ShareText a string.
    // Changing a signature therefore changes what a binding has to supply.
    t.operation("ToPlay", &MenuManager::ToPlay);
    t.operation("FromPlay", &MenuManager::FromPlay);
    t.operation("ToDrive", &MenuManager::ToDrive);
    t.operation("FromDrive", &MenuManager::FromDrive);
    t.operation("ToCareer", &MenuManager::ToCareer);
    t.operation("ToStunt", &MenuManager::ToStunt);
    t.operation("ToFree", &MenuManager::ToFree);
    t.operation("ToMiniLevel", &MenuManager::ToMiniLevel);
    t.operation("FromMiniLevele", &MenuManager::FromMiniLevele);
    t.operation("FromLevel", &MenuManager::FromLevel);
    t.operation("FromLevelStunt", &MenuManager::FromLevelStunt);
    t.operation("ToSetting", &MenuManager::ToSetting);
    t.operation("FromSetting", &MenuManager::FromSetting);
    t.operation("ToExit", &MenuManager::ToExit);
    t.operation("FromExit", &MenuManager::FromExit);
    t.operation("Quit", &MenuManager::Quit);
    t.operation("textOff", &MenuManager::textOff);
    t.operation("MusicOn", &MenuManager::MusicOn);
    t.operation("MusicOff", &MenuManager::MusicOff);
    t.operation("SoundOn", &MenuManager::SoundOn);
    t.operation("SoundOff", &MenuManager::SoundOff);
    t.operation("ArrowControl", &MenuManager::ArrowControl);
    t.operation("TiltControl", &MenuManager::TiltControl);
    t.operation("GraphicFunc", &MenuManager::GraphicFunc);
    // The displays that onStarted runs are published too, so they can be called again later and
    // must not count on running just once.
    t.operation("ControlOnStart", &MenuManager::ControlOnStart);
    t.operation("MusicManage", &MenuManager::MusicManage);
    t.operation("SoundManage", &MenuManager::SoundManage);
    t.operation("Quality", &MenuManager::Quality);
    t.operation("CashAdjustment", &MenuManager::CashAdjustment);
    t.operation("SelectedPlayer", &MenuManager::SelectedPlayer);
    t.operation("SelectedRider", &MenuManager::SelectedRider);
    t.operation("NextPlayer", &MenuManager::NextPlayer);
    t.operation("PrePlayer", &MenuManager::PrePlayer);
    t.operation("BuyBike", &MenuManager::BuyBike);
    t.operation("SetHandle", &MenuManager::SetHandle);
    t.operation("SetTyre", &MenuManager::SetTyre);
    t.operation("NextRider", &MenuManager::NextRider);
    t.operation("PreRider", &MenuManager::PreRider);
    t.operation("BuyRider", &MenuManager::BuyRider);
    t.operation("SelectRider", &MenuManager::SelectRider);
    t.operation("BackRider", &MenuManager::BackRider);
    t.operation("RiderPos", &MenuManager::RiderPos);
    t.operation("NotEnough", &MenuManager::NotEnough);
    t.operation("SelectLevels", &MenuManager::SelectLevels);
    t.operation("SelectLevelsStunt", &MenuManager::SelectLevelsStunt);
    t.operation("SelectLevelsMini", &MenuManager::SelectLevelsMini);
    t.operation("UnlockLevels", &MenuManager::UnlockLevels);
    t.operation("StarFun", &MenuManager::StarFun);
    t.operation("checkIAP", &MenuManager::checkIAP);
    t.operation("ToReward", &MenuManager::ToReward);
    t.operation("FromReward", &MenuManager::FromReward);
    t.operation("ShowRewardedVideo", &MenuManager::ShowRewardedVideo);
    t.operation("ShareText", &MenuManager::ShareText);
    t.operation("ToMoreGames", &MenuManager::ToMoreGames);
    t.operation("ToCrossPromo", &MenuManager::ToCrossPromo);
    t.operation("CoinsGiven", &MenuManager::CoinsGiven);
    t.operation("IapUnlockLevelsCareer", &MenuManager::IapUnlockLevelsCareer);
    t.operation("IapUnlockLevelsStunt", &MenuManager::IapUnlockLevelsStunt);
    t.operation("IapUnlockLevelsMini", &MenuManager::IapUnlockLevelsMini);
}

void registerMenuTypes() {
    // There is no check for an earlier call here, so repeated registration relies on the registry
    // accepting a type it already holds.
    Registry::instance().add<MenuManager>("MenuManager");
}

}  // namespace zk
