/*
 * Decides which ad is shown and when, and owns the ad objects and the record of what is on screen.
 * onStarted prepares the banners, the interstitial, the secondary network, the rewarded video and
 * the app-open ad, in that order. A full-screen request first passes refuseWhileShowing, then
 * takes a number from beginShow, and the network's later event hands that number back to endShow.
 * Rewards from either network meet in earnedReward, which passes the kind on to RewardDispatch.
 * onUpdate frees replaced ads and starts a due retry of the secondary network.
 */
#include "ads/AdsManager.h"

#include "ads/AdsDemo.h"

#include "ads/AdsManagerListener.h"
#include "ads/RewardDispatch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zk {

namespace {
// Holds no ownership: onCreated or Instance() sets it, and onDestroyed clears it.
AdsManager* g_instance = nullptr;
}  // namespace

bool AdsManager::OpenAppPause = false;
std::function<AdsManager::UtcClock::time_point()> AdsManager::UtcNow = [] {
    return UtcClock::now();
};

AdsManager* AdsManager::Instance() {
    // A caller may ask before the manager's own onCreated has run. The one found in the scene is
    // then adopted here and marked persistent, and its onCreated later finds itself registered and
    // takes neither branch.
    if (!g_instance && Engine::hasCurrent()) {
        if (auto* found = Engine::current().findComponent<AdsManager>()) {
            g_instance = found;
            Engine::current().markPersistent(found->object());
        }
    }
    return g_instance;
}

void AdsManager::onCreated() {
    if (!g_instance) {
        g_instance = this;
        engine().markPersistent(object());
    } else if (g_instance != this) {
        // The next scene's copy: the first manager keeps its loaded ads.
        duplicate_ = true;
        engine().destroy(object());
    }
}

void AdsManager::onDestroyed() {
    // A duplicate being destroyed must leave the first manager registered, hence the comparison.
    if (g_instance == this) g_instance = nullptr;
    // Cut before the reference is dropped, so that a callback reaching a listener someone else
    // still holds finds no manager and stops.
    if (listener_) listener_->manager = nullptr;
    listener_.reset();
    // The ads go while the engine still stands (a banner takes its picture off the screen).
    bannerView.reset();
    rectanglebanner.reset();
    interstitial.reset();
    rewardedAd.reset();
    ad.reset();
    retired_.clear();
    retiredRewarded_.reset();
}

ads::PrimaryNetwork* AdsManager::primary() const {
    auto* n = ads::AdNetworks::of(engine());
    return n ? &n->primary() : nullptr;
}

ads::SecondaryNetwork* AdsManager::secondary() const {
    auto* n = ads::AdNetworks::of(engine());
    return n ? &n->secondary() : nullptr;
}

std::function<void()> AdsManager::guarded(const char* what, std::function<void()> f) {
    // The life token is captured by value and tested before this is touched, because the callback
    // may run after the manager is gone.
    return [this, life = life(), what, f = std::move(f)] {
        if (!life->alive) return;
        engine().guard(this, what, f);
    };
}

void AdsManager::onStarted() {
    // A duplicate must not load ads or initialise the networks a second time.
    if (duplicate_) return;
    listener_ = std::make_shared<SecondaryListener>(*this);
    ads::PrimaryNetwork* net = primary();
    if (net) net->initialize([] {});
    Log::info("init");
    if (!net) {
        Log::info("no ad network: this run shows no ads");
        return;
    }
    // The test identifiers overwrite the configured ones, so this has to come before the calls
    // below that read them. Both networks come from the same AdNetworks object, so secondary() is
    // not null once net has been found.
    if (istest) {
        BannerId = net->testUnitId("banner");
        InterstitialId = net->testUnitId("interstitial");
        rewardedVideoId = net->testUnitId("rewarded");
        OpenID = net->testUnitId("appopen");
        secondaryGameId = secondary()->testGameId();
    }
    // The first flag set wins: with topleft and topright both true, i becomes 1. With none set, i
    // keeps its configured value.
    if (topcenter) {
        i = 0;
    } else if (topleft) {
        i = 1;
    } else if (topright) {
        i = 2;
    }
    initBanner(BannerId, i);
    initInterstitial(InterstitialId);
    InitSecondaryAds(istest);
    CreateAndLoadRewardedAd();
    LoadAd();
}

void AdsManager::onUpdate() {
    retired_.clear();
    if (initRetryAt_ >= 0 && Time::unscaledTime() >= initRetryAt_) {
        // Cleared before the call, so that a failure reported during initialisation can set a new
        // time without it being wiped here.
        initRetryAt_ = -1;
        InitSecondaryAds(istest);
    }
}

void AdsManager::onAppPaused(bool paused) {
    if (duplicate_ || paused) return;
    // The flag swallows one return to the app. The next return without a new full-screen ad in
    // between goes on to the app-open ad.
    if (OpenAppPause) {
        OpenAppPause = false;
        return;
    }
    if (AdsManager* self = Instance()) self->ShowAdIfAvailable();
}

void AdsManager::retire(std::shared_ptr<void> old) {
    // A shared_ptr to void keeps the deleter of the original type, so different kinds of ad can
    // wait in one list.
    if (old) retired_.push_back(std::move(old));
}

// --- Banners ---

void AdsManager::initBanner(const std::string& unitId, int position) {
    ads::PrimaryNetwork* net = primary();
    if (!net) return;
    // Any position other than 1 or 2 falls to the top centre.
    ads::AdPosition where = position == 1   ? ads::AdPosition::TopLeft
                            : position == 2 ? ads::AdPosition::TopRight
                                            : ads::AdPosition::Top;
    // Both views load the same unit. Assigning them destroys the earlier ones, and the new ones
    // stay hidden until showBanner or showsmartBanner is called.
    bannerView = net->createBanner(unitId, ads::AdSize::Banner(), where);
    rectanglebanner =
        net->createBanner(unitId, ads::AdSize::MediumRectangle(), ads::AdPosition::BottomLeft);
    ads::AdRequest request;
    bannerView->loadAd(request);
    rectanglebanner->loadAd(request);
    bannerView->hide();
    rectanglebanner->hide();
}

void AdsManager::showBanner() {
    if (bannerView) bannerView->show();
}

void AdsManager::hideBanner() {
    if (bannerView) bannerView->hide();
}

void AdsManager::showsmartBanner() {
    if (rectanglebanner) rectanglebanner->show();
}

void AdsManager::hidesmartBanner() {
    if (rectanglebanner) rectanglebanner->hide();
}

void AdsManager::hideallads() {
    hideBanner();
}

// --- Full-screen ads ---

int AdsManager::beginShow() {
    // Numbers start at 1, which leaves 0 free to mean that nothing is on screen.
    onScreen_ = ++nextShow_;
    return onScreen_;
}

void AdsManager::endShow(int show) {
    // Ends the showing only if it is still the current one: a late close from showing 3 leaves
    // showing 4 marked as on screen.
    if (onScreen_ == show) onScreen_ = 0;
}

bool AdsManager::refuseWhileShowing(const char* request) {
    auto* n = ads::AdNetworks::of(engine());
    // Two sources are asked: the manager's own record, and the networks, which may report a
    // full-screen ad that this record does not hold.
    if (onScreen_ == 0 && !(n && n->fullScreenShowing())) return false;
    Log::info(std::string(request) + ": a full-screen ad is already on screen");
    return true;
}

void AdsManager::ShowInterstitail() {
    if (refuseWhileShowing("ShowInterstitail")) return;
    if (interstitial && interstitial->isLoaded()) {
        OpenAppPause = true;
        int show = beginShow();
        // The ad's handlers own this record and read the number when the ad closes or fails, so it
        // must be written before show() can raise either event.
        if (auto s = interstitialShowing_.lock()) s->show = show;
        interstitial->show();
        return;
    }
    // The secondary network fills in for this request, while a fresh primary interstitial is
    // loaded for a later one.
    ShowSecondaryInterstitial();
    initInterstitial(InterstitialId);
}

void AdsManager::priorityad() {
    // ShowInterstitail makes its own check for an ad on screen, so the check below is left to the
    // fallback path and a refusal is logged once.
    if (interstitial && interstitial->isLoaded()) {
        ShowInterstitail();
        return;
    }
    if (refuseWhileShowing("priorityad")) return;
    ShowSecondaryInterstitial();
    initInterstitial(InterstitialId);
}

void AdsManager::ShowSecondaryInterstitial() {
    ads::SecondaryNetwork* net = secondary();
    // An absent or uninitialised network ends the request silently; the refusal is logged only
    // when the network could have shown something.
    if (!net || !net->isInitialized() || refuseWhileShowing("ShowSecondaryInterstitial")) return;
    OpenAppPause = true;
    // The number and placement are stored before Show because the completion and failure callbacks
    // are matched against them.
    secondaryShow_ = beginShow();
    secondaryShowPlacement_ = _androidAdUnitIdInt;
    net->Show(_androidAdUnitIdInt, listener_);
}

void AdsManager::ShowRewardBasedVideo(int value) {
    // A request refused while another ad is on screen leaves the stored kind alone: that ad's
    // reward is still the kind it was shown for.
    if (refuseWhileShowing("ShowRewardBasedVideo")) return;
    revardGiven = value;
    if (rewardedAd && rewardedAd->isLoaded()) {
        ShowPrimaryRewardedVideo();
    } else {
        ShowSecondaryRewardedVideo();
    }
}

void AdsManager::ShowSecondaryRewardedVideo() {
    ads::SecondaryNetwork* net = secondary();
    if (!net || !net->isInitialized()) {
        // Neither network has a video: nothing shows and nothing is paid.
        Log::info("no rewarded video is ready");
        return;
    }
    // ShowRewardBasedVideo has already checked this, but the method is public and can be called
    // directly.
    if (refuseWhileShowing("ShowSecondaryRewardedVideo")) return;
    OpenAppPause = true;
    secondaryShow_ = beginShow();
    // The kind is copied for this showing, so a later change of revardGiven does not alter what
    // the video pays.
    secondaryShowKind_ = revardGiven;
    secondaryShowPlacement_ = _androidAdUnitIdRewarded;
    net->Show(_androidAdUnitIdRewarded, listener_);
}

void AdsManager::openappsettrue(bool bl) {
    OpenAppPause = bl;
}

void AdsManager::earnedReward(int kind) {
    ++rewardsPaid_;
    RewardDispatch::Dispatch(kind);
}

void AdsManager::reflect(TypeBuilder<AdsManager>& t) {
    t.field("BannerId", &AdsManager::BannerId);
    t.field("InterstitialId", &AdsManager::InterstitialId);
    t.field("rewardedVideoId", &AdsManager::rewardedVideoId);
    t.field("OpenID", &AdsManager::OpenID);
    t.field("secondaryGameId", &AdsManager::secondaryGameId);
    t.field("_androidAdUnitIdInt", &AdsManager::_androidAdUnitIdInt);
    t.field("_androidAdUnitIdRewarded", &AdsManager::_androidAdUnitIdRewarded);
    t.field("istest", &AdsManager::istest);
    t.field("topcenter", &AdsManager::topcenter);
    t.field("topleft", &AdsManager::topleft);
    t.field("topright", &AdsManager::topright);
    t.field("i", &AdsManager::i).range(0, 2);
    t.field("isShowingAd", &AdsManager::isShowingAd);
    t.field("revardGiven", &AdsManager::revardGiven);
    t.operation("showBanner", &AdsManager::showBanner);
    t.operation("hideBanner", &AdsManager::hideBanner);
    t.operation("showsmartBanner", &AdsManager::showsmartBanner);
    t.operation("hidesmartBanner", &AdsManager::hidesmartBanner);
    t.operation("hideallads", &AdsManager::hideallads);
    t.operation("ShowInterstitail", &AdsManager::ShowInterstitail);
    t.operation("priorityad", &AdsManager::priorityad);
    t.operation("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo);
    t.operation("ShowSecondaryInterstitial", &AdsManager::ShowSecondaryInterstitial);
    t.operation("ShowAdIfAvailable", &AdsManager::ShowAdIfAvailable);
    // Registered through a wrapper that takes an int, where any value but 0 means true.
    t.operation("openappsettrue", &AdsManager::openappsettrueOp);
}

void registerAdsTypes() {
    Registry::instance().add<AdsManager>("AdsManager");
    Registry::instance().add<AdsDemo>("AdsDemo");
}

}  // namespace zk
