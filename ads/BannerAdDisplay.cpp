/*
 * Ties a mediation banner to the life of a scene object: made on waking, shown and hidden with the
 * object, destroyed at the end. Showing is refused while remove-ads is owned. The shown_ flag
 * records the last request, and Update() polls it against ownership, so a purchase needs no
 * callback into this class.
 */
#include "ads/BannerAdDisplay.h"

#include "ads/AdUnitBase.h"
#include "ads/AdsManager.h"

namespace Kelvo::Ads {

void BannerAdDisplay::Awake() {
    // The banner binds to the mediation service that is current when it is constructed, so the
    // manager gets its Init() first.
    if (AdsManager* manager = Generics::Singleton<AdsManager>::Instance()) manager->Init();
    AdUnit = std::make_shared<MAX::MaxBannerAd>(PlatformId(MaxAndroidUnitId, MaxIosUnitId),
                                                AdPosition, true);
}

void BannerAdDisplay::Show() {
    if (!AdUnit || AdsManager::RemoveAdsOwned()) return;
    AdUnit->ShowAd();
    shown_ = true;
}

void BannerAdDisplay::Hide() {
    if (!AdUnit) return;
    AdUnit->HideAd();
    shown_ = false;
}

void BannerAdDisplay::OnEnable() {
    if (ShowAndHideWithObject && !isStarting) Show();
    isStarting = true;
}

void BannerAdDisplay::Update() {
    // Remove-ads bought while the banner is up takes it down at once.
    if (shown_ && AdsManager::RemoveAdsOwned()) Hide();
}

void BannerAdDisplay::OnDisable() {
    if (ShowAndHideWithObject) Hide();
}

void BannerAdDisplay::OnDestroy() {
    if (AdUnit) AdUnit->Destroy();
}

void BannerAdDisplay::Reflect(Engine::TypeBuilder& t) {
    t.Field("MaxIosUnitId", &BannerAdDisplay::MaxIosUnitId);
    t.Field("MaxAndroidUnitId", &BannerAdDisplay::MaxAndroidUnitId);
    t.Field("AdPosition", &BannerAdDisplay::AdPosition);
    t.Field("AutoLoadAd", &BannerAdDisplay::AutoLoadAd);
    t.Field("ShowAndHideWithObject", &BannerAdDisplay::ShowAndHideWithObject);
}

}  // namespace Kelvo::Ads
