#pragma once
// The primary ad network, shaped like its mobile SDK: banner views, an interstitial, a
// rewarded video and an app-open ad. Each full-screen ad object is single-use: load it, show
// it once, and make a new one after it closed. Events are raised later, from the ad service's
// place in the frame (AdNetworks.h), never from inside load() or show().
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace zk::ads {

// A banner, created hidden or shown at its position; loads fill it.
class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isLoaded() const = 0;
    virtual bool isShown() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<AdError> OnBannerAdLoadFailed;
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows it over the app; an unloaded or used ad shows nothing.
    virtual void show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    // The show could not happen (not loaded, another full-screen ad on screen).
    AdEvent<AdError> OnAdFailedToShow;
};

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<AdError> OnAdFailedToShow;
    // The user watched far enough. May come before or after OnAdClosed.
    AdEvent<Reward> OnUserEarnedReward;
    AdEvent<> OnAdClosed;
};

class AppOpenAd {
  public:
    virtual ~AppOpenAd() = default;
    virtual void show() = 0;

    AdEvent<> OnAdDidDismissFullScreenContent;
    AdEvent<AdError> OnAdFailedToPresentFullScreenContent;
    AdEvent<> OnAdDidPresentFullScreenContent;
    AdEvent<> OnAdDidRecordImpression;
    AdEvent<AdValue> OnAdPaid;
};

// The completion of an app-open load: an ad, or an error.
using AppOpenLoadCallback = std::function<void(std::unique_ptr<AppOpenAd>, std::optional<AdError>)>;

class PrimaryNetwork {
  public:
    virtual ~PrimaryNetwork() = default;
    virtual std::string name() const = 0;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
    virtual void loadAppOpenAd(const std::string& unitId, ScreenOrientation orientation,
                               const AdRequest& request, AppOpenLoadCallback onLoaded) = 0;
    // The network's published test units, used in test mode.
    virtual std::string testUnitId(const std::string& kind) const = 0;
};

}  // namespace zk::ads
