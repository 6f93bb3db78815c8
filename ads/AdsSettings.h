#pragma once
// The ads settings: which ad units exist, of which format, in priority order, and the services'
// keys and test devices. A data asset at resource path "Ads-Settings", loaded on first use and
// kept for the rest of the run. All ids and keys are opaque settings strings.
#include <memory>
#include <string>
#include <vector>

#include "ads/InterstitialAdUnit.h"
#include "ads/RewardedAdUnit.h"
#include "ads/RewardedInterstitialAdUnit.h"
#include "platform/engine/Resources.h"

namespace Kelvo::Ads {

// A name screens pass with their requests, and the format they ask for with it.
struct AdPlacement {
    std::string Name;
    std::string Format;  // "interstitial", "rewarded", "rewarded interstitial"

    static void Reflect(Engine::TypeBuilder& t);
};

class AdsSettings : public Engine::DataAsset {
  public:
    static constexpr const char* kResourcePath = "Ads-Settings";

    bool AutoInitialize = true;
    std::string MaxSDKKey;
    std::vector<std::string> TestDevices;
    std::vector<std::string> MaxTestDevices;
    bool AutoLoadAllInterstitialAds = true;
    std::vector<InterstitialAdUnit> InterstitialAds;
    bool AutoLoadAllRewardedAds = true;
    std::vector<RewardedAdUnit> RewardedAds;
    bool AutoLoadAllRewardedInterstitialAds = true;
    std::vector<RewardedInterstitialAdUnit> RewardedInterstitialAds;
    // The placements the screens use, for the tools that list them.
    std::vector<AdPlacement> Placements;

    // The cached asset, loaded when there is none; null (with an error logged) when it cannot be.
    static std::shared_ptr<AdsSettings> Instance();
    static void SetInstance(std::shared_ptr<AdsSettings> settings);

    static void Reflect(Engine::TypeBuilder& t);
};

}  // namespace Kelvo::Ads
