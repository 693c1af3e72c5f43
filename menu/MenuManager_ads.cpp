// The menu's calls on the ad manager, which survives scene changes. Without one (a scene
// started on its own, a test) the menu runs without ads.
#include "ads/AdsManager.h"
#include "menu/MenuManager.h"

namespace zk {

namespace {

template <class Call>
void withAds(Call call) {
    if (AdsManager* ads = AdsManager::Instance()) call(*ads);
}

}  // namespace

// An overlay takes the standard banner's place with the rectangle.
void MenuManager::adsBannerToRectangle() {
    withAds([](AdsManager& ads) {
        ads.hideBanner();
        ads.showsmartBanner();
    });
}

void MenuManager::adsBannerToStandard() {
    withAds([](AdsManager& ads) {
        ads.showBanner();
        ads.hidesmartBanner();
    });
}

void MenuManager::adsShowBanner() {
    withAds([](AdsManager& ads) { ads.showBanner(); });
}

void MenuManager::adsHideBanner() {
    withAds([](AdsManager& ads) { ads.hideBanner(); });
}

void MenuManager::adsInterstitial() {
    withAds([](AdsManager& ads) { ads.ShowInterstitail(); });
}

void MenuManager::adsRewarded(int kind) {
    withAds([kind](AdsManager& ads) { ads.ShowRewardBasedVideo(kind); });
}

}  // namespace zk
