#pragma once
// One configured interstitial of the ad-mediation service (an entry of the settings'
// InterstitialAds). It owns the mediation ad object, raises its own events on the main thread,
// reloads 0.5 s after each close or failed show and retries failed loads after 2, 4, 8, 16,
// then 32 s.
#include <memory>
#include <string>

#include "ads/AdUnitBase.h"
#include "ads/MaxAds.h"
#include "platform/engine/TypeRegistry.h"

namespace Kelvo::Ads {

class InterstitialAdUnit : public FullScreenAdUnit {
  public:
    std::string IosUnitId, AndroidUnitId, HuaweiUnitId;  // other services' ids; not used here
    std::string MaxAndroidUnitId, MaxIosUnitId;

    VoidCallback OnAdLeavingApplication;

    std::shared_ptr<MAX::MaxInterstitialAd> interstitial;
    int retryAttempts = 0;

    bool IsLoaded() const;
    void LoadAd() override;
    bool ShowAd() override;
    Engine::Routine ReLoadAd(float delay);

    void HandleOnAdLoaded(const void* sender, const Sdk::EventArgs* args);
    void HandleOnAdFailedToLoad(const void* sender, const Sdk::EventArgs* args);
    void HandleOnAdOpened(const void* sender, const Sdk::EventArgs* args);
    void HandleOnAdClosed(const void* sender, const Sdk::EventArgs* args);
    void HandleOnAdLeavingApplication(const void* sender, const Sdk::EventArgs* args);
    void HandleOnAdFailedToShow(const void* sender, const Sdk::EventArgs* args);

    static void Reflect(Engine::TypeBuilder& t);
};

}  // namespace Kelvo::Ads
