// The menu's rewarded videos (a hundred coins, or the next level of a list), the share message
// through the Java runtime, and the links to other games.
#include <string>

#include "ads/AnalyticsEvents.h"
#include "menu/MenuManager.h"
#include "platform/device/Device.h"
#include "platform/java/JavaBridge.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progress/LevelCounts.h"
#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"
#include "progress/Saturating.h"

namespace zk {

namespace {

constexpr int kCoinsReward = 2;
constexpr int kCoinsRewardAmount = 100;

bool online() {
    return Device::current().internetReachability() != NetworkReachability::NotReachable;
}

constexpr const char* kLinkNotOpened = "The link could not be opened";

}  // namespace

void MenuManager::ToReward(int val) {
    guarded("ToReward", [&] {
        click();
        count = val;
        rewardPanel->setActive(true);
        rewardText->text = count == kCoinsReward
                               ? "DO YOU WANT TO WATCH A REWARDED VIDEO TO GET 100 COINS?"
                               : "DO YOU WANT TO WATCH REWARDED VIDEIO TO UNLOCK NEXT LEVEL?";
        adsBannerToRectangle();
    });
}

void MenuManager::FromReward() {
    guarded("FromReward", [&] {
        click();
        rewardPanel->setActive(false);
        adsBannerToStandard();
    });
}

// The panel stays open while the video runs; the grant closes it.
void MenuManager::ShowRewardedVideo() {
    adsRewarded(count);
}

void MenuManager::CoinsGiven() {
    ProgressStore::WriteInt(keys::Cash,
                            saturatingAdd(ProgressStore::ReadInt(keys::Cash), kCoinsRewardAmount));
    CashAdjustment();
    rewardPanel->setActive(false);
    adsBannerToStandard();
}

// A grant opens the level after the highest open one (a count below 1 counts as level 1 open).
// A grant that finds the list already full hides its offer button instead; the one that fills
// the list leaves it for the next start of the menu to hide.
void MenuManager::unlockNext(std::string_view key, int limit, SceneObject& offerButton) {
    int unlocked = storedCount(key, static_cast<std::size_t>(limit));
    if (unlocked >= limit) {
        offerButton.setActive(false);
    } else {
        ProgressStore::WriteInt(key, unlocked + 1);
        UnlockLevels();
    }
    rewardPanel->setActive(false);
    adsBannerToStandard();
}

void MenuManager::IapUnlockLevelsCareer() {
    unlockNext(keys::UnlockLevels, kCareerLevels, *levelsButton2);
}

void MenuManager::IapUnlockLevelsStunt() {
    unlockNext(keys::UnlockLevelsStunt, kStuntLevels, *levelsButtonstunt);
}

void MenuManager::IapUnlockLevelsMini() {
    unlockNext(keys::UnlockLevelsMini, kMiniLevels, *levelsButton);
}

// The phone's share sheet, through its Java runtime; the system picks the receiving app and
// the game does not wait for it.
void MenuManager::ShareText(std::string body) {
    guarded("ShareText", [&] {
        JavaClass intentClass("android.content.Intent");
        JavaObject intent("android.content.Intent");
        intent.call("setAction", {intentClass.getStaticString("ACTION_SEND")});
        intent.call("setType", {std::string("text/plain")});
        intent.call("putExtra", {intentClass.getStaticString("EXTRA_SUBJECT"), subject});
        intent.call("putExtra", {intentClass.getStaticString("EXTRA_TEXT"), body});
        JavaClass player(kPlayerActivityClass);
        JavaObject activity(player.getStaticObject(kCurrentActivityField));
        activity.call("startActivity", {intent.handle()});
    });
}

// A link the machine cannot open (no browser, no program that opens links) is said on screen.
void MenuManager::ToMoreGames(std::string url) {
    guarded("ToMoreGames", [&] {
        click();
        if (online() && !Device::current().openURL(url)) notice(kLinkNotOpened);
    });
}

// The report counts only links that were really handed to the browser.
void MenuManager::ToCrossPromo(std::string url) {
    guarded("ToCrossPromo", [&] {
        click();
        if (!online()) return;
        if (!Device::current().openURL(url)) {
            notice(kLinkNotOpened);
            return;
        }
        events::send(events::level_start, events::cross_promo_cycle, 1);
    });
}

void MenuManager::notice(const std::string& text) {
    if (auto* ui = engine().service<UiSystem>()) ui->showNotice(text);
}

}  // namespace zk
