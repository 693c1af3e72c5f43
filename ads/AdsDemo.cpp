/*
 * Drives a demo scene for the advertising manager by forwarding button operations to AdsManager
 * and showing the outcome as text. The buttons fetch the manager through Instance() at each press
 * and do nothing when there is none. Rewards come back the other way: the object registers with
 * the reward dispatch on creation, and the reward methods end in granted(), which raises the
 * counter and writes a log line. onUpdate then rebuilds both panels from the manager's current
 * state and the log's recent entries, so no button has to refresh the display.
 */
#include "ads/AdsDemo.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/RewardDispatch.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace zk {

void AdsDemo::onCreated() {
    // The same object takes both sides, so a reward meant for the level and one meant for the menu
    // both end in granted().
    RewardDispatch::Register(RewardSide::Level, *this);
    RewardDispatch::Register(RewardSide::Menu, *this);
}

void AdsDemo::onDestroyed() {
    RewardDispatch::Clear(*this);
}

void AdsDemo::granted(const std::string& what) {
    ++grants;
    Log::info("granted " + what);
}

void AdsDemo::onUpdate() {
    AdsManager* ads = AdsManager::Instance();
    if (stateText) {
        std::string s;
        // This test also covers the other branch, where ads and net are used without a further
        // check.
        if (!ads || !ads::AdNetworks::of(engine())) {
            s = "no ad network";
        } else {
            auto yes = [](bool b) { return b ? "yes" : "no"; };
            auto* net = ads::AdNetworks::of(engine());
            s = std::string("banner shown: ") + yes(ads->bannerView && ads->bannerView->isShown()) +
                "   rectangle shown: " +
                yes(ads->rectanglebanner && ads->rectanglebanner->isShown()) +
                "\ninterstitial loaded: " +
                yes(ads->interstitial && ads->interstitial->isLoaded()) +
                "   rewarded loaded: " + yes(ads->rewardedAd && ads->rewardedAd->isLoaded()) +
                "\nsecondary ready: " + yes(net->secondary().isInitialized()) +
                "   app-open ready: " + yes(ads->IsAdAvailable()) +
                "\nreward kind: " + std::to_string(ads->revardGiven) +
                "   rewards granted: " + std::to_string(grants);
        }
        stateText->text = s;
    }
    if (logText) {
        auto recent = Log::recent();
        // The panel shows the last entries: with 20 in the log and lines at 16 the loop starts at
        // entry 4, with 10 it starts at 0. A negative count is treated as 0 and shows nothing.
        std::size_t from = recent.size() > std::size_t(std::max(0, lines))
                               ? recent.size() - std::size_t(std::max(0, lines))
                               : 0;
        std::string s;
        for (std::size_t k = from; k < recent.size(); ++k)
            s += recent[k].text.substr(0, 80) + "\n";
        logText->text = s;
    }
}

void AdsDemo::BannerAt(int position) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->i = position;
    // initBanner replaces both banner views and leaves them hidden, so a rectangle that was on
    // screen disappears too, and the banner has to be shown again afterwards.
    ads->initBanner(ads->BannerId, position);
    ads->showBanner();
}

void AdsDemo::HideBanner() {
    if (AdsManager* ads = AdsManager::Instance()) ads->hideBanner();
}

void AdsDemo::Rectangle() {
    if (AdsManager* ads = AdsManager::Instance()) ads->showsmartBanner();
}

void AdsDemo::HideRectangle() {
    if (AdsManager* ads = AdsManager::Instance()) ads->hidesmartBanner();
}

void AdsDemo::Interstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitail();
}

void AdsDemo::SecondaryInterstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowSecondaryInterstitial();
}

void AdsDemo::Rewarded(int kind) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardBasedVideo(kind);
}

void AdsDemo::BackgroundAndBack() {
    // The manager ignores the pause and acts on the return, where it either uses up OpenAppPause
    // or tries to show the app-open ad.
    engine().setAppPaused(true);
    engine().setAppPaused(false);
}

void AdsDemo::reflect(TypeBuilder<AdsDemo>& t) {
    t.field("logText", &AdsDemo::logText);
    t.field("stateText", &AdsDemo::stateText);
    t.field("lines", &AdsDemo::lines).range(0, 100);
    t.field("grants", &AdsDemo::grants);
    t.operation("BannerAt", &AdsDemo::BannerAt);
    t.operation("HideBanner", &AdsDemo::HideBanner);
    t.operation("Rectangle", &AdsDemo::Rectangle);
    t.operation("HideRectangle", &AdsDemo::HideRectangle);
    t.operation("Interstitial", &AdsDemo::Interstitial);
    t.operation("SecondaryInterstitial", &AdsDemo::SecondaryInterstitial);
    t.operation("Rewarded", &AdsDemo::Rewarded);
    t.operation("BackgroundAndBack", &AdsDemo::BackgroundAndBack);
    // The reward methods are operations as well, so they can be run by name and raise grants
    // without an ad.
    t.operation("GameRevive", &AdsDemo::GameRevive);
    t.operation("CoinsGiven", &AdsDemo::CoinsGiven);
    t.operation("IapUnlockLevelsCareer", &AdsDemo::IapUnlockLevelsCareer);
    t.operation("IapUnlockLevelsStunt", &AdsDemo::IapUnlockLevelsStunt);
    t.operation("IapUnlockLevelsMini", &AdsDemo::IapUnlockLevelsMini);
}

}  // namespace zk
