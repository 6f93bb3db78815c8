#pragma once
// The ads manager: starts the mobile ads and ad-mediation services, keeps the remove-ads switch,
// and finds configured units by id. Held by Singleton<AdsManager>.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdSwitches.h"
#include "ads/AdsSettings.h"
#include "core/Singleton.h"

namespace Kelvo::Ads {

class AdsManager : public Generics::Singleton<AdsManager> {
  public:
    using RewardCallback = std::function<void()>;

    // Set by the purchases once remove-ads is owned. Main thread only.
    static inline bool& RemoveAds = RemoveAdsSwitch;
    // The player owns remove-ads: the switch, the stored grant ("score_a"), or the store's own
    // record of the purchase (charged, and the game stopped before it granted it). Every
    // advertisement the player did not ask for asks this, never the switch alone, which is only
    // set once a purchase listener has run.
    static bool RemoveAdsOwned() { return Kelvo::Ads::RemoveAdsOwned(); }
    static std::shared_ptr<AdsSettings> Settings() { return AdsSettings::Instance(); }

    // The mobile ads service has reported its initialisation.
    bool IsInitialized() const { return isInitialized_; }
    std::atomic<bool> isInitializing{false};

    // Starts both services once; safe to call again.
    void Init();

    static InterstitialAdUnit* GetInterstitial(const std::string& id);
    static RewardedAdUnit* GetRewarded(const std::string& id);
    static RewardedInterstitialAdUnit* GetRewardedInterstitial(const std::string& id);
    static void LoadInterstitial(const std::string& id);
    static void LoadRewarded(const std::string& id);
    static void LoadRewardedInterstitial(const std::string& id);
    static void LoadAllInterstitialAds();
    static void LoadAllRewardedAds();
    static void LoadAllRewardedInterstitial();

    static bool ShowInterstitial(const std::string& id, InterstitialAdUnit*& adUnit);
    static bool ShowInterstitial(const std::string& id);
    static bool ShowRewarded(const std::string& id, RewardedAdUnit*& adUnit,
                             RewardCallback onEarnedReward, RewardCallback onAdClosed);
    static bool ShowRewarded(const std::string& id, RewardCallback onEarnedReward,
                             RewardCallback onAdClosed);
    static bool ShowRewardedInterstitial(const std::string& id,
                                         RewardedInterstitialAdUnit*& adUnit,
                                         RewardCallback onEarnedReward,
                                         RewardCallback onAdClosed);
    // Looks the id up among the rewarded units, as the service's older callers expect.
    static bool ShowRewardedInterstitial(const std::string& id, RewardCallback onEarnedReward,
                                         RewardCallback onAdClosed);

    void Awake() override;
    void OnApplicationFocus(bool focused) override;

  private:
    std::atomic<bool> isInitialized_{false};
    bool mediationHandlerAdded_ = false;
};

}  // namespace Kelvo::Ads
