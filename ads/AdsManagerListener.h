/*
 * Turns the secondary network's callbacks into calls on the manager's private handlers. The
 * manager creates one listener in onStarted and passes it to Initialize, Load and Show. Callbacks
 * with work to do go through run, which drops them once the manager is gone. onDestroyed clears
 * the back pointer before releasing the listener.
 */
#pragma once
// The secondary network holds its listeners weakly; this object stands for the manager there
// and forwards each callback under the engine's guard until the manager is gone.
#include "ads/AdsManager.h"
#include "platform/ads/SecondaryAds.h"
#include "platform/core/Engine.h"

namespace zk {

// One object implements all three interfaces, so a single shared_ptr in the manager keeps it alive
// for every kind of request. Being a nested friend class, it can reach the private handlers.
class AdsManager::SecondaryListener : public ads::InitializationListener,
                                      public ads::LoadListener,
                                      public ads::ShowListener {
  public:
    explicit SecondaryListener(AdsManager& m) : manager(&m) {}
    AdsManager* manager;

    void OnInitializationComplete() override {
        run("secondary initialisation", [](AdsManager& m) { m.secondaryInitialized(); });
    }
    void OnInitializationFailed(ads::InitializationError error,
                                const std::string& message) override {
        run("secondary initialisation",
            [&](AdsManager& m) { m.secondaryInitFailed(error, message); });
    }
    void OnAdLoaded(const std::string& placementId) override {
        run("secondary load", [&](AdsManager& m) { m.secondaryLoaded(placementId); });
    }
    void OnAdFailedToLoad(const std::string& placementId, ads::LoadError error,
                          const std::string& message) override {
        run("secondary load",
            [&](AdsManager& m) { m.secondaryLoadFailed(placementId, error, message); });
    }
    void OnShowFailure(const std::string& placementId, ads::ShowError error,
                       const std::string& message) override {
        run("secondary show",
            [&](AdsManager& m) { m.secondaryShowFailed(placementId, error, message); });
    }
    // Start and click need no action, since the showing was already recorded when it was asked
    // for.
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placementId, ads::ShowCompletionState state) override {
        run("secondary show", [&](AdsManager& m) { m.secondaryShowComplete(placementId, state); });
    }

  private:
    template <class F>
    void run(const char* what, F&& f) {
        // Tested before engine() is reached, as that call needs a live manager.
        if (!manager || manager->destroyed()) return;
        AdsManager& m = *manager;
        // The lambdas hold the callback's arguments by reference, so this relies on guard running
        // the function before it returns.
        m.engine().guard(&m, what, [&] { f(m); });
    }
};

}  // namespace zk
