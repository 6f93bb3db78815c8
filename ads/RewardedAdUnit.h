#pragma once
// One configured rewarded advertisement of the ad-mediation service (an entry of the settings'
// RewardedAds). It owns the mediation ad object, raises its own events on the main thread,
// reloads 0.5 s after each close or failed show and retries failed loads after 2, 4, 8, 16,
// then 32 s.
#include <memory>
#include <string>

#include "ads/AdUnitBase.h"
#include "ads/MaxAds.h"
#include "platform/engine/TypeRegistry.h"

namespace Kelvo::Ads {

class RewardedAdUnit : public FullScreenAdUnit {
  public:
    using UserEarnedReward = Engine::Event<const std::string& /*rewardType*/, double /*amount*/>;

    std::string IosUnitId, AndroidUnitId, HuaweiUnitId;  // other services' ids; not used here
    std::string MaxAndroidUnitId, MaxIosUnitId;
    bool EnforceCapping = false;
    int MaxAdsPerSession = 3;

    UserEarnedReward OnUserEarnedReward;

    std::shared_ptr<MAX::MaxRewardedAd> rewardedAd;
    // Shows started in this process, counted when each starts.
    int adsDisplayed = 0;
    int retryAttempts = 0;

    bool IsLoaded() const;
    void LoadAd() override;
    bool ShowAd() override;
    Engine::Routine ReLoadAd(float delay);

    // The mediation object's notifications; the mediation path passes no arguments.
    void HandleOnAdLoaded(const void* sender, const Sdk::EventArgs* args);
    void HandleOnAdFailedToLoad(const void* sender, const Sdk::EventArgs* args);
    void HandleOnAdFailedToShow(const void* sender, const Sdk::EventArgs* args);
    void HandleOnAdOpened(const void* sender, const Sdk::EventArgs* args);
    void HandleOnAdClosed(const void* sender, const Sdk::EventArgs* args);
    void HandleOnUserEarnedReward(const void* sender, const Sdk::GrantedReward* reward);

    static void Reflect(Engine::TypeBuilder& t);
};

}  // namespace Kelvo::Ads
