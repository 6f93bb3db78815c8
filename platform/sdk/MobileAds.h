#pragma once
// The mobile ads service as the game calls it: initialisation with a completion, a request
// configuration with test device ids, rewarded-interstitial advertisements (loaded with a
// callback that hands over the ad or the error, shown with a reward callback, reporting their
// full-screen presentation through events) and a stand-alone banner view. Callbacks and events
// come on the service's own thread. Calls are safe from any thread.
//
// Current() is the service of the running engine: the stand-in (MobileAdsSandbox) unless a real
// one was installed with Install().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/Signal.h"

namespace Sdk {

struct EventArgs {};

struct AdError {
    int Code = 0;
    std::string Message;
    std::string GetMessage() const { return Message; }
    std::string ToString() const;  // "AdError{code: 3, message: No fill.}"
};
struct AdErrorEventArgs : EventArgs {
    AdError Error;
};
struct AdFailedToLoadEventArgs : EventArgs {
    AdError LoadAdError;
};

struct AdRequest {
    std::vector<std::string> Keywords;
};

struct RequestConfiguration {
    std::vector<std::string> TestDeviceIds;
};

struct InitializationStatus {
    // Adapter name → ready.
    std::vector<std::pair<std::string, bool>> AdapterStatusMap;
};

struct GrantedReward {
    std::string Type;
    double Amount = 0;
};

// Sizes in density-independent pixels; a full-width size has width -1.
struct AdSize {
    int Width = 320, Height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize IABBanner() { return {468, 60}; }
    static AdSize Leaderboard() { return {728, 90}; }
    static AdSize SmartBanner() { return {-1, 50}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4,
                        BottomRight = 5, Center = 6 };

using AdEvent = Signal<const void* /*sender*/, const EventArgs&>;

class RewardedInterstitialAd {
  public:
    virtual ~RewardedInterstitialAd() = default;
    // Presents the ad; `onUserEarnedReward` is called when the viewer has earned the reward.
    virtual void Show(std::function<void(const GrantedReward&)> onUserEarnedReward) = 0;
    virtual void Destroy() = 0;

    Signal<const void*, const AdErrorEventArgs&> OnAdFailedToPresentFullScreenContent;
    AdEvent OnAdDidPresentFullScreenContent;
    AdEvent OnAdDidDismissFullScreenContent;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual AdSize Size() const = 0;

    AdEvent OnAdLoaded;
    Signal<const void*, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
    AdEvent OnAdOpening;
    AdEvent OnAdClosed;
};

class MobileAds {
  public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;

    virtual ~MobileAds() = default;

    static std::shared_ptr<MobileAds> Current();
    static void Install(std::shared_ptr<MobileAds> service);

    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Calls back with the ad (error null) or with the error (ad null).
    virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            LoadCallback callback) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
};

}  // namespace Sdk
