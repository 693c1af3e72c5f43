// The secondary network of the local ad network: initialisation, placements loaded by id and
// shown with a listener. A placement whose id names "rewarded" plays as a rewarded video.
#include <algorithm>
#include <cctype>
#include <map>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/LocalAds.h"

namespace zk::ads {

const char* toString(InitializationError e) {
    switch (e) {
        case InitializationError::Unknown:
            return "UNKNOWN";
        case InitializationError::InternalError:
            return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    return "?";
}

const char* toString(LoadError e) {
    switch (e) {
        case LoadError::Unknown:
            return "UNKNOWN";
        // The text differs from the enumerator's name, so one cannot be derived from the other.
        case LoadError::Initialize:
            return "INITIALIZE_FAILED";
        case LoadError::Internal:
            return "INTERNAL_ERROR";
        case LoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case LoadError::NoFill:
            return "NO_FILL";
        case LoadError::Timeout:
            return "TIMEOUT";
    }
    return "?";
}

const char* toString(ShowError e) {
    switch (e) {
        case ShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case ShowError::NotReady:
            return "NOT_READY";
        case ShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case ShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case ShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case ShowError::Internal:
            return "INTERNAL_ERROR";
    }
    return "?";
}

const char* toString(ShowCompletionState s) {
    switch (s) {
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Completed:
            return "COMPLETED";
        case ShowCompletionState::Unknown:
            return "UNKNOWN";
    }
    return "?";
}

namespace {

// Works on its own copy, so lower-casing leaves the caller's id alone: "Level_Rewarded" becomes
// "level_rewarded" and matches. The unsigned char parameter matters, as std::tolower is undefined
// for negative values other than EOF.
bool namesRewarded(std::string id) {
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id.find("rewarded") != std::string::npos;
}

// Close maps to Unknown, so a listener can tell it from a skip.
ShowCompletionState stateOf(AdEnd how) {
    switch (how) {
        case AdEnd::Complete:
            return ShowCompletionState::Completed;
        case AdEnd::Skip:
            return ShowCompletionState::Skipped;
        case AdEnd::Close:
            return ShowCompletionState::Unknown;
    }
    return ShowCompletionState::Unknown;
}

class LocalSecondary : public SecondaryNetwork {
  public:
    explicit LocalSecondary(LocalAdNetwork& net) : net_(net) {}
    // LocalAdScreen looks for "Secondary" in this name to pick the card's colour.
    std::string name() const override { return "Secondary ads (local)"; }
    std::string logPrefix() const override { return "Secondary Ads"; }
    std::string testGameId() const override { return "1234567"; }
    bool isInitialized() const override { return initialized_; }

    void Initialize(const std::string& gameId, bool,
                    std::weak_ptr<InitializationListener> listener) override {
        // Attempts are numbered when called, not when the timer fires, so overlapping calls keep
        // their own numbers. With initFailures = 2, attempts 1 and 2 fail and 3 succeeds. A call
        // with an empty game id uses up a number too.
        int attempt = ++attempts_;
        net_.after(net_.options().latency, token_, [this, gameId, attempt, listener] {
            auto l = listener.lock();
            if (gameId.empty()) {
                if (l)
                    l->OnInitializationFailed(InitializationError::InvalidArgument,
                                              "the game id is empty");
                return;
            }
            if (attempt <= net_.options().initFailures) {
                if (l)
                    l->OnInitializationFailed(
                        InitializationError::InternalError,
                        "initialisation " + std::to_string(attempt) + " failed");
                return;
            }
            // Set even when the listener is gone, and never cleared afterwards.
            initialized_ = true;
            if (l) l->OnInitializationComplete();
        });
    }

    void Load(const std::string& placementId, std::weak_ptr<LoadListener> listener) override {
        // Checked at the time of the call, so a Load made while initialisation is still pending
        // fails too. It fails without the latency but still through a timer, so the listener is
        // not called inside Load.
        if (!initialized_) {
            net_.after(0, token_, [placementId, listener] {
                if (auto l = listener.lock()) {
                    l->OnAdFailedToLoad(placementId, LoadError::Initialize,
                                        "the network is not initialised");
                }
            });
            return;
        }
        net_.after(net_.options().latency, token_, [this, placementId, listener] {
            // The draw comes before the listener check, so a placement can fill with nobody
            // listening and still be shown. No fill leaves an earlier load of the same placement
            // standing.
            bool fill = net_.fills(false);
            if (fill) loaded_[placementId] = true;
            auto l = listener.lock();
            if (!l) return;
            if (fill) {
                l->OnAdLoaded(placementId);
            } else {
                l->OnAdFailedToLoad(placementId, LoadError::NoFill, "No fill");
            }
        });
    }

    void Show(const std::string& placementId, std::weak_ptr<ShowListener> listener) override {
        // Captures by reference, which is enough because it is called before Show returns; the
        // timer inside takes copies, since it outlives the call.
        auto fail = [&](ShowError e, std::string why) {
            net_.after(0, token_, [placementId, listener, e, why] {
                if (auto l = listener.lock()) l->OnShowFailure(placementId, e, why);
            });
        };
        if (!initialized_) return fail(ShowError::NotInitialized, "the network is not initialised");
        // Indexing adds an unknown id as false, so a placement that was never loaded reads as not
        // ready.
        if (!loaded_[placementId]) return fail(ShowError::NotReady, "the placement is not loaded");
        FullScreenKind kind =
            namesRewarded(placementId) ? FullScreenKind::Rewarded : FullScreenKind::Interstitial;
        // OnShowComplete carries the outcome, with no separate reward or close event. AfterClose
        // therefore acts like BeforeClose, and Twice repeats the call whatever the ad's kind or
        // ending.
        auto onEnd = [this, placementId, listener](AdEnd how) {
            int reports = net_.options().reward == RewardReport::Twice ? 2 : 1;
            for (int i = 0; i < reports; ++i) {
                net_.after(0, token_, [placementId, listener, how] {
                    if (auto l = listener.lock()) l->OnShowComplete(placementId, stateOf(how));
                });
            }
        };
        // loaded_ is cleared after this succeeds, so a refused placement stays loaded and can be
        // shown later.
        if (!net_.openFullScreen({name(), kind, token_, onEnd}))
            return fail(ShowError::AlreadyShowing, "another ad is showing");
        // The show uses up the load; the next Show of this placement needs another Load that
        // fills.
        loaded_[placementId] = false;
        net_.after(0, token_, [placementId, listener] {
            if (auto l = listener.lock()) l->OnShowStart(placementId);
        });
    }

  private:
    LocalAdNetwork& net_;
    bool initialized_ = false;
    int attempts_ = 0;
    std::map<std::string, bool> loaded_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<SecondaryNetwork> makeLocalSecondary(LocalAdNetwork& net) {
    return std::make_unique<LocalSecondary>(net);
}

}  // namespace zk::ads
