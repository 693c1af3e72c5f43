// AdsManager: the secondary network's initialisation, load and show callbacks.
#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/AdsManagerListener.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zk {

namespace {
// A failed initialisation is tried again after these many seconds, doubling, then no more.
constexpr double kFirstRetry = 1;
// The cap on a single wait. Twice this value is also the limit past which secondaryInitFailed
// gives up.
constexpr double kLastRetry = 60;
}  // namespace

void AdsManager::InitSecondaryAds(bool testMode) {
    ads::SecondaryNetwork* net = secondary();
    if (!net) return;
    // Counted before the call, because the failure handler works out its delay from this number.
    ++initAttempts_;
    net->Initialize(secondaryGameId, testMode, listener_);
}

void AdsManager::secondaryInitialized() {
    Log::info("Initialize Completed");
    // A success clears the count, so a later run of failures would begin again at the shortest
    // delay. The placements are loaded from here because they need an initialised network.
    initAttempts_ = 0;
    secondary()->Load(_androidAdUnitIdInt, listener_);
    secondary()->Load(_androidAdUnitIdRewarded, listener_);
}

void AdsManager::secondaryInitFailed(ads::InitializationError error, const std::string& message) {
    Log::info(secondary()->logPrefix() + " Initialization Failed - " + ads::toString(error) +
              " - " + message);
    // Tried again later, never at once: 1, 2, 4 ... 32, 60 seconds, then it stays off.
    double delay = kFirstRetry;
    // The delay doubles for each attempt after the first: attempt 1 gives 1 second, attempt 3
    // gives 4, attempt 7 gives 64.
    for (int n = 1; n < initAttempts_; ++n)
        delay *= 2;
    // The limit is tested before the cap is applied: 64 passes and is cut to 60, while attempt 8
    // gives 128, which is above 120, and no further retry is set.
    if (delay > kLastRetry * 2) return;
    delay = std::min(delay, kLastRetry);
    // onUpdate compares this with the same unscaled clock and starts the retry.
    initRetryAt_ = Time::unscaledTime() + delay;
}

void AdsManager::secondaryLoaded(const std::string& placementId) {
    // Any placement other than the rewarded one is logged as an interstitial.
    bool rewarded = placementId == _androidAdUnitIdRewarded;
    Log::info(secondary()->logPrefix() + (rewarded ? " Rewarded" : " Interstitial") +
              " Ad Loaded: " + placementId);
}

void AdsManager::secondaryLoadFailed(const std::string& placementId, ads::LoadError error,
                                     const std::string& message) {
    bool rewarded = placementId == _androidAdUnitIdRewarded;
    Log::info(std::string("Error loading ") + (rewarded ? "Rewarded" : "Interstitial") +
              " Ad Unit: " + placementId + " - " + ads::toString(error) + " - " + message);
}

void AdsManager::secondaryShowFailed(const std::string& placementId, ads::ShowError error,
                                     const std::string& message) {
    bool rewarded = placementId == _androidAdUnitIdRewarded;
    Log::info(std::string("Error showing ") + (rewarded ? "Rewarded" : "Interstitial") +
              " Ad Unit " + placementId + " - " + ads::toString(error) + " - " + message);
    // A failure for another placement, or with no showing awaited, is logged without touching the
    // record. A matching one frees the screen for the next request and pays nothing.
    if (secondaryShow_ != 0 && placementId == secondaryShowPlacement_) {
        endShow(secondaryShow_);
        secondaryShow_ = 0;
    }
}

void AdsManager::secondaryShowComplete(const std::string& placementId,
                                       ads::ShowCompletionState state) {
    // One completion per showing: a repeated report is ignored.
    if (secondaryShow_ == 0 || placementId != secondaryShowPlacement_) return;
    endShow(secondaryShow_);
    // Cleared before the reward and the reload, so that a repeated report arriving during either
    // stops at the test above.
    secondaryShow_ = 0;
    if (placementId == _androidAdUnitIdRewarded) {
        Log::info(secondary()->logPrefix() + " Rewarded Ad " + ads::toString(state));
        // Only a video watched to the end pays; a skipped or cut-off one does not.
        if (state == ads::ShowCompletionState::Completed) earnedReward(secondaryShowKind_);
        // The placement is loaded again however the showing ended, so that a skipped video is also
        // replaced.
        secondary()->Load(_androidAdUnitIdRewarded, listener_);
    } else {
        Log::info(secondary()->logPrefix() + " Interstitial Ad " + ads::toString(state));
        // An interstitial pays nothing, so its completion just loads the placement for the next
        // request.
        secondary()->Load(_androidAdUnitIdInt, listener_);
    }
}

}  // namespace zk
