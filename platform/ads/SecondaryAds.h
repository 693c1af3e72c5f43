#pragma once
// The secondary ad network, shaped like its mobile SDK: initialise once with a game id and a
// listener, load placements by id, show a placement with a listener that hears the start, a
// click and the completion with its state. Listeners are held weakly: one that is gone hears
// nothing. Callbacks come later, from the ad service's place in the frame (AdNetworks.h).
#include <memory>
#include <string>

namespace zk::ads {

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, Initialize, Internal, InvalidArgument, NoFill, Timeout };
enum class ShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    AlreadyShowing,
    Internal
};
enum class ShowCompletionState { Skipped, Completed, Unknown };

const char* toString(InitializationError e);
const char* toString(LoadError e);
const char* toString(ShowError e);
const char* toString(ShowCompletionState s);

class InitializationListener {
  public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
  public:
    virtual ~LoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
};

class ShowListener {
  public:
    virtual ~ShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class SecondaryNetwork {
  public:
    virtual ~SecondaryNetwork() = default;
    virtual std::string name() const = 0;
    // The prefix this network's failure messages carry in the log.
    virtual std::string logPrefix() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode,
                            std::weak_ptr<InitializationListener> listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void Load(const std::string& placementId, std::weak_ptr<LoadListener> listener) = 0;
    // Shows a loaded placement; one not loaded (or anything while a full-screen ad is on
    // screen) fails through the listener.
    virtual void Show(const std::string& placementId, std::weak_ptr<ShowListener> listener) = 0;
    // The seven-digit game id of test mode.
    virtual std::string testGameId() const = 0;
};

}  // namespace zk::ads
