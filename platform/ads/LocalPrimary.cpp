// The primary network of the local ad network: banners, interstitials, rewarded videos and
// app-open ads. Every event goes through the network's timers (LocalAdNetwork::after), owned
// by the ad object's token, so an ad object that is gone hears nothing more.
#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/LocalAds.h"

namespace zk::ads {

const char* toString(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top left";
        case AdPosition::TopRight:
            return "top right";
        case AdPosition::BottomLeft:
            return "bottom left";
        case AdPosition::BottomRight:
            return "bottom right";
        case AdPosition::Center:
            return "centre";
    }
    return "?";
}

namespace {

// Shown on banners and on the full-screen card. LocalAdScreen colours a card by looking for
// "Secondary" in the name, so that word must stay out of this one.
const char* kName = "Primary ads (local)";

AdError noFill() {
    return {3, "No fill"};
}

// Keeps its state in slot_ and sends the slot to the network after each change, because the
// network stores BannerSlot values of its own. The loaded and shown flags are independent: a
// show() before the load finishes stays in force, and a later load that finds no fill leaves an
// earlier loaded flag set.
class LocalBanner : public BannerView {
  public:
    LocalBanner(LocalAdNetwork& net, AdSize size, AdPosition position) : net_(net) {
        slot_.network = kName;
        slot_.size = size;
        slot_.position = position;
        net_.bannerChanged(this, &slot_);
    }
    ~LocalBanner() override { net_.bannerChanged(this, nullptr); }

    void loadAd(const AdRequest&) override {
        net_.after(net_.options().latency, token_, [this] {
            if (net_.fills(true)) {
                slot_.loaded = true;
                net_.bannerChanged(this, &slot_);
                OnBannerAdLoaded.raise();
            } else {
                OnBannerAdLoadFailed.raise(noFill());
            }
        });
    }
    void show() override { setShown(true); }
    void hide() override { setShown(false); }
    bool isLoaded() const override { return slot_.loaded; }
    bool isShown() const override { return slot_.shown; }
    AdSize size() const override { return slot_.size; }
    AdPosition position() const override { return slot_.position; }

  private:
    void setShown(bool shown) {
        slot_.shown = shown;
        net_.bannerChanged(this, &slot_);
    }
    LocalAdNetwork& net_;
    LocalAdNetwork::BannerSlot slot_;
    // Held by this object alone: a second lasting strong reference would let timers run on a
    // destroyed banner.
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// What an interstitial and a rewarded video share: one load, one show.
class FullScreenAd {
  protected:
    explicit FullScreenAd(LocalAdNetwork& net) : net_(net) {}

    // The timer captures both events by reference; they live in the same ad object as token_, so
    // its claim on them ends when the ad goes. A call during a pending load or after the ad was
    // shown is ignored without an event. After a no-fill loading_ is false again, so the ad can be
    // loaded once more.
    template <class Loaded, class Failed>
    void load(Loaded& loaded, Failed& failed) {
        if (used_ || loading_) return;
        loading_ = true;
        net_.after(net_.options().latency, token_, [this, &loaded, &failed] {
            loading_ = false;
            loaded_ = net_.fills(true);
            if (loaded_) {
                loaded.raise();
            } else {
                failed.raise(noFill());
            }
        });
    }
    // Puts the ad on screen; false (and `failed` raised later) when it cannot.
    template <class Failed>
    bool open(FullScreenKind kind, Failed& failed, std::function<void(AdEnd)> onEnd) {
        if (!loaded_ || used_) {
            later([&failed] { failed.raise(AdError{1, "The ad is not ready to be shown"}); });
            return false;
        }
        if (!net_.openFullScreen({kName, kind, token_, std::move(onEnd)})) {
            // Nothing has changed at this point: loaded_ stays true, and the same ad can be shown
            // once the other one has ended.
            later([&failed] { failed.raise(AdError{2, "Another full-screen ad is showing"}); });
            return false;
        }
        // One load pays for one show. From here load() ignores calls and another open() fails with
        // error 1.
        used_ = true;
        loaded_ = false;
        return true;
    }
    // Even with no delay the call goes through the timer queue, so handlers run from the network's
    // timers and not inside the game's own call to show().
    void later(std::function<void()> fn) { net_.after(0, token_, std::move(fn)); }

    LocalAdNetwork& net_;
    bool loaded_ = false;
    bool loading_ = false;
    bool used_ = false;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// FullScreenAd is a private base, as a class inherits privately by default, so its flags and
// open() are not part of the ad's interface.
class LocalInterstitial : public InterstitialAd, FullScreenAd {
  public:
    explicit LocalInterstitial(LocalAdNetwork& net) : FullScreenAd(net) {}
    void loadAd(const AdRequest&) override { load(OnAdLoaded, OnAdFailedToLoad); }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        // An interstitial does not tell its endings apart: skip, close and complete all raise
        // OnAdClosed.
        if (!open(FullScreenKind::Interstitial, OnAdFailedToShow,
                  [this](AdEnd) { later([this] { OnAdClosed.raise(); }); })) {
            return;
        }
        later([this] { OnAdOpening.raise(); });
    }
};

class LocalRewarded : public RewardedAd, FullScreenAd {
  public:
    explicit LocalRewarded(LocalAdNetwork& net) : FullScreenAd(net) {}
    void loadAd(const AdRequest&) override { load(OnAdLoaded, OnAdFailedToLoad); }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        if (!open(FullScreenKind::Rewarded, OnAdFailedToShow, [this](AdEnd how) { ended(how); }))
            return;
        later([this] { OnAdOpening.raise(); });
    }

  private:
    // Turns the ending into the event order chosen by the reward option. A video that was skipped
    // or closed earns nothing and raises OnAdClosed alone. With Twice a completed one gives
    // reward, close, reward, which shows whether the game pays out once.
    void ended(AdEnd how) {
        auto earn = [this] { later([this] { OnUserEarnedReward.raise(Reward{"coins", 1}); }); };
        auto close = [this] { later([this] { OnAdClosed.raise(); }); };
        if (how != AdEnd::Complete) {
            close();
            return;
        }
        switch (net_.options().reward) {
            case RewardReport::BeforeClose:
                earn();
                close();
                break;
            case RewardReport::AfterClose:
                close();
                // The extra 0.1 seconds keep the reward clearly behind the close, so the game
                // meets a reward after its ad has closed.
                net_.after(0.1, token_, [this] { OnUserEarnedReward.raise(Reward{"coins", 1}); });
                break;
            case RewardReport::Twice:
                earn();
                close();
                earn();
                break;
        }
    }
};

// Has no loaded flag, since LocalPrimary makes one only when a load has filled. A refused show
// leaves used_ false and can be tried again; a successful one cannot be repeated.
class LocalAppOpen : public AppOpenAd {
  public:
    explicit LocalAppOpen(LocalAdNetwork& net) : net_(net) {}
    void show() override {
        auto fail = [this](std::string why) {
            net_.after(0, token_, [this, why] {
                OnAdFailedToPresentFullScreenContent.raise(AdError{2, why});
            });
        };
        if (used_) return fail("The app-open ad was already shown");
        if (!net_.openFullScreen({kName, FullScreenKind::AppOpen, token_, [this](AdEnd) {
                                      net_.after(0, token_, [this] {
                                          OnAdDidDismissFullScreenContent.raise();
                                      });
                                  }})) {
            return fail("Another full-screen ad is showing");
        }
        used_ = true;
        net_.after(0, token_, [this] {
            OnAdDidPresentFullScreenContent.raise();
            OnAdDidRecordImpression.raise();
            OnAdPaid.raise(AdValue{"USD", 1500});
        });
    }

  private:
    LocalAdNetwork& net_;
    bool used_ = false;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

class LocalPrimary : public PrimaryNetwork {
  public:
    explicit LocalPrimary(LocalAdNetwork& net) : net_(net) {}
    std::string name() const override { return kName; }
    // Completes without a failure case, and no flag records it: loads here work without it. An
    // empty callback is accepted.
    void initialize(std::function<void()> onComplete) override {
        net_.after(net_.options().latency, token_, [f = std::move(onComplete)] {
            if (f) f();
        });
    }
    // The unit id is ignored here and in the other calls that take one, so whether a load fills
    // depends on the fill chance alone.
    std::unique_ptr<BannerView> createBanner(const std::string&, AdSize size,
                                             AdPosition position) override {
        return std::make_unique<LocalBanner>(net_, size, position);
    }
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override {
        return std::make_unique<LocalInterstitial>(net_);
    }
    std::unique_ptr<RewardedAd> createRewarded(const std::string&) override {
        return std::make_unique<LocalRewarded>(net_);
    }
    // The timer belongs to the network's own token, as there is no ad object yet. The callback
    // gets either an ad, which it then owns, or an error.
    void loadAppOpenAd(const std::string&, ScreenOrientation, const AdRequest&,
                       AppOpenLoadCallback onLoaded) override {
        net_.after(net_.options().latency, token_, [this, f = std::move(onLoaded)] {
            if (net_.fills(true)) {
                f(std::make_unique<LocalAppOpen>(net_), std::nullopt);
            } else {
                f(nullptr, noFill());
            }
        });
    }
    std::string testUnitId(const std::string& kind) const override { return "local-test-" + kind; }

  private:
    LocalAdNetwork& net_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<PrimaryNetwork> makeLocalPrimary(LocalAdNetwork& net) {
    return std::make_unique<LocalPrimary>(net);
}

}  // namespace zk::ads
