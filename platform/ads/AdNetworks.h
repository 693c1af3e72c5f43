#pragma once
// The ad service: the two ad networks the game mediates between, reached through the engine
// (AdNetworks::of). Desktop runs and tests get the local ad network (LocalAdNetwork.h), which
// implements both; `--ads off` installs nothing, and the game then shows no ads at all.
//
// How a real phone adapter plugs in (not written yet). Each network's SDK is Java; the adapter
// is a C++ class per interface, the JNI seam in between:
//   - PrimaryNetwork::initialize / createBanner / createInterstitial / createRewarded /
//     loadAppOpenAd call static Java helpers through platform/java (FindClass once, cache the
//     jmethodIDs, GetStaticMethodID + CallStaticVoidMethod on the UI thread via
//     Activity.runOnUiThread). Each C++ ad object owns a global ref to its Java peer and a
//     jlong handle the peer passes back.
//   - The SDK's Java listeners (banner loaded/failed, full-screen opening/closed/failed,
//     user earned reward, app-open present/dismiss/impression/paid; the secondary network's
//     initialisation, load and show listeners) are small Java classes whose methods are
//     `native` and land in JNI functions. Those run on the Java UI thread, so they only push
//     an event (handle, kind, code, message, reward) into a locked queue; the adapter's
//     EngineSystem::pollInput drains it on the game thread and raises the AdEvent or calls
//     the weak listener, as the local network does. No game code ever runs on a Java thread.
//   - Sizes are dp and positions the SDK's own; the Java side converts with the display
//     density. The app pause/resume that a full-screen activity causes reaches the engine
//     through SDL's background/foreground events, as any other pause does.
//   - A destroyed C++ ad object deletes its global ref and tells the peer to drop its handle,
//     so a late Java callback finds nothing to call.
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/PrimaryAds.h"
#include "platform/ads/SecondaryAds.h"

namespace zk {
class Engine;
}

namespace zk::ads {

// How a full-screen ad on screen ends.
enum class AdEnd { Complete, Skip, Close };
const char* toString(AdEnd end);
std::optional<AdEnd> adEndFromName(const std::string& name);

class AdNetworks {
  public:
    virtual ~AdNetworks() = default;
    // The engine's ad service; nullptr when the run has no ad network.
    static AdNetworks* of(const Engine& engine);

    virtual PrimaryNetwork& primary() = 0;
    virtual SecondaryNetwork& secondary() = 0;
    // A full-screen ad of either network is on screen.
    virtual bool fullScreenShowing() const = 0;
    // Ends the full-screen ad on screen as a viewer would; false when none is.
    virtual bool endFullScreen(AdEnd how) = 0;
};

}  // namespace zk::ads
