#pragma once
// The ad-mediation service as the game calls it: an SDK key and initialisation with a ready
// event, test device ids, and four formats (interstitial, rewarded, app-open, banner) whose
// events are format-wide: every report names the ad unit id it concerns. Events are raised on
// the service's own thread. Calls are safe from any thread.
//
// Current() is the service of the running engine: the stand-in (AdMediationSandbox) unless a
// real one was installed with Install().
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/Signal.h"

namespace Sdk {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;  // "INTER", "REWARDED", "APPOPEN", "BANNER"
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0;  // in dollars, for revenue reports
};

struct ErrorInfo {
    int Code = 0;
    std::string Message;
    std::string ToString() const;  // "ErrorInfo{code: 204, message: No Fill}"
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

struct SdkConfiguration {
    bool IsSuccessfullyInitialized = false;
    std::string CountryCode;
};

// The service's banner positions, in its own numbering.
enum class AdViewPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

struct RgbaColor {
    float r = 0, g = 0, b = 0, a = 1;
};

class AdMediation {
  public:
    using IdInfo = Signal<const std::string&, const AdInfo&>;
    using IdError = Signal<const std::string&, const ErrorInfo&>;

    struct FullScreenEvents {
        IdInfo OnAdLoadedEvent;
        IdError OnAdLoadFailedEvent;
        IdInfo OnAdDisplayedEvent;
        Signal<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
        IdInfo OnAdClickedEvent;
        IdInfo OnAdHiddenEvent;
        IdInfo OnAdRevenuePaidEvent;
    };
    struct RewardedEvents : FullScreenEvents {
        Signal<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
    };
    struct BannerEvents {
        IdInfo OnAdLoadedEvent;
        IdError OnAdLoadFailedEvent;
        IdInfo OnAdClickedEvent;
        IdInfo OnAdRevenuePaidEvent;
        IdInfo OnAdExpandedEvent;
        IdInfo OnAdCollapsedEvent;
    };

    virtual ~AdMediation() = default;

    static std::shared_ptr<AdMediation> Current();
    // Replaces the running engine's service (a real SDK, or a test's own).
    static void Install(std::shared_ptr<AdMediation> service);

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
    // A panel over the game listing every ad unit the service knows and its state.
    virtual void ShowMediationDebugger() = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                  const std::string& customData = {}) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {},
                               const std::string& customData = {}) = 0;

    // A banner loads (and refreshes) by itself once created; it is on screen only once shown.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, RgbaColor color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    Signal<const SdkConfiguration&> OnSdkInitializedEvent;
    FullScreenEvents Interstitial;
    RewardedEvents Rewarded;
    FullScreenEvents AppOpen;
    BannerEvents Banner;
};

}  // namespace Sdk
