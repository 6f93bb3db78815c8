#pragma once
// One rewarded-interstitial advertisement of the mobile ads service (an entry of the settings'
// RewardedInterstitialAds; the facade falls back to the one with Id "default"). Its close
// event means "dismissed without the reward": it is raised 0.1 s after a dismissal that no
// reward preceded. Only the reward is handed to the main thread; the other events are raised
// where the service reports them.
#include <memory>
#include <string>

#include "ads/AdUnitBase.h"
#include "core/Callbacks.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/MobileAds.h"

namespace Kelvo::Ads {

class RewardedInterstitialAdUnit : public AdUnitBase {
  public:
    using UserEarnedReward = Engine::Event<const std::string& /*rewardType*/, double /*amount*/>;

    std::string Id;
    std::string IosUnitId, AndroidUnitId;  // only AndroidUnitId is used, on every platform
    bool AutoReload = true;
    bool EnforceCapping = false;
    int MaxAdsPerSession = 3;

    VoidCallback OnAdLoaded, OnAdFailedToLoad, OnAdFailedToShow, OnAdOpened, OnAdClosed;
    UserEarnedReward OnUserEarnedReward;

    std::shared_ptr<Sdk::RewardedInterstitialAd> rewardedInterstitialAd;
    // Shows started in this process, counted when each starts.
    int adsDisplayed = 0;
    bool adLoaded = false;
    bool earned = false;

    bool IsLoaded() const { return rewardedInterstitialAd && adLoaded; }
    void LoadAd() override;
    bool ShowAd() override;
    Engine::Routine ReLoadAd();

    void HandleAdFailedToPresent(const void* sender, const Sdk::AdErrorEventArgs& args);
    void HandleAdDidPresent(const void* sender, const Sdk::EventArgs& args);
    Engine::Routine HandleAdDidDismiss(const void* sender, Sdk::EventArgs args);

    static void Reflect(Engine::TypeBuilder& t);
};

}  // namespace Kelvo::Ads
