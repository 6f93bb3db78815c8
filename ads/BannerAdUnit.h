/*
 * Describes one configurable banner and holds its current view. The reflected fields choose the
 * id, position and size, which are read when LoadAd builds a view, so changing them later has no
 * effect until the next load. The view pointer and the loaded flag together tell ShowAd whether a
 * request is needed.
 */
#pragma once
// A banner view of the mobile ads service. Nothing in the game creates one; it stands ready
// for screens that want it. Remove-ads stops it: it loads nothing, and showing reports success.
#include <memory>
#include <string>

#include "ads/AdUnitBase.h"
#include "ads/MaxAds.h"
#include "core/Callbacks.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/EnumNames.h"
#include "platform/sdk/MobileAds.h"

namespace Kelvo::Ads {

class BannerAdUnit : public AdUnitBase {
  public:
    // A new size needs an entry in the name table below and a case in GetBannerAdSize; without the
    // case it becomes Banner.
    enum class BannerAdSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3,
                              SmartBanner = 4, Custom = 5 };

    std::string AndroidAdId, IosAdId, HuaweiUnitId;  // only AndroidAdId is used, everywhere
    // Cast straight to the service's own position type, so the numbers must agree: Center goes
    // over as 6.
    MAX::BannerPosition AdUnitPosition = MAX::BannerPosition::Top;
    BannerAdSize AdUnitSize = BannerAdSize::Banner;
    // Read only when AdUnitSize is Custom.
    int CustomWidth = 0, CustomHeight = 0;

    VoidCallback OnAdLoaded, OnAdFailedToLoad, OnAdOpened, OnAdClosed, OnAdLeavingApplication;

    // Null until a LoadAd gets past the remove-ads check.
    std::shared_ptr<Sdk::BannerView> AdBannerView;
    bool isLoaded = false;

    bool IsLoaded() const { return AdBannerView && isLoaded; }
    void LoadAd() override;
    bool ShowAd() override;
    void HideAd();
    void Destroy();
    Sdk::AdSize GetBannerAdSize() const;

    void HandleOnAdLoaded(const void* sender, const Sdk::EventArgs& args);
    void HandleOnAdFailedToLoad(const void* sender, const Sdk::AdFailedToLoadEventArgs& args);
    void HandleOnAdOpened(const void* sender, const Sdk::EventArgs& args);
    void HandleOnAdClosed(const void* sender, const Sdk::EventArgs& args);
    void HandleOnAdLeavingApplication(const void* sender, const Sdk::EventArgs& args);

    static void Reflect(Engine::TypeBuilder& t);
};

TARNFELL_ENUM(BannerAdUnit::BannerAdSize, {BannerAdUnit::BannerAdSize::Banner, "Banner"},
                  {BannerAdUnit::BannerAdSize::MediumRectangle, "MediumRectangle"},
                  {BannerAdUnit::BannerAdSize::IABBanner, "IABBanner"},
                  {BannerAdUnit::BannerAdSize::Leaderboard, "Leaderboard"},
                  {BannerAdUnit::BannerAdSize::SmartBanner, "SmartBanner"},
                  {BannerAdUnit::BannerAdSize::Custom, "Custom"})

}  // namespace Kelvo::Ads
