// AdsManager: the primary network's interstitial and rewarded video with their handlers, and
// the app-open ad.
#include <chrono>

#include "ads/AdsManager.h"
#include "platform/core/Log.h"

namespace zk {

// Replaces the interstitial with a new one and starts loading it. It runs at start-up, after a
// close, and when a show request finds nothing loaded.
void AdsManager::initInterstitial(const std::string& unitId) {
    ads::PrimaryNetwork* net = primary();
    if (!net) return;
    // The old one may be the ad whose close handler runs this: it goes next frame.
    if (interstitial) retire(std::shared_ptr<ads::InterstitialAd>(std::move(interstitial)));
    interstitial = net->createInterstitial(unitId);
    // Each ad gets its own record, owned by its handlers, while the manager keeps a weak
    // reference. A late event from a replaced ad therefore still carries that ad's own showing
    // number.
    auto showing = std::make_shared<Showing>();
    auto* ad = interstitial.get();
    ad->OnAdLoaded.subscribe(
        [this] { guarded("interstitial", [] { Log::info("HandleAdLoaded event received"); })(); });
    // A failed load is only logged; the next show request that finds nothing loaded creates a new
    // ad.
    ad->OnAdFailedToLoad.subscribe([this](const ads::AdError&) {
        guarded("interstitial",
                [] { Log::info("HandleFailedToReceiveAd event received with message: "); })();
    });
    ad->OnAdOpening.subscribe(
        [this] { guarded("interstitial", [] { Log::info("HandleAdOpened event received"); })(); });
    ad->OnAdFailedToShow.subscribe([this, showing](const ads::AdError& e) {
        guarded("interstitial", [this, showing, e] {
            Log::info("interstitial could not be shown: " + e.message);
            endShow(showing->show);
        })();
    });
    ad->OnAdClosed.subscribe([this, showing] {
        guarded("interstitial", [this, showing] {
            Log::info("HandleAdClosed event received");
            // The showing ends before the replacement is made. If the ad was not shown through the
            // manager, the number is 0 and endShow changes nothing.
            endShow(showing->show);
            initInterstitial(InterstitialId);
        })();
    });
    interstitialShowing_ = showing;
    ads::AdRequest request;
    // Loading starts after the handlers are subscribed, so that a quick result is not missed.
    interstitial->loadAd(request);
}

void AdsManager::CreateAndLoadRewardedAd() {
    ads::PrimaryNetwork* net = primary();
    if (!net) return;
    // A shown video stays alive until the next one closes: its reward may come after its close.
    if (rewardedAd) retiredRewarded_ = std::shared_ptr<ads::RewardedAd>(std::move(rewardedAd));
    rewardedAd = net->createRewarded(rewardedVideoId);
    auto showing = std::make_shared<Showing>();
    auto* ad = rewardedAd.get();
    ad->OnAdLoaded.subscribe([this] {
        guarded("rewarded video", [] { Log::info("HandleRewardedAdLoaded event received"); })();
    });
    ad->OnAdFailedToLoad.subscribe([this](const ads::AdError& e) {
        guarded("rewarded video",
                [e] { Log::info("rewarded video failed to load: " + e.message); })();
    });
    ad->OnAdOpening.subscribe([this] {
        guarded("rewarded video", [] { Log::info("HandleRewardedAdOpening event received"); })();
    });
    ad->OnAdFailedToShow.subscribe([this, showing](const ads::AdError&) {
        guarded("rewarded video", [this, showing] {
            Log::info("HandleRewardedAdFailedToShow event received with message: ");
            endShow(showing->show);
        })();
    });
    ad->OnUserEarnedReward.subscribe([this, showing](const ads::Reward&) {
        guarded("rewarded video", [this, showing] {
            // Once per showing, however often (and whenever) the network reports it.
            if (showing->show == 0 || showing->paid) return;
            // Marked before paying, so that a second report arriving during the dispatch finds it
            // already paid.
            showing->paid = true;
            // The kind comes from the showing and not from revardGiven: if a video shown for kind
            // 3 reports late, after a request for kind 5, it still pays kind 3.
            earnedReward(showing->kind);
        })();
    });
    ad->OnAdClosed.subscribe([this, showing] {
        guarded("rewarded video", [this, showing] {
            Log::info("HandleRewardedAdClosed event received");
            endShow(showing->show);
            CreateAndLoadRewardedAd();
        })();
    });
    rewardedShowing_ = showing;
    ads::AdRequest request;
    rewardedAd->loadAd(request);
}

void AdsManager::ShowPrimaryRewardedVideo() {
    // This does not test whether the video has loaded; ShowRewardBasedVideo does so before calling
    // it.
    if (!rewardedAd || refuseWhileShowing("ShowPrimaryRewardedVideo")) return;
    OpenAppPause = true;
    int show = beginShow();
    // The number and kind must be in place before show(), since the reward handler ignores a
    // showing numbered 0.
    if (auto s = rewardedShowing_.lock()) {
        s->show = show;
        s->kind = revardGiven;
    }
    rewardedAd->show();
}

// --- App-open ad ---

bool AdsManager::IsAdAvailable() const {
    // An ad loaded 3 hours 59 minutes ago is still offered; at exactly 4 hours it is not. The null
    // test comes first because loadTime has a meaning only once an ad has been loaded.
    return ad != nullptr && UtcNow() - loadTime < std::chrono::hours(4);
}

void AdsManager::LoadAd() {
    ads::PrimaryNetwork* net = primary();
    if (!net) return;
    ads::AdRequest request;
    net->loadAppOpenAd(
        OpenID, ads::ScreenOrientation::LandscapeLeft, request,
        [this, life = life()](std::unique_ptr<ads::AppOpenAd> loaded,
                              std::optional<ads::AdError> error) {
            // The load may finish after the manager is gone, so the life token is tested before
            // any member is used.
            if (!life->alive) return;
            // The callback owns the new ad; it is moved in under the guard.
            auto holder = std::make_shared<std::unique_ptr<ads::AppOpenAd>>(std::move(loaded));
            guarded("app-open load", [this, holder, error] {
                // On an error the ad already held, if any, stays in place with its old load time.
                if (error) {
                    Log::info("Failed to load the ad. (reason: " + error->message + ")");
                    return;
                }
                // The previous ad may be in the middle of one of its own events, so it is retired
                // instead of being destroyed here.
                if (ad) retire(std::shared_ptr<ads::AppOpenAd>(std::move(ad)));
                ad = std::move(*holder);
                loadTime = UtcNow();
            })();
        });
}

void AdsManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    if (refuseWhileShowing("ShowAdIfAvailable")) return;
    int show = beginShow();
    ads::AppOpenAd* shown = ad.get();
    // Shared by the dismissed and failed handlers: it ends the showing, gives up the used ad and
    // loads the next one. The pointer comparison spares a newer ad that a load may have put in
    // place meanwhile.
    auto done = [this, show, shown] {
        endShow(show);
        if (ad.get() == shown) retire(std::shared_ptr<ads::AppOpenAd>(std::move(ad)));
        LoadAd();
    };
    shown->OnAdDidDismissFullScreenContent.subscribe([this, done] {
        guarded("app-open ad", [this, done] {
            Log::info("Closed app open ad");
            isShowingAd = false;
            done();
        })();
    });
    shown->OnAdFailedToPresentFullScreenContent.subscribe([this, done](const ads::AdError& e) {
        // isShowingAd is set when the ad reports that it was presented, so a failure to present
        // leaves it as it was.
        guarded("app-open ad", [e, done] {
            Log::info("Failed to present the ad (reason: " + e.message + ")");
            done();
        })();
    });
    shown->OnAdDidPresentFullScreenContent.subscribe([this] {
        guarded("app-open ad", [this] {
            Log::info("Displayed app open ad");
            isShowingAd = true;
        })();
    });
    shown->OnAdDidRecordImpression.subscribe(
        [this] { guarded("app-open ad", [] { Log::info("Recorded ad impression"); })(); });
    shown->OnAdPaid.subscribe([this](const ads::AdValue& v) {
        guarded("app-open ad", [v] {
            Log::info("Received paid event. (currency: " + v.currencyCode +
                      ", value: " + std::to_string(v.valueMicros));
        })();
    });
    shown->show();
}

}  // namespace zk
