#pragma once
// The stand-in ad-mediation service. Initialisation, loads and banner loads answer after the
// unit's latency on the service's own thread; whether they fill, fail or show comes from the
// ad behaviour. Full-screen shows go through the presenter; banners are drawn at their
// positions once loaded and shown. Error codes are the service's: 204 no fill, -5001 load
// failed, -4205 display failed, -23 another ad is showing, -24 not ready.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/AdBehaviour.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/Presenter.h"
#include "platform/sdk/ServiceThread.h"

namespace Sdk {


class AdMediationSandbox : public AdMediation,
                           public std::enable_shared_from_this<AdMediationSandbox> {
  public:
    enum class UnitState { NotLoaded, Loading, Ready, Showing, Failed };
    struct UnitReport {
        std::string format;  // "interstitial", "rewarded", "app open", "banner"
        std::string adUnitId;
        UnitState state;
        std::string lastError;
    };
    struct BannerReport {
        std::string adUnitId;
        AdViewPosition position;
        bool loaded, visible;
        std::string adaptive;  // the "adaptive_banner" extra parameter, as set
        RgbaColor background;
    };

    AdMediationSandbox(const StandInParts& parts, Engine::Runtime& rt);

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void ShowMediationDebugger() override;

    void LoadInterstitial(const std::string& id) override { Load(kInterstitial, id); }
    bool IsInterstitialReady(const std::string& id) const override {
        return Ready(kInterstitial, id);
    }
    void ShowInterstitial(const std::string& id, const std::string& placement = {},
                          const std::string& customData = {}) override {
        Show(kInterstitial, id, placement, customData);
    }
    void LoadRewardedAd(const std::string& id) override { Load(kRewarded, id); }
    bool IsRewardedAdReady(const std::string& id) const override { return Ready(kRewarded, id); }
    void ShowRewardedAd(const std::string& id, const std::string& placement = {},
                        const std::string& customData = {}) override {
        Show(kRewarded, id, placement, customData);
    }
    void LoadAppOpenAd(const std::string& id) override { Load(kAppOpen, id); }
    bool IsAppOpenAdReady(const std::string& id) const override { return Ready(kAppOpen, id); }
    void ShowAppOpenAd(const std::string& id, const std::string& placement = {},
                       const std::string& customData = {}) override {
        Show(kAppOpen, id, placement, customData);
    }

    void CreateBanner(const std::string& id, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string& id, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& id, RgbaColor color) override;
    void ShowBanner(const std::string& id) override;
    void HideBanner(const std::string& id) override;
    void DestroyBanner(const std::string& id) override;

    // What the debugger lists (and tests and the command line read).
    std::vector<UnitReport> Units() const;
    std::vector<BannerReport> Banners() const;
    std::vector<std::string> TestDevices() const;
    bool DebuggerShown() const;
    // What the panel's close button does: the panel goes at the next step.
    void CloseMediationDebugger();
    Engine::GameObject* BannerOverlayOf(const std::string& id) const;  // main thread
    // Main thread, in the frame step: banners and the panel on screen.
    void Step();

  private:
    enum Format { kInterstitial, kRewarded, kAppOpen };
    struct Unit {
        UnitState state = UnitState::NotLoaded;
        std::string lastError;
    };
    struct BannerState {
        AdViewPosition position = AdViewPosition::TopCenter;
        std::string adaptive;
        RgbaColor background{0, 0, 0, 0};
        bool loaded = false, visible = false;
        bool impressionDue = false;  // loaded anew: report its revenue once it is on screen
        uint64_t generation = 0;     // answers for an older load or banner are dropped
    };
    // What a drawn banner was made from; it is drawn anew when that changes.
    struct DrawnBanner {
        AdViewPosition position;
        std::string adaptive;
        RgbaColor background;
        Language language;  // drawn again when the player switches
        std::unique_ptr<BannerOverlay> overlay;
    };

    void Load(Format format, const std::string& id);
    bool Ready(Format format, const std::string& id) const;
    void Show(Format format, const std::string& id, const std::string& placement,
              const std::string& customData);
    void AnswerLoad(Format format, const std::string& id, const UnitBehaviour& behaviour);
    void LoadBanner(const std::string& id, BannerState& banner);  // mutex held
    void AnswerBanner(const std::string& id, uint64_t generation, const UnitBehaviour& behaviour);
    FullScreenEvents& EventsOf(Format format);
    // Runs `action` on the service's thread `delay` seconds from now.
    void Later(double delay, std::function<void()> action);
    void SyncBanners();
    void SyncDebugger();
    std::vector<std::string> DebuggerLines() const;

    StandInParts parts_;
    ServiceThread thread_;
    mutable std::mutex mutex_;
    std::string sdkKey_;
    bool initializing_ = false, initialized_ = false;
    std::vector<std::string> testDevices_;
    std::map<std::pair<Format, std::string>, Unit> units_;
    std::map<std::string, BannerState> banners_;
    uint64_t bannerGeneration_ = 0;
    bool debuggerWanted_ = false;
    // Main thread only: what is on screen.
    std::map<std::string, DrawnBanner> drawn_;
    std::unique_ptr<DebuggerOverlay> debugger_;
};

}  // namespace Sdk
