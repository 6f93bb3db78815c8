/*
 * Shows an app-open advertisement when the game returns from a pause, and asks for the next one
 * after each dismissal. A return passes through OnApplicationPause to ShowAdIfAvailable; the
 * hidden event leads to OnAppOpenDismissedEvent, which reloads and schedules ResetIsShowingAd. Two
 * flags steer this: the shared CanShowAds gate and isShowingAd.
 */
#include "ads/AppOpenAdManager.h"

#include "ads/AdUnitBase.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"

using Engine::Debug;

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

const std::string& AppOpenAdManager::UnitId() const {
    return Kelvo::Ads::PlatformId(MaxAndroidUnitId, MaxIosUnitId);
}

bool AppOpenAdManager::IsAdAvailable() const {
    if (Kelvo::Ads::RemoveAdsOwned() || !CanShowAds) return false;
    return Sdk::AdMediation::Current()->IsAppOpenAdReady(UnitId());
}

void AppOpenAdManager::LoadAd() {
    if (Kelvo::Ads::RemoveAdsOwned()) return;
    Debug::Log("App-Open : LoadAd()");
    auto sdk = Sdk::AdMediation::Current();
    sdk->LoadAppOpenAd(UnitId());
    // Each call asks for a load, but the handler is added once: a dismissal calls LoadAd again,
    // and would otherwise add one more handler every time.
    if (dismissHandlerAdded_) return;
    dismissHandlerAdded_ = true;
    Engine::Ref<AppOpenAdManager> self(this);
    sdk->AppOpen.OnAdHiddenEvent += [self](const std::string& id, const Sdk::AdInfo& info) {
        if (AppOpenAdManager* manager = self.Get()) manager->OnAppOpenDismissedEvent(id, info);
    };
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!CanShowAds || ForceNotToShowAds || Kelvo::Ads::RemoveAdsOwned()) return;
    Debug::Log("App-Open : ShowAdIfAvailable()");
    if (IsAdAvailable() && !isShowingAd) {
        // Set before the show, so that a resume caused by the advertisement itself is ignored in
        // OnApplicationPause.
        isShowingAd = true;
        Sdk::AdMediation::Current()->ShowAppOpenAd(UnitId());
        return;
    }
    Debug::Log(std::string("App-Open : ShowAdIfAvailable(), IsAdAvailable=") +
               TrueFalse(IsAdAvailable()) + ", isShowingAd=" + TrueFalse(isShowingAd));
}

void AppOpenAdManager::ResetIsShowingAd() {
    isShowingAd = false;
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
    Debug::Log(std::string("App-Open : OnApplicationPause(), pause=") + TrueFalse(paused));
    if (paused || isShowingAd) return;
    // With the gate closed, the first return only opens it and the second may show. A return
    // during a show stops above and does not use up that step.
    if (CanShowAds)
        ShowAdIfAvailable();
    else
        CanShowAds = true;
}

void AppOpenAdManager::OnAppOpenDismissedEvent(const std::string&, const Sdk::AdInfo&) {
    Debug::Log("App-Open : Closed app open ad");
    // Delayed calls belong to the main thread: the reset is scheduled from there.
    Engine::Ref<AppOpenAdManager> self(this);
    Engine::Runtime::Current().dispatcher.Post([self] {
        // The 4 s keep isShowingAd set over the resume that can follow the close, which could
        // otherwise bring up another advertisement.
        if (AppOpenAdManager* manager = self.Get()) manager->Invoke("ResetIsShowingAd", 4);
    });
    LoadAd();
}

void AppOpenAdManager::Reflect(Engine::TypeBuilder& t) {
    t.Field("AndroidAdId", &AppOpenAdManager::AndroidAdId);
    t.Field("IosAdId", &AppOpenAdManager::IosAdId);
    t.Field("MaxIosUnitId", &AppOpenAdManager::MaxIosUnitId);
    t.Field("MaxAndroidUnitId", &AppOpenAdManager::MaxAndroidUnitId);
    // Invoke asks for this method by name, so both strings must change together; without the
    // reset, isShowingAd would stay set and block later shows.
    t.Method("ResetIsShowingAd", &AppOpenAdManager::ResetIsShowingAd);
}
