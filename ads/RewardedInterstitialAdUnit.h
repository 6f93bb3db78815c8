#pragma once
// One rewarded-interstitial advertisement of the mobile ads service (an entry of the settings'
// RewardedInterstitialAds; the facade falls back to the one with Id "default"). Its close
// event means "dismissed without the reward": it is raised 0.1 s after a dismissal that no
// reward preceded; the dismissed event follows it at every dismissal, rewarded or not. The
// reward, the dismissal and a failed show reach the main thread; the load and presented events
// are raised where the service reports them. It reloads 1 s after each show has gone (dismissed
// or failed), never while its show is still up.
#include <memory>
#include <string>

#include "ads/AdUnitBase.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/MobileAds.h"

namespace Kelvo::Ads {

class RewardedInterstitialAdUnit : public FullScreenAdUnit {
  public:
    using UserEarnedReward = Engine::Event<const std::string& /*rewardType*/, double /*amount*/>;

    std::string IosUnitId, AndroidUnitId;  // only AndroidUnitId is used, on every platform
    bool EnforceCapping = false;
    int MaxAdsPerSession = 3;

    // The show has gone, with or without its reward (after OnAdClosed when that is raised).
    VoidCallback OnAdDismissed;
    UserEarnedReward OnUserEarnedReward;

    std::shared_ptr<Sdk::RewardedInterstitialAd> rewardedInterstitialAd;
    // Shows started in this process, counted when each starts.
    int adsDisplayed = 0;
    bool adLoaded = false;  // loaded and not yet shown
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
