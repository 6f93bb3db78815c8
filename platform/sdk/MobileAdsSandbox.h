#pragma once
// The stand-in mobile ads service. Initialisation and loads answer after the latency on the
// service's own thread; fill, failures and how a show ends come from the ad behaviour. A
// rewarded-interstitial ad is shown once, through the presenter; banner views are drawn at their
// positions while loaded and shown. Error codes are the service's: 0 internal error (a load
// failure), 3 no fill, 1 an ad shown twice or another ad on screen, 4 display failed.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/Presenter.h"
#include "platform/sdk/ServiceThread.h"

namespace Sdk {

class SandboxBannerView;

class MobileAdsSandbox : public MobileAds, public std::enable_shared_from_this<MobileAdsSandbox> {
  public:
    MobileAdsSandbox(const StandInParts& parts, Engine::Runtime& rt);

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    LoadCallback callback) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;

    RequestConfiguration GetRequestConfiguration() const;
    Engine::GameObject* BannerOverlayOf(const BannerView& view) const;  // main thread

    // Main thread, in the frame step: banner views on screen.
    void Step();

    // For the ads and views this service made.
    void Later(double delay, std::function<void()> action);
    const StandInParts& Parts() const { return parts_; }

  private:
    struct Drawn {
        std::weak_ptr<SandboxBannerView> view;
        Language language;  // drawn again when the player switches
        std::unique_ptr<BannerOverlay> overlay;
    };

    StandInParts parts_;
    ServiceThread thread_;
    mutable std::mutex mutex_;
    RequestConfiguration configuration_;
    std::vector<std::weak_ptr<SandboxBannerView>> views_;
    std::vector<Drawn> drawn_;  // main thread only
};

class SandboxRewardedInterstitialAd
    : public RewardedInterstitialAd,
      public std::enable_shared_from_this<SandboxRewardedInterstitialAd> {
  public:
    SandboxRewardedInterstitialAd(std::weak_ptr<MobileAdsSandbox> service, std::string adUnitId);
    void Show(std::function<void(const GrantedReward&)> onUserEarnedReward) override;
    void Destroy() override;

  private:
    void FailToPresent(AdError error);

    std::weak_ptr<MobileAdsSandbox> service_;
    std::string adUnitId_;
    std::mutex mutex_;
    bool used_ = false, destroyed_ = false;
};

class SandboxBannerView : public BannerView,
                          public std::enable_shared_from_this<SandboxBannerView> {
  public:
    SandboxBannerView(std::weak_ptr<MobileAdsSandbox> service, std::string adUnitId, AdSize size,
                      AdPosition position);
    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    AdSize Size() const override { return size_; }

    const std::string& AdUnitId() const { return adUnitId_; }
    AdPosition Position() const { return position_; }
    // Loaded, shown and not destroyed.
    bool OnScreen() const;
    // A tap on the drawn banner: it opens its landing page, which closes again.
    void Tap();

  private:
    std::weak_ptr<MobileAdsSandbox> service_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    mutable std::mutex mutex_;
    bool loaded_ = false, visible_ = false, destroyed_ = false;
    uint64_t generation_ = 0;
};

}  // namespace Sdk
