#pragma once
// App-open advertisements of the ad-mediation service: one when the player comes back to the
// game, and one during the splash. CanShowAds lets every full-screen advertisement and every
// trip to a purchase dialog suppress the one that would follow it: the next return re-arms it
// instead of showing one. Held by Singleton<AppOpenAdManager>; the unit ids are settings of the
// object that carries it.
#include <string>

#include "ads/AdSwitches.h"
#include "core/Singleton.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/AdMediation.h"

class AppOpenAdManager : public Kelvo::Generics::Singleton<AppOpenAdManager> {
  public:
    std::string AndroidAdId, IosAdId;  // another service's ids; not read
    std::string MaxIosUnitId, MaxAndroidUnitId;
    static inline bool ForceNotToShowAds = false;
    static inline bool& CanShowAds = Kelvo::Ads::AppOpenCanShow;
    // Set when a show is asked for; cleared 4 s after the advertisement is dismissed.
    bool isShowingAd = false;

    bool IsAdAvailable() const;
    void LoadAd();
    void ShowAdIfAvailable();
    void ResetIsShowingAd();
    void OnApplicationPause(bool paused) override;
    // The service's app-open hidden event, for any app-open unit.
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);

    static void Reflect(Engine::TypeBuilder& t);

  private:
    const std::string& UnitId() const;
    bool dismissHandlerAdded_ = false;
};
