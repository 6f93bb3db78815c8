/*
 * Keeps one rewarded advertisement going round from load to show to reload. LoadAd makes a fresh
 * mediation object and wires its notifications to the HandleOn methods, which post this unit's own
 * events to the main thread. ShowAd arms ReLoadAd for the end of the show, and a failed load
 * starts the same routine after a longer wait; both lead back to LoadAd.
 */
#include "ads/RewardedAdUnit.h"

#include "ads/AdSwitches.h"
#include "platform/engine/Debug.h"

namespace Kelvo::Ads {

using Engine::Debug;

bool RewardedAdUnit::IsLoaded() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

void RewardedAdUnit::LoadAd() {
    // The object it replaces (if any) is destroyed by the reload routine, not here.
    rewardedAd = std::make_shared<MAX::MaxRewardedAd>(PlatformId(MaxAndroidUnitId, MaxIosUnitId));
    auto& e = rewardedAd->events();
    e.OnAdLoaded += [this] { HandleOnAdLoaded(nullptr, nullptr); };
    e.OnAdFailedToLoad += [this] { HandleOnAdFailedToLoad(nullptr, nullptr); };
    e.OnAdFailedToShow += [this] { HandleOnAdFailedToShow(nullptr, nullptr); };
    e.OnAdOpened += [this] { HandleOnAdOpened(nullptr, nullptr); };
    e.OnAdClosed += [this] { HandleOnAdClosed(nullptr, nullptr); };
    e.OnUserEarnedReward += [this](const std::string&, double) {
        HandleOnUserEarnedReward(nullptr, nullptr);
    };
    rewardedAd->LoadAd();
}

bool RewardedAdUnit::ShowAd() {
    if (!IsLoaded()) return false;
    // With the default cap of 3, counts 0, 1 and 2 pass and the fourth show is refused. The cap
    // has no effect unless EnforceCapping is set.
    if (EnforceCapping && adsDisplayed >= MaxAdsPerSession) return false;
    // Armed before Show, so that an end reported at once still brings the reload.
    ReloadAfterShow(OnAdClosed, [this] { return ReLoadAd(0.5f); });
    AppOpenCanShow = false;
    ++adsDisplayed;
    rewardedAd->Show();
    return true;
}

Engine::Routine RewardedAdUnit::ReLoadAd(float delay) {
    Debug::Log("[RewardedAdUnit]: ReLoadAd()");
    co_await Engine::WaitForSeconds(delay);
    if (rewardedAd) rewardedAd->Destroy();
    ClearEvents();
    // This event is declared in this class, not in the base, so it is cleared separately. A
    // handler left on it would be called again for the next show's reward.
    OnUserEarnedReward.Clear();
    LoadAd();
}

void RewardedAdUnit::HandleOnAdLoaded(const void*, const Sdk::EventArgs*) {
    Debug::Log("[RewardedAdUnit]:: HandleOnAdLoaded");
    retryAttempts = 0;
    PostToMainThread([this] { OnAdLoaded.Invoke(); });
}

void RewardedAdUnit::HandleOnAdFailedToLoad(const void*, const Sdk::EventArgs*) {
    // Counted first, so the first failure asks for RetryDelay(1). The delay is worked out here and
    // carried by value, so later changes to the count do not alter it.
    retryAttempts += 1;
    // Engine routines belong to the main thread: the retry starts there.
    PostToMainThread([this, delay = RetryDelay(retryAttempts)] { StartRoutine(ReLoadAd(delay)); });
    PostToMainThread([this] { OnAdFailedToLoad.Invoke(); });
}

void RewardedAdUnit::HandleOnAdFailedToShow(const void*, const Sdk::EventArgs*) {
    PostToMainThread([this] { OnAdFailedToShow.Invoke(); });
}

void RewardedAdUnit::HandleOnAdOpened(const void*, const Sdk::EventArgs*) {
    Debug::Log("[RewardedAdUnit]:: OnAdOpened");
    PostToMainThread([this] { OnAdOpened.Invoke(); });
}

void RewardedAdUnit::HandleOnAdClosed(const void*, const Sdk::EventArgs*) {
    Debug::Log("[RewardedAdUnit]: OnAdClosed");
    PostToMainThread([this] { OnAdClosed.Invoke(); });
}

void RewardedAdUnit::HandleOnUserEarnedReward(const void*, const Sdk::GrantedReward* reward) {
    Debug::Log("[RewardedAdUnit]: HandleOnUserEarnedReward");
    // Copied out because the posted call runs later, when the reward may be gone. The handler
    // wired in LoadAd passes null, so its rewards arrive as "default" with amount 1.
    std::string type = reward ? reward->Type : "default";
    double amount = reward ? reward->Amount : 1;
    PostToMainThread([this, type, amount] { OnUserEarnedReward.Invoke(type, amount); });
}

void RewardedAdUnit::Reflect(Engine::TypeBuilder& t) {
    using U = RewardedAdUnit;
    t.Field<U, std::string>("Id", &U::Id);
    t.Field("IosUnitId", &RewardedAdUnit::IosUnitId);
    t.Field("AndroidUnitId", &RewardedAdUnit::AndroidUnitId);
    t.Field("HuaweiUnitId", &RewardedAdUnit::HuaweiUnitId);
    t.Field("MaxAndroidUnitId", &RewardedAdUnit::MaxAndroidUnitId);
    t.Field("MaxIosUnitId", &RewardedAdUnit::MaxIosUnitId);
    t.Field<U, bool>("AutoReload", &U::AutoReload);
    t.Field("EnforceCapping", &RewardedAdUnit::EnforceCapping);
    t.Field("MaxAdsPerSession", &RewardedAdUnit::MaxAdsPerSession);
}

}  // namespace Kelvo::Ads
