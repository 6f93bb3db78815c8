/*
 * Drives one banner of the mobile ads service. LoadAd() builds a fresh view and hooks its reports,
 * ShowAd() loads on demand, and the handlers turn reports into the unit's own events. The isLoaded
 * flag follows the reports, not the requests, and changes on the reporting thread, while the
 * events are posted to the main thread.
 */
#include "ads/BannerAdUnit.h"

#include "ads/AdsManager.h"

namespace Kelvo::Ads {

Sdk::AdSize BannerAdUnit::GetBannerAdSize() const {
    switch (AdUnitSize) {
        case BannerAdSize::Banner: return Sdk::AdSize::Banner();
        case BannerAdSize::MediumRectangle: return Sdk::AdSize::MediumRectangle();
        case BannerAdSize::IABBanner: return Sdk::AdSize::IABBanner();
        case BannerAdSize::Leaderboard: return Sdk::AdSize::Leaderboard();
        case BannerAdSize::SmartBanner: return Sdk::AdSize::SmartBanner();
        case BannerAdSize::Custom: return Sdk::AdSize{CustomWidth, CustomHeight};
    }
    // Reached only by a value outside the enum, such as a stray number set from outside; it falls
    // back to the plain banner.
    return Sdk::AdSize::Banner();
}

void BannerAdUnit::LoadAd() {
    if (AdBannerView) AdBannerView->Destroy();
    if (AdsManager::RemoveAdsOwned()) return;
    // The position is cast by number, so the values of AdUnitPosition must stay equal to those of
    // Sdk::AdPosition.
    AdBannerView = Sdk::MobileAds::Current()->CreateBannerView(
        AndroidAdId, GetBannerAdSize(), static_cast<Sdk::AdPosition>(AdUnitPosition));
    // The handlers are hooked before the request at the end, so that even an immediate report
    // finds them. They capture this, so the unit has to outlive the view's reports.
    AdBannerView->OnAdLoaded += [this](const void* s, const Sdk::EventArgs& a) {
        HandleOnAdLoaded(s, a);
    };
    AdBannerView->OnAdFailedToLoad += [this](const void* s,
                                             const Sdk::AdFailedToLoadEventArgs& a) {
        HandleOnAdFailedToLoad(s, a);
    };
    AdBannerView->OnAdOpening += [this](const void* s, const Sdk::EventArgs& a) {
        HandleOnAdOpened(s, a);
    };
    AdBannerView->OnAdClosed += [this](const void* s, const Sdk::EventArgs& a) {
        HandleOnAdClosed(s, a);
    };
    AdBannerView->LoadAd(GetAdRequest());
}

bool BannerAdUnit::ShowAd() {
    // True here means that nothing is left to do, not that a banner is on screen.
    if (AdsManager::RemoveAdsOwned()) return true;
    if (!IsLoaded()) LoadAd();
    if (AdBannerView) AdBannerView->Show();
    return AdBannerView != nullptr;
}

void BannerAdUnit::HideAd() {
    if (AdBannerView) AdBannerView->Hide();
}

void BannerAdUnit::Destroy() {
    if (AdBannerView) AdBannerView->Destroy();
}

void BannerAdUnit::HandleOnAdLoaded(const void*, const Sdk::EventArgs&) {
    isLoaded = true;
    PostToMainThread([this] { OnAdLoaded.Invoke(); });
}

void BannerAdUnit::HandleOnAdFailedToLoad(const void*, const Sdk::AdFailedToLoadEventArgs&) {
    isLoaded = false;
    PostToMainThread([this] { OnAdFailedToLoad.Invoke(); });
}

void BannerAdUnit::HandleOnAdOpened(const void*, const Sdk::EventArgs&) {
    // An opened banner counts as used: if ShowAd() is called next, it finds isLoaded false and
    // builds a new view.
    isLoaded = false;
    PostToMainThread([this] { OnAdOpened.Invoke(); });
}

void BannerAdUnit::HandleOnAdClosed(const void*, const Sdk::EventArgs&) {
    isLoaded = false;
    PostToMainThread([this] { OnAdClosed.Invoke(); });
}

void BannerAdUnit::HandleOnAdLeavingApplication(const void*, const Sdk::EventArgs&) {
    isLoaded = false;
    PostToMainThread([this] { OnAdLeavingApplication.Invoke(); });
}

void BannerAdUnit::Reflect(Engine::TypeBuilder& t) {
    t.Field("AndroidAdId", &BannerAdUnit::AndroidAdId);
    t.Field("IosAdId", &BannerAdUnit::IosAdId);
    t.Field("HuaweiUnitId", &BannerAdUnit::HuaweiUnitId);
    t.Field("AdUnitPosition", &BannerAdUnit::AdUnitPosition);
    t.Field("AdUnitSize", &BannerAdUnit::AdUnitSize);
    t.Field("CustomWidth", &BannerAdUnit::CustomWidth);
    t.Field("CustomHeight", &BannerAdUnit::CustomHeight);
}

}  // namespace Kelvo::Ads
