#pragma once
// The local ad network: both networks' interfaces on this machine, for desktop runs and tests.
//
// Implements: loads that finish after `latency` seconds and fill with probability `fill`
// (seeded); banners drawn by our UI at their positions, sized in dp times the screen density;
// full-screen ads (interstitials, rewarded videos, app-open ads, both networks' placements)
// as a screen over the game with the network's name, a countdown, a close button and, for
// rewarded ads, a skip button. A full-screen ad holds the game clock (time scale reads 0),
// silences the sound and takes all input while it shows; it reports the app pause and resume
// that a phone's ad activity causes. It ends by itself as `end` says (complete at the end of
// the countdown; skip or close after a second), by its buttons, by Escape (close), or by
// endFullScreen (the script runner's `ad` command). Headless (no UI system), the same ads run
// without a screen. All timers run on the unscaled clock.
// Does not: click-through, video, ad refresh, frequency caps.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"

namespace zk::ads {

// When a rewarded video tells that the reward was earned, relative to its close: how real
// networks differ, so the game can be tried against each.
enum class RewardReport { BeforeClose, AfterClose, Twice };

struct LocalAdOptions {
    double fill = 1;              // chance that a load fills, 0 to 1
    double primaryFill = -1;      // the primary network's own chance (< 0: `fill`)
    double secondaryFill = -1;    // the secondary's
    double latency = 0.5;         // seconds a load (and the secondary's initialisation) takes
    AdEnd end = AdEnd::Complete;  // how a full-screen ad ends by itself
    std::uint64_t seed = 1;
    bool off = false;      // no ad network at all
    double length = 5;     // seconds of a full-screen ad's countdown
    int initFailures = 0;  // the secondary's first N initialisations fail
    RewardReport reward = RewardReport::BeforeClose;

    // "fill=0.5,latency=1,end=skip,seed=3,length=2,initfail=2,reward=after" or "off"
    // (primaryfill= and secondaryfill= set one network's fill). An
    // unknown key or a bad value gives "" back and says which in `error`.
    static std::optional<LocalAdOptions> parse(std::string_view text, std::string& error);
};

// What kind of full-screen ad a screen shows.
enum class FullScreenKind { Interstitial, Rewarded, AppOpen };

class LocalAdScreen;

class LocalAdNetwork : public EngineSystem, public AdNetworks {
  public:
    LocalAdNetwork(Engine& engine, LocalAdOptions options);
    ~LocalAdNetwork() override;

    // Adds it to the engine as its ad service and a frame system (after the UI system, so the
    // screen's buttons have had their pointers when the timers run). nullptr with `off`.
    static LocalAdNetwork* install(Engine& engine, const LocalAdOptions& options);

    PrimaryNetwork& primary() override;
    SecondaryNetwork& secondary() override;
    bool fullScreenShowing() const override { return fullScreen_ != nullptr; }
    bool endFullScreen(AdEnd how) override;

    // First in the frame after the UI: the screen's keys, then the game's input is dropped
    // while an ad covers the game, then timers and events come due.
    void pollInput() override;

    const LocalAdOptions& options() const { return options_; }
    Engine& engine() { return engine_; }
    double now() const { return now_; }
    // Counts for tests and the log panel.
    int fullScreensShown() const { return shown_; }
    int overlapsRefused() const { return overlapsRefused_; }
    // The full-screen ads that ended, in order (every one, up to the last 2 x kEndedKept: past
    // that the oldest go, kEndedKept at a time), and the network that showed the last one.
    static constexpr std::size_t kEndedKept = 1024;
    struct Ended {
        std::string network;
        FullScreenKind kind;
        AdEnd how;
    };
    const std::vector<Ended>& ended() const { return ended_; }
    const std::string& lastNetwork() const { return lastNetwork_; }

    // --- Used by the local ads ---
    // Runs `fn` after `seconds` of unscaled time unless `owner` is gone by then.
    void after(double seconds, std::weak_ptr<void> owner, std::function<void()> fn);
    // One draw of a network's fill chance.
    bool fills(bool primaryNetwork);
    struct FullScreenSpec {
        std::string network;  // shown on the card
        FullScreenKind kind = FullScreenKind::Interstitial;
        std::weak_ptr<void> owner;
        std::function<void(AdEnd)> onEnd;  // after the screen is gone and the game restored
    };
    // Puts a full-screen ad over the game; false when one is already on screen.
    bool openFullScreen(FullScreenSpec request);
    // Banners: where they are drawn.
    struct BannerSlot {
        std::string network;
        AdSize size;
        AdPosition position;
        bool shown = false;
        bool loaded = false;
    };
    void bannerChanged(const void* banner, const BannerSlot* slot);  // nullptr slot: gone
    std::size_t bannersShown() const;

  private:
    struct Job {
        double due;
        std::uint64_t order;
        std::weak_ptr<void> owner;
        std::function<void()> fn;
    };
    struct FullScreen;
    void runDueJobs();
    void closeFullScreen(AdEnd how);
    void holdGame(bool hold);

    Engine& engine_;
    LocalAdOptions options_;
    std::mt19937_64 random_;
    std::unique_ptr<PrimaryNetwork> primary_;
    std::unique_ptr<SecondaryNetwork> secondary_;
    std::vector<Job> jobs_;
    std::uint64_t nextOrder_ = 0;
    double now_ = 0;
    std::unique_ptr<FullScreen> fullScreen_;
    std::unique_ptr<LocalAdScreen> screen_;
    std::vector<std::pair<const void*, BannerSlot>> banners_;
    bool bannersChanged_ = false;
    int shown_ = 0;
    int overlapsRefused_ = 0;
    std::vector<Ended> ended_;
    std::string lastNetwork_;
};

}  // namespace zk::ads
