#pragma once
// The one way the game shows advertising. It mediates between the two ad networks: the primary
// supplies the standard banner, the medium rectangle, an interstitial, a rewarded video and an
// app-open ad; the secondary supplies an interstitial and a rewarded placement and stands in
// when the primary has nothing loaded. When a rewarded video pays out, the reward kind stored
// at the request goes to the reward dispatch (RewardDispatch.h).
//
// One instance for the whole run: the first one created registers itself and survives scene
// changes; a later one (the next scene's copy) destroys itself. Callers always go through
// `Instance()`, which is nullptr only when no scene has an AdsManager:
//     if (auto* ads = AdsManager::Instance()) ads->ShowInterstitail();
//
// Beyond the networks' plain behaviour, the manager keeps these promises: no full-screen ad is
// asked for while another is on screen; a rewarded video pays at most once per showing, and
// only when it was watched to the end (a skipped or closed one pays nothing); a rewarded
// request with neither network ready shows and pays nothing; a failed secondary initialisation
// is tried again after 1, 2, 4 ... 60 seconds, then no more.
//
// Operations by file: start-up and the show operations here and in AdsManager.cpp; the primary
// network's handlers and the app-open ad in AdsManager_primary.cpp; the secondary network's
// listener in AdsManager_secondary.cpp.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class AdsManager : public Component {
  public:
    using UtcClock = std::chrono::system_clock;

    // Unit identifiers of the primary network.
    std::string BannerId;
    std::string InterstitialId;
    std::string rewardedVideoId;
    std::string OpenID;
    // The secondary network's game id and placements.
    std::string secondaryGameId;
    std::string _androidAdUnitIdInt = "Interstitial_Android";
    std::string _androidAdUnitIdRewarded = "Rewarded_Android";
    bool istest = false;  // use the networks' test identifiers
    // Where the standard banner sits; `i`: 0 top centre, 1 top left, 2 top right.
    bool topcenter = false;
    bool topleft = false;
    bool topright = false;
    std::int32_t i = 0;

    std::unique_ptr<ads::RewardedAd> rewardedAd;
    std::unique_ptr<ads::InterstitialAd> interstitial;
    std::unique_ptr<ads::BannerView> bannerView;       // 320 x 50
    std::unique_ptr<ads::BannerView> rectanglebanner;  // 300 x 250
    std::unique_ptr<ads::AppOpenAd> ad;                // loaded app-open ad, or none
    bool isShowingAd = false;                          // an app-open ad is on screen
    UtcClock::time_point loadTime;                     // when `ad` finished loading
    std::int32_t revardGiven = 0;                      // reward kind of the last request

    // Set just before a full-screen ad is shown, so the app pause that ad causes brings no
    // app-open ad on return.
    static bool OpenAppPause;
    // The clock `loadTime` and the app-open ad's age are read on (tests set their own).
    static std::function<UtcClock::time_point()> UtcNow;

    static AdsManager* Instance();

    // --- Engine moments ---
    void onCreated() override;
    void onStarted() override;
    void onUpdate() override;
    void onAppPaused(bool paused) override;
    void onDestroyed() override;

    // --- Banners ---
    void showBanner();
    void hideBanner();
    void showsmartBanner();
    void hidesmartBanner();
    void hideallads();

    // --- Full-screen ads ---
    void ShowInterstitail();
    void priorityad();
    void ShowRewardBasedVideo(int value);
    void ShowPrimaryRewardedVideo();
    void ShowSecondaryRewardedVideo();
    void ShowSecondaryInterstitial();
    void openappsettrue(bool bl);

    // --- App-open ad (AdsManager_primary.cpp) ---
    bool IsAdAvailable() const;
    void ShowAdIfAvailable();
    void LoadAd();

    // --- Start-up steps ---
    void initBanner(const std::string& unitId, int position);
    void initInterstitial(const std::string& unitId);
    void InitSecondaryAds(bool testMode);
    void CreateAndLoadRewardedAd();

    // A full-screen ad this manager asked for is on screen.
    bool fullScreenOnScreen() const { return onScreen_ != 0; }
    // Earned rewards handed to the dispatch since start.
    int rewardsPaid() const { return rewardsPaid_; }

    static void reflect(TypeBuilder<AdsManager>& t);

  private:
    class SecondaryListener;
    friend class SecondaryListener;
    // One showing of a single-use full-screen ad: which showing it is once asked for, and
    // whether its reward was paid.
    struct Showing {
        int show = 0;
        int kind = 0;
        bool paid = false;
    };

    ads::PrimaryNetwork* primary() const;
    ads::SecondaryNetwork* secondary() const;
    // Runs a network callback under the engine's guard, unless this manager is gone.
    std::function<void()> guarded(const char* what, std::function<void()> f);
    int beginShow();
    void endShow(int show);
    bool refuseWhileShowing(const char* request);
    // Hands the kind stored when the paying video was shown to the dispatch.
    void earnedReward(int kind);
    void retire(std::shared_ptr<void> old);
    void openappsettrueOp(int bl) { openappsettrue(bl != 0); }

    // Secondary network callbacks (AdsManager_secondary.cpp).
    void secondaryInitialized();
    void secondaryInitFailed(ads::InitializationError error, const std::string& message);
    void secondaryLoaded(const std::string& placementId);
    void secondaryLoadFailed(const std::string& placementId, ads::LoadError error,
                             const std::string& message);
    void secondaryShowFailed(const std::string& placementId, ads::ShowError error,
                             const std::string& message);
    void secondaryShowComplete(const std::string& placementId, ads::ShowCompletionState state);

    bool duplicate_ = false;  // a later copy, destroying itself
    std::shared_ptr<SecondaryListener> listener_;
    int onScreen_ = 0;  // the showing on screen, 0 for none
    int nextShow_ = 0;
    int secondaryShow_ = 0;  // the secondary placement's showing awaiting its completion
    std::string secondaryShowPlacement_;
    int secondaryShowKind_ = 0;
    int rewardsPaid_ = 0;
    int initAttempts_ = 0;
    double initRetryAt_ = -1;  // unscaled seconds; < 0: none pending
    // Ad objects replaced inside their own events, kept until the next frame (a rewarded video
    // until the next one closes: its reward may still come).
    std::vector<std::shared_ptr<void>> retired_;
    std::shared_ptr<void> retiredRewarded_;
    std::weak_ptr<Showing> interstitialShowing_;
    std::weak_ptr<Showing> rewardedShowing_;
};

// Registers AdsManager and AdsDemo; safe to call any number of times.
void registerAdsTypes();

}  // namespace zk
