/*
 * Parses the `--ads` options and simulates ads with a list of timed jobs, one full-screen slot and
 * a table of banners. Its time moves forward once per frame, in pollInput, which then ends an ad
 * whose time is up and runs the jobs that are due. Opening a full-screen ad holds the clock, the
 * sound and the app, and closing it releases them before the ad's owner is told. Callbacks are
 * tied to a weak owner, so an ad object destroyed in the meantime is not called back.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ads/LocalAdScreen.h"
#include "platform/ads/LocalAds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Compat.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace zk::ads {

const char* toString(AdEnd end) {
    switch (end) {
        case AdEnd::Complete:
            return "complete";
        case AdEnd::Skip:
            return "skip";
        case AdEnd::Close:
            return "close";
    }
    return "?";
}

// Matches against toString, so the accepted spellings and the printed ones can't drift apart. The
// match is case-sensitive.
std::optional<AdEnd> adEndFromName(const std::string& name) {
    for (AdEnd e : {AdEnd::Complete, AdEnd::Skip, AdEnd::Close}) {
        if (name == toString(e)) return e;
    }
    return std::nullopt;
}

AdNetworks* AdNetworks::of(const Engine& engine) {
    return engine.service<AdNetworks>();
}

namespace {

// The whole text must be a number, so "1x" fails. The finite test matters to callers: NaN would
// slip through checks such as `f < 0 || f > 1`, as both comparisons are false for it. `out` may
// have been written even when this returns false.
bool parseDouble(std::string_view s, double& out) {
    auto [p, ec] = fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

template <class T>
bool parseInt(std::string_view s, T& out) {
    auto [p, ec] = fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Items apply from left to right and a later one wins: "fill=0.2,fill=0.8" gives 0.8, and
// "off,off=false" leaves the ads on. Fields are written before their range is checked, which is
// harmless because `o` is returned only when every item passed. Empty text gives the defaults.
std::optional<LocalAdOptions> LocalAdOptions::parse(std::string_view text, std::string& error) {
    LocalAdOptions o;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string_view item = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // One past the end stops the loop. A trailing comma leaves `start` equal to the size
        // instead, which gives one more, empty item that is skipped.
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
        if (item.empty()) continue;
        if (item == "off") {
            o.off = true;
            continue;
        }
        std::size_t eq = item.find('=');
        std::string key(item.substr(0, eq));
        std::string_view value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
        auto bad = [&](const char* wants) {
            error = "--ads " + key + " wants " + wants + ", got '" + std::string(value) + "'";
            return std::nullopt;
        };
        if (eq == std::string_view::npos) {
            error = "--ads wants KEY=VALUE items or 'off', got '" + std::string(item) + "'";
            return std::nullopt;
        }
        if (key == "fill" || key == "primaryfill" || key == "secondaryfill") {
            double& f = key == "fill"          ? o.fill
                        : key == "primaryfill" ? o.primaryFill
                                               : o.secondaryFill;
            // A negative chance is refused here, so the -1 that means "use `fill`" can only come
            // from leaving the key out.
            if (!parseDouble(value, f) || f < 0 || f > 1) return bad("0 to 1");
        } else if (key == "latency") {
            if (!parseDouble(value, o.latency) || o.latency < 0 || o.latency > 600)
                return bad("0 to 600 seconds");
        } else if (key == "length") {
            if (!parseDouble(value, o.length) || o.length < 0.1 || o.length > 600)
                return bad("0.1 to 600 seconds");
        } else if (key == "end") {
            auto e = adEndFromName(std::string(value));
            if (!e) return bad("complete, skip or close");
            o.end = *e;
        } else if (key == "seed") {
            if (!parseInt(value, o.seed)) return bad("a non-negative integer");
        } else if (key == "initfail") {
            if (!parseInt(value, o.initFailures) || o.initFailures < 0) return bad("a count");
        } else if (key == "reward") {
            if (value == "before") {
                o.reward = RewardReport::BeforeClose;
            } else if (value == "after") {
                o.reward = RewardReport::AfterClose;
            } else if (value == "twice") {
                o.reward = RewardReport::Twice;
            } else {
                return bad("before, after or twice");
            }
        } else if (key == "off") {
            bool on = value == "1" || value == "true";
            if (!on && value != "0" && value != "false") return bad("true or false");
            o.off = on;
        } else {
            error = "--ads has no key '" + key +
                    "' (fill, primaryfill, secondaryfill, latency, end, seed, off, length, "
                    "initfail, reward)";
            return std::nullopt;
        }
    }
    return o;
}

// The ad on screen; `opened` is in the network's own time, the same scale as now_.
struct LocalAdNetwork::FullScreen {
    FullScreenSpec request;
    double opened = 0;
    bool closing = false;
};

// The two networks are made before the job list, the banners and the counters below them are
// constructed, so their factories may keep the reference but must not call after() or
// bannerChanged() yet.
LocalAdNetwork::LocalAdNetwork(Engine& engine, LocalAdOptions options)
    : engine_(engine),
      options_(options),
      random_(options.seed),
      primary_(makeLocalPrimary(*this)),
      secondary_(makeLocalSecondary(*this)) {}

// An ad still up at teardown would otherwise leave the clock held and the sound silenced. Its
// onEnd is not called.
LocalAdNetwork::~LocalAdNetwork() {
    if (fullScreen_) holdGame(false);
}

// The engine gets the same object both as a system and as a service; the returned pointer doesn't
// own it.
LocalAdNetwork* LocalAdNetwork::install(Engine& engine, const LocalAdOptions& options) {
    if (options.off) return nullptr;
    auto net = std::make_shared<LocalAdNetwork>(engine, options);
    engine.addSystem(net);
    engine.setService<AdNetworks>(net);
    return net.get();
}

PrimaryNetwork& LocalAdNetwork::primary() {
    return *primary_;
}

SecondaryNetwork& LocalAdNetwork::secondary() {
    return *secondary_;
}

// Even with a delay of 0 (negative ones count as 0) the job waits for runDueJobs, so `fn` never
// runs inside this call.
void LocalAdNetwork::after(double seconds, std::weak_ptr<void> owner, std::function<void()> fn) {
    jobs_.push_back({now_ + std::max(0.0, seconds), nextOrder_++, std::move(owner), std::move(fn)});
}

bool LocalAdNetwork::fills(bool primaryNetwork) {
    double own = primaryNetwork ? options_.primaryFill : options_.secondaryFill;
    // The draw lies from 0 up to but not including 1, so a chance of 0 never fills and 1 does. A
    // number is drawn whatever the chance, which keeps the seeded sequence in step when only the
    // chances change.
    return std::uniform_real_distribution<double>(0, 1)(random_) < (own >= 0 ? own : options_.fill);
}

bool LocalAdNetwork::openFullScreen(FullScreenSpec request) {
    if (fullScreen_) {
        ++overlapsRefused_;
        return false;
    }
    fullScreen_ = std::make_unique<FullScreen>();
    fullScreen_->request = std::move(request);
    fullScreen_->opened = now_;
    ++shown_;
    lastNetwork_ = fullScreen_->request.network;
    holdGame(true);
    // A phone's ad is an activity of its own: the game hears its app pause.
    engine_.setAppPaused(true);
    if (screen_) screen_->openFullScreen(fullScreen_->request.network, fullScreen_->request.kind);
    return true;
}

bool LocalAdNetwork::endFullScreen(AdEnd how) {
    if (!fullScreen_ || fullScreen_->closing) return false;
    closeFullScreen(how);
    return true;
}

void LocalAdNetwork::closeFullScreen(AdEnd how) {
    // Only a rewarded ad can be skipped; skipping anything else closes it.
    if (how == AdEnd::Skip && fullScreen_->request.kind != FullScreenKind::Rewarded)
        how = AdEnd::Close;
    fullScreen_->closing = true;
    // The slot is emptied before anything else runs, so onEnd can open the next full-screen ad
    // without being refused; `done` keeps the request alive until onEnd returns.
    std::unique_ptr<FullScreen> done = std::move(fullScreen_);
    // A long session shows thousands of ads: the record keeps the latest, not all of them.
    if (ended_.size() >= 2 * kEndedKept)
        ended_.erase(ended_.begin(), ended_.begin() + std::ptrdiff_t(kEndedKept));
    // With 2048 records kept, the oldest 1024 have just gone and this one makes 1025.
    ended_.push_back({done->request.network, done->request.kind, how});
    if (screen_) screen_->closeFullScreen();
    holdGame(false);
    engine_.setAppPaused(false);
    if (!done->request.owner.expired() && done->request.onEnd) done->request.onEnd(how);
}

void LocalAdNetwork::holdGame(bool hold) {
    engine_.clock().setHeld(hold);
    if (auto* audio = engine_.service<AudioSystem>()) audio->setSilenced(hold);
}

// The address serves only as a key and is not read through. A changed banner keeps its place in
// the list, a new one goes last, and removing an unknown one does nothing.
void LocalAdNetwork::bannerChanged(const void* banner, const BannerSlot* slot) {
    auto it = std::find_if(banners_.begin(), banners_.end(),
                           [&](const auto& b) { return b.first == banner; });
    if (!slot) {
        if (it != banners_.end()) banners_.erase(it);
    } else if (it == banners_.end()) {
        banners_.emplace_back(banner, *slot);
    } else {
        it->second = *slot;
    }
    // Drawn from the next frame on: a banner can change anywhere, even as the engine tears
    // the scene down, and the screen's objects are only made in the network's own frame step.
    bannersChanged_ = true;
}

std::size_t LocalAdNetwork::bannersShown() const {
    return std::count_if(banners_.begin(), banners_.end(),
                         [](const auto& b) { return b.second.shown && b.second.loaded; });
}

// The order matters: Escape is read first, then time advances, then the countdown is checked, and
// jobs run last, so one queued with no delay by an ad's onEnd still runs in this frame.
void LocalAdNetwork::pollInput() {
    if (!screen_) screen_ = LocalAdScreen::create(engine_, *this);
    if (screen_) {
        screen_->frame();
        if (bannersChanged_) {
            std::vector<BannerSlot> shown;
            for (const auto& [_, b] : banners_) {
                if (b.shown && b.loaded) shown.push_back(b);
            }
            screen_->setBanners(shown);
        }
    }
    bannersChanged_ = false;
    Input& input = Input::of(engine());
    if (fullScreen_) {
        // Read before the drop, which would take this key press away too; closing comes after it,
        // so the game doesn't react to the same Escape.
        bool back = input.getKeyDown(Key::Escape);
        input.dropKeysAndAxes();
        if (back) closeFullScreen(AdEnd::Close);
    }
    // Unscaled, because the ad itself holds the game clock and a scaled countdown would stand
    // still.
    now_ += engine_.frameTime().unscaledDelta;
    if (fullScreen_) {
        double elapsed = now_ - fullScreen_->opened;
        // With a length of 5, a complete ad ends at 5 seconds and a skipped or closed one at 1;
        // with a length of 0.5 all of them end at 0.5.
        double autoEnd =
            options_.end == AdEnd::Complete ? options_.length : std::min(1.0, options_.length);
        if (screen_) screen_->setCountdown(std::max(0.0, options_.length - elapsed));
        // The small allowance absorbs rounding in the summed frame times: ten steps of 0.1 add up
        // to slightly less than 1 and would otherwise cost another frame.
        if (elapsed + 1e-9 >= autoEnd) closeFullScreen(options_.end);
    }
    runDueJobs();
}

// A job that keeps adding itself again with no delay would never let this pass end.
void LocalAdNetwork::runDueJobs() {
    // Jobs may add jobs; those due now run in the same pass, in the order they were made.
    for (;;) {
        // The list is unsorted, so each round searches for the earliest job; equal times fall back
        // to the order number.
        auto it = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (it == jobs_.end() || it->due > now_ + 1e-9) return;
        // Taken out of the list before it runs, since `fn` may call after() and make the vector
        // move its elements.
        Job job = std::move(*it);
        jobs_.erase(it);
        if (job.owner.expired()) continue;
        job.fn();
    }
}

}  // namespace zk::ads
