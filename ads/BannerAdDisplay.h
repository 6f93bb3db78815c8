#pragma once
// A banner of the ad-mediation service, on screen for as long as its object is (only the first
// enable shows it; Show and Hide act at once). Placed on a screen object with the unit ids and
// the position set in the scene. A player who owns remove-ads never sees it.
#include <memory>
#include <string>

#include "ads/MaxAds.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"

namespace Kelvo::Ads {

class BannerAdDisplay : public Engine::Behaviour {
  public:
    std::string MaxIosUnitId, MaxAndroidUnitId;
    MAX::BannerPosition AdPosition = MAX::BannerPosition::Top;
    std::shared_ptr<MAX::MaxBannerAd> AdUnit;
    bool AutoLoadAd = true;  // not read
    bool ShowAndHideWithObject = true;
    bool isStarting = false;

    void Show();
    void Hide();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    bool shown_ = false;
};

}  // namespace Kelvo::Ads
