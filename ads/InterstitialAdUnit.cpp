/*
 * Runs one interstitial through a cycle of load, show and reload, with a new mediation wrapper for
 * each round. The wrapper's events enter through the HandleOn... methods, which update the retry
 * counter where needed and post the unit's own events to the main thread. A close leads to
 * ReLoadAd() after a short wait, a failed load to the same routine after a growing one. The posted
 * work captures this, so the unit must outlive it.
 */
#include "ads/InterstitialAdUnit.h"

#include "ads/AdSwitches.h"
#include "platform/engine/Debug.h"

namespace Kelvo::Ads {

using Engine::Debug;

bool InterstitialAdUnit::IsLoaded() const {
    return interstitial && interstitial->IsLoaded();
}

void InterstitialAdUnit::LoadAd() {
    // Destroying unsubscribes the old wrapper; otherwise its state would stay hooked to the
    // service and report the same ad a second time.
    if (interstitial) interstitial->Destroy();
    interstitial =
        std::make_shared<MAX::MaxInterstitialAd>(PlatformId(MaxAndroidUnitId, MaxIosUnitId));
    auto& e = interstitial->events();
    e.OnAdLoaded += [this] { HandleOnAdLoaded(nullptr, nullptr); };
    e.OnAdFailedToLoad += [this] { HandleOnAdFailedToLoad(nullptr, nullptr); };
    e.OnAdOpening += [this] { HandleOnAdOpened(nullptr, nullptr); };
    e.OnAdClosed += [this] { HandleOnAdClosed(nullptr, nullptr); };
    e.OnAdFailedToDisplay += [this] { HandleOnAdFailedToShow(nullptr, nullptr); };
    // The constructor has already asked for an ad, before the handlers above were attached. This
    // call asks again unless the ad is ready by now, in which case no loaded report follows from
    // it.
    interstitial->LoadAd();
}

bool InterstitialAdUnit::ShowAd() {
    if (!IsLoaded()) return false;
    Debug::Log("[InterstitialAdUnit]: Showing Ad..");
    AppOpenCanShow = false;
    interstitial->Show();
    ReloadAfterShow(OnAdClosed, [this] { return ReLoadAd(0.5f); });
    return true;
}

Engine::Routine InterstitialAdUnit::ReLoadAd(float delay) {
    co_await Engine::WaitForSeconds(delay);
    if (interstitial) interstitial->Destroy();
    ClearEvents();
    // Declared in this class, not in the base, so it is cleared apart from ClearEvents().
    OnAdLeavingApplication.Clear();
    LoadAd();
}

void InterstitialAdUnit::HandleOnAdLoaded(const void*, const Sdk::EventArgs*) {
    Debug::Log("[InterstitialAdUnit]: HandleOnAdLoaded");
    retryAttempts = 0;
    PostToMainThread([this] { OnAdLoaded.Invoke(); });
}

void InterstitialAdUnit::HandleOnAdFailedToLoad(const void*, const Sdk::EventArgs*) {
    PostToMainThread([this] { OnAdFailedToLoad.Invoke(); });
    // Counted before the delay is computed: the first failure passes 1 and waits 2 s, the second
    // passes 2 and waits 4 s. A successful load sets the counter back to 0.
    retryAttempts += 1;
    // Engine routines belong to the main thread: the retry starts there.
    PostToMainThread([this, delay = RetryDelay(retryAttempts)] { StartRoutine(ReLoadAd(delay)); });
}

void InterstitialAdUnit::HandleOnAdOpened(const void*, const Sdk::EventArgs*) {
    Debug::Log("[InterstitialAdUnit]: HandleOnAdOpened");
    PostToMainThread([this] { OnAdOpened.Invoke(); });
}

void InterstitialAdUnit::HandleOnAdClosed(const void*, const Sdk::EventArgs*) {
    Debug::Log("[InterstitialAdUnit]: HandleOnAdClosed");
    PostToMainThread([this] { OnAdClosed.Invoke(); });
}

void InterstitialAdUnit::HandleOnAdLeavingApplication(const void*, const Sdk::EventArgs*) {
    Debug::Log("[InterstitialAdUnit]: HandleOnAdLeavingApplication");
    PostToMainThread([this] { OnAdLeavingApplication.Invoke(); });
}

void InterstitialAdUnit::HandleOnAdFailedToShow(const void*, const Sdk::EventArgs*) {
    PostToMainThread([this] { OnAdFailedToShow.Invoke(); });
}

void InterstitialAdUnit::Reflect(Engine::TypeBuilder& t) {
    using U = InterstitialAdUnit;
    // Id is inherited, so &U::Id is a pointer to a member of the base. The explicit template
    // arguments make it convert to a member of U, where deduction would see the base; AutoReload
    // needs the same.
    t.Field<U, std::string>("Id", &U::Id);
    t.Field("IosUnitId", &InterstitialAdUnit::IosUnitId);
    t.Field("AndroidUnitId", &InterstitialAdUnit::AndroidUnitId);
    t.Field("HuaweiUnitId", &InterstitialAdUnit::HuaweiUnitId);
    t.Field("MaxAndroidUnitId", &InterstitialAdUnit::MaxAndroidUnitId);
    t.Field("MaxIosUnitId", &InterstitialAdUnit::MaxIosUnitId);
    t.Field<U, bool>("AutoReload", &U::AutoReload);
}

}  // namespace Kelvo::Ads
